#pragma once
#include <QVariant>

#include <optional>

namespace mendra {

// A number handed over from a view, or nothing for undefined, null or anything that is no number.
inline std::optional<double> optionalNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    return isNumber ? std::optional(number) : std::nullopt;
}

} // namespace mendra
