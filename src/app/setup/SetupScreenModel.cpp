/*
 * Condenses the setup flow, the stored preferences, the keyboard and explicit overrides into one
 * SetupScreen value for QML. Changed properties and watched signals lead to refresh(), which
 * gathers everything through inputs(), builds the next screen and emits only when it differs from
 * the one held. Getters such as layout() and shortcut() call inputs() again, so they report the
 * value in effect rather than the one last set. Preferences and keyboard come from the engine's
 * ViewContext unless given here.
 */
#include "setup/SetupScreenModel.h"

#include "views/QmlSetupIllustrations.h"
#include "views/QmlValues.h"
#include "views/ViewContext.h"

#include "shell/Brand.h"
#include "support/PreferenceStore.h"
#include "triggers/ShortcutStore.h"

#include <QQmlEngine>
#include <QVariantMap>

namespace mendra {

namespace {

QString kindName(SetupScreen::Extra::Kind kind)
{
    switch (kind) {
    case SetupScreen::Extra::Kind::note:
        return QStringLiteral("note");
    case SetupScreen::Extra::Kind::card:
        return QStringLiteral("card");
    case SetupScreen::Extra::Kind::restartButton:
        return QStringLiteral("restartButton");
    }
    return {};
}

} // namespace

SetupScreenModel::SetupScreenModel(QObject* parent) : QObject(parent) {}

const PreferenceStore* SetupScreenModel::preferences() const
{
    // A store given through setPreferences() wins; without one and without an engine context the
    // result is null, which inputs() answers with defaults.
    if (preferences_)
        return preferences_;
    const ViewContext* context = ViewContext::of(qmlEngine(this));
    return context ? &context->preferences() : nullptr;
}

void SetupScreenModel::setPreferences(const PreferenceStore* store)
{
    preferences_ = store;
    refresh();
}

void SetupScreenModel::watch(const PreferenceStore* store)
{
    disconnect(preferencesWatch_);
    // With a null store the old watch is gone and none replaces it.
    if (store)
        preferencesWatch_ = connect(store, &PreferenceStore::changed, this, [this] { refresh(); });
}

void SetupScreenModel::setSetup(QObject* setup)
{
    auto* model = qobject_cast<SetupModel*>(setup);
    if (model == setup_)
        return;
    // Drops the previous model's signals first, so that it can no longer refresh this screen.
    for (const auto& connection : std::as_const(watching_))
        disconnect(connection);
    watching_.clear();
    setup_ = model;
    if (model) {
        for (const auto signal : {&SetupModel::flowChanged, &SetupModel::movingChanged,
                                  &SetupModel::moveProblemChanged, &SetupModel::ejectHintChanged,
                                  &SetupModel::restartFailedChanged, &SetupModel::menuBarIconHiddenChanged,
                                  &SetupModel::nowChanged, &SetupModel::programsToRestartChanged})
            watching_.append(connect(model, signal, this, &SetupScreenModel::refresh));
    }
    refresh();
}

void SetupScreenModel::setTapOverride(const QString& raw)
{
    if (raw == tapOverride_)
        return;
    tapOverride_ = raw;
    refresh();
}

QVariant SetupScreenModel::specOverride() const
{
    return QmlValues::triggerSpec(specOverride_);
}

void SetupScreenModel::setSpecOverride(const QVariant& spec)
{
    specOverride_ = QmlValues::triggerSpec(spec);
    refresh();
}

QString SetupScreenModel::layout() const
{
    return QmlValues::family(inputs().layout.family);
}

void SetupScreenModel::setLayout(const QString& raw)
{
    // An empty name withdraws the override, and inputs() goes back to the context's keyboard.
    layoutGiven_ = !raw.isEmpty();
    layout_ = QmlValues::family(raw);
    refresh();
}

QVariant SetupScreenModel::shortcut() const
{
    return QmlValues::shortcut(inputs().fixShortcut);
}

void SetupScreenModel::setShortcut(const QVariant& shortcut)
{
    // An invalid QVariant means not given, so the stored shortcut applies again; a valid one wins
    // over the store.
    shortcutGiven_ = shortcut.isValid();
    shortcut_ = QmlValues::shortcut(shortcut);
    refresh();
}

SetupScreen::Inputs SetupScreenModel::inputs() const
{
    // Getters such as shortcut() come here without a setup too, so an empty flow takes its place.
    SetupScreen::Inputs in{setup_ ? setup_->flow() : SetupFlow({}, std::nullopt, 0, false, KeyboardKind::other)};
    if (setup_) {
        in.now = setup_->now();
        in.moving = setup_->moving();
        in.moveProblem = setup_->moveProblem();
        in.ejectHint = setup_->ejectHint();
        in.restartFailed = setup_->restartFailed();
        in.menuBarIconHidden = setup_->menuBarIconHidden();
        in.programsToRestart = setup_->programsToRestart();
        in.accessibilitySwitch = setup_->accessibilitySwitch;
    }
    const PreferenceStore* store = preferences();
    if (store) {
        in.tapRaw = store->string(MendraSettings::tapTriggerKey).value_or(QStringLiteral("option"));
        in.keySpec = MendraSettings::triggerSpec(*store);
    } else {
        in.tapRaw = QStringLiteral("option");
    }
    in.tapOverride = TapTrigger::fromRaw(tapOverride_);
    // Applied after the store was read, so that the override replaces the stored key.
    if (specOverride_)
        in.keySpec = *specOverride_;
    const ViewContext* context = ViewContext::of(qmlEngine(this));
    // A given layout wins; without one the context's keyboard decides, and layout_ also serves
    // when there is no context.
    in.layout = layoutGiven_ || !context ? KeyboardLayout(layout_) : context->keyboard().layout;
    const auto fix = ShortcutRegistry::Name::fixSelection;
    in.fixShortcut = shortcutGiven_ || !store
        ? shortcut_
        : ShortcutStore::current(*store, fix, ShortcutRegistry::defaultShortcut(fix));
    return in;
}

void SetupScreenModel::refresh()
{
    // The engine is not known yet in the constructor, so the watches are set up here, and each
    // refresh tries again until they hold.
    if (!preferencesWatch_)
        watch(preferences());
    if (!keyboardWatch_)
        if (const ViewContext* context = ViewContext::of(qmlEngine(this)))
            keyboardWatch_ = connect(context, &ViewContext::keyboardChanged, this, &SetupScreenModel::refresh);
    SetupScreen next = setup_ ? SetupScreen::of(inputs()) : SetupScreen{};
    if (next == screen_)
        return;
    // shown_ is still false for the first screen, so that one counts as no step change: there is
    // no earlier screen to leave.
    const bool stepChanges = shown_ && next.step != screen_.step;
    // Has to be copied before screen_ is overwritten, since extras() reads screen_. Going from one
    // step to the next, leaving_ holds the old step's texts while screen_ already holds the new
    // ones when the signals go out.
    if (stepChanges)
        leaving_ = {{QStringLiteral("plain"), screen_.headlinePlain},
                    {QStringLiteral("italic"), screen_.headlineItalic},
                    {QStringLiteral("line"), screen_.line},
                    {QStringLiteral("extras"), extras()}};
    screen_ = std::move(next);
    shown_ = setup_ != nullptr;
    emit changed();
    if (stepChanges)
        emit stepChanged();
}

QVariantList SetupScreenModel::extras() const
{
    QVariantList list;
    for (const SetupScreen::Extra& extra : screen_.extras)
        list.append(QVariantMap{{QStringLiteral("kind"), kindName(extra.kind)},
                                {QStringLiteral("symbol"), extra.symbol},
                                {QStringLiteral("text"), extra.text},
                                {QStringLiteral("line"), extra.line}});
    return list;
}

QString SetupScreenModel::secondary() const
{
    switch (screen_.secondary) {
    case SetupScreen::Secondary::none:
        return {};
    case SetupScreen::Secondary::quit:
        return QStringLiteral("quit");
    case SetupScreen::Secondary::checkAgain:
        return QStringLiteral("checkAgain");
    case SetupScreen::Secondary::resetTrigger:
        return QStringLiteral("resetTrigger");
    case SetupScreen::Secondary::skipTry:
        return QStringLiteral("skipTry");
    case SetupScreen::Secondary::launchAtLogin:
        return QStringLiteral("launchAtLogin");
    }
    // Both none and a value outside the enum give an empty string.
    return {};
}

QVariantMap SetupScreenModel::switchRow() const
{
    return QmlSetupIllustrations::settingsRow(screen_.switchRow);
}

QVariant SetupScreenModel::currentSpec() const
{
    // The key matters only for the key trigger; for another choice the result is an invalid
    // QVariant.
    if (screen_.choice != TapTrigger::key)
        return {};
    return QmlValues::triggerSpec(inputs().keySpec);
}

QString SetupScreenModel::restartTitle()
{
    return SetupCopy::restartButton();
}

QString SetupScreenModel::helpTitle()
{
    return SetupCopy::help();
}

QString SetupScreenModel::helpUrl()
{
    return Brand::helpURL().toString();
}

} // namespace mendra
