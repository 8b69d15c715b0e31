/*
 * Lets shell logic run with no real window: commands append their name to one list, while queries
 * answer from public fields a test sets beforehand. Queries leave no trace in that list, except
 * that fronting a window is logged when it succeeds. Triggers handed over are kept as a value
 * rather than logged.
 */
#pragma once
#include "shell/ShellWindows.h"

#include <QStringList>

namespace mendra::fakes {

// Windows that exist only as a list of what was asked of them, in order: "showOnboarding", "showHome",
// "showSettings", "front", "ensureLoginItem", "recordTrustedBuild", "keyFired", "tryFixed".
class FakeShellWindows final : public ShellWindows {
public:
    void showOnboarding() override { calls << QStringLiteral("showOnboarding"); }
    void showHome() override { calls << QStringLiteral("showHome"); }
    void showSettings() override { calls << QStringLiteral("showSettings"); }
    bool frontFirstVisible() override
    {
        // A refused attempt returns before logging, so a "front" in the list means a window was
        // there to front.
        if (!windowVisible)
            return false;
        calls << QStringLiteral("front");
        return true;
    }
    SetupFacts setupFacts() override { return facts; }
    void recordTrustedBuild(const SetupFacts&) override { calls << QStringLiteral("recordTrustedBuild"); }
    void ensureLoginItem() override { calls << QStringLiteral("ensureLoginItem"); }
    LaunchSite launchSite() override { return site; }
    bool ejectHintDue() override { return ejectHint; }
    void setTriggers(Triggers given) override { triggers = std::move(given); }
    bool setupWaitsForKey() override { return waitsForKey; }
    void keyFired() override { calls << QStringLiteral("keyFired"); }
    std::optional<PracticeBox> practiceTarget() override { return practice; }
    void tryFixed() override { calls << QStringLiteral("tryFixed"); }

    // The calls that show or front a window.
    QStringList shown() const
    {
        QStringList list;
        // Keeps order and repeats: showHome, keyFired, front gives showHome, front.
        for (const QString& call : calls)
            if (call.startsWith(u"show") || call == u"front")
                list << call;
        return list;
    }

    QStringList calls;
    SetupFacts facts;
    LaunchSite site{QStringLiteral("other"), QStringLiteral("~/src/build/Corvane")};
    bool windowVisible = false;
    bool ejectHint = false;
    bool waitsForKey = false;
    std::optional<PracticeBox> practice;
    Triggers triggers;
};

} // namespace mendra::fakes
