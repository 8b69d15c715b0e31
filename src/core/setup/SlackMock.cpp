/*
 * Supplies the fixed texts and symbol names of the mock chat window, and builds its language chips
 * from the offered samples.
 */
#include "setup/SlackMock.h"

namespace mendra::SlackMock {

QString channel()
{
    return QStringLiteral("# team");
}

QString composerLabel()
{
    return QStringLiteral("Message to team");
}

QString sender()
{
    return QStringLiteral("Sam");
}

QString senderInitial()
{
    return QStringLiteral("S");
}

QString time()
{
    return QStringLiteral("10:42");
}

QStringList toolbar()
{
    return {QStringLiteral("bold"), QStringLiteral("italic"), QStringLiteral("link"), QStringLiteral("list.bullet"),
            QStringLiteral("face.smiling")};
}

QList<Chip> chips(const QList<TrySample>& samples, TrySample selected)
{
    QList<Chip> all;
    // A single sample leaves nothing to choose between, so the list stays empty.
    if (samples.size() <= 1)
        return all;
    // A selected sample that is not among those offered leaves every chip unselected.
    for (const TrySample sample : samples)
        all.append({sample.rawValue(), sample.chip(), sample == selected});
    return all;
}

} // namespace mendra::SlackMock
