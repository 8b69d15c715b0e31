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

// The name on the key cap at this place of a US board, as a shortcut names its key in Qt's portable key names
// ("K", "F5", "Space", "Del"); a PC board names the keys Apple boards use as F13 and F15 "Print" and "Pause".
// Else display(code).
QString capName(quint16 code, bool appleBoard);

// Control and format characters (general categories Cc and Cf) are not text a key can be named by.
bool isControlScalar(char32_t scalar);

} // namespace KeyNames
} // namespace mendra
