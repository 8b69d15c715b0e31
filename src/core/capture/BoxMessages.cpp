#include "capture/BoxMessages.h"

#include "shell/Brand.h"

namespace mendra::BoxMessages {

const QString& clipboardNotSaveable()
{
    // Composed once, so every use returns the very same text.
    static const QString text = QStringLiteral("Your clipboard holds something ") + Brand::name
        + QStringLiteral(" can't put back. Select the text instead");
    return text;
}

const QString& stillSelected()
{
    static const QString text = QStringLiteral("Your text is still selected. Press an arrow key before you type");
    return text;
}

const QString& movedField()
{
    static const QString text = QStringLiteral("You moved to another field. Nothing changed");
    return text;
}

} // namespace mendra::BoxMessages
