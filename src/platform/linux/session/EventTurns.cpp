#include "session/EventTurns.h"

#include <QCoreApplication>

namespace mendra {

EventTurns::EventTurns()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        counting_ = true;
    }
}

EventTurns::~EventTurns()
{
    if (QCoreApplication* app = QCoreApplication::instance(); app && counting_)
        app->removeEventFilter(this);
}

quint64 EventTurns::current() const
{
    // Nothing counts the turns: no read may stand for a later one.
    return counting_ ? turn_ : ++turn_;
}

bool EventTurns::eventFilter(QObject*, QEvent*)
{
    ++turn_;
    return false;
}

} // namespace mendra
