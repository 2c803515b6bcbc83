// SPDX-License-Identifier: MIT

#include "shell/messageboxdialog.h"

#include "shell/messagebox.h"

#include <QMessageBox>
#include <QPushButton>

namespace vaskerel {

int ShowMessageBox(QWidget* parent, const std::string& prompt, int buttons,
                   const std::string& title) {
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(QString::fromStdString(prompt));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);

    const bool question = (buttons & MessageBoxButtons::kQuestionIcon) != 0;
    box.setIcon(question ? QMessageBox::Question : QMessageBox::NoIcon);
    if ((buttons & MessageBoxButtons::kYesNo) == MessageBoxButtons::kYesNo) {
        QPushButton* yes = box.addButton(QMessageBox::Yes);
        box.addButton(QMessageBox::No);
        box.setDefaultButton(yes);
        // Closing the box by its title bar counts as No.
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? MessageBoxAnswer::kYes : MessageBoxAnswer::kNo;
    }
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return MessageBoxAnswer::kOk;
}

} // namespace vaskerel
