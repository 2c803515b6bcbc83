// SPDX-License-Identifier: MIT

#include "gui/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace vaskerel {

namespace {

// A widget that shows nothing and is there for assistive technology alone,
// in the role it is made with: the window's status line, and the notice in
// it that carries what the window says.
class SpokenOnly final : public QWidget {
public:
    SpokenOnly(QWidget* parent, QAccessible::Role role) : QWidget(parent), m_role(role) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // One pixel in the corner, painting nothing: an empty widget would
        // not count as showing.
        setGeometry(0, 0, 1, 1);
    }
    Q_DISABLE_COPY_MOVE(SpokenOnly)

    QAccessible::Role Role() const { return m_role; }

private:
    QAccessible::Role m_role;
};

QAccessibleInterface* AccessibleSpokenOnly(const QString& /*className*/, QObject* object) {
    if (auto* spoken = dynamic_cast<SpokenOnly*>(object))
        return new QAccessibleWidget(spoken, spoken->Role());
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget* window) {
    static const bool accessibleFactoryInstalled = [] {
        QAccessible::installFactory(&AccessibleSpokenOnly);
        return true;
    }();
    Q_UNUSED(accessibleFactoryInstalled)
    m_statusLine = new SpokenOnly(window, QAccessible::StatusBar);
    m_statusLine->setObjectName(QStringLiteral("StatusLine"));
    m_notice = new SpokenOnly(m_statusLine, QAccessible::Notification);
    m_notice->setObjectName(QStringLiteral("StatusNotice"));
    m_notice->hide(); // shown with the window's first announcement
}

void Announcer::Hold(const QString& message) {
    m_held = message;
}

void Announcer::SayHeld() {
    m_last = m_held;
    m_held.clear();
    // Showing the notice again is what a screen reader hears, even for the
    // same words twice in a row.
    m_notice->hide();
    m_notice->setAccessibleName(m_last);
    m_notice->show();
}

void Announcer::PutStatusLineLast() {
    m_statusLine->raise();
}

} // namespace vaskerel
