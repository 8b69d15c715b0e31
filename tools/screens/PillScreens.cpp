/*
 * Registers the pill's pictures: one for each sample state, then done(3) at two settle values,
 * which give the names done-3-settle-0 and done-3-settle-0.3.
 */
#include "ScreenCatalog.h"
#include "pill/PillSnapshot.h"

namespace mendra::screens {

void addPill(Catalog& c)
{
    const QString g = QStringLiteral("pill");
    for (const auto& [name, state] : PillSnapshot::sampleStates())
        c.add(g, name, [state](QQmlEngine& engine) { return PillSnapshot::render(engine, state, {1, 0.3}); });
    for (double settle : {0.0, 0.3})
        c.add(g, QStringLiteral("done-3-settle-%1").arg(settle), [settle](QQmlEngine& engine) {
            return PillSnapshot::render(engine, PillState::done(3), {settle});
        });
}

} // namespace mendra::screens
