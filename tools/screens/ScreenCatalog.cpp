/*
 * Collects the screens group by group; the order of the calls is the order in which they are later
 * listed and drawn. Nothing is rendered here: each screen keeps a function that draws it when
 * given an engine.
 */
#include "ScreenCatalog.h"

#include "drawing/Palette.h"

namespace mendra::screens {

Catalog Catalog::everything()
{
    Catalog catalog;
    addControls(catalog);
    addFixAnimation(catalog);
    addHome(catalog);
    addKeepMine(catalog);
    addPill(catalog);
    addPractice(catalog);
    addSettings(catalog);
    addSetup(catalog);
    return catalog;
}

void Catalog::add(const QString& group, const QString& name,
                  std::function<ViewSnapshot::Snapshot(QQmlEngine&)> render)
{
    screens_.push_back({group, name, std::move(render)});
}

void Catalog::addQml(const QString& group, const QString& name, const QString& qml)
{
    add(group, name, [qml](QQmlEngine& engine) {
        return ViewSnapshot::renderQml(engine, qml, {}, 16, Palette::paper());
    });
}

} // namespace mendra::screens
