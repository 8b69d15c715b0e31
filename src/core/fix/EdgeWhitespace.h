#pragma once
#include <QString>

namespace mendra::EdgeWhitespace {

// `fixed` with the leading and trailing whitespace of `original` in place of its own, so the spaces, tabs and
// line breaks around the user's selection survive whatever the service trims or adds. An empty or all-blank
// original gives `fixed` unchanged.
QString keep(const QString& original, const QString& fixed);

} // namespace mendra::EdgeWhitespace
