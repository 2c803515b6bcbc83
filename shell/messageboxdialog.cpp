// SPDX-License-Identifier: MIT

#include "shell/messageboxdialog.h"

#include "shell/look.h"
#include "shell/messagebox.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace vaskerel {

int ShowMessageBox(QWidget* parent, const std::string& prompt, int buttons,
                   const std::string& title) {
    // On the heap, watched: the box is never a stack object that anything
    // could delete under its own exec().
    QPointer<QMessageBox> box = new QMessageBox(parent);
    // The suite's look, not the desktop's: a message box is a window of its
    // own and takes nothing from the window it belongs to. Set before the
    // buttons are made, which ask the style how to look.
    ApplyLook(box, DialogPalette());
    box->setObjectName(QStringLiteral("MessageBox"));
    box->setWindowTitle(QString::fromStdString(title));
    box->setText(QString::fromStdString(prompt));
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);

    const bool question = (buttons & MessageBoxButtons::kQuestionIcon) != 0;
    box->setIcon(question ? QMessageBox::Question : QMessageBox::NoIcon);
    const bool yesNo = (buttons & MessageBoxButtons::kYesNo) == MessageBoxButtons::kYesNo;
    if (yesNo) {
        QPushButton* yes = box->addButton(QMessageBox::Yes);
        box->addButton(QMessageBox::No);
        box->setDefaultButton(yes);
        // Escape, or closing the box by its title bar, counts as No.
        box->setEscapeButton(QMessageBox::No);
    } else {
        QPushButton* ok = box->addButton(QMessageBox::Ok);
        box->setDefaultButton(ok);
        box->setEscapeButton(ok);
    }
    StyleControls(box); // the buttons added above
    const int pressed = box->exec();
    delete box.data();
    if (!yesNo)
        return MessageBoxAnswer::kOk;
    return pressed == QMessageBox::Yes ? MessageBoxAnswer::kYes : MessageBoxAnswer::kNo;
}

} // namespace vaskerel
