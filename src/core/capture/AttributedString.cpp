#include "capture/AttributedString.h"

#include <algorithm>

namespace mendra {

QList<AttributedString::Run> AttributedString::runsOverWholeText() const
{
    QList<Run> out;
    qint64 at = 0;
    const qint64 end = length();
    for (const Run& run : runs) {
        // Clip to the text and to what earlier runs already covered, so a careless adapter cannot make
        // a run count twice or reach past the end.
        const qint64 from = std::max(at, std::clamp<qint64>(run.span.location, 0, end));
        const qint64 to = std::clamp<qint64>(run.span.location + run.span.length, 0, end);
        if (to <= from)
            continue;
        if (from > at)
            out.append(Run{{at, from - at}, {}});
        out.append(Run{{from, to - from}, run.attributes});
        at = to;
    }
    if (at < end)
        out.append(Run{{at, end - at}, {}});
    return out;
}

} // namespace mendra
