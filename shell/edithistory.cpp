// SPDX-License-Identifier: MIT

#include "shell/edithistory.h"

#include <QAccessible>
#include <QLineEdit>
#include <QObject>
#include <QSignalBlocker>
#include <QString>
#include <algorithm>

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
// have left since its history was last emptied.
class EditHistory final : public QObject {
public:
    explicit EditHistory(QLineEdit* box) : QObject(box), m_box(box), m_length(box->text().size()) {
        connect(box, &QLineEdit::textChanged, this, &EditHistory::Follow);
    }

private:
    void Follow(const QString& text) {
        // An edit removes at most the old text and inserts at most the new,
        // one record a character, plus a selection and a separator record.
        m_records += m_length + text.size() + 2;
        m_length = text.size();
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
        const SilentAccessibility silent;
        const QSignalBlocker blocker(m_box);
        const QLineEdit::EchoMode echo = m_box->echoMode();
        m_box->setEchoMode(QLineEdit::NoEcho);
        m_box->setText(QString());
        const qsizetype records = std::min<qsizetype>(m_records, m_box->maxLength());
        m_box->insert(QString(records, QLatin1Char(' ')));
        m_box->setText(QString());
        m_box->setEchoMode(echo);
        m_records = 0;
        m_length = 0;
    }

    QLineEdit* m_box;
    qsizetype m_length;
    qsizetype m_records = 0;
};

} // namespace

void ForgetEditsWhenEmptied(QLineEdit* box) {
    new EditHistory(box);
}

} // namespace vaskerel
