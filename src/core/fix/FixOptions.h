#pragma once
#include <QJsonObject>
#include <QString>

namespace mendra {

// What a fix request adds to the text, language and words.
struct FixOptions {
    qint64 pass = 1;
    QString fixID;
    bool endMarks = false;

    // "pass", "fix_id" and "endMarks" as JSON members.
    QJsonObject fields() const;

    bool operator==(const FixOptions&) const = default;
};

namespace FixID {
// 32 lower-case hexadecimal digits from two 64-bit draws of the system's secure random source.
QString new_();
} // namespace FixID

} // namespace mendra
