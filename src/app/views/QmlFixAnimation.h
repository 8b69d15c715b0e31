#pragma once
#include <QColor>
#include <QObject>
#include <QRectF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// The fix resolve animation for views: what each piece of a word looks like at a moment, the strike line, and
// the fix colour the fixed word is drawn in.
class QmlFixAnimation : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FixAnimation)
    QML_SINGLETON
    Q_PROPERTY(QColor fixColour READ fixColour CONSTANT)
public:
    using QObject::QObject;

    static QColor fixColour();

    // {form: "settled" | "crossFade" | "letters", pieces: [{inkText, fixText, inkOpacity, inkOffset, fixOpacity,
    // fixOffset, underline, letterWidth}]}.
    Q_INVOKABLE static QVariantMap frame(const QString& from, const QString& to, double progress);
    // How many pieces the letters form has for this pair; 0 when it cross-fades.
    Q_INVOKABLE static int letterPieces(const QString& from, const QString& to);
    Q_INVOKABLE static QRectF strikeLine(double textWidth, double textHeight, double progress);
};

} // namespace mendra
