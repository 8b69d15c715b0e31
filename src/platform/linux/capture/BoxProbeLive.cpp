/*
 * Gathers the facts about one application and the live services of the desktop into a rig, then
 * hands it to the probe run. The facts are fixed before the run starts, while focus, keys and
 * modifiers are reached through the desktop as the run needs them.
 */
#include "capture/BoxProbeLive.h"

#include "accessibility/AtspiPasteFocus.h"
#include "accessibility/AtspiProbeNode.h"
#include "capture/LiveDesktop.h"
#include "capture/SystemFocus.h"
#include "keyboard/XTestKeyStroker.h"
#include "session/LinuxRunningApplications.h"

#include "capture/ElectronApps.h"
#include "probe/ProbeRun.h"

#include <QRegularExpression>
#include <QSysInfo>

#include <chrono>

namespace mendra::BoxProbe {

namespace {

std::optional<QString> stringIn(const std::optional<QVariantMap>& info, const QString& key)
{
    if (!info)
        return std::nullopt;
    const QVariant value = info->value(key);
    // A missing key gives an invalid variant and fails here too. A number is refused rather than
    // turned into text.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

std::optional<QString> dottedVersion(const QString& version)
{
    // Nine digits a part keep the conversion below from overflowing. The closing lookahead stops a
    // longer first number from being cut: ten digits in a row match nothing.
    static const QRegularExpression numbers(
        QStringLiteral("^([0-9]{1,9})(?:\\.([0-9]{1,9}))?(?:\\.([0-9]{1,9}))?(?![0-9])"));
    const QRegularExpressionMatch match = numbers.match(version);
    if (!match.hasMatch())
        return std::nullopt;
    QStringList parts;
    // Missing parts become 0 and leading zeros go: 24.04 gives 24.4.0, and 12 gives 12.0.0. A text
    // that starts with no digit has already given nothing.
    for (int i = 1; i <= 3; ++i)
        parts.append(QString::number(match.captured(i).isEmpty() ? 0 : match.captured(i).toLongLong()));
    return parts.join(QLatin1Char('.'));
}

ProbeApp appFacts(const std::optional<RunningApplication>& app, const QString& systemVersion,
                  const std::optional<QVariantMap>& ownInfo)
{
    const std::optional<QString> bundleID = app ? app->bundleID : std::nullopt;
    const bool electron = app && ElectronApps::hasElectronFramework(app->executableFolder);
    // The system version enters the facts only as three plain numbers or as the fixed other text,
    // never as the raw string.
    ProbeApp facts = ProbeApp::make(bundleID, std::nullopt, electron,
                                    dottedVersion(systemVersion).value_or(ProbeMarkup::otherText),
                                    stringIn(ownInfo, QStringLiteral("CFBundleShortVersionString")),
                                    stringIn(ownInfo, QStringLiteral("MendraGitSHA")));
    // The route as the live reader takes it, programs whose boxes ignore accessible writes included.
    if (app)
        facts.takesPastePath = ElectronApps::takesClipboardRoute(*app);
    return facts;
}

// The desktop is held by reference across the suspension and inside the rig's callbacks, so it
// must outlive the task.
QCoro::Task<ProbeReport> runLive(LiveDesktop& desktop, qint32 pid, Logger log, std::optional<QVariantMap> ownInfo)
{
    // No application may be found for the process; the facts then carry no bundle ID, are not
    // Electron and leave the paste route at its default.
    const ProbeApp app = appFacts(desktop.runningApps->application(pid), QSysInfo::productVersion(), ownInfo);

    AtspiConnection* connection = &desktop.connection;
    // A steady clock, so a change of the system time does not distort the milliseconds the rig is
    // given, counted from here.
    const auto origin = std::chrono::steady_clock::now();
    ProbeRig rig(
        pid, app, std::make_shared<SystemFocus>(desktop.connection, desktop.focus, desktop.front),
        // Linux has no switch that turns an application's accessibility tree on from outside.
        [] { return std::optional<bool>(); },
        [connection](const std::shared_ptr<PasteFocus>& focus) -> std::shared_ptr<ProbeNode> {
            // A focus of another kind has no accessible element to probe and yields no node.
            const auto box = std::dynamic_pointer_cast<AtspiPasteFocus>(focus);
            if (!box)
                return nullptr;
            return std::make_shared<AtspiProbeNode>(*connection, box->element());
        },
        desktop.pasteboardStore, std::make_shared<XTestKeyStroker>(desktop.display.get(), &desktop.keyLedger,
                                                               &desktop.connection.turns(), &desktop.front),
        desktop.sleeper,
        [origin] {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin).count();
        },
        [&desktop] { return desktop.environment.hotkeyModifiersHeld(); }, log);
    co_return co_await run(std::move(rig));
}

} // namespace mendra::BoxProbe
