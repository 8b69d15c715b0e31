/*
 * Puts together the Settings window's title and section footers anew on each call. Two take in
 * outside values, the brand name and the glyph of a keyboard layout; the others are fixed
 * sentences.
 */
#include "settings/SettingsCopy.h"

#include "fix/Settings.h"
#include "shell/Brand.h"

namespace mendra::SettingsCopy {

QString title()
{
    return Brand::name + QStringLiteral(" Settings");
}

// The glyph is fixed into the returned text, so a caller must ask again after a layout change.
QString triggerFooter(const KeyboardLayout& layout)
{
    return QStringLiteral("The shortcut always works too. With the ") + TapTrigger::topLeftGlyph(layout)
        + QStringLiteral(" key, Shift or any other modifier types it as usual. With a double tap, typing with the "
                         "key, using it in another shortcut, or clicking never counts as a tap.");
}

QString fixLevelFooter()
{
    // The level name is typed out here, so a change to the titles of FirstPass does not reach it.
    return QStringLiteral("Tap again on the fixed text to go one step deeper, up to Rewrite for clarity. Each time "
                          "your key fires counts as one tap, also when your key is a double tap.");
}

QString dictionaryFooter()
{
    return QStringLiteral("Names, brands and words you always write your way. They are never changed, and near "
                          "misses are corrected to them. Your list stays on this computer; words from your list "
                          "that appear in, or closely match, the text you fix are sent with that fix. A word you "
                          "put back twice after a fix is learned.");
}

QString notificationsFooter()
{
    return QStringLiteral("Off by default. Your streak is always in the tray menu and in Home; this adds a "
                          "notification on days you reach a milestone.");
}

} // namespace mendra::SettingsCopy
