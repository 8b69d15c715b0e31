#pragma once
#include "shell/PillState.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// What the pill view draws. The content properties keep the last visible state, so a capsule on its way out
// still shows what it showed.
class PillModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the pill controller")
    Q_PROPERTY(bool shown READ shown NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString iconKind READ iconKind NOTIFY stateChanged)
    Q_PROPERTY(QString symbol READ symbol NOTIFY stateChanged)
    Q_PROPERTY(qreal symbolSize READ symbolSize NOTIFY stateChanged)
    Q_PROPERTY(bool symbolSemibold READ symbolSemibold NOTIFY stateChanged)
    Q_PROPERTY(QColor symbolColor READ symbolColor NOTIFY stateChanged)
    Q_PROPERTY(qint64 count READ count NOTIFY stateChanged)
    Q_PROPERTY(QString countSuffix READ countSuffix NOTIFY stateChanged)
    Q_PROPERTY(qint64 result READ result NOTIFY stateChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
public:
    using QObject::QObject;

    const PillState& state() const { return state_; }
    // Every assignment counts, an equal one too: unless the new state is hidden or working, result goes up by
    // one, so the check mark and the count play again.
    void setState(const PillState& state);

    bool shown() const { return state_.isVisible(); }
    QString title() const { return content_.title(); }
    // "none", "check", "dots" or "symbol".
    QString iconKind() const;
    QString symbol() const;
    // The symbol's point size; the label's 13 when the icon takes the default font.
    qreal symbolSize() const;
    bool symbolSemibold() const;
    QColor symbolColor() const;
    // The count that rolls in, for done with a count above 0; else 0 and the label is the title.
    qint64 count() const;
    QString countSuffix() const;
    qint64 result() const { return result_; }

    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduce);

signals:
    void stateChanged();
    void reduceMotionChanged();

private:
    PillState state_ = PillState::hidden();
    PillState content_ = PillState::hidden();
    qint64 result_ = 0;
    bool reduceMotion_ = false;
};

} // namespace mendra
