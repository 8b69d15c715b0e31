#include "probe/RecordingFocusSystem.h"

#include <cmath>

namespace mendra {

qint64 elapsedMs(double mark, double now)
{
    const double ms = now - mark;
    return ms > 0 ? qint64(std::llround(ms)) : 0;
}

RecordingFocusSystem::RecordingFocusSystem(std::shared_ptr<FocusSystem> inner, std::function<double()> clock,
                                           double start)
    : inner_(std::move(inner)), clock_(std::move(clock)), start_(start)
{
}

std::optional<qint32> RecordingFocusSystem::frontmostPID()
{
    return inner_->frontmostPID();
}

std::pair<std::shared_ptr<PasteFocus>, std::optional<TextSpan>> RecordingFocusSystem::focus(qint32 pid)
{
    auto answer = inner_->focus(pid);
    ++reads;
    const qint64 ms = elapsedMs(start_, clock_());
    if (answer.first && !msElement)
        msElement = ms;
    if (answer.second && !msRange)
        msRange = ms;
    return answer;
}

bool RecordingFocusSystem::enableAccessibility(qint32 pid)
{
    const bool result = inner_->enableAccessibility(pid);
    enableResult = result;
    return result;
}

void RecordingFocusSystem::pause(int ms)
{
    inner_->pause(ms);
}

} // namespace mendra
