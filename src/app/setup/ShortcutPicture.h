#pragma once
#include "setup/SetupModel.h"
#include "setup/ShortcutIllustration.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace mendra {

// What the shortcut step's picture draws, read from the setup model as the user presses keys: the big cap, the
// instruction line and the card of good keys. Inputs: the setup model, the stored trigger choice ("section",
// "option", "command", "off", "key"), the key trigger in effect ({code, mode} or null) and the layout family
// ("ansi", "iso", "jis"; "" for the keyboard's own, its section key named as the active layout types it, followed
// as it changes).
class ShortcutPicture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* setup READ setup WRITE setSetup NOTIFY inputsChanged)
    Q_PROPERTY(QString stored READ stored WRITE setStored NOTIFY inputsChanged)
    Q_PROPERTY(QVariant current READ current WRITE setCurrent NOTIFY inputsChanged)
    Q_PROPERTY(QString layout READ layout WRITE setLayout NOTIFY inputsChanged)
    // The time to draw the big cap at, seconds on the model's clock.
    Q_PROPERTY(double now READ now WRITE setNow NOTIFY inputsChanged)
    // The big cap is down: a press was recorded less than 0.6 s before `now`.
    Q_PROPERTY(bool down READ down NOTIFY changed)
    // The big cap's key name; empty when the cap shows the stored choice.
    Q_PROPERTY(QString bigCap READ bigCap NOTIFY changed)
    // The instruction, as the big cap's label, and as shown under it (first letter upper-cased).
    Q_PROPERTY(QString instruction READ instruction NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    // [{cap, label, mode, marked}]
    Q_PROPERTY(QVariantList goodKeys READ goodKeys NOTIFY changed)
    Q_PROPERTY(QString cardTitle READ cardTitle CONSTANT)
    // The whole picture as one sentence, for screen readers.
    Q_PROPERTY(QString accessibilityLabel READ accessibilityLabel NOTIFY changed)
    Q_PROPERTY(qreal tick READ tick CONSTANT)
    Q_PROPERTY(qreal capHeight READ capHeight CONSTANT)
public:
    explicit ShortcutPicture(QObject* parent = nullptr);

    // The clock the setup model's times are on; the ticking picture reads it.
    SetupModel::Clock clock = SetupModel::steadyClock();

    QObject* setup() const { return setup_; }
    void setSetup(QObject* setup);
    QString stored() const { return picture_.stored.rawValue(); }
    void setStored(const QString& raw);
    QVariant current() const;
    void setCurrent(const QVariant& current);
    QString layout() const;
    void setLayout(const QString& raw);

    QString bigCap() const;
    QString instruction() const;
    QString line() const;
    QVariantList goodKeys() const;
    QString accessibilityLabel() const;
    static QString cardTitle() { return ShortcutIllustration::cardTitle(); }
    static qreal tick() { return ShortcutIllustration::tick; }
    static qreal capHeight() { return ShortcutIllustration::capHeight; }

    double now() const { return now_; }
    void setNow(double now);
    bool down() const;
    // Now on the model's clock.
    Q_INVOKABLE double clockNow() const { return clock(); }

    const ShortcutIllustration& picture() const { return picture_; }

signals:
    void inputsChanged();
    void changed();

private:
    const SetupFlow* flow() const;
    void inputs();
    // The keyboard's own layout, unless a family is given: measured once, then on each change of the keyboard.
    void followKeyboard();
    void measureKeyboard();

    QPointer<SetupModel> setup_;
    ShortcutIllustration picture_;
    QMetaObject::Connection watching_;
    QMetaObject::Connection keyboardWatch_;
    bool layoutGiven_ = false;
    double now_ = 0;
};

} // namespace mendra
