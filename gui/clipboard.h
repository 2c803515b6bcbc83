// SPDX-License-Identifier: MIT

#pragma once

#include <QLineEdit>
#include <QTextEdit>

class QMimeData;
class QString;

namespace vaskerel {

enum class ClipboardText {
    Plain,  // an ordinary text, such as a count
    Secret, // a password: clipboard managers are asked not to keep it
};

// Replaces what the system clipboard holds with the text, as plain text,
// unchanged, in one transaction. A secret also carries, in the same data,
// the formats that clipboard histories and managers honour
// (x-kde-passwordManagerHint: secret, and on Windows those of its clipboard
// history and cloud clipboard; see clipboardhints.h), so no program ever
// sees the text without them; pasting still gives the text. False when the
// system refused the copy (on Windows, while another program has the
// clipboard open): then nothing of the text is on the clipboard.
[[nodiscard]] bool CopyToClipboard(const QString& text, ClipboardText kind);

// A text box whose copies are all secret copies, made as the copy buttons
// make them, in one transaction: Ctrl+C, Ctrl+X (and the system's other keys
// for them, such as Ctrl+Insert and Shift+Del) and the context menu's Copy
// and Cut. A cut the system refused removes nothing. Where the window system
// has a selection clipboard (X11's primary selection), selecting text copies
// it there, marked afterwards.
//
// A copy the system refused is told by copyRefused(), which the window that
// holds the box connects to say it (see controltable.h); the box itself
// shows nothing, as it has no say over the window's message boxes.
class SecretLineEdit final : public QLineEdit {
    Q_OBJECT

public:
    explicit SecretLineEdit(QWidget* parent);
    Q_DISABLE_COPY_MOVE(SecretLineEdit)

Q_SIGNALS:
    // The system refused a copy or cut out of the box: nothing was copied.
    void copyRefused();
};

// A read-only text box whose copies are all secret copies: Ctrl+C, the
// context menu's Copy and dragging carry the formats above, and the
// selection clipboard is marked after each selecting key or click. A refused
// copy is told by copyRefused(), as SecretLineEdit tells it.
class SecretTextEdit final : public QTextEdit {
    Q_OBJECT

public:
    explicit SecretTextEdit(QWidget* parent) : QTextEdit(parent) {}
    Q_DISABLE_COPY_MOVE(SecretTextEdit)

Q_SIGNALS:
    // The system refused a copy out of the box: nothing was copied.
    void copyRefused();

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Selecting puts the selection on the selection clipboard without the
    // data above; this marks it afterwards.
    void MarkSelection();
    void CopySelection();
};

} // namespace vaskerel
