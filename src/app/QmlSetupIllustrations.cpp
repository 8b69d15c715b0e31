/*
 * Puts the setup illustrations' texts, sizes and animation values within reach of QML. Nearly
 * every method forwards to the illustration, chat mock or copy code that owns the value, so a
 * change belongs there. The chat methods also translate: sample names arrive from QML as strings,
 * become TrySample values, and the chips go back as maps. No state is kept between calls.
 */
#include "QmlSetupIllustrations.h"

#include "setup/MenuIllustration.h"
#include "setup/MoveIllustration.h"
#include "setup/SettingsRowIllustration.h"
#include "setup/SetupCopy.h"
#include "setup/SlackMock.h"
#include "shell/Brand.h"

#include <QVariantMap>

namespace mendra {

namespace {

// An unknown name becomes the en sample, so the callers always have a sample to show.
TrySample sample(const QString& raw)
{
    return TrySample::fromRaw(raw).value_or(TrySample::en);
}

} // namespace

qreal QmlSetupIllustrations::settingsWidth()
{
    return SettingsRowIllustration::width;
}

QString QmlSetupIllustrations::settingsPath()
{
    return SettingsRowIllustration::path();
}

QString QmlSetupIllustrations::settingsRowTitle()
{
    return SettingsRowIllustration::rowTitle();
}

QString QmlSetupIllustrations::settingsLabel()
{
    return SettingsRowIllustration::accessibilityLabel();
}

qreal QmlSetupIllustrations::switchRound()
{
    return SettingsRowIllustration::roundSeconds();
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

// Depends on nothing but its three arguments, so a view has to ask again when one of them changes.
bool QmlSetupIllustrations::switchMoves(bool granted, bool animate, bool reduceMotion)
{
    return SettingsRowIllustration::switchMoves(granted, animate, reduceMotion);
}

// The position is worked out from the time passed in; the view keeps the clock.
qreal QmlSetupIllustrations::switchPosition(double seconds)
{
    return SettingsRowIllustration::switchPosition(seconds);
}

// Unknown names are treated in two ways here: in the offered list they are dropped, so three names
// with one unknown offer two samples, while an unknown selection is replaced by en.
QVariantList QmlSetupIllustrations::chatChips(const QStringList& samples, const QString& selected)
{
    QList<TrySample> offered;
    for (const QString& raw : samples)
        if (const auto s = TrySample::fromRaw(raw))
            offered.append(*s);
    QVariantList chips;
    // QML reads the chips by these map keys, so renaming one means changing the views that use it.
    for (const SlackMock::Chip& chip : SlackMock::chips(offered, sample(selected)))
        chips.append(QVariantMap{{QStringLiteral("sample"), chip.sample},
                                 {QStringLiteral("title"), chip.title},
                                 {QStringLiteral("selected"), chip.selected}});
    return chips;
}

QString QmlSetupIllustrations::chatMessage(const QString& raw)
{
    return SetupCopy::slackMessage(sample(raw));
}

// This is the sample's own text, whereas chatMessage takes its wording from the setup copy.
QString QmlSetupIllustrations::practiceText(const QString& raw)
{
    return sample(raw).text();
}

} // namespace mendra
