/*
 * Gives views the sizes, texts and timing of the setup's mock pictures, each taken from the
 * illustration's own namespace or class. Most calls only pass a value through; the work lies in
 * turning raw sample names into TrySample values and structs into maps. No state is kept here, so
 * the moving switch is drawn from the seconds the caller passes in.
 */
#include "views/QmlSetupIllustrations.h"

#include "setup/AppsMenuIllustration.h"
#include "setup/MenuIllustration.h"
#include "setup/MoveIllustration.h"
#include "setup/SettingsRowIllustration.h"
#include "setup/SetupCopy.h"
#include "setup/SlackMock.h"
#include "shell/Brand.h"

#include <QVariantMap>

namespace mendra {

namespace {

TrySample sample(const QString& raw)
{
    // An unknown name falls back to the `en` sample, so callers always have one to show.
    // chatChips() uses this for the selection but not for the offered list.
    return TrySample::fromRaw(raw).value_or(TrySample::en);
}

} // namespace

qreal QmlSetupIllustrations::settingsWidth()
{
    return SettingsRowIllustration::width;
}

// Takes texts already chosen, so the map's shape is set in one place whichever way the texts were
// found; settingsRowOn() is the way by desktop name.
QVariantMap QmlSetupIllustrations::settingsRow(const SettingsRowIllustration::Texts& texts)
{
    return {{QStringLiteral("path"), texts.path},
            {QStringLiteral("title"), texts.title},
            {QStringLiteral("label"), texts.label}};
}

QVariantMap QmlSetupIllustrations::settingsRowOn(const QString& currentDesktop)
{
    // Two steps: the desktop's name gives the place where its accessibility setting is found, and
    // the place gives the texts.
    return settingsRow(SettingsRowIllustration::texts(DesktopAccessibility::place(currentDesktop)));
}

qreal QmlSetupIllustrations::switchRound()
{
    return SettingsRowIllustration::roundSeconds();
}

QVariantMap QmlSetupIllustrations::appsMenu()
{
    using namespace AppsMenuIllustration;
    // The bare names come from the namespace opened above. Class members are looked up first, so a
    // member of this class called `title` or `width`, for instance, would be taken instead.
    return {{QStringLiteral("width"), width},
            {QStringLiteral("title"), title()},
            {QStringLiteral("categories"), categories()},
            {QStringLiteral("openCategory"), openCategory()},
            {QStringLiteral("programs"), programs()},
            {QStringLiteral("programRow"), programRow()},
            {QStringLiteral("label"), accessibilityLabel()}};
}

qreal QmlSetupIllustrations::menuWidth()
{
    return MenuIllustration::menuWidth;
}

QString QmlSetupIllustrations::menuClock()
{
    return MenuIllustration::clock();
}

QStringList QmlSetupIllustrations::menuRows()
{
    return MenuIllustration::rows();
}

QString QmlSetupIllustrations::menuLabel()
{
    return MenuIllustration::accessibilityLabel();
}

qreal QmlSetupIllustrations::moveTileSize()
{
    return MoveIllustration::tileSize;
}

QString QmlSetupIllustrations::moveWindowTitle()
{
    return MoveIllustration::windowTitle();
}

QStringList QmlSetupIllustrations::moveFolders()
{
    return MoveIllustration::folders();
}

QString QmlSetupIllustrations::moveLabel()
{
    return MoveIllustration::accessibilityLabel();
}

QString QmlSetupIllustrations::productName()
{
    return Brand::name;
}

QString QmlSetupIllustrations::chatChannel()
{
    return SlackMock::channel();
}

QString QmlSetupIllustrations::chatBoxLabel()
{
    return SlackMock::composerLabel();
}

QString QmlSetupIllustrations::chatSender()
{
    return SlackMock::sender();
}

QString QmlSetupIllustrations::chatInitial()
{
    return SlackMock::senderInitial();
}

QString QmlSetupIllustrations::chatTime()
{
    return SlackMock::time();
}

QStringList QmlSetupIllustrations::chatToolbar()
{
    return SlackMock::toolbar();
}

qreal QmlSetupIllustrations::chatEditorHeight()
{
    return SlackMock::editorHeight;
}

// Tells whether the switch moves at all; switchPosition() gets neither the grant nor the motion
// setting, so a view has to ask here first.
bool QmlSetupIllustrations::switchMoves(bool granted, bool animate, bool reduceMotion)
{
    return SettingsRowIllustration::switchMoves(granted, animate, reduceMotion);
}

qreal QmlSetupIllustrations::switchPosition(double seconds)
{
    return SettingsRowIllustration::switchPosition(seconds);
}

QVariantList QmlSetupIllustrations::chatChips(const QStringList& samples, const QString& selected)
{
    QList<TrySample> offered;
    // Unknown names are dropped and not replaced, as the fallback could offer the `en` sample
    // twice: one known and one unknown name give a list of one. The order of the known ones is
    // kept.
    for (const QString& raw : samples)
        if (const auto s = TrySample::fromRaw(raw))
            offered.append(*s);
    QVariantList chips;
    // An unknown selection becomes `en` even when that sample is not among those offered.
    for (const SlackMock::Chip& chip : SlackMock::chips(offered, sample(selected)))
        chips.append(QVariantMap{{QStringLiteral("sample"), chip.sample},
                                 {QStringLiteral("title"), chip.title},
                                 {QStringLiteral("selected"), chip.selected}});
    return chips;
}

QString QmlSetupIllustrations::chatMessage(const QString& raw)
{
    // Uses the same fallback as practiceText(), so an unknown name leads both to the same sample.
    return SetupCopy::slackMessage(sample(raw));
}

QString QmlSetupIllustrations::practiceText(const QString& raw)
{
    return sample(raw).text();
}

} // namespace mendra
