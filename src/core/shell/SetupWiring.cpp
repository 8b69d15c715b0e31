#include "shell/SetupWiring.h"

#include "fix/Settings.h"
#include "install/InstallLocation.h"
#include "setup/SetupCopy.h"

namespace mendra {

SetupWiring::SetupWiring(Services services)
    : services_(std::move(services)), probe_(*services_.keyProbe, *services_.defaults, services_.after)
{
}

SetupWiring::~SetupWiring()
{
    probe_.stop();
}

void SetupWiring::showOnboarding()
{
    if (!window_ || (model_ && model_->flow().isComplete()))
        build();
    window_->bringForward();
    syncKeyProbe();
}

void SetupWiring::build()
{
    PreferenceStore& defaults = *services_.defaults;
    RunningCopy& copy = *services_.copy;
    const SetupFacts facts = copy.setupFacts();

    // Accessibility is the desktop's switch for the whole session, not a grant to one build: a new build is no
    // sign that the switch needs flicking. Only the copy that asked for it is still compared.
    const bool staleByPath =
        SetupFlow::grantForOtherCopyLikely(defaults.string(MendraSettings::promptedPathKey), copy.appPath(),
                                           facts.trusted, &InstallLocation::normalised);
    const std::optional<SetupStep> resume =
        defaults.boolValue(MendraSettings::onboardedKey) ? std::optional(SetupStep::done) : SetupFlow::savedStep(defaults);

    const SetupModel::Clock clock = services_.clock ? services_.clock : SetupModel::steadyClock();
    SetupFlow flow(facts, resume, clock(), staleByPath, services_.keyboard());
    RunningCopy* measured = &copy;
    auto model = std::make_unique<SetupModel>(std::move(flow), TrySample::offered(services_.preferredLanguages),
                                              [measured] { return measured->setupFacts(); }, clock);
    if (services_.schedule)
        model->schedule = services_.schedule;
    model->defaults = &defaults;
    // Shown once, on the first step this copy's first setup shows.
    model->setEjectHint(copy.takeEjectHint());
    model->flow().save(defaults);

    SetupModel* raw = model.get();
    model->perform = [this, raw](const SetupEffect& effect) { perform(effect, *raw); };
    model->changed = [this] { syncKeyProbe(); };
    model->measureMenuBar = services_.menuBarIconHidden;
    model->setMenuBarIconHidden(services_.menuBarIconHidden().value_or(false));
    model->measurePrograms = services_.programsToRestart;
    model->accessibilitySwitch = DesktopAccessibility::place(services_.currentDesktop);
    if (SetupCopy::showsRestartAppsNote(model->flow().current()))
        model->setProgramsToRestart(services_.programsToRestart());

    // The old window goes before the model it shows.
    window_.reset();
    model_ = std::move(model);
    window_ = services_.makeWindow(*model_, [this] { windowClosed(); });
}

void SetupWiring::windowClosed()
{
    probe_.stop();
}

void SetupWiring::perform(const SetupEffect& effect, SetupModel& model)
{
    switch (effect.kind()) {
    case SetupEffect::Kind::setTrigger:
        MendraSettings::setTrigger(*effect.spec(), *services_.defaults);
        triggers_.sync();
        return;
    case SetupEffect::Kind::moveToApplications: {
        model.setMoving(true);
        model.setMoveProblem(std::nullopt);
        // The copy blocks the event loop: "Moving..." goes on screen first.
        QPointer<SetupModel> asking(&model);
        InstallMover* installer = services_.installer;
        services_.afterPaint([asking, installer] {
            // On success the process is on its way out, and the window keeps saying it moves.
            const std::optional<QString> problem = installer->moveAndRelaunch();
            if (problem && asking) {
                asking->setMoving(false);
                asking->setMoveProblem(problem);
            }
        });
        return;
    }
    case SetupEffect::Kind::openAccessibilitySettings:
        services_.requestAccess();
        return;
    case SetupEffect::Kind::bringToFront: {
        const SetupFacts facts = services_.copy->setupFacts();
        services_.copy->recordTrustedBuild(facts);
        triggers_.sync();
        if (window_)
            window_->bringForward();
        return;
    }
    case SetupEffect::Kind::restart:
        model.setRestartFailed(!services_.installer->restart());
        return;
    case SetupEffect::Kind::markOnboarded:
        services_.defaults->setBool(MendraSettings::onboardedKey, true);
        services_.copy->ensureLoginItem();
        return;
    case SetupEffect::Kind::openHome:
        probe_.stop();
        // Installed before setup goes, so the trigger works before the trust poller's next look.
        triggers_.applyNow();
        if (window_)
            window_->close();
        services_.showHome();
        return;
    }
}

void SetupWiring::syncKeyProbe()
{
    probe_.sync(model_.get(), window_ && window_->isVisible(), services_.trusted());
}

bool SetupWiring::waitsForKey() const
{
    return model_ && model_->flow().current() == SetupStep::shortcut && window_ && window_->isVisible();
}

void SetupWiring::keyFired()
{
    if (model_)
        model_->keyFired();
}

void SetupWiring::tryFixed()
{
    if (model_)
        model_->tryFixed();
}

} // namespace mendra
