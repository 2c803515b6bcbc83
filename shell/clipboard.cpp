// SPDX-License-Identifier: MIT

#include "shell/clipboard.h"

#include "platform/clipboardhints.h"
#include "shell/look.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QString>
#include <QTextDocumentFragment>

namespace vaskerel {

namespace {

// The system's privacy formats (see SecretClipboardHints).
const std::vector<ClipboardHint>& Hints() {
    static const std::vector<ClipboardHint> hints = SecretClipboardHints();
    return hints;
}

// Whether a copy carries the hints: every system's list starts with the same
// one.
bool IsMarked(const QMimeData& data) {
    return data.hasFormat(QString::fromStdString(Hints().front().format));
}

void AddSecretHint(QMimeData* data) {
    for (const ClipboardHint& hint : Hints())
        data->setData(QString::fromStdString(hint.format),
                      QByteArray(hint.bytes.data(), static_cast<qsizetype>(hint.bytes.size())));
}

// Puts the hint on the copy a box has just made of `copied`, if that copy is
// what the clipboard holds (it may still belong to another program).
void MarkCopy(const QString& copied, QClipboard::Mode mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* current = clipboard->mimeData(mode);
    if (copied.isEmpty() || current == nullptr || IsMarked(*current) || current->text() != copied)
        return;
    if (mode == QClipboard::Selection && !clipboard->ownsSelection())
        return;
    clipboard->setMimeData(SecretMimeData(copied), mode);
}

// Where the window system has a selection clipboard, selecting text in a
// box copies it there.
void MarkSelectionCopy(const QString& selected) {
    if (QGuiApplication::clipboard()->supportsSelection())
        MarkCopy(selected, QClipboard::Selection);
}

// Watches one text box: lets the box copy as it always does, then marks the
// copy at once, before any other program can ask for it.
class SecretCopies final : public QObject {
public:
    explicit SecretCopies(QLineEdit* box) : QObject(box), m_box(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool copies = key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut);
            const QString selected = m_box->selectedText(); // a cut removes it
            watched->event(event);
            if (copies)
                MarkCopy(selected, QClipboard::Clipboard);
            MarkSelection();
            return true;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            watched->event(event);
            MarkSelection();
            return true;
        case QEvent::ContextMenu:
            ShowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        default:
            return false;
        }
    }

private:
    void MarkSelection() { MarkSelectionCopy(m_box->selectedText()); }

    // The box's own menu. While it is open the clipboard changes only by its
    // Copy or Cut (or by another program, whose text is left alone).
    void ShowMenu(const QPoint& where) {
        QMenu* menu = m_box->createStandardContextMenu();
        if (menu == nullptr)
            return;
        const QString selected = m_box->selectedText();
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, menu,
                [selected] { MarkCopy(selected, QClipboard::Clipboard); });
        ApplyLook(menu, DialogPalette());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(where);
    }

    QLineEdit* m_box;
};

} // namespace

QMimeData* SecretMimeData(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    AddSecretHint(data);
    return data;
}

void CopyToClipboard(const QString& text, ClipboardText kind) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    auto* data = new QMimeData;
    data->setText(text);
    if (kind == ClipboardText::Secret)
        AddSecretHint(data);
    clipboard->setMimeData(data); // the clipboard takes ownership
}

void MarkCopiesSecret(QLineEdit* box) {
    box->installEventFilter(new SecretCopies(box));
}

QMimeData* SecretTextEdit::createMimeDataFromSelection() const {
    QMimeData* mime = QTextEdit::createMimeDataFromSelection();
    if (mime != nullptr)
        AddSecretHint(mime);
    return mime;
}

void SecretTextEdit::keyPressEvent(QKeyEvent* event) {
    QTextEdit::keyPressEvent(event);
    MarkSelection();
}

void SecretTextEdit::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    MarkSelection();
}

void SecretTextEdit::MarkSelection() {
    MarkSelectionCopy(textCursor().selection().toPlainText());
}

} // namespace vaskerel
