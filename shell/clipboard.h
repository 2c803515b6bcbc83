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

// Empties the system clipboard, then puts the text on it as plain text,
// unchanged. A secret also carries the formats that clipboard histories and
// managers honour (x-kde-passwordManagerHint: secret, and on Windows those
// of its clipboard history and cloud clipboard; see clipboardhints.h);
// pasting still gives the text.
void CopyToClipboard(const QString& text, ClipboardText kind);

// The text as a secret copy: plain text with the formats above.
QMimeData* SecretMimeData(const QString& text);

// Makes every copy that the user takes out of the box a secret copy, as
// the copy buttons make: Ctrl+C, Ctrl+X and the context menu's Copy and Cut
// put the hint on the clipboard, and so does selecting text where the
// window system has a selection clipboard (X11's primary selection).
void MarkCopiesSecret(QLineEdit* box);

// A text box whose copies are all secret copies: Ctrl+C, Cut, the context
// menu and dragging take their data from createMimeDataFromSelection(), and
// the selection clipboard is marked after each selecting key or click.
class SecretTextEdit final : public QTextEdit {
    Q_OBJECT

public:
    explicit SecretTextEdit(QWidget* parent) : QTextEdit(parent) {}
    Q_DISABLE_COPY_MOVE(SecretTextEdit)

protected:
    QMimeData* createMimeDataFromSelection() const override;
    // Selecting puts the selection on the selection clipboard without the
    // data above; these mark it afterwards.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void MarkSelection();
};

} // namespace vaskerel
