#pragma once
#include <QString>

namespace mendra::Brand {

// The product's display name; every user-facing text that names the product takes it from here.
inline const QString name = QStringLiteral("Corvane");

} // namespace mendra::Brand
