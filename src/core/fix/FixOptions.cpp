/*
 * Builds the JSON members that a fix request adds and draws the random id of a fix.
 */
#include "fix/FixOptions.h"

#include <QRandomGenerator>

namespace mendra {

QJsonObject FixOptions::fields() const
{
    return QJsonObject{
        {QStringLiteral("pass"), pass},
        {QStringLiteral("fix_id"), fixID},
        {QStringLiteral("endMarks"), endMarks},
    };
}

namespace FixID {

QString new_()
{
    QRandomGenerator* secure = QRandomGenerator::system();
    const quint64 high = secure->generate64();
    const quint64 low = secure->generate64();
    // Each half is padded with zeros to 16 digits, so a draw of 1 gives 0000000000000001 and the
    // id keeps its length.
    return QString::asprintf("%016llx%016llx", static_cast<unsigned long long>(high),
                             static_cast<unsigned long long>(low));
}

} // namespace FixID

} // namespace mendra
