// SPDX-License-Identifier: MIT

#include "gui/clipboard.h"

#include "gui/look.h"
#include "platform/clipboardhints.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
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

QMimeData* SecretMimeData(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    AddSecretHint(data);
    return data;
}

// Hands the data to the clipboard, which replaces what it held with all of
// it in one transaction. True when the clipboard took it: where the system
// refuses, Qt's windows platform deletes the data, and X11's serves another
// owner's.
[[nodiscard]] bool Put(QMimeData* data, QClipboard::Mode mode = QClipboard::Clipboard) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QPointer<QMimeData> given(data);
    clipboard->setMimeData(data, mode);
    return !given.isNull() && clipboard->mimeData(mode) == given.data();
}

// Puts the hint on the copy that selecting `selected` in a box has just put
// on the selection clipboard, if that copy is what it holds (it may belong to
// another program).
void MarkSelectionCopy(const QString& selected) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (selected.isEmpty() || !clipboard->supportsSelection() || !clipboard->ownsSelection())
        return;
    const QMimeData* current = clipboard->mimeData(QClipboard::Selection);
    if (current == nullptr || IsMarked(*current) || current->text() != selected)
        return;
    // Selecting is no copy the user asked for: when another program takes
    // the selection at once, there is nothing to say.
    static_cast<void>(Put(SecretMimeData(selected), QClipboard::Selection));
}

// The menu's Copy and Cut entries copy through `copy` instead of the box's
// own copy, which would put the text on the clipboard unmarked. The box is
// the connection's context: the menu closes, and is deleted later, before
// its entry's action runs.
template <typename Copy> void RouteCopies(QMenu* menu, QWidget* box, Copy copy) {
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        bool cuts = false;
        if (name == QLatin1String("edit-copy") || name == QLatin1String("edit-cut")) {
            // A text edit's entries are named, and run its text control's copy.
            cuts = name == QLatin1String("edit-cut");
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        } else if (QObject::disconnect(action, SIGNAL(triggered()), box, SLOT(cut()))) {
            // A line edit's entries carry no names: their connections tell.
            cuts = true;
        } else if (!QObject::disconnect(action, SIGNAL(triggered()), box, SLOT(copy()))) {
            continue;
        }
        QObject::connect(action, &QAction::triggered, box, [copy, cuts] { copy(cuts); });
    }
}

enum class CopyKey { None, Copy, Cut };

// Ctrl+C and Ctrl+X, and whatever else the system binds to them.
CopyKey CopyKeyOf(const QKeyEvent& key) {
    if (key.matches(QKeySequence::Copy))
        return CopyKey::Copy;
    if (key.matches(QKeySequence::Cut))
        return CopyKey::Cut;
    return CopyKey::None;
}

// Watches one line edit: makes its copies itself, each in one transaction
// with the hints, and marks the selection clipboard after selecting.
class SecretCopies final : public QObject {
public:
    explicit SecretCopies(SecretLineEdit* box) : QObject(box), m_box(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const CopyKey copyKey = CopyKeyOf(*key);
            if (copyKey != CopyKey::None) {
                key->accept();
                CopyOut(copyKey == CopyKey::Cut);
                return true;
            }
            watched->event(event);
            MarkSelectionCopy(m_box->selectedText());
            return true;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            watched->event(event);
            MarkSelectionCopy(m_box->selectedText());
            return true;
        case QEvent::ContextMenu:
            ShowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        default:
            return false;
        }
    }

private:
    // What the box's own copy and cut do, but with the hints, and a cut
    // the system refused leaves the text where it is.
    void CopyOut(bool cut) {
        if (m_box->echoMode() != QLineEdit::Normal || !m_box->hasSelectedText())
            return;
        if (cut && m_box->isReadOnly())
            return;
        if (!CopyToClipboard(m_box->selectedText(), ClipboardText::Secret)) {
            Q_EMIT m_box->copyRefused();
            return;
        }
        if (cut)
            m_box->del();
    }

    void ShowMenu(const QPoint& where) {
        QMenu* menu = m_box->createStandardContextMenu();
        if (menu == nullptr)
            return;
        RouteCopies(menu, m_box, [this](bool cut) { CopyOut(cut); });
        ApplyLook(menu, DialogPalette());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(where);
    }

    SecretLineEdit* m_box;
};

} // namespace

bool CopyToClipboard(const QString& text, ClipboardText kind) {
    auto* data = new QMimeData;
    data->setText(text);
    if (kind == ClipboardText::Secret)
        AddSecretHint(data);
    return Put(data);
}

SecretLineEdit::SecretLineEdit(QWidget* parent) : QLineEdit(parent) {
    installEventFilter(new SecretCopies(this));
}

// The selection as plain text with the hints. QTextEdit's own data would
// list its formats (HTML and the like) without the hints until a program
// first asked for its data, and the system reads the list before that.
QMimeData* SecretTextEdit::createMimeDataFromSelection() const {
    return SecretMimeData(textCursor().selection().toPlainText());
}

void SecretTextEdit::keyPressEvent(QKeyEvent* event) {
    const CopyKey copyKey = CopyKeyOf(*event);
    if (copyKey != CopyKey::None) {
        event->accept();
        if (copyKey == CopyKey::Copy) // the box is read-only: nothing to cut
            CopySelection();
        return;
    }
    QTextEdit::keyPressEvent(event);
    MarkSelection();
}

void SecretTextEdit::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    MarkSelection();
}

void SecretTextEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (menu == nullptr)
        return;
    RouteCopies(menu, this, [this](bool cut) {
        if (!cut)
            CopySelection();
    });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void SecretTextEdit::MarkSelection() {
    MarkSelectionCopy(textCursor().selection().toPlainText());
}

// What the box's own copy does, and a refusal told.
void SecretTextEdit::CopySelection() {
    if (!textCursor().hasSelection())
        return;
    if (!Put(createMimeDataFromSelection()))
        Q_EMIT copyRefused();
}

} // namespace vaskerel
