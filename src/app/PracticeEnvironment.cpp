/*
 * Lets a practice fix run inside this program: the frontmost app is reported as this process, and
 * the focused element is the practice target. Questions about held modifiers and secure input
 * still go to the real system.
 */
#include "PracticeEnvironment.h"

#include <QCoreApplication>

namespace mendra {

PracticeEnvironment::PracticeEnvironment(InputEnvironment& system, std::weak_ptr<PracticeTarget> target,
                                         std::optional<QString> bundleID)
    : system_(system), target_(std::move(target)), bundleID_(std::move(bundleID))
{
}

bool PracticeEnvironment::hotkeyModifiersHeld()
{
    return system_.hotkeyModifiersHeld();
}

bool PracticeEnvironment::isSecureInputEnabled()
{
    return system_.isSecureInputEnabled();
}

std::optional<AppIdentity> PracticeEnvironment::frontmostApp()
{
    return AppIdentity{qint32(QCoreApplication::applicationPid()), bundleID_};
}

std::optional<ElementKey> PracticeEnvironment::focusedElementKey()
{
    // The lock keeps the target alive through this call; a target that is gone or lacks the focus
    // counts as no focused element.
    const std::shared_ptr<PracticeTarget> target = target_.lock();
    if (!target || !target->view().isFirstResponder())
        return std::nullopt;
    return target->elementKey();
}

} // namespace mendra
