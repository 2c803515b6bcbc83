// SPDX-License-Identifier: MIT

#include "shell/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

namespace vaskerel {

void CopyToClipboard(const QString& text, ClipboardText kind) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    auto* data = new QMimeData;
    data->setText(text);
    if (kind == ClipboardText::Secret)
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    clipboard->setMimeData(data); // the clipboard takes ownership
}

} // namespace vaskerel
