/*
 * Builds the identifier of a notice and the log line for a permission answer.
 */
#include "words/MilestoneNotifier.h"

#include "support/Logger.h"

#include <QHashFunctions>

namespace mendra {

QString MilestoneNotifier::identifier(const QString& text)
{
    // The signed cast can make the number negative, which puts a second hyphen in the identifier.
    return QStringLiteral("milestone-") + QString::number(qint64(qHash(text)));
}

QString MilestoneNotifier::permissionLine(bool granted, const std::optional<QString>& error)
{
    return QStringLiteral("milestone notifications permission granted=%1 error=%2")
        .arg(logBool(granted), error ? *error : QStringLiteral("none"));
}

} // namespace mendra
