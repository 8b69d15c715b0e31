/*
 * Supplies the fixed wording of the tray menu picture, with the program's name filled in from the
 * brand.
 */
#include "setup/MenuIllustration.h"

#include "shell/Brand.h"

namespace mendra::MenuIllustration {

QString clock()
{
    return QStringLiteral("9:41");
}

QStringList rows()
{
    return {QStringLiteral("Open ") + Brand::name, QStringLiteral("Pause"), QString(), QStringLiteral("Settings..."),
            QString(), QStringLiteral("Quit ") + Brand::name};
}

QString accessibilityLabel()
{
    // Names the entries again by hand, so it must change together with rows().
    return Brand::name + QStringLiteral(" in the system tray: Open, Pause, Settings, Quit");
}

} // namespace mendra::MenuIllustration
