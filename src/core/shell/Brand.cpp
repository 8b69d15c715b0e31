#include "shell/Brand.h"

namespace mendra::Brand {

namespace {
// The site's address; the reserved .example domain stands until the product's own is registered.
constexpr auto site = "https://corvane.example/";
} // namespace

const QUrl& helpURL()
{
    static const QUrl url(QString::fromLatin1(site) + QStringLiteral("#faq"), QUrl::StrictMode);
    return url;
}

const QUrl& privacyURL()
{
    static const QUrl url(QString::fromLatin1(site) + QStringLiteral("privacy/"), QUrl::StrictMode);
    return url;
}

} // namespace mendra::Brand
