/*
 * Adds the pictures of the keep-mine display to the catalog. First comes each ready-made sample
 * with default pins, then the second sample again at several pinned moments and with motion,
 * animation or compositing turned off. Every function captures its sample and pins by value, since
 * it is called after addKeepMine has returned.
 */
#include "ScreenCatalog.h"
#include "keepmine/KeepHUDSnapshot.h"

namespace mendra::screens {

void addKeepMine(Catalog& c)
{
    const QString g = QStringLiteral("keep-mine");
    const QList<KeepHUDSnapshot::Sample> samples = KeepHUDSnapshot::samples();
    for (const KeepHUDSnapshot::Sample& sample : samples)
        c.add(g, sample.name, [sample](QQmlEngine& engine) { return KeepHUDSnapshot::render(engine, sample, {}); });

    // The rows' run of three rows: each row starts 0.12 of the run after the one above.
    const KeepHUDSnapshot::Sample three = samples[1];
    for (double p : {0.0, 0.15, 0.3, 0.45, 0.6, 0.8}) {
        KeepHUDSnapshot::Pins pins;
        pins.progress = p;
        c.add(g, QStringLiteral("three-rows-run-%1").arg(p),
              [three, pins](QQmlEngine& engine) { return KeepHUDSnapshot::render(engine, three, pins); });
    }

    KeepHUDSnapshot::Pins still;
    // Clears the pinned moment, so only the reduced-motion flag sets this picture apart.
    still.progress.reset();
    still.reduceMotion = true;
    c.add(g, "three-rows-reduced-motion",
          [three, still](QQmlEngine& engine) { return KeepHUDSnapshot::render(engine, three, still); });
    KeepHUDSnapshot::Pins staticRender;
    staticRender.progress.reset();
    staticRender.animate = false;
    c.add(g, "three-rows-static",
          [three, staticRender](QQmlEngine& engine) { return KeepHUDSnapshot::render(engine, three, staticRender); });
    KeepHUDSnapshot::Pins bare;
    // Progress keeps its default here, unlike in the two entries above.
    bare.composited = false;
    c.add(g, "three-rows-without-compositor",
          [three, bare](QQmlEngine& engine) { return KeepHUDSnapshot::render(engine, three, bare); });
}

} // namespace mendra::screens
