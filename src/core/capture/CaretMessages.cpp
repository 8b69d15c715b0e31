#include "capture/CaretMessages.h"

namespace mendra::CaretMessages {

const QString& tooLong()
{
    static const QString text = QStringLiteral("This box is too long. Select the part to fix");
    return text;
}

const QString& cannotRead()
{
    static const QString text = QStringLiteral("Couldn't read this box. Select the text instead");
    return text;
}

const QString& cannotReadAtWrite()
{
    static const QString text = QStringLiteral("Couldn't read this box. Nothing changed");
    return text;
}

const QString& formatted()
{
    static const QString text = QStringLiteral("This box has formatting. Select the text instead");
    return text;
}

} // namespace mendra::CaretMessages
