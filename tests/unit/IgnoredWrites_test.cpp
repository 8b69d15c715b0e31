#include "capture/IgnoredWrites.h"

#include <gtest/gtest.h>

using namespace mendra;
using Program = IgnoredWrites::Program;

// Gecko's boxes take no accessible writes in any program; another program's are remembered by its toolkit and its
// window class together, so one editor that ignored a write does not send every program of its toolkit to the
// clipboard.
TEST(IgnoredWrites, KnowsGeckoAndRemembersOtherProgramsByToolkitAndClass)
{
    IgnoredWrites writes;
    EXPECT_TRUE(writes.ignores({QStringLiteral("Gecko"), QStringLiteral("firefox-esr")}));
    EXPECT_TRUE(writes.ignores({QStringLiteral("Gecko"), std::nullopt}));
    EXPECT_FALSE(writes.ignores({QStringLiteral("gecko"), QStringLiteral("firefox")})); // names match exactly

    const Program editor{QStringLiteral("Qt"), QStringLiteral("kwrite")};
    EXPECT_FALSE(writes.ignores(editor));
    writes.remember(editor);
    EXPECT_TRUE(writes.ignores(editor));
    EXPECT_FALSE(writes.ignores({QStringLiteral("Qt"), QStringLiteral("featherpad")}));
    EXPECT_FALSE(writes.ignores({QStringLiteral("GTK"), QStringLiteral("kwrite")}));

    const Program classless{QStringLiteral("GTK"), std::nullopt};
    writes.remember(classless);
    EXPECT_TRUE(writes.ignores(classless));
    EXPECT_FALSE(writes.ignores({QStringLiteral("GTK"), QStringLiteral("gedit")}));
}
