#pragma once
#include "support/Result.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace mendra::AppManifest {

// The manifest the build writes into the application directory: one line per regular file below it (the
// manifest itself left out), "<lower-case hex SHA-256>  <path relative to the directory>", sorted by path; the
// form `sha256sum -c` reads. It stands for the code signature: a copy whose files all match its manifest and
// whose Info.plist names this program's identifier is the same code. It proves that nothing changed since the
// build, not who built it.

// What a check of a copy found.
struct Check {
    enum Kind {
        verifies,
        unreadable, // no readable manifest or property list
        differs,    // a file was changed, added, removed, or the identifier is another program's
    };
    Kind kind = verifies;
    QString detail; // what differs, for the message: "bin/mendra changed", "identifier org.example"

    bool ok() const { return kind == verifies; }
    // The reason in a move's failure line.
    QString reason() const;
};

// The SHA-256 of a file's bytes; nothing when it cannot be read.
std::optional<QByteArray> fileDigest(const QString& path);

// The manifest's lines parsed into path -> hex digest; nothing when the text holds a line of another form.
std::optional<QMap<QString, QString>> parse(const QByteArray& text);

// The manifest of the directory as it is now; a sentence saying why not when a file cannot be read, or a name
// cannot be written in the manifest (a line break or a backslash in it), or an entry is neither a folder nor a
// regular file.
Result<QByteArray, QString> build(const QString& appDir);
// Writes build(appDir) into the directory.
Result<bool, QString> write(const QString& appDir);

// Whether the application directory at `appDir` is the program `identifier` with every file as its manifest
// lists it and no other file.
Check check(const QString& appDir, const QString& identifier);

} // namespace mendra::AppManifest
