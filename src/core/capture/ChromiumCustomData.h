#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>

#include <optional>

namespace mendra {

// The binary record Chromium-based applications put on the clipboard next to the plain text: string pairs,
// each string a little-endian 32-bit UTF-16 length, its code units and zero padding to a multiple of 4, the
// pairs behind a 32-bit payload size and a 32-bit pair count. The bytes come from other programs.
namespace ChromiumCustomData {

inline const QString pasteboardType = QStringLiteral("org.chromium.web-custom-data");

// Records with this many pairs or more are refused.
inline constexpr quint32 maxPairs = 1000;

// The pairs of a record (a later pair with the same key wins), or nothing when it is truncated, holds
// maxPairs or more, or a string runs past its end. Ill-formed UTF-16 becomes U+FFFD. The payload size is not
// checked, bytes after the last pair are ignored and the last padding may be missing.
std::optional<QMap<QString, QString>> decode(QByteArrayView data);

// The record of `pairs`, keys in ascending code point order.
QByteArray encode(const QMap<QString, QString>& pairs);

} // namespace ChromiumCustomData
} // namespace mendra
