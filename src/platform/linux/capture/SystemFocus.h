#pragma once
#include "capture/FocusSystem.h"

namespace mendra {

class AtspiConnection;
class AtspiFocus;
class FrontApplication;

// The application in front and its focused box, as the clipboard routes find them: the window manager's active
// window and the accessibility focus. An application's accessibility tree cannot be switched on from outside
// on this desktop (Chromium-based applications build theirs when started with accessibility forced on), so
// `enableAccessibility` never switches anything and answers false. GUI thread only.
class SystemFocus final : public FocusSystem {
public:
    // The connection, the tracker and the front application must outlive it.
    SystemFocus(AtspiConnection& connection, AtspiFocus& focus, const FrontApplication& front)
        : connection_(connection), focus_(focus), front_(front)
    {
    }

    std::optional<qint32> frontmostPID() override;
    std::pair<std::shared_ptr<PasteFocus>, std::optional<TextSpan>> focus(qint32 pid) override;
    bool enableAccessibility(qint32) override { return false; }
    void pause(int ms) override;

private:
    AtspiConnection& connection_;
    AtspiFocus& focus_;
    const FrontApplication& front_;
};

} // namespace mendra
