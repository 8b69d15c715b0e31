#pragma once
#include <QString>
#include <QUrl>

namespace mendra::Brand {

// The product's display name; every user-facing text that names the product takes it from here.
inline const QString name = QStringLiteral("Corvane");

// The frequently-asked-questions section of the product's web site; built on the first read.
const QUrl& helpURL();
// The privacy page of the same site; built on the first read.
const QUrl& privacyURL();

} // namespace mendra::Brand
