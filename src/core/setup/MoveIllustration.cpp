/*
 * Supplies the fixed wording for a picture of the program being moved into a folder; only the
 * spoken label names the program.
 */
#include "setup/MoveIllustration.h"

#include "shell/Brand.h"

namespace mendra::MoveIllustration {

QString windowTitle()
{
    return QStringLiteral("Home");
}

QStringList folders()
{
    return {QStringLiteral("Documents"), QStringLiteral("Downloads"), QStringLiteral("Applications")};
}

QString accessibilityLabel()
{
    return QStringLiteral("Move ") + Brand::name + QStringLiteral(" into Applications");
}

} // namespace mendra::MoveIllustration
