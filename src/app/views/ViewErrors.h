#pragma once
#include <QList>
#include <QQmlError>
#include <QString>

namespace mendra {

// A view's load errors, one a line; empty when there are none.
QString describeErrors(const QList<QQmlError>& errors);

} // namespace mendra
