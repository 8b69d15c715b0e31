/*
 * Supplies the fixed contents of a drawn applications menu; the two row numbers index the lists
 * and must be changed with them.
 */
#include "setup/AppsMenuIllustration.h"

#include "shell/Brand.h"

namespace mendra::AppsMenuIllustration {

QString title()
{
    return QStringLiteral("Applications");
}

QStringList categories()
{
    return {QStringLiteral("Accessories"), QStringLiteral("Graphics"), QStringLiteral("Internet"),
            QStringLiteral("Office")};
}

int openCategory()
{
    return 0;
}

QStringList programs()
{
    return {QStringLiteral("Calculator"), Brand::name, QStringLiteral("Text Editor")};
}

int programRow()
{
    return 1;
}

QString accessibilityLabel()
{
    // value() gives an empty string for an index out of range.
    return Brand::name + QStringLiteral(" in your applications menu, under ") + categories().value(openCategory());
}

} // namespace mendra::AppsMenuIllustration
