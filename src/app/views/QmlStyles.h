#pragma once
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// The looks of the shared controls for views, as maps of sizes (points) and colours: the views draw them and
// decide nothing.
class QmlStyles : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Styles)
    QML_SINGLETON
public:
    using QObject::QObject;

    // "primary", "quiet", "text", "chip" (selected or not) or "keep" (the Keep mine card's button): fontSize,
    // weight (a Font weight), text, hPadding, vPadding, minHeight, capsule, face, pressedFace, ring (transparent
    // without one), ringWidth, pressedOpacity, disabledOpacity.
    Q_INVOKABLE static QVariantMap button(const QString& style, bool selected = false);
    // "small", "medium" or "large": fontSize, minWidth, minHeight, hPadding, cornerRadius, depth, spacing.
    Q_INVOKABLE static QVariantMap keycap(const QString& size);
    // width, height, knob, inset, onTrack, offTrack, knobColour.
    Q_INVOKABLE static QVariantMap miniSwitch();
    // The card surface at `radius`: radius, line, lineWidth, shadow (with its opacity), shadowBlur, shadowOffsetY.
    Q_INVOKABLE static QVariantMap sheet(double radius);
};

} // namespace mendra
