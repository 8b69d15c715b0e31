#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace mendra::testing {

// The probe report's privacy contract, checked on the encoded report: every member name is one the format
// defines; every string is a member of its closed vocabulary or has its narrow fixed shape; every number is a
// non-negative integer; dictionary keys are known names; and the members fit the report's status. Each problem
// is one line naming the member's path; no problem means the report holds nothing it may not.
QStringList probeReportProblems(const QJsonObject& report);
// The same over the bytes of a report file (which must parse as one JSON object).
QStringList probeReportProblems(const QByteArray& json);

// Where a report's bytes could carry `canary`, a text planted in the probed box, its labels, its tree and the
// clipboard: any byte outside ASCII, and any run of 4 letters or digits of the canary found in the bytes without
// regard to case.
QStringList canaryLeaks(const QByteArray& reportBytes, const QString& canary);

} // namespace mendra::testing
