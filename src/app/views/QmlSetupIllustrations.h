#pragma once
#include "setup/SettingsRowIllustration.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// The still and looping illustrations of the setup window for views: the settings row, the tray menu, the move and
// the chat window. Their texts, sizes and the settings row's switch round.
class QmlSetupIllustrations : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SetupIllustrations)
    QML_SINGLETON
    Q_PROPERTY(qreal settingsWidth READ settingsWidth CONSTANT)
    Q_PROPERTY(qreal switchRound READ switchRound CONSTANT)
    Q_PROPERTY(qreal menuWidth READ menuWidth CONSTANT)
    Q_PROPERTY(QString menuClock READ menuClock CONSTANT)
    Q_PROPERTY(QStringList menuRows READ menuRows CONSTANT)
    Q_PROPERTY(QString menuLabel READ menuLabel CONSTANT)
    // The applications menu without a tray: {width, title, categories, openCategory, programs, programRow, label}.
    Q_PROPERTY(QVariantMap appsMenu READ appsMenu CONSTANT)
    Q_PROPERTY(qreal moveTileSize READ moveTileSize CONSTANT)
    Q_PROPERTY(QString moveWindowTitle READ moveWindowTitle CONSTANT)
    Q_PROPERTY(QStringList moveFolders READ moveFolders CONSTANT)
    Q_PROPERTY(QString moveLabel READ moveLabel CONSTANT)
    Q_PROPERTY(QString productName READ productName CONSTANT)
    Q_PROPERTY(QString chatChannel READ chatChannel CONSTANT)
    Q_PROPERTY(QString chatSender READ chatSender CONSTANT)
    Q_PROPERTY(QString chatInitial READ chatInitial CONSTANT)
    Q_PROPERTY(QString chatTime READ chatTime CONSTANT)
    Q_PROPERTY(QStringList chatToolbar READ chatToolbar CONSTANT)
    Q_PROPERTY(qreal chatEditorHeight READ chatEditorHeight CONSTANT)
    Q_PROPERTY(QString chatBoxLabel READ chatBoxLabel CONSTANT)
public:
    using QObject::QObject;

    static qreal settingsWidth();
    static qreal switchRound();
    static qreal menuWidth();
    static QString menuClock();
    static QStringList menuRows();
    static QString menuLabel();
    static QVariantMap appsMenu();
    static qreal moveTileSize();
    static QString moveWindowTitle();
    static QStringList moveFolders();
    static QString moveLabel();
    static QString productName();
    static QString chatChannel();
    static QString chatSender();
    static QString chatInitial();
    static QString chatTime();
    static QStringList chatToolbar();
    static qreal chatEditorHeight();
    static QString chatBoxLabel();

    // The settings row's texts {path, title, label}: for a desktop as XDG_CURRENT_DESKTOP names it, or as given.
    Q_INVOKABLE static QVariantMap settingsRowOn(const QString& currentDesktop);
    static QVariantMap settingsRow(const SettingsRowIllustration::Texts& texts);
    Q_INVOKABLE static bool switchMoves(bool granted, bool animate, bool reduceMotion);
    // The switch's knob from off (0) to on (1) `seconds` after it was shown.
    Q_INVOKABLE static qreal switchPosition(double seconds);
    // The language chips for the offered samples (raw values): [{sample, title, selected}], none for one sample.
    Q_INVOKABLE static QVariantList chatChips(const QStringList& samples, const QString& selected);
    // The colleague's message that the practice sample answers.
    Q_INVOKABLE static QString chatMessage(const QString& sample);
    // The practice sentence of a sample, as the practice box first shows it.
    Q_INVOKABLE static QString practiceText(const QString& sample);
};

} // namespace mendra
