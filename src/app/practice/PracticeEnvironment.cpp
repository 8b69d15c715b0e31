#include "practice/PracticeEnvironment.h"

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
    // The desktop tells secure input by the focused box; while this program is in front that box is its own,
    // never a password field, and asking the accessibility bus about it would wait on this very thread.
    const std::optional<AppIdentity> front = system_.frontmostApp();
    if (front && front->pid == QCoreApplication::applicationPid())
        return false;
    return system_.isSecureInputEnabled();
}

std::optional<AppIdentity> PracticeEnvironment::frontmostApp()
{
    return AppIdentity{qint32(QCoreApplication::applicationPid()), bundleID_};
}

std::optional<ElementKey> PracticeEnvironment::focusedElementKey()
{
    const std::shared_ptr<PracticeTarget> target = target_.lock();
    if (!target || !target->view().isFirstResponder())
        return std::nullopt;
    return target->elementKey();
}

} // namespace mendra
