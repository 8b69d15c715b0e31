/*
 * Covers the start-at-login setting: a stored wish and a stored error on one side, the desktop's
 * login item on the other. LaunchAtLogin::set carries out a user's request, ensure brings the item
 * in line with the wish at a start, and isOn and problem turn both sides into what a switch shows.
 * LaunchAtLoginToggle wraps these for the window and tells its listeners of changes. The tests
 * give each run its own fake service and in-memory preferences, then check the calls made and the
 * keys left behind.
 */
#include "install/LaunchAtLogin.h"
#include "install/LaunchAtLoginToggle.h"

#include "fakes/FakeLoginItemService.h"
#include "fakes/RecordingLogSink.h"
#include "support/MemoryPreferenceStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace mendra;
using fakes::FakeLoginItemService;

namespace {
const auto enabled = LoginItemStatus::enabled;
const auto notRegistered = LoginItemStatus::notRegistered;
const auto switchedOff = LoginItemStatus::requiresApproval; // by the desktop's startup settings
} // namespace

// The status is read first and decides whether a call is needed. If there is nothing to do or the
// call succeeds, the wish is stored and the old error removed; if it fails, the wish stays as it
// was and the error is stored.
TEST(LaunchAtLogin, WishIsStoredOnlyWhenTheItemFollowsIt)
{
    const struct {
        const char* name;
        LoginItemStatus status;
        bool want;
        // Arms both failures, whichever call the row leads to. With the item enabled and wanted no
        // call is made, so the armed failure must not show.
        bool fails;
        // Counts attempts, so a failed registration is still 1.
        int registers;
        int unregisters;
        std::optional<bool> storedWish; // after, starting from none
        bool errorStored;
    } cases[] = {
        {"on, not registered: registers", notRegistered, true, false, 1, 0, true, false},
        {"on, enabled: nothing to do", enabled, true, false, 0, 0, true, false},
        {"off, enabled: unregisters", enabled, false, false, 0, 1, false, false},
        {"off, not registered: nothing to do", notRegistered, false, false, 0, 0, false, false},
        {"on, registering fails", notRegistered, true, true, 1, 0, std::nullopt, true},
        {"off, unregistering fails", enabled, false, true, 0, 1, std::nullopt, true},
        {"a failing service is not called when nothing is to do", enabled, true, true, 0, 0, true, false},
        {"on, switched off by the desktop: the user asks, so it is switched on", switchedOff, true, false, 1, 0, true,
         false},
        {"off, switched off by the desktop: the entry goes", switchedOff, false, false, 0, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLoginItemService service;
        service.current = c.status;
        if (c.fails) {
            service.registerFailure = QStringLiteral("Permission denied");
            service.unregisterFailure = QStringLiteral("Permission denied");
        }
        MemoryPreferenceStore defaults;
        // Seeded so that a row without an error proves the old one is removed, not merely that
        // none was written.
        defaults.setString(LaunchAtLogin::errorKey, QStringLiteral("an old failure"));

        const std::optional<QString> failure = LaunchAtLogin::set(c.want, service, defaults);

        // A failure comes back only if a call was made: for the row with a failing service and
        // nothing to do, the sum is 0 and the result must be empty.
        EXPECT_EQ(failure.has_value(), c.fails && c.registers + c.unregisters > 0);
        // One read per change: the outcome is taken from the call's own result and not from asking
        // for the status again.
        EXPECT_EQ(service.statusReads, 1);
        EXPECT_EQ(service.registers, c.registers);
        EXPECT_EQ(service.unregisters, c.unregisters);
        EXPECT_EQ(defaults.boolean(LaunchAtLogin::wantedKey), c.storedWish);
        EXPECT_EQ(defaults.string(LaunchAtLogin::errorKey),
                  c.errorStored ? std::optional<QString>("Permission denied") : std::nullopt);
    }
}

// Only a stored Boolean counts as an answer. The text "no" and the integer 0 look like a refusal
// but are read as no wish at all, which means on.
TEST(LaunchAtLogin, WishDefaultsToOn)
{
    MemoryPreferenceStore defaults;
    EXPECT_TRUE(LaunchAtLogin::wanted(defaults));
    defaults.setString(LaunchAtLogin::wantedKey, QStringLiteral("no")); // not a Boolean
    EXPECT_TRUE(LaunchAtLogin::wanted(defaults));
    defaults.setInteger(LaunchAtLogin::wantedKey, 0);
    EXPECT_TRUE(LaunchAtLogin::wanted(defaults));
    defaults.setBool(LaunchAtLogin::wantedKey, false);
    EXPECT_FALSE(LaunchAtLogin::wanted(defaults));
}

TEST(LaunchAtLogin, EnsureOnlyFromAnApplicationsFolder)
{
    // A fresh install registers and stores the wish.
    {
        FakeLoginItemService service;
        MemoryPreferenceStore defaults;
        // The result says whether the registration was changed. It is true here and for the
        // removal further down, and false when nothing was needed, nothing was allowed or the call
        // failed.
        EXPECT_TRUE(LaunchAtLogin::ensure(service, defaults, InstallLocation::applications));
        EXPECT_EQ(service.registers, 1);
        EXPECT_EQ(defaults.boolean(LaunchAtLogin::wantedKey), true);
    }
    // Already enabled: nothing is called, a stored error still goes.
    {
        FakeLoginItemService service;
        service.current = enabled;
        MemoryPreferenceStore defaults;
        defaults.setString(LaunchAtLogin::errorKey, QStringLiteral("old"));
        EXPECT_FALSE(LaunchAtLogin::ensure(service, defaults, InstallLocation::userApplications));
        EXPECT_EQ(service.calls(), 0);
        EXPECT_FALSE(defaults.contains(LaunchAtLogin::errorKey));
        // The wish is written even though no call was needed, so from now on it no longer rests on
        // the default.
        EXPECT_EQ(defaults.boolean(LaunchAtLogin::wantedKey), true);
    }
    // The user turned it off: an entry left behind is removed.
    {
        FakeLoginItemService service;
        service.current = enabled;
        MemoryPreferenceStore defaults;
        defaults.setBool(LaunchAtLogin::wantedKey, false);
        // A wish of false works the other way round: ensure unregisters, so an entry cannot
        // outlive the user's choice.
        EXPECT_TRUE(LaunchAtLogin::ensure(service, defaults, InstallLocation::applications));
        EXPECT_EQ(service.unregisters, 1);
    }
    // Switched off in the desktop's startup settings: left alone at every start, and said.
    {
        FakeLoginItemService service;
        service.current = switchedOff;
        MemoryPreferenceStore defaults;
        // Here ensure differs from set, which registers in this same state. No user is asking at a
        // start, so the desktop's choice stands; two rounds show that the first leaves nothing
        // behind that makes the second act.
        for (int start = 0; start < 2; ++start)
            EXPECT_FALSE(LaunchAtLogin::ensure(service, defaults, InstallLocation::applications));
        EXPECT_EQ(service.calls(), 0);
        EXPECT_EQ(service.current, switchedOff);
        // The wish stays true although the item is off. This is what makes problem() speak up:
        // with a wish of false the same status gives no message.
        EXPECT_EQ(defaults.boolean(LaunchAtLogin::wantedKey), true);
        EXPECT_FALSE(LaunchAtLogin::isOn(service, defaults));
        EXPECT_EQ(LaunchAtLogin::problem(service, defaults), "Switched off in your desktop's startup settings");
    }
    // A failure is kept for the status menu and never passed on.
    {
        FakeLoginItemService service;
        service.registerFailure = QStringLiteral("could not create /home/USER/.config/autostart: Not a directory");
        MemoryPreferenceStore defaults;
        EXPECT_FALSE(LaunchAtLogin::ensure(service, defaults, InstallLocation::applications));
        EXPECT_EQ(LaunchAtLogin::problem(service, defaults),
                  "Autostart did not change: could not create /home/USER/.config/autostart: Not a directory");
        // Without a stored wish the default of on still holds, so the failed attempt is not taken
        // for a refusal by the user.
        EXPECT_FALSE(defaults.contains(LaunchAtLogin::wantedKey));
    }
    // Anywhere else neither the service nor the preferences are touched.
    for (const auto location : {InstallLocation::diskImage, InstallLocation::downloads, InstallLocation::translocated,
                                InstallLocation::other}) {
        FakeLoginItemService service;
        MemoryPreferenceStore defaults;
        EXPECT_FALSE(LaunchAtLogin::ensure(service, defaults, location));
        // Even the status is not read, so the location has to be checked before anything else.
        EXPECT_EQ(service.statusReads, 0);
        EXPECT_TRUE(defaults.keys().isEmpty());
    }
}

// isOn goes by the desktop's report: a wish of true over requiresApproval still shows off. problem
// looks at the stored error first, then at the desktop's switch if the item is wanted, and
// otherwise has nothing to say.
TEST(LaunchAtLogin, ProblemLineAndWhatTheSwitchesShow)
{
    const struct {
        const char* name;
        LoginItemStatus status;
        std::optional<bool> wish;
        std::optional<QString> error;
        bool on;
        std::optional<QString> problem;
    } cases[] = {
        {"enabled", enabled, std::nullopt, std::nullopt, true, std::nullopt},
        {"not wanted", notRegistered, false, std::nullopt, false, std::nullopt},
        {"a failed change", enabled, true, QStringLiteral("Permission denied"), true,
         QStringLiteral("Autostart did not change: Permission denied")},
        {"switched off by the desktop", switchedOff, true, std::nullopt, false,
         QStringLiteral("Switched off in your desktop's startup settings")},
        {"a failed change wins over the desktop's switch", switchedOff, true, QStringLiteral("Permission denied"),
         false, QStringLiteral("Autostart did not change: Permission denied")},
        {"switched off and not wanted either: nothing to say", switchedOff, false, std::nullopt, false,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLoginItemService service;
        service.current = c.status;
        MemoryPreferenceStore defaults;
        // A row without a wish leaves the key absent, which is not the same as storing false.
        if (c.wish)
            defaults.setBool(LaunchAtLogin::wantedKey, *c.wish);
        if (c.error)
            defaults.setString(LaunchAtLogin::errorKey, *c.error);
        EXPECT_EQ(LaunchAtLogin::isOn(service, defaults), c.on);
        EXPECT_EQ(LaunchAtLogin::problem(service, defaults), c.problem);
    }
    FakeLoginItemService service;
    MemoryPreferenceStore defaults;
    // A value of the wrong type is passed over like a missing one, so no message is made from it.
    defaults.setBool(LaunchAtLogin::errorKey, true); // not a text
    EXPECT_EQ(LaunchAtLogin::problem(service, defaults), std::nullopt);
    EXPECT_EQ(LaunchAtLogin::toggleLabel(), "Start Corvane when you log in");
}

TEST(LaunchAtLoginToggle, FollowsTheStoredWishAndSnapsBackOnFailure)
{
    FakeLoginItemService service;
    MemoryPreferenceStore defaults;
    fakes::RecordingLogSink sink;
    // Stored before the toggle is built, because without it the wish would default to on.
    defaults.setBool(LaunchAtLogin::wantedKey, false);
    LaunchAtLoginToggle toggle(service, defaults, Logger(sink, LogCategory::install), LaunchAtLogin::toggleLabel());
    EXPECT_FALSE(toggle.on());
    EXPECT_EQ(toggle.label(), "Start Corvane when you log in");
    // Set up after construction, so the counts below cover the changes from here on: 1 for
    // switching on, 2 for the failed switch-off, 3 for the one that works.
    QSignalSpy changed(&toggle, &LaunchAtLoginToggle::onChanged);

    toggle.setOn(true);
    EXPECT_TRUE(toggle.on());
    EXPECT_EQ(service.current, LoginItemStatus::enabled);
    // The toggle gives an empty text where LaunchAtLogin::problem gives nullopt.
    EXPECT_TRUE(toggle.problem().isEmpty());

    service.unregisterFailure = QStringLiteral("Permission denied");
    toggle.setOn(false);
    EXPECT_TRUE(toggle.on()); // back where it was
    // A control that has already moved under the user's hand needs this signal to go back,
    // although the value is the same as before.
    EXPECT_EQ(changed.count(), 2); // told also when it snapped back
    EXPECT_EQ(toggle.problem(), "Autostart did not change: Permission denied");
    // The log gets the bare reason, without the "Autostart did not change" wording meant for the
    // user.
    EXPECT_TRUE(sink.contains("launch at login: Permission denied"));

    service.unregisterFailure.reset();
    toggle.setOn(false);
    EXPECT_FALSE(toggle.on());
    EXPECT_TRUE(toggle.problem().isEmpty());
    EXPECT_EQ(changed.count(), 3);

    // The status menu's item changes the same wish; the switch shows it without being rebuilt.
    LaunchAtLogin::set(true, service, defaults);
    EXPECT_TRUE(toggle.on());
    // A lower bound, because this change reaches the toggle through the preferences and the number
    // of signals it causes is not part of the rule.
    EXPECT_GE(changed.count(), 4);

    // The desktop switches the entry off: shown off with its note once the window reads it again; switching it on
    // is the user asking, and the entry starts at login again.
    service.current = LoginItemStatus::requiresApproval;
    // The status changed in the service and no preference was written, so the toggle has to be
    // told to read again.
    toggle.refresh();
    EXPECT_FALSE(toggle.on());
    EXPECT_EQ(toggle.problem(), "Switched off in your desktop's startup settings");
    const int registers = service.registers;
    // The stored wish is already true at this point. setOn must therefore go by the item's status;
    // returning early because the wish is unchanged would leave the entry switched off.
    toggle.setOn(true);
    EXPECT_EQ(service.registers, registers + 1);
    EXPECT_EQ(service.current, LoginItemStatus::enabled);
    EXPECT_TRUE(toggle.on());
    EXPECT_TRUE(toggle.problem().isEmpty());
}
