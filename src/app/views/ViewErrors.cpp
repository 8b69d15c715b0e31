/*
 * Joins the errors' own texts with line breaks, adding none at the end.
 */
#include "views/ViewErrors.h"

#include <QStringList>

namespace mendra {

QString describeErrors(const QList<QQmlError>& errors)
{
    QStringList lines;
    for (const QQmlError& e : errors)
        lines << e.toString();
    return lines.join(u'\n');
}

} // namespace mendra
