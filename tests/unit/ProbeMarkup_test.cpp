/*
 * Checks which strings taken from an application may appear in a probe report. A string passes
 * when it has an allowed shape or is on a known list; otherwise it becomes "other" or yields no
 * value. Most tests run a table of inputs through one or two of ProbeMarkup's filters. The last
 * one builds a ProbeApp, which filters its strings the same way but chooses the paste route from
 * the raw identifier.
 */
#include "probe/ProbeMarkup.h"
#include "probe/ProbeReport.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

// Keeps two results apart that a plain string would blur: no name was given (nothing) and a name
// was given but replaced ("other").
std::optional<QString> textOf(const std::optional<ProbeMarkup>& markup)
{
    return markup ? std::optional<QString>(markup->text()) : std::nullopt;
}

const QString other = QStringLiteral("other");

} // namespace

TEST(ProbeMarkup, PassesAnAccessibilityNameOnlyInItsShape)
{
    struct Case {
        std::optional<QString> name;
        std::optional<QString> expected;
    };
    // The shape is a capital AX followed by plain ASCII letters, 40 bytes at most. AX plus 38
    // letters is 40 and passes, while 39 letters make 41 and do not. No list is consulted, so a
    // well-formed role that nobody defined passes too.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral("AXTextArea"), QStringLiteral("AXTextArea")},
        {QStringLiteral("AXSomeRoleNobodyDefined"), QStringLiteral("AXSomeRoleNobodyDefined")},
        {QStringLiteral("AX"), QStringLiteral("AX")},
        {QString(), other},
        {QStringLiteral("AXTextField2"), other},
        {QStringLiteral("AX_Text"), other},
        {QStringLiteral("axTextArea"), other},
        {QStringLiteral("AXTéxt"), other},
        {QStringLiteral("AX") + QString(38, QLatin1Char('a')), QStringLiteral("AX") + QString(38, QLatin1Char('a'))},
        {QStringLiteral("AX") + QString(39, QLatin1Char('a')), other}, // 41 bytes
        {QStringLiteral("Dear Ann, the draft"), other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.value_or(QStringLiteral("(none)")).toStdString());
        EXPECT_EQ(textOf(ProbeMarkup::axName(c.name)), c.expected);
    }
}

TEST(ProbeMarkup, PassesIdentifiersAndVersionsOnlyInTheirShapes)
{
    struct Case {
        QString input;
        QString bundleID;
        QString version;
    };
    // These sit exactly on the two limits, 100 for an identifier and 64 for a version. That is why
    // 100 letters pass only as an identifier, and 65 digits still pass as an identifier but not as
    // a version.
    const QString valid100 = QString(100, QLatin1Char('a'));
    const QString valid64 = QString(64, QLatin1Char('1'));
    // The plus sign is what divides the two shapes: 1.2.3+45-beta is a version but no identifier.
    // A comma, underscore, space, slash, accented letter or empty string fails both.
    const Case cases[] = {
        {QStringLiteral("org.gnome.TextEditor"), QStringLiteral("org.gnome.TextEditor"),
         QStringLiteral("org.gnome.TextEditor")},
        {QStringLiteral("Google-chrome"), QStringLiteral("Google-chrome"), QStringLiteral("Google-chrome")},
        {QStringLiteral("1.2.3+45-beta"), other, QStringLiteral("1.2.3+45-beta")},
        {QString(), other, other},
        {QStringLiteral("1,2"), other, other},
        {QStringLiteral("my_app"), other, other},
        {QStringLiteral("my app"), other, other},
        {QStringLiteral("a/b"), other, other},
        {QStringLiteral("Ärger"), other, other},
        {valid100, valid100, other},
        {valid100 + QLatin1Char('a'), other, other},
        {valid64, valid64, valid64},
        {valid64 + QLatin1Char('1'), valid64 + QLatin1Char('1'), other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(ProbeMarkup::bundleID(c.input).text(), c.bundleID);
        EXPECT_EQ(ProbeMarkup::version(c.input).text(), c.version);
    }
}

TEST(ProbeMarkup, WritesAttributeNamesKnownOrAsAFamily)
{
    struct Case {
        const char* name;
        std::optional<QString> expected;
    };
    // Matching ignores case and the result is in small letters. The part after aria- or data- is
    // dropped, since a page can put words of its own there. An unknown name gives no value instead
    // of "other", and so does onclick, although HTML defines it.
    const Case cases[] = {
        {"CLASS", QStringLiteral("class")},
        {"href", QStringLiteral("href")},
        {"http-equiv", QStringLiteral("http-equiv")},
        {"aria-label", QStringLiteral("aria-*")},
        {"aria-", QStringLiteral("aria-*")},
        {"ARIA-HIDDEN", QStringLiteral("aria-*")},
        {"data-secret-name", QStringLiteral("data-*")},
        {"data-", QStringLiteral("data-*")},
        {"onclick", std::nullopt},
        {"qzxjvk", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProbeMarkup::attributeName(QString::fromUtf8(c.name)), c.expected);
    }
    // Pins the size of the list, so adding or removing a name fails here until the number is
    // changed too.
    EXPECT_EQ(ProbeMarkup::knownAttributes().size(), 85);
}

TEST(ProbeMarkup, NamesKnownClipboardTypesOfBothPlatformsAndNothingElse)
{
    for (const char* name : {"public.utf8-plain-text", "NSStringPboardType", "org.nspasteboard.TransientType",
                             "public.html", "slack/texty", "text/plain", "com.apple.flat-rtfd",
                             // the X11 clipboard's targets
                             "UTF8_STRING", "STRING", "TEXT", "COMPOUND_TEXT", "text/plain;charset=utf-8",
                             "text/html", "image/png", "chromium/x-web-custom-data", "x-kde-passwordManagerHint"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ProbeMarkup::typeName(QString::fromLatin1(name)), QString::fromLatin1(name));
    }
    // The match is exact, capitals and parameters included: public.html and the utf-8 form of
    // text/plain are known, but these close variants are not.
    for (const char* name : {"Public.HTML", "text/plain;charset=utf-16", "application/x-my-secret-doc", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ProbeMarkup::typeName(QString::fromLatin1(name)), other);
    }
}

TEST(ProbeApp, SanitisesTheNamesButRoutesByTheRawIdentifier)
{
    // A paste-route application under an identifier that does not pass the shape still routes as it would.
    const ProbeApp odd = ProbeApp::make(QStringLiteral("Microsoft Teams - Preview"), QStringLiteral("4.36 (build 7)"), false,
                                        QStringLiteral("12.5.0"), QStringLiteral("1.0.0"), QStringLiteral("a1b2c3"));
    // The optional is read through on the next line, so a missing identifier must stop the test
    // here.
    ASSERT_TRUE(odd.bundleID);
    EXPECT_EQ(odd.bundleID->text(), other);
    EXPECT_EQ(odd.version->text(), other);
    EXPECT_EQ(odd.macOS.text(), QStringLiteral("12.5.0"));
    EXPECT_EQ(odd.corvaneVersion->text(), QStringLiteral("1.0.0"));
    EXPECT_EQ(odd.corvaneBuild->text(), QStringLiteral("a1b2c3"));
    // The filtered identifier is "other", which could not select a route, so the choice must be
    // made before the raw string is replaced.
    EXPECT_TRUE(odd.takesPastePath);

    const ProbeApp electron = ProbeApp::make(QStringLiteral("Some_Electron_App"), std::nullopt, true,
                                             QString(41, QLatin1Char('1')), std::nullopt, std::nullopt);
    EXPECT_TRUE(electron.takesPastePath);
    EXPECT_TRUE(electron.hasElectronFramework);
    EXPECT_EQ(electron.bundleID->text(), other);
    EXPECT_FALSE(electron.version);
    // 41 digits would pass as a version, which may have 64, so the system's version follows a
    // tighter rule.
    EXPECT_EQ(electron.macOS.text(), other); // 41 bytes, whatever they are
    EXPECT_FALSE(electron.corvaneVersion);
    EXPECT_FALSE(electron.corvaneBuild);

    const ProbeApp none = ProbeApp::make(std::nullopt, std::nullopt, false, QStringLiteral("12.0.0"), std::nullopt,
                                         std::nullopt);
    // A missing identifier stays missing. Writing "other" would claim that there was one.
    EXPECT_FALSE(none.bundleID);
    EXPECT_FALSE(none.takesPastePath);
}
