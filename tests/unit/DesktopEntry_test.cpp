/*
 * Checks the desktop entry texts written for starting at login and for opening links, and the
 * escaping of the program path in them. execArgument() prepares a path for the Exec key, the two
 * entry functions build whole files around it, and mainGroup() reads such a file back into keys
 * and values, which is how the tests look inside.
 */
#include "install/DesktopEntry.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(DesktopEntry, ExecArgumentsAreQuotedAndEscaped)
{
    // Quoting: % doubled; with a reserved character, in double quotes with ", `, $ and \ escaped; then every
    // backslash is escaped once more as the file's string syntax asks.
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/opt/Corvane/bin/mendra", "/opt/Corvane/bin/mendra"},
        {"/opt/Corvane-1.2/bin/mendra=x", "/opt/Corvane-1.2/bin/mendra=x"},
        {"/opt/100%/mendra", "/opt/100%%/mendra"},
        {"/home/USER/My Apps/Corvane/bin/mendra", R"("/home/USER/My Apps/Corvane/bin/mendra")"},
        {"/home/USER/$HOME/bin/mendra", R"("/home/USER/\\$HOME/bin/mendra")"},
        {"/home/USER/`id`/mendra", R"("/home/USER/\\`id\\`/mendra")"},
        {"/home/USER/\"q\"/mendra", R"("/home/USER/\\"q\\"/mendra")"},
        {"/home/USER/a\\b/mendra", R"("/home/USER/a\\\\b/mendra")"},
        {"/home/USER/100%/mendra %u", R"("/home/USER/100%%/mendra %%u")"},
        {"/home/USER/it's; rm -rf ~ | x/mendra", R"("/home/USER/it's; rm -rf ~ | x/mendra")"},
        {"/home/USER/two\nlines/mendra", R"("/home/USER/two\nlines/mendra")"},
    };
    // For example, $ becomes \$ by quoting and \\$ by string escaping, so one backslash in a path
    // ends up as four. A percent sign alone is doubled but calls for no quotes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DesktopEntry::execArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(DesktopEntry::escapedString("a\\b\tc\rd"), R"(a\\b\tc\rd)");
}

TEST(DesktopEntry, EntriesForLoginAndForURLs)
{
    const QString program = "/opt/My $Apps/Corvane/bin/mendra";
    const auto autostart = DesktopEntry::mainGroup(DesktopEntry::autostartEntry(program));
    EXPECT_EQ(autostart.value("Type"), "Application");
    EXPECT_EQ(autostart.value("Name"), "Corvane");
    // mainGroup() returns a value as the file spells it, with its escapes still in place. TryExec
    // is a plain path and not a command line, so it gets neither quotes nor the extra backslashes.
    EXPECT_EQ(autostart.value("Exec"), R"("/opt/My \\$Apps/Corvane/bin/mendra")");
    EXPECT_EQ(autostart.value("TryExec"), "/opt/My $Apps/Corvane/bin/mendra");
    EXPECT_EQ(autostart.value("X-GNOME-Autostart-enabled"), "true");
    EXPECT_FALSE(autostart.contains("Hidden"));

    const auto handler = DesktopEntry::mainGroup(DesktopEntry::handlerEntry(program));
    // The %u is a field code that the launcher replaces with the link, so it stands outside the
    // quotes and is not doubled as a percent sign in the path would be.
    EXPECT_EQ(handler.value("Exec"), R"("/opt/My \\$Apps/Corvane/bin/mendra" %u)");
    EXPECT_EQ(handler.value("MimeType"), "x-scheme-handler/mendra;");
    // Both show the brand mark, by its name in the icon theme.
    EXPECT_EQ(autostart.value("Icon"), "mendra");
    EXPECT_EQ(handler.value("Icon"), "mendra");

    // Only the main group counts, and the first of a key.
    const auto keys = DesktopEntry::mainGroup("# comment\n[Desktop Action x]\nExec=other\n[Desktop Entry]\n"
                                              "Exec = first \nExec=second\nHidden=true\n");
    EXPECT_EQ(keys.value("Exec"), "first");
    EXPECT_EQ(keys.value("Hidden"), "true");
}
