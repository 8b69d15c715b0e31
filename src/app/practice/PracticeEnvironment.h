#pragma once
#include "practice/PracticeTarget.h"

#include "fix/InputEnvironment.h"

#include <QString>

#include <memory>
#include <optional>

namespace mendra {

// The desktop as a practice run sees it: the keys and the secure-input state are the live desktop's, the
// application in front is always this program, and the focused box is the practice target while its text view
// is its window's focus item. The target is held weakly: once the run's objects are gone nothing has the focus.
// GUI thread only.
class PracticeEnvironment final : public InputEnvironment {
public:
    // `system` must outlive this; `bundleID` is this program's own identifier, if it has one.
    PracticeEnvironment(InputEnvironment& system, std::weak_ptr<PracticeTarget> target,
                        std::optional<QString> bundleID);

    bool hotkeyModifiersHeld() override;
    // The desktop's answer, unless this program is in front: then no secure field can have the focus.
    bool isSecureInputEnabled() override;
    // This process, whichever application is in front: a practice fix is never stopped by an application switch.
    std::optional<AppIdentity> frontmostApp() override;
    std::optional<ElementKey> focusedElementKey() override;

private:
    InputEnvironment& system_;
    std::weak_ptr<PracticeTarget> target_;
    std::optional<QString> bundleID_;
};

} // namespace mendra
