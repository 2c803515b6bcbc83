// SPDX-License-Identifier: MIT

#include "gui/edithistory.h"

#include "platform/heap.h"

#include <QAccessible>
#include <QEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QObject>
#include <QSignalBlocker>
#include <QString>
#include <algorithm>
#include <cstdlib>

namespace vaskerel {

namespace {

// Holds back every accessibility event while it lives. The overwrite below
// shows nothing, so assistive technology has nothing to hear of it; a caret
// move in the box would even keep a screen reader from naming the box when
// the focus arrives there.
class SilentAccessibility final {
public:
    SilentAccessibility() : m_previous(QAccessible::installUpdateHandler(&Drop)) {}
    ~SilentAccessibility() { QAccessible::installUpdateHandler(m_previous); }
    Q_DISABLE_COPY_MOVE(SilentAccessibility)

private:
    static void Drop(QAccessibleEvent* /*event*/) {}

    QAccessible::UpdateHandler m_previous;
};

// Watches one box and counts, generously, the undo records its edits can
// have left since its history was last emptied. The box writes one record
// for every character an edit removes or inserts, and a few to mark the
// edit's bounds and the selection it replaced. The count follows what each
// edit changed, never the whole text: an edit that removes r characters and
// inserts i changes the length by i - r, and it can remove only what was
// selected, or what an input method asked to replace, or the one character
// (or character cluster) that Backspace and Delete take, which they take
// without inserting anything. So r + i is at most |i - r| plus twice the
// part it replaced, and that part is at most the selection or replacement
// it had, and at most what it inserted.
class EditHistory final : public QObject {
public:
    explicit EditHistory(QLineEdit* box) : QObject(box), m_box(box), m_length(box->text().size()) {
        connect(box, &QLineEdit::textChanged, this, &EditHistory::Follow);
        connect(box, &QLineEdit::selectionChanged, this, &EditHistory::NoteSelection);
        box->installEventFilter(this);
    }

protected:
    // An input method may replace characters next to the caret without
    // selecting them first.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_box && event->type() == QEvent::InputMethod) {
            const auto* input = static_cast<QInputMethodEvent*>(event);
            m_replaceable += std::max(0, input->replacementLength());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The box reports the selection before an edit that removes it.
    void NoteSelection() {
        m_replaceable = std::max<qsizetype>(m_replaceable, m_box->selectionLength());
    }

    void Follow(const QString& text) {
        constexpr qsizetype kBoundRecords = 3;
        const qsizetype grown = text.size() - m_length;
        const qsizetype replaced =
            std::max<qsizetype>(0, std::min(m_replaceable, m_replaceable + grown));
        m_records += std::abs(grown) + 2 * replaced + kBoundRecords;
        m_length = text.size();
        m_replaceable = m_box->selectionLength();
        if (text.isEmpty())
            Overwrite();
    }

    // Empties the history, then makes it record at least as many harmless
    // edits as it can hold secret ones: they take the freed records' places
    // from the first on, or, past the history's capacity, move it to a new
    // buffer and the old one is freed (and so wiped). Nothing of it shows:
    // the box lays out no text while it echoes nothing, and no signal or
    // accessibility event goes out.
    void Overwrite() {
        constexpr qsizetype kManyRecords = 1 << 16;
        const SilentAccessibility silent;
        const QSignalBlocker blocker(m_box);
        const QLineEdit::EchoMode echo = m_box->echoMode();
        m_box->setEchoMode(QLineEdit::NoEcho);
        m_box->setText(QString());
        const qsizetype records = std::min<qsizetype>(m_records, m_box->maxLength());
        m_box->insert(QString(records, QLatin1Char(' ')));
        m_box->setText(QString());
        m_box->setEchoMode(echo);
        // A long text's layouts and records leave the heap with much free
        // memory that it would keep for the next text; give it back.
        if (records >= kManyRecords)
            ReturnFreeHeap();
        m_records = 0;
        m_length = 0;
        m_replaceable = 0;
    }

    QLineEdit* m_box;
    qsizetype m_length;
    qsizetype m_records = 0;
    qsizetype m_replaceable = 0;
};

} // namespace

void ForgetEditsWhenEmptied(QLineEdit* box) {
    new EditHistory(box);
}

} // namespace vaskerel
