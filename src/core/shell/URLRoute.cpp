#include "shell/URLRoute.h"

#include <QUrl>

namespace mendra {

std::optional<URLRoute> URLRoute::of(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    // QUrl lowers the scheme's case; the scheme must match as written.
    if (!text.startsWith(QString(scheme) + u':'))
        return std::nullopt;
    const QString host = url.host();
    if (host == u"settings")
        return settings;
    if (host == u"welcome")
        return welcome;
    return std::nullopt;
}

} // namespace mendra
