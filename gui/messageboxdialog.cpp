// SPDX-License-Identifier: MIT

#include "gui/messageboxdialog.h"

#include "gui/look.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace vaskerel {

MessageBoxAnswer ShowMessageBox(QWidget* parent, const std::string& prompt,
                                MessageBoxButtons buttons, const std::string& title) {
    // On the heap, watched: the box is never a stack object that anything
    // could delete under its own exec().
    QPointer<QMessageBox> box = new QMessageBox(parent);
    // The suite's colours and font, not the desktop's: a message box is a
    // window of its own and takes nothing from the window it belongs to.
    ApplyLook(box, DialogPalette());
    box->setObjectName(QStringLiteral("MessageBox"));
    box->setWindowTitle(QString::fromStdString(title));
    box->setText(QString::fromStdString(prompt));
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);

    // Every kind of box is handled by name, with no default: a kind added to
    // MessageBoxButtons and not handled here is a compiler warning, and an
    // error in the builds that treat warnings as errors.
    switch (buttons) {
    case MessageBoxButtons::OkOnly: {
        box->setIcon(QMessageBox::NoIcon);
        QPushButton* ok = box->addButton(QMessageBox::Ok);
        box->setDefaultButton(ok);
        box->setEscapeButton(ok);
        break;
    }
    case MessageBoxButtons::YesNoQuestion: {
        box->setIcon(QMessageBox::Question);
        QPushButton* yes = box->addButton(QMessageBox::Yes);
        box->addButton(QMessageBox::No);
        box->setDefaultButton(yes);
        // Escape, or closing the box by its title bar, counts as No.
        box->setEscapeButton(QMessageBox::No);
        break;
    }
    }
    const int pressed = box->exec();
    delete box.data();
    switch (buttons) {
    case MessageBoxButtons::OkOnly:
        return MessageBoxAnswer::Ok;
    case MessageBoxButtons::YesNoQuestion:
        // Anything but Yes, the box closed under its exec() included, is No.
        return pressed == QMessageBox::Yes ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
    }
    return MessageBoxAnswer::Ok; // a value cast from outside the enumeration
}

} // namespace vaskerel
