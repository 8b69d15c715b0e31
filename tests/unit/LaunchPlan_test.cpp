/*
 * Checks two pure decisions made at launch: LaunchArguments::parse turns the command line into
 * flags and an optional URL, and LaunchPlan::after weighs such a flag against the state of the
 * installation to decide whether setup opens. Both are tested with tables of inputs and whole
 * expected values.
 */
#include "shell/LaunchArguments.h"
#include "shell/LaunchPlan.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(LaunchPlan, SetupOpensUnlessInstalledAndSettledOrSkipped)
{
    const struct {
        const char* name;
        // In order: installed, trusted, tap works. One false is enough to open setup, unless the
        // app is installed and --no-onboarding is given.
        SetupFacts facts;
        bool onboarded;
        bool noOnboarding;
        // The second field says whether setup opens. {true, false, false} with onboarded set gives
        // {true, true}; the same facts with --no-onboarding give {true, false}.
        LaunchPlan expected;
        // Has a default so that rows without a hint can leave it out.
        bool ejectHint = false;
    } cases[] = {
        {"installed, onboarded, trusted, tap works", {true, true, true}, true, false, {true, false}},
        {"installed, not onboarded", {true, true, true}, false, false, {true, true}},
        {"installed, onboarded, not trusted", {true, false, false}, true, false, {true, true}},
        {"installed, onboarded, tap fails", {true, true, false}, true, false, {true, true}},
        {"installed, not onboarded, --no-onboarding", {true, false, false}, false, true, {true, false}},
        {"not installed, everything else done", {false, true, true}, true, false, {false, true}},
        {"not installed, --no-onboarding has no effect", {false, true, true}, true, true, {false, true}},
        {"not installed, nothing done", {false, false, false}, false, false, {false, true}},
        // A copy moved from a medium that is still there tells a set-up user too.
        {"installed and settled, an eject hint to show", {true, true, true}, true, false, {true, true}, true},
        {"installed and settled, an eject hint, --no-onboarding", {true, true, true}, true, true, {true, false}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LaunchPlan::after(c.facts, c.onboarded, c.noOnboarding, c.ejectHint), c.expected);
    }
}

TEST(LaunchArguments, FlagsAndAHandedOverURL)
{
    const struct {
        QStringList arguments;
        // Flags are matched as whole words in any order, so "--no-onboarding=1" sets nothing. Of
        // two URLs the first is kept.
        LaunchArguments expected;
    } cases[] = {
        {{}, {}},
        {{"--no-onboarding"}, {true, false, std::nullopt}},
        {{"--no-move-check", "--no-onboarding"}, {true, true, std::nullopt}},
        {{"mendra://settings"}, {false, false, "mendra://settings"}},
        {{"--no-move-check", "mendra://welcome", "mendra://settings"}, {false, true, "mendra://welcome"}},
        // Unknown flags and plain words are no URL.
        {{"--verbose", "settings"}, {}},
        {{"--no-onboarding=1"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(LaunchArguments::parse(c.arguments), c.expected);
    }
}
