// SPDX-License-Identifier: MIT

#pragma once

#include <QTextEdit>

class QLineEdit;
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

// Makes every copy that the user takes out of the box a secret copy, made as
// the copy buttons make it, in one transaction: Ctrl+C, Ctrl+X (and the
// system's other keys for them, such as Ctrl+Insert and Shift+Del) and the
// context menu's Copy and Cut. A cut the system refused removes nothing.
// Where the window system has a selection clipboard (X11's primary
// selection), selecting text copies it there, marked afterwards. A refused
// copy is said by the box's window (FormWindow::SayCopyRefused).
void MarkCopiesSecret(QLineEdit* box);

// A read-only text box whose copies are all secret copies: Ctrl+C, the
// context menu's Copy and dragging carry the formats above, and the
// selection clipboard is marked after each selecting key or click.
class SecretTextEdit final : public QTextEdit {
    Q_OBJECT

public:
    explicit SecretTextEdit(QWidget* parent) : QTextEdit(parent) {}
    Q_DISABLE_COPY_MOVE(SecretTextEdit)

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
