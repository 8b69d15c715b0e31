/*
 * Checks that XML property lists become a map of typed values, read from a generated bundle file
 * or from inline text. A result holds either the map or an error text, so the tests ask ok()
 * before using one side. Malformed input and a missing file have to come back as errors with a
 * reason.
 */
#include "support/BundleInfo.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace mendra;

TEST(BundleInfo, ReadsTheGeneratedPropertyList)
{
    // The macro is joined to the path by literal concatenation, so it must expand to a quoted
    // string, and the file must exist before the test runs.
    const auto info = BundleInfo::read(QStringLiteral(MENDRA_BINARY_DIR "/Corvane/Info.plist"));
    // ASSERT ends the test here, since the lines below dereference the result.
    ASSERT_TRUE(info.ok()) << qPrintable(info.error());
    EXPECT_EQ(info->value(QStringLiteral("CFBundleName")).toString(), QStringLiteral("Corvane"));
    EXPECT_TRUE(info->contains(QStringLiteral("MendraAPIBase")));
}

TEST(BundleInfo, ParsesEveryValueKind)
{
    const auto info = BundleInfo::parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>s</key><string>https://fix.example.com</string>
  <key>i</key><integer>-42</integer>
  <key>r</key><real>1.5</real>
  <key>t</key><true/>
  <key>f</key><false/>
  <key>a</key><array><string>x</string><integer>1</integer></array>
  <key>d</key><dict><key>inner</key><string>y</string></dict>
  <key>e</key><string></string>
</dict></plist>)");
    ASSERT_TRUE(info.ok()) << qPrintable(info.error());
    EXPECT_EQ(info->value("s").toString(), QStringLiteral("https://fix.example.com"));
    EXPECT_EQ(info->value("i").toLongLong(), -42);
    EXPECT_EQ(info->value("r").toDouble(), 1.5);
    EXPECT_EQ(info->value("t").toBool(), true);
    EXPECT_EQ(info->value("f").toBool(), false);
    EXPECT_EQ(info->value("a").toList().size(), 2);
    EXPECT_EQ(info->value("d").toMap().value("inner").toString(), QStringLiteral("y"));
    EXPECT_EQ(info->value("e").toString(), QString());
}

TEST(BundleInfo, RejectsMalformedFilesWithAReason)
{
    // Covers a root that is not a dict, a key without a value and the reverse, trailing junk in an
    // integer, crossed tags, an unknown element and a second dict.
    const char* cases[] = {
        "",
        "not xml at all",
        "<plist version=\"1.0\"><array/></plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>no key</string></dict></plist>",
        "<plist><dict><key>a</key><integer>12x</integer></dict></plist>",
        "<plist><dict><key>a</key><string>unclosed</dict></plist>",
        "<plist><dict><key>a</key><blob/></dict></plist>",
        "<plist><dict/><dict/></plist>",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        const auto info = BundleInfo::parse(c);
        EXPECT_FALSE(info.ok());
        // EXPECT_FALSE lets the test go on, so error() is asked for just when there is one.
        if (!info.ok()) {
            EXPECT_FALSE(info.error().isEmpty());
        }
    }
}

TEST(BundleInfo, MissingFileIsAnErrorNotACrash)
{
    const auto info = BundleInfo::read(QStringLiteral("/nonexistent/Info.plist"));
    ASSERT_FALSE(info.ok());
    EXPECT_TRUE(info.error().contains(QStringLiteral("cannot open")));
}
