#include "ScreenCatalog.h"

#include "drawing/Palette.h"
#include "install/XdgAutostartService.h"
#include "setup/SetupWindow.h"
#include "views/ViewContext.h"

#include "install/LaunchAtLogin.h"
#include "install/LaunchAtLoginToggle.h"
#include "setup/SetupModel.h"
#include "support/MemoryPreferenceStore.h"

#include <QDir>
#include <QVariantMap>

namespace mendra::screens {

namespace {

// The setup window's pictures sit on its right panel.
ViewSnapshot::Snapshot onPanel(QQmlEngine& engine, const QString& qml, const QVariantMap& properties = {})
{
    return ViewSnapshot::renderQml(engine, qml, properties, 24, Palette::paperDeep());
}

std::function<ViewSnapshot::Snapshot(QQmlEngine&)> panel(const QString& qml)
{
    return [qml](QQmlEngine& engine) { return onPanel(engine, qml); };
}

constexpr SetupFacts granted{true, true, true};

// A setup model on `flow`, its clock standing at `now`; `qml` receives it as `setup`. The caps read `keyboard`.
std::function<ViewSnapshot::Snapshot(QQmlEngine&)> withModel(std::function<SetupFlow()> flow, double now,
                                                                   QList<TrySample> samples, TrySample sample,
                                                                   const QString& qml,
                                                                   ViewContext::Keyboard keyboard = {})
{
    return [=](QQmlEngine& engine) {
        SetupModel model(flow(), samples, [] { return granted; }, [now] { return now; });
        model.setSample(sample);
        ViewContext* context = ViewContext::of(&engine);
        if (context)
            context->setKeyboard([keyboard] { return keyboard; });
        auto snapshot = onPanel(engine, qml, {{QStringLiteral("setup"), QVariant::fromValue<QObject*>(&model)}});
        if (context)
            context->setKeyboard({});
        return snapshot;
    };
}

SetupFlow shortcutStep()
{
    return SetupFlow(granted, SetupStep::shortcut, 0, false, KeyboardKind::other);
}

const QString demoKey = QStringLiteral("caps: [\"right Alt\"]; keyLine: \"Tap right Alt\"; ");

// The whole setup window, still, over a model on `flow` that `prepare` sets up.
std::function<ViewSnapshot::Snapshot(QQmlEngine&)> setupWindow(std::function<SetupFlow()> flow,
                                                                std::function<void(SetupModel&)> prepare)
{
    return [=](QQmlEngine& engine) {
        SetupModel model(flow(), {TrySample::en}, [] { return granted; }, [] { return 0.0; });
        prepare(model);
        MemoryPreferenceStore defaults;
        LogSink& sink = ViewContext::of(&engine)->sink();
        XdgAutostartService loginItem(QStringLiteral("/opt/Corvane/bin/mendra"), QDir::tempPath() + "/no-autostart");
        LaunchAtLoginToggle login(loginItem, defaults, Logger(sink, LogCategory::install),
                                  LaunchAtLogin::toggleLabel());
        SetupWindow::Inputs inputs;
        inputs.login = &login;
        inputs.animate = false;
        inputs.fitScreen = false;
        SetupWindow window(engine, model, inputs, nullptr);
        ViewSnapshot::Snapshot snapshot;
        snapshot.errors = window.loadErrors();
        if (!window.rootObject())
            return snapshot;
        snapshot.image = ViewSnapshot::grab(window);
        snapshot.label = ViewSnapshot::readableText(window.rootObject());
        return snapshot;
    };
}

} // namespace

void addSetup(Catalog& c)
{
    const QString g = QStringLiteral("setup");

    // The breadcrumb: first shown, and frozen half-way through each kind of step change.
    c.addQml(g, "breadcrumb-move", "Breadcrumb { current: \"move\" }");
    c.addQml(g, "breadcrumb-try-it-opened-directly", "Breadcrumb { current: \"tryIt\" }");
    const char* changes[][3] = {{"permission", "move", "permission-after-move"},
                                {"shortcut", "permission", "shortcut-after-permission"},
                                {"done", "tryIt", "done-after-try-it"},
                                {"permission", "shortcut", "back-to-permission"}};
    for (const auto& [current, from, name] : changes)
        for (const char* p : {"0", "0.5", "1"})
            c.addQml(g, QStringLiteral("breadcrumb-%1-%2").arg(QLatin1String(name), QLatin1String(p)),
                     QStringLiteral("BreadcrumbRow { current: \"%1\"; from: \"%2\"; progress: %3 }")
                         .arg(QLatin1String(current), QLatin1String(from), QLatin1String(p)));

    // The check mark as a pen draws it, large enough to see the stroke.
    for (const char* p : {"0", "0.25", "0.5", "1"})
        c.addQml(g, QStringLiteral("check-%1").arg(p),
                 QStringLiteral("DrawnCheck { width: 32; height: 32; color: BrandPalette.ink; progress: %1 }").arg(p));

    // The fix demonstration at the instants of one round, and its still.
    for (const char* x : {"0", "1.3", "2.9", "3.4", "3.75", "3.9", "4.0", "5.5", "6.1"})
        c.add(g, QStringLiteral("fix-demo-%1s").arg(x),
              panel("FixDemoScene { " + demoKey + QStringLiteral("seconds: %1 }").arg(x)));
    c.add(g, "fix-demo-still", panel("FixDemoScene { " + demoKey + "animate: false }"));
    c.add(g, "fix-demo-reduced-motion", panel("FixDemoScene { " + demoKey + "reduceMotion: true }"));
    c.add(g, "fix-demo-shortcut-caps",
          panel("FixDemoScene { caps: [\"Ctrl\", \"Alt\", \"G\"]; keyLine: \"Press your shortcut\"; seconds: 3.4 }"));

    // The done heal, played once.
    for (const char* p : {"0", "0.15", "0.5", "0.8", "0.9", "1"})
        c.add(g, QStringLiteral("done-heal-%1").arg(p),
              panel("DoneHeal { " + demoKey + QStringLiteral("progress: %1 }").arg(p)));
    c.add(g, "done-heal-no-key-line", panel("DoneHeal { caps: [\"Ctrl\", \"Alt\", \"G\"]; progress: 1 }"));

    // The desktop's accessibility row: its switch in each part of its round, granted, and highlighted.
    c.add(g, "settings-row-granted", panel("SettingsRowIllustration { granted: true }"));
    c.add(g, "settings-row-granted-highlighted",
          panel("SettingsRowIllustration { granted: true; highlightFix: true }"));
    for (const auto& [name, seconds] : {std::pair{"on", "0"}, {"flicking-off", "1.86"}, {"off", "2.2"},
                                        {"springing-on", "2.5"}, {"back-on", "3.2"}})
        c.add(g, QStringLiteral("settings-row-waiting-%1").arg(QLatin1String(name)),
              panel(QStringLiteral("SettingsRowIllustration { seconds: %1 }").arg(QLatin1String(seconds))));
    c.add(g, "settings-row-waiting-highlighted",
          panel("SettingsRowIllustration { highlightFix: true; seconds: 2.2 }"));
    c.add(g, "settings-row-reduced-motion", panel("SettingsRowIllustration { reduceMotion: true; seconds: 2.2 }"));
    // Where the desktop has a switch of its own, the picture shows it.
    c.add(g, "settings-row-xfce",
          panel("SettingsRowIllustration { texts: SetupIllustrations.settingsRowOn(\"XFCE\"); seconds: 0 }"));

    c.add(g, "move", panel("MoveIllustration {}"));
    c.add(g, "menu", panel("MenuIllustration {}"));
    // The done step on a desktop without a system tray: where the program is in the applications menu.
    c.add(g, "apps-menu", panel("AppsMenuIllustration {}"));

    // The shortcut step: the trigger off, a candidate at rest and pressed, the section key on an ISO board.
    const QString shortcut = QStringLiteral("ShortcutIllustration { width: 428; height: 508; animate: false; ");
    c.add(g, "shortcut-trigger-off",
          withModel(shortcutStep, 1, {TrySample::en}, TrySample::en,
                    shortcut + "stored: \"off\"; shortcut: ({key: 5, modifiers: 0x1800}) }"));
    c.add(g, "shortcut-right-alt",
          withModel(shortcutStep, 1, {TrySample::en}, TrySample::en,
                    shortcut + "stored: \"key\"; current: ({code: 61, mode: \"tap\"}) }"));
    const auto candidate = [] {
        SetupFlow flow = shortcutStep();
        flow.recordedKey(TriggerKeys::pause, 0, false, std::nullopt, TriggerSpec::rightOption(), 1);
        flow.keyFired(2);
        return flow;
    };
    c.add(g, "shortcut-candidate",
          withModel(candidate, 3, {TrySample::en}, TrySample::en,
                    shortcut + "stored: \"key\"; current: ({code: 61, mode: \"tap\"}) }"));
    c.add(g, "shortcut-candidate-pressed",
          withModel(candidate, 2.3, {TrySample::en}, TrySample::en,
                    shortcut + "stored: \"key\"; current: ({code: 61, mode: \"tap\"}) }"));
    c.add(g, "shortcut-section-iso",
          withModel(shortcutStep, 1, {TrySample::en}, TrySample::en,
                    shortcut + "stored: \"section\"; layout: \"iso\" }",
                    {KeyboardFamily::iso, KeyboardKind::other}));

    // The chat window: one practice language, then English and Dutch with each chosen.
    const QString chat = QStringLiteral("SlackMock { width: 380; height: 460 }");
    c.add(g, "chat-english-only", withModel(shortcutStep, 1, {TrySample::en}, TrySample::en, chat));
    c.add(g, "chat-english-and-dutch",
          withModel(shortcutStep, 1, {TrySample::en, TrySample::nl}, TrySample::en, chat));
    c.add(g, "chat-dutch-chosen", withModel(shortcutStep, 1, {TrySample::en, TrySample::nl}, TrySample::nl, chat));

    // The permission step as it opens, and once its help card has come with programs still to restart: the
    // window grows to hold them.
    const auto permissionStep = [] {
        return SetupFlow(SetupFacts{true, false, false}, std::nullopt, 0, false, KeyboardKind::other);
    };
    c.add(g, "window-permission", setupWindow(permissionStep, [](SetupModel&) {}));
    c.add(g, "window-permission-help-card", setupWindow(permissionStep, [](SetupModel& model) {
              model.setNow(SetupFlow::fixAfter + 1);
              model.setProgramsToRestart({QStringLiteral("Chromium"), QStringLiteral("Firefox ESR")});
          }));

    // Moved from a medium that is still there, with accessibility already on: the hint leads the first step shown.
    c.add(g, "window-shortcut-eject-hint",
          setupWindow(shortcutStep, [](SetupModel& model) { model.setEjectHint(true); }));
}

} // namespace mendra::screens
