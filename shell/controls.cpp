// SPDX-License-Identifier: MIT

#include "shell/controls.h"

#include "shell/look.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace vaskerel {

QPushButton* MakeButton(QWidget* window, const char* name, const QString& caption, QRect place) {
    auto* button = new QPushButton(caption, window);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* MakeTextBox(QWidget* window, const char* name, QRect place) {
    auto* box = new QLineEdit(window);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    // QLineEdit would otherwise cut a long pasted text at 32767 characters.
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

QLabel* MakeLabel(QWidget* window, const char* name, const QString& caption, QRect place) {
    auto* label = new QLabel(caption, window);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    label->setPalette(LabelPalette());
    label->setAutoFillBackground(false); // the backdrop shows through
    return label;
}

void SetTabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

} // namespace vaskerel
