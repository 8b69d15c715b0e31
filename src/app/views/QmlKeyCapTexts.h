#pragma once
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// The user's trigger as key caps, for views: the caps of the trigger choice `tap` and what a screen reader says
// for them. The stored key trigger, the fix shortcut and the keyboard come from the engine's view context, and the
// caps follow them as they change: in Settings, the status menu, or another process through the preference file.
class QmlKeyCapTexts : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(KeyCapTexts)
    // "section", "option", "command", "off" or "key".
    Q_PROPERTY(QString tap READ tap WRITE setTap NOTIFY inputsChanged)
    // {key, modifiers}, or null for none, drawn when the trigger is off in place of the stored fix shortcut;
    // undefined for the stored one.
    Q_PROPERTY(QVariant shortcut READ shortcut WRITE setShortcut NOTIFY inputsChanged)
    Q_PROPERTY(QStringList caps READ caps NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
public:
    explicit QmlKeyCapTexts(QObject* parent = nullptr) : QObject(parent) {}

    QString tap() const { return tap_; }
    void setTap(const QString& tap);
    QVariant shortcut() const { return shortcut_; }
    void setShortcut(const QVariant& shortcut);
    const QStringList& caps() const { return caps_; }
    const QString& label() const { return label_; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void inputsChanged();
    void changed();

private:
    void refresh();

    QString tap_ = QStringLiteral("key");
    QVariant shortcut_;
    QStringList caps_;
    QString label_;
    bool complete_ = false;
    QMetaObject::Connection keysWatch_;
};

} // namespace mendra
