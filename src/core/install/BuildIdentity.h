#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

namespace mendra::BuildIdentity {

// The identity of a build: the lower-case hexadecimal SHA-256 of the program of the application directory at
// `appDir`; nothing when it cannot be read. The shell stores it for a build that is trusted, to tell a later
// build from the one the permission was given to.
std::optional<QString> of(const QString& appDir);

// The identity as the build recorded it in the directory's manifest, without reading the program: nothing when
// the manifest cannot be read, does not list the program, or is older than the program (built again since).
std::optional<QString> recorded(const QString& appDir);

// recorded(), else of(): quick where the build wrote its manifest, a read of the whole program otherwise.
// Touches files only: callable from any thread.
std::optional<QString> read(const QString& appDir);

// Bytes as two lower-case hexadecimal digits each, without separators.
QString hex(const QByteArray& bytes);

} // namespace mendra::BuildIdentity
