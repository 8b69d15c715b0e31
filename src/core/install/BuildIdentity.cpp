#include "install/BuildIdentity.h"

#include "install/AppLayout.h"
#include "install/AppManifest.h"

namespace mendra::BuildIdentity {

QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

std::optional<QString> of(const QString& appDir)
{
    if (const auto digest = AppManifest::fileDigest(AppLayout::programIn(appDir)))
        return hex(*digest);
    return std::nullopt;
}

} // namespace mendra::BuildIdentity
