#include "shell/InstanceMessage.h"

#include "shell/URLRoute.h"

namespace mendra {

namespace {
constexpr QByteArrayView reopenLine = "reopen";
constexpr QByteArrayView urlPrefix = "url ";
} // namespace

QByteArray InstanceMessage::encode() const
{
    if (kind == Kind::reopen)
        return reopenLine.toByteArray() + '\n';
    return urlPrefix.toByteArray() + url.toUtf8() + '\n';
}

std::optional<InstanceMessage> InstanceMessage::decode(const QByteArray& line)
{
    if (line.size() > maxBytes || !line.endsWith('\n'))
        return std::nullopt;
    const QByteArray body = line.chopped(1);
    if (body.contains('\n') || body.contains('\0'))
        return std::nullopt;
    if (body == reopenLine)
        return reopen();
    if (!body.startsWith(urlPrefix))
        return std::nullopt;
    const QString url = QString::fromUtf8(body.mid(urlPrefix.size()));
    if (!URLRoute::of(url))
        return std::nullopt;
    return openURL(url);
}

} // namespace mendra
