#pragma once
#include "setup/SetupModel.h"
#include "setup/SetupScreen.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace mendra {

class PreferenceStore;

// What the setup window shows, for its view: the screen of the setup model's state (SetupScreen), kept up to date
// as the model, the stored trigger, the fix shortcut, the keyboard and the inputs change. Inputs: the setup model,
// an optional trigger choice and key trigger in place of the stored ones, an optional layout family in place of
// the keyboard's own, an optional fix shortcut in place of the stored one. The stored trigger and shortcut are read
// from the views' preferences, the keyboard from their view context.
class SetupScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* setup READ setup WRITE setSetup NOTIFY changed)
    // "" for the stored choice, else "section", "option", "command", "off" or "key".
    Q_PROPERTY(QString tapOverride READ tapOverride WRITE setTapOverride NOTIFY changed)
    // {code, mode}, or null for the stored key trigger.
    Q_PROPERTY(QVariant specOverride READ specOverride WRITE setSpecOverride NOTIFY changed)
    // "ansi", "iso" or "jis" in place of the keyboard's own family (its section key named as that family prints
    // it); "" for the keyboard's own, followed as it changes. Reads the family in use.
    Q_PROPERTY(QString layout READ layout WRITE setLayout NOTIFY changed)
    // {key, modifiers}, or null for none, in place of the stored fix shortcut; undefined for the stored one.
    Q_PROPERTY(QVariant shortcut READ shortcut WRITE setShortcut NOTIFY changed)

    Q_PROPERTY(QString step READ step NOTIFY changed)
    Q_PROPERTY(QString choice READ choice NOTIFY changed)
    Q_PROPERTY(QString headlinePlain READ headlinePlain NOTIFY changed)
    Q_PROPERTY(QString headlineItalic READ headlineItalic NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(bool hasPrimary READ hasPrimary NOTIFY changed)
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY changed)
    Q_PROPERTY(bool primaryDisabled READ primaryDisabled NOTIFY changed)
    // [{kind: "note" | "card" | "restartButton", symbol, text, line}]
    Q_PROPERTY(QVariantList extras READ extras NOTIFY changed)
    // "", "quit", "checkAgain", "resetTrigger", "skipTry" or "launchAtLogin".
    Q_PROPERTY(QString secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QString secondaryTitle READ secondaryTitle NOTIFY changed)
    Q_PROPERTY(QStringList demoCaps READ demoCaps NOTIFY changed)
    Q_PROPERTY(QString demoKeyLine READ demoKeyLine NOTIFY changed)
    Q_PROPERTY(bool keyChanged READ keyChanged NOTIFY changed)
    Q_PROPERTY(bool granted READ granted NOTIFY changed)
    Q_PROPERTY(bool highlightFix READ highlightFix NOTIFY changed)
    // The permission picture's switch: {path, title, label}.
    Q_PROPERTY(QVariantMap switchRow READ switchRow NOTIFY changed)
    // The done picture shows the tray menu; else the applications menu.
    Q_PROPERTY(bool trayShown READ trayShown NOTIFY changed)
    // The shortcut picture's key trigger: the key trigger when the choice is "key", else null.
    Q_PROPERTY(QVariant currentSpec READ currentSpec NOTIFY changed)
    // The texts of the step before the last step change, as they were: {plain, italic, line, extras}.
    Q_PROPERTY(QVariantMap leaving READ leaving NOTIFY stepChanged)
    Q_PROPERTY(QString restartTitle READ restartTitle CONSTANT)
    Q_PROPERTY(QString helpTitle READ helpTitle CONSTANT)
    Q_PROPERTY(QString helpUrl READ helpUrl CONSTANT)
public:
    explicit SetupScreenModel(QObject* parent = nullptr);

    // The store of the stored trigger: the views' preferences unless given.
    void setPreferences(const PreferenceStore* store);

    QObject* setup() const { return setup_; }
    void setSetup(QObject* setup);
    QString tapOverride() const { return tapOverride_; }
    void setTapOverride(const QString& raw);
    QVariant specOverride() const;
    void setSpecOverride(const QVariant& spec);
    QString layout() const;
    void setLayout(const QString& raw);
    QVariant shortcut() const;
    void setShortcut(const QVariant& shortcut);

    const SetupScreen& screen() const { return screen_; }
    QString step() const { return rawValue(screen_.step); }
    QString choice() const { return screen_.choice.rawValue(); }
    QString headlinePlain() const { return screen_.headlinePlain; }
    QString headlineItalic() const { return screen_.headlineItalic; }
    QString line() const { return screen_.line; }
    bool hasPrimary() const { return screen_.hasPrimary; }
    QString primaryTitle() const { return screen_.primaryTitle; }
    bool primaryDisabled() const { return screen_.primaryDisabled; }
    QVariantList extras() const;
    QString secondary() const;
    QString secondaryTitle() const { return screen_.secondaryTitle; }
    QStringList demoCaps() const { return screen_.demoCaps; }
    QString demoKeyLine() const { return screen_.demoKeyLine; }
    bool keyChanged() const { return screen_.keyChanged; }
    bool granted() const { return screen_.granted; }
    bool highlightFix() const { return screen_.highlightFix; }
    QVariantMap switchRow() const;
    bool trayShown() const { return screen_.trayShown; }
    QVariant currentSpec() const;
    QVariantMap leaving() const { return leaving_; }
    static QString restartTitle();
    static QString helpTitle();
    static QString helpUrl();

signals:
    void changed();
    // After `changed`, when the step is another than before.
    void stepChanged();

private:
    void watch(const PreferenceStore* store);
    void refresh();
    SetupScreen::Inputs inputs() const;
    const PreferenceStore* preferences() const;

    QPointer<SetupModel> setup_;
    QList<QMetaObject::Connection> watching_;
    QMetaObject::Connection preferencesWatch_;
    QMetaObject::Connection keyboardWatch_;
    const PreferenceStore* preferences_ = nullptr;
    QString tapOverride_;
    std::optional<TriggerSpec> specOverride_;
    KeyboardFamily layout_ = KeyboardFamily::ansi;
    bool layoutGiven_ = false;
    std::optional<HotkeyCombo> shortcut_;
    bool shortcutGiven_ = false;
    SetupScreen screen_;
    QVariantMap leaving_;
    bool shown_ = false; // a screen of a setup model is shown: a step change from it is one
};

} // namespace mendra
