#pragma once
#include <QHash>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace mendra {

// Display names of keys for any keyboard layout.
namespace KeyNames {

// Virtual key code -> "F1" ... "F20".
const QHash<quint16, QString>& functionKeys();

// The function-key name; else what the layout types for the key, trimmed, when that is printable; else the stored
// name when there is one; else "key " and the code.
QString display(quint16 code, const std::optional<QString>& translated = std::nullopt,
                const std::optional<QString>& stored = std::nullopt);

// Control and format characters (general categories Cc and Cf) are not text a key can be named by.
bool isControlScalar(char32_t scalar);

} // namespace KeyNames
} // namespace mendra
