#pragma once
#include "support/Result.h"

#include <QString>
#include <QVariantMap>

namespace mendra {

// The application directory's property list (Info.plist, XML form): keys such as MendraAPIBase and
// CFBundleShortVersionString. Values: string, integer, real, true/false, array, dict, date (as string), data.
namespace BundleInfo {

// The dictionary at the top of the file, or a sentence saying why it cannot be read.
Result<QVariantMap, QString> read(const QString& path);
Result<QVariantMap, QString> parse(const QByteArray& xml);

// <application directory>/Info.plist, where the application directory holds bin/<program>.
QString defaultPath();

} // namespace BundleInfo
} // namespace mendra
