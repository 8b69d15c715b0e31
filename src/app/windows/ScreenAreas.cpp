#include "windows/ScreenAreas.h"

#include <QGuiApplication>
#include <QScreen>

namespace mendra {

QList<ScreenArea> screenAreas()
{
    QList<ScreenArea> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append({primary->geometry(), primary->availableGeometry()});
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            areas.append({screen->geometry(), screen->availableGeometry()});
    return areas;
}

} // namespace mendra
