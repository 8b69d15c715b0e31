#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

namespace mendra::BuildIdentity {

// The identity of a build: the lower-case hexadecimal SHA-256 of the program of the application directory at
// `appDir`; nothing when it cannot be read. The shell stores it for a build that is trusted, to tell a later
// build from the one the permission was given to.
std::optional<QString> of(const QString& appDir);

// Bytes as two lower-case hexadecimal digits each, without separators.
QString hex(const QByteArray& bytes);

} // namespace mendra::BuildIdentity
