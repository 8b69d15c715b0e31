/*
 * These tests hand fixed strings to two independent static checks of AtspiCopyMenu, one for key
 * bindings and one for action identifiers. Neither needs a live menu or an accessibility bus, and
 * SCOPED_TRACE names the string that failed.
 */
#include "accessibility/AtspiCopyMenu.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(AtspiCopyMenu, CopyIsKnownByItsAcceleratorAloneInEveryToolkitsSpelling)
{
    // Exactly Control plus the letter C counts, in either case: an extra Shift or Alt, or a second
    // letter as in "<Primary>cc", makes it another command.
    const struct {
        const char* keys;
        bool copy;
    } cases[] = {
        {"c;<Alt>e:c;<Primary>c", true}, // GTK 3 menus: mnemonic, menu path, accelerator
        {"<Primary>c", true},
        {"<Control>C", true},
        {"<Ctrl>c", true},
        {"Ctrl+C", true}, // Qt
        {"ctrl + c", true},
        {"c;<Alt>e:c;", false},             // the mnemonic "c" of a Copy whose accelerator is not shown
        {"p;<Alt>e:p;<Primary>v", false},   // Paste
        {"<Primary><Shift>c", false},       // a terminal's Copy, or another command
        {"<Control><Alt>c", false},
        {"Ctrl+Shift+C", false},
        {"<Primary>cc", false},
        {"Alt+C", false},
        {"c", false},
        {"", false},
        {";;", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(AtspiCopyMenu::isCopyBinding(QString::fromUtf8(c.keys)), c.copy);
    }
}

TEST(AtspiCopyMenu, CopyIsKnownByAnIdentifierNamingTheAction)
{
    // Containing "copy" is not enough: "app.copy" passes, but "app.copy-link" and "copy-path" name
    // other actions.
    const struct {
        const char* id;
        bool copy;
    } cases[] = {
        {"edit-copy", true}, {"app.copy", true}, {"win.copy", true}, {"Copy", true},
        {"edit-paste", false}, {"app.copy-link", false}, {"copy-path", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(AtspiCopyMenu::isCopyIdentifier(QString::fromUtf8(c.id)), c.copy);
    }
}
