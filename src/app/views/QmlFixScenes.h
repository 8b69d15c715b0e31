#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// The setup's fix demonstrations for views: the looping demo scene and the done heal, each a picture computed from
// its time or progress. A word is {form, text, fix, progress, typoOpacity, typoY, fixOpacity, fixY}, with form
// "plain", "marked", "resolving", "flipping", "fixed" or "struck".
class QmlFixScenes : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FixScenes)
    QML_SINGLETON
    Q_PROPERTY(qreal width READ width CONSTANT)
    Q_PROPERTY(int framesPerSecond READ framesPerSecond CONSTANT)
    Q_PROPERTY(qreal healDuration READ healDuration CONSTANT)
    Q_PROPERTY(QString eyebrow READ eyebrow CONSTANT)
    Q_PROPERTY(QString fixed READ fixed CONSTANT)
    // How many items the mock box can hold at most (the still shows a typo and its fix as two).
    Q_PROPERTY(int maxWords READ maxWords CONSTANT)
public:
    using QObject::QObject;

    static qreal width();
    static int framesPerSecond();
    static qreal healDuration();
    static QString eyebrow();
    static QString fixed();
    static int maxWords();

    // The demo `seconds` after it first showed, or at the pinned seconds: {plays, words, keyDown, badgeOpacity,
    // badgeX}. `pinned` is a number or undefined.
    Q_INVOKABLE static QVariantMap demo(const QVariant& pinned, bool animate, bool reduceMotion, double seconds);
    // The done heal at progress p: {words, keyDown, badgeOpacity, badgeX}.
    Q_INVOKABLE static QVariantMap heal(double p);

    Q_INVOKABLE static QString leadWord(const QString& keyLine);
    Q_INVOKABLE static QString demoLabel(const QString& keyLine);
    Q_INVOKABLE static QString healLabel(const QString& keyLine);
};

} // namespace mendra
