/*
 * Checks that a press runs the probe only while its stored switch reads as true, and otherwise
 * asks for the shortcut to be unregistered.
 */
#include "probe/BoxProbe.h"
#include "support/MemoryPreferenceStore.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(BoxProbe, RunsOnAPressOnlyWhileTheSwitchIsOn)
{
    struct Case {
        const char* name;
        QVariant stored; // invalid: absent
        bool on;
    };
    const Case cases[] = {
        {"absent", QVariant(), false},
        {"false", QVariant(false), false},
        {"true", QVariant(true), true},
        {"set by hand as a string", QVariant(QStringLiteral("YES")), true},
        {"zero", QVariant(qlonglong(0)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPreferenceStore defaults;
        // Stored as a raw variant, so that strings and numbers go through the store's own reading
        // as a boolean.
        defaults.setObject(BoxProbe::enabledKey, c.stored);
        EXPECT_EQ(BoxProbe::isEnabled(defaults), c.on);
        int runs = 0;
        int unregisters = 0;
        // Exactly one of the two callbacks runs, once, and the result tells which.
        EXPECT_EQ(BoxProbe::press(defaults, [&] { ++unregisters; }, [&] { ++runs; }), c.on);
        EXPECT_EQ(runs, c.on ? 1 : 0);
        EXPECT_EQ(unregisters, c.on ? 0 : 1);
    }
    EXPECT_EQ(BoxProbe::enabledKey, QStringLiteral("MendraProbe"));
}
