/*
 * Wraps the desktop's adapters so that calls go on to the inner object while a StepClock scope
 * measures them. decorate() replaces the adapters at the top; those that hand out further objects,
 * such as the focused element, its fields and the paste focus, wrap these on the way out, so the
 * timing reaches down to single reads. The clock is the shared state: OneFixRun's wrappers set its
 * phase, and the write methods here mark it written just before they write, which turns later box
 * and clipboard reads into "confirm".
 */
#include "TimedAdapters.h"

#include "capture/BoxField.h"
#include "capture/CaretField.h"
#include "capture/FocusSystem.h"
#include "capture/KeyStroker.h"
#include "capture/LiveFocus.h"
#include "capture/PasteboardStore.h"
#include "capture/RunningApplications.h"
#include "support/Sleeper.h"

namespace mendra::TimedAdapters {

namespace {

using Read = StepClock::Scope::Read;

// Runs `call` as one step of `kind`.
template <typename Call>
auto timed(StepClock& clock, const char* kind, Call&& call, Read read = Read::no)
{
    // The scope closes after the result of `call` has been made, and a `call` that returns void
    // works too. It suits synchronous calls only: a coroutine would return at its first suspension
    // and the rest would go unmeasured, which is why the save and the sleep have coroutines of
    // their own.
    StepClock::Scope scope(clock, kind, read);
    return call();
}

// A read of the box: "box", or "confirm" once the fix is written.
template <typename Call>
auto boxRead(StepClock& clock, Call&& call)
{
    // In the gate phase such a read is booked as "gate.box"; in the write phase, once
    // markWritten() was called, as "write.confirm".
    return timed(clock, "box", std::forward<Call>(call), Read::yes);
}

// The text-target part of a box, over `Base` (TextTarget or CaretField).
template <typename Base>
class TimedTarget : public Base {
public:
    TimedTarget(std::shared_ptr<Base> inner, StepClock& clock) : inner_(std::move(inner)), clock_(clock) {}

    std::optional<QString> selectedText() override { return boxRead(clock_, [&] { return inner_->selectedText(); }); }
    std::optional<TextSpan> selectedRange() override
    {
        return boxRead(clock_, [&] { return inner_->selectedRange(); });
    }
    bool isSelectedTextSettable() override
    {
        return boxRead(clock_, [&] { return inner_->isSelectedTextSettable(); });
    }
    bool setSelectedText(const QString& text) override
    {
        // Marked before the write, so a read made during it already counts as "confirm", and the
        // mark stays when the write returns false. The write's own step keeps its name, because
        // only a scope with Read::yes looks at the mark.
        clock_.markWritten();
        return timed(clock_, "write", [&] { return inner_->setSelectedText(text); });
    }
    bool setSelectedRange(TextSpan span) override
    {
        return timed(clock_, "select", [&] { return inner_->setSelectedRange(span); });
    }
    std::optional<QString> string(TextSpan span) override { return boxRead(clock_, [&] { return inner_->string(span); }); }
    std::optional<QString> currentValue() override { return boxRead(clock_, [&] { return inner_->currentValue(); }); }
    // Passed on without a scope, like elementKey below: time spent here falls to whichever scope
    // is open around the call, or to none.
    void willWrite() override { inner_->willWrite(); }
    ElementKey elementKey() const override { return inner_->elementKey(); }

protected:
    std::shared_ptr<Base> inner_;
    StepClock& clock_;
};

// Adds the calls a CaretField has beyond a text target. With CaretField as the base's parameter,
// `inner_` has that type as well, so both halves talk to the same field.
class TimedCaretField final : public TimedTarget<CaretField> {
public:
    using TimedTarget::TimedTarget;

    qint32 pid() const override { return inner_->pid(); }
    AttributeRead role() override { return boxRead(clock_, [&] { return inner_->role(); }); }
    AttributeRead subrole() override { return boxRead(clock_, [&] { return inner_->subrole(); }); }
    std::optional<qint64> characterCount() override
    {
        return boxRead(clock_, [&] { return inner_->characterCount(); });
    }
    std::optional<bool> valueSettable() override { return boxRead(clock_, [&] { return inner_->valueSettable(); }); }
    std::optional<AttributedString> attributedText(TextSpan span) override
    {
        return boxRead(clock_, [&] { return inner_->attributedText(span); });
    }
    std::optional<QStringList> labels() override { return boxRead(clock_, [&] { return inner_->labels(); }); }
    bool secureInputEnabled() override { return timed(clock_, "secure", [&] { return inner_->secureInputEnabled(); }); }
    ValueWrite setValue(const QString& value) override
    {
        // Setting the whole value marks the clock just as setting the selected text does, so reads
        // after either way of writing count as "confirm".
        clock_.markWritten();
        return timed(clock_, "write", [&] { return inner_->setValue(value); });
    }
    // Focus checks keep the kind "focus" after the write too; unlike box reads they never become
    // "confirm".
    FocusCheck focus() override { return timed(clock_, "focus", [&] { return inner_->focus(); }); }
};

// The element TimedLiveFocus hands out. Its reads count as reads of the box, even those of the
// process id and of whether it is a terminal.
class TimedLiveElement final : public LiveElement {
public:
    TimedLiveElement(std::shared_ptr<LiveElement> inner, StepClock& clock) : inner_(std::move(inner)), clock_(clock) {}

    std::optional<TextSpan> selectedRange() override
    {
        return boxRead(clock_, [&] { return inner_->selectedRange(); });
    }
    bool caretInBoxLongerThan(qint64 limit) override
    {
        return boxRead(clock_, [&] { return inner_->caretInBoxLongerThan(limit); });
    }
    bool selectionLongerThan(qint64 limit) override
    {
        return boxRead(clock_, [&] { return inner_->selectionLongerThan(limit); });
    }
    std::optional<QString> selectedText() override { return boxRead(clock_, [&] { return inner_->selectedText(); }); }
    bool isSelectedTextSettable() override
    {
        return boxRead(clock_, [&] { return inner_->isSelectedTextSettable(); });
    }
    std::optional<QString> value() override { return boxRead(clock_, [&] { return inner_->value(); }); }
    std::optional<qint32> pid() override { return boxRead(clock_, [&] { return inner_->pid(); }); }
    bool isTerminal() override { return boxRead(clock_, [&] { return inner_->isTerminal(); }); }
    ElementKey key() const override { return inner_->key(); }
    std::shared_ptr<CaretField> caretField(qint32 pid) override
    {
        // Fetching the field is not timed itself; the wrapper makes the later calls on it count.
        // Returning the inner field bare would drop those calls from the figures.
        return std::make_shared<TimedCaretField>(inner_->caretField(pid), clock_);
    }
    std::shared_ptr<TextTarget> textTarget() override
    {
        return std::make_shared<TimedTarget<TextTarget>>(inner_->textTarget(), clock_);
    }

private:
    std::shared_ptr<LiveElement> inner_;
    StepClock& clock_;
};

class TimedLiveFocus final : public LiveFocus {
public:
    TimedLiveFocus(std::shared_ptr<LiveFocus> inner, StepClock& clock) : inner_(std::move(inner)), clock_(clock) {}

    std::shared_ptr<LiveElement> focusedElement() override
    {
        auto element = timed(clock_, "focus", [&] { return inner_->focusedElement(); });
        // No element must stay a null pointer: a wrapper around null would look like a focused
        // element to the caller.
        return element ? std::make_shared<TimedLiveElement>(std::move(element), clock_) : nullptr;
    }

private:
    std::shared_ptr<LiveFocus> inner_;
    StepClock& clock_;
};

// The focus part of a clipboard route's element, over `Base` (PasteFocus or BoxField).
template <typename Base>
class TimedFocus : public Base {
public:
    TimedFocus(std::shared_ptr<Base> inner, StepClock& clock) : inner_(std::move(inner)), clock_(clock) {}

    // The three checks share one kind, so the figure for a phase is their sum: two checks of 2 ms
    // and 3 ms in the write phase give 5 under "write.focus".
    bool isSameFocus() override { return timed(clock_, "focus", [&] { return inner_->isSameFocus(); }); }
    FocusCheck focusCheck() override { return timed(clock_, "focus", [&] { return inner_->focusCheck(); }); }
    FocusCheck appCheck() override { return timed(clock_, "focus", [&] { return inner_->appCheck(); }); }
    std::optional<qint32> program() override { return inner_->program(); }
    std::optional<QString> value() override { return boxRead(clock_, [&] { return inner_->value(); }); }
    std::optional<QString> axSelectedText() override
    {
        return boxRead(clock_, [&] { return inner_->axSelectedText(); });
    }
    // Only getting the token is timed as "listen"; the wait for the insertion it announces is not
    // part of this step.
    CancelToken nextInsertion() override { return timed(clock_, "listen", [&] { return inner_->nextInsertion(); }); }

protected:
    std::shared_ptr<Base> inner_;
    StepClock& clock_;
};

// Adds the box reads and the selection to the focus part, for elements that are a BoxField.
class TimedBoxField final : public TimedFocus<BoxField> {
public:
    using TimedFocus::TimedFocus;

    AttributeRead role() override { return boxRead(clock_, [&] { return inner_->role(); }); }
    AttributeRead subrole() override { return boxRead(clock_, [&] { return inner_->subrole(); }); }
    std::optional<QStringList> labels() override { return boxRead(clock_, [&] { return inner_->labels(); }); }
    bool secureInputEnabled() override { return timed(clock_, "secure", [&] { return inner_->secureInputEnabled(); }); }
    std::optional<qint64> characterCount() override
    {
        return boxRead(clock_, [&] { return inner_->characterCount(); });
    }
    std::optional<TextSpan> selectedRange() override
    {
        return boxRead(clock_, [&] { return inner_->selectedRange(); });
    }
    bool setSelectedRange(TextSpan span) override
    {
        return timed(clock_, "select", [&] { return inner_->setSelectedRange(span); });
    }
    std::optional<AttributedString> attributedText(TextSpan span) override
    {
        return boxRead(clock_, [&] { return inner_->attributedText(span); });
    }
};

std::shared_ptr<PasteFocus> timedFocus(std::shared_ptr<PasteFocus> inner, StepClock& clock)
{
    if (!inner)
        return nullptr;
    // BoxField is tried first so that the wrapper has the same interface as what it wraps: a cast
    // from PasteFocus to BoxField succeeds on the wrapper just when it did on the inner object. A
    // failed cast leaves `inner` intact for the plain wrapper below.
    if (auto box = std::dynamic_pointer_cast<BoxField>(inner))
        return std::make_shared<TimedBoxField>(std::move(box), clock);
    return std::make_shared<TimedFocus<PasteFocus>>(std::move(inner), clock);
}

class TimedFocusSystem final : public FocusSystem {
public:
    TimedFocusSystem(std::shared_ptr<FocusSystem> inner, StepClock& clock) : inner_(std::move(inner)), clock_(clock) {}

    std::optional<qint32> frontmostPID() override { return timed(clock_, "front", [&] { return inner_->frontmostPID(); }); }
    std::pair<std::shared_ptr<PasteFocus>, std::optional<TextSpan>> focus(qint32 pid) override
    {
        auto [focus, range] = timed(clock_, "focus", [&] { return inner_->focus(pid); });
        // The range goes back as it came; only the focus object needs a wrapper, and timedFocus()
        // keeps null as null.
        return {timedFocus(std::move(focus), clock_), range};
    }
    bool enableAccessibility(qint32 pid) override
    {
        return timed(clock_, "focus", [&] { return inner_->enableAccessibility(pid); });
    }
    // Shares the kind "waits" with the sleeper, so pauses and sleeps within one phase add up to
    // one figure.
    void pause(int ms) override { timed(clock_, "waits", [&] { inner_->pause(ms); }); }

private:
    std::shared_ptr<FocusSystem> inner_;
    StepClock& clock_;
};

// The save's time runs to the end of its await, while the loop goes on.
QCoro::Task<PasteboardSnapshot> timedSave(std::shared_ptr<PasteboardStore> inner, StepClock& clock)
{
    // Scopes opened while the save is suspended count as nested in it and their time is taken off:
    // a save of 30 ms during which an 8 ms read ran is booked as 22.
    StepClock::Scope scope(clock, "save");
    co_return co_await inner->snapshot();
}

class TimedPasteboard final : public PasteboardStore {
public:
    TimedPasteboard(std::shared_ptr<PasteboardStore> inner, StepClock& clock) : inner_(std::move(inner)), clock_(clock)
    {
    }

    qint64 changeCount() override { return timed(clock_, "count", [&] { return inner_->changeCount(); }); }
    // The coroutine takes its own shared pointer to the store, so the store lives until the save
    // ends even if this wrapper goes first. The clock is a plain reference and must outlive the
    // save.
    QCoro::Task<PasteboardSnapshot> snapshot() override { return timedSave(inner_, clock_); }
    bool restore(const PasteboardSnapshot& snapshot) override
    {
        return timed(clock_, "restore", [&] { return inner_->restore(snapshot); });
    }
    bool write(const PastePayload& payload) override
    {
        clock_.markWritten();
        return timed(clock_, "write", [&] { return inner_->write(payload); });
    }
    std::optional<PastePayload> readPayload() override
    {
        // The same read is "clipboard" before the fix is written and "confirm" after it, since it
        // then looks at what was put there.
        return timed(clock_, "clipboard", [&] { return inner_->readPayload(); }, Read::yes);
    }
    std::optional<qint64> takenCount(std::optional<qint32> program) override
    {
        // The change count, the taken count and the ownership check are all booked as "count",
        // before and after the write alike.
        return timed(clock_, "count", [&] { return inner_->takenCount(program); });
    }
    // Passed on untimed: the token only announces a change, and waiting for it belongs to the
    // caller.
    CancelToken nextChange() override { return inner_->nextChange(); }
    bool changesAreWhole() const override { return inner_->changesAreWhole(); }
    bool ownedHere() override { return timed(clock_, "count", [&] { return inner_->ownedHere(); }); }
    ClipboardKeeper* keeper() override { return inner_->keeper(); }

private:
    std::shared_ptr<PasteboardStore> inner_;
    StepClock& clock_;
};

class TimedKeys final : public KeyStroker {
public:
    TimedKeys(std::shared_ptr<KeyStroker> inner, StepClock& clock) : inner_(std::move(inner)), clock_(clock) {}

    bool post(ClearedKey key) override { return timed(clock_, "keys", [&] { return inner_->post(key); }); }

private:
    std::shared_ptr<KeyStroker> inner_;
    StepClock& clock_;
};

// Sleeper and clock are taken by value because a wait can outlast the object that started it: the
// scope still needs the clock when it closes. This holds for a clock the pointer owns; with a
// pointer that owns nothing, the caller has to keep the clock alive.
QCoro::Task<void> timedSleep(std::shared_ptr<Sleeper> inner, std::shared_ptr<StepClock> clock, int ms,
                             CancelToken cancel)
{
    StepClock::Scope scope(*clock, "waits");
    co_await inner->sleep(ms, std::move(cancel));
}

class TimedSleeper final : public Sleeper {
public:
    TimedSleeper(std::shared_ptr<Sleeper> inner, std::shared_ptr<StepClock> clock)
        : inner_(std::move(inner)), clock_(std::move(clock))
    {
    }

    QCoro::Task<void> sleep(int ms, CancelToken cancel) override
    {
        return timedSleep(inner_, clock_, ms, std::move(cancel));
    }

private:
    std::shared_ptr<Sleeper> inner_;
    std::shared_ptr<StepClock> clock_;
};

// Asking for the frontmost application is booked as "front", as in the focus system, so both
// sources add up within a phase; looking one up by process id is "route".
class TimedApplications final : public RunningApplications {
public:
    TimedApplications(std::shared_ptr<RunningApplications> inner, StepClock& clock)
        : inner_(std::move(inner)), clock_(clock)
    {
    }

    std::optional<AppIdentity> frontmost() override { return timed(clock_, "front", [&] { return inner_->frontmost(); }); }
    std::optional<RunningApplication> application(qint32 pid) override
    {
        return timed(clock_, "route", [&] { return inner_->application(pid); });
    }

private:
    std::shared_ptr<RunningApplications> inner_;
    StepClock& clock_;
};

// Refers to the environment without owning it, unlike the wrappers that share their inner object,
// so the desktop's environment must outlive this one.
class TimedEnvironment final : public InputEnvironment {
public:
    TimedEnvironment(InputEnvironment& inner, StepClock& clock) : inner_(inner), clock_(clock) {}

    bool hotkeyModifiersHeld() override
    {
        return timed(clock_, "modifiers", [&] { return inner_.hotkeyModifiersHeld(); });
    }
    bool isSecureInputEnabled() override
    {
        return timed(clock_, "secure", [&] { return inner_.isSecureInputEnabled(); });
    }
    std::optional<AppIdentity> frontmostApp() override
    {
        return timed(clock_, "front", [&] { return inner_.frontmostApp(); });
    }
    std::optional<ElementKey> focusedElementKey() override
    {
        return timed(clock_, "focus", [&] { return inner_.focusedElementKey(); });
    }

private:
    InputEnvironment& inner_;
    StepClock& clock_;
};

} // namespace

// Moves each adapter into its wrapper and puts the wrapper in its place, so the wrapper becomes
// the holder of the original. The environment is not among these adapters and is wrapped
// separately by environment().
void decorate(LinuxSelectionReading::Adapters& adapters, StepClock& clock)
{
    adapters.focus = std::make_shared<TimedLiveFocus>(std::move(adapters.focus), clock);
    adapters.apps = std::make_shared<TimedApplications>(std::move(adapters.apps), clock);
    ElectronApps::PasteAdapters& paste = adapters.paste;
    paste.system = std::make_shared<TimedFocusSystem>(std::move(paste.system), clock);
    paste.pasteboard = std::make_shared<TimedPasteboard>(std::move(paste.pasteboard), clock);
    paste.keys = std::make_shared<TimedKeys>(std::move(paste.keys), clock);
    // `clock` outlives the adapters, as the caller promises.
    paste.sleeper = std::make_shared<TimedSleeper>(std::move(paste.sleeper),
                                                   std::shared_ptr<StepClock>(std::shared_ptr<void>(), &clock));
}

std::unique_ptr<InputEnvironment> environment(InputEnvironment& inner, StepClock& clock)
{
    return std::make_unique<TimedEnvironment>(inner, clock);
}

// Takes a share in the clock, where decorate() has only a reference to offer: a sleep that ends
// after its run is gone can still book its time.
std::unique_ptr<Sleeper> sleeper(std::shared_ptr<Sleeper> inner, std::shared_ptr<StepClock> clock)
{
    return std::make_unique<TimedSleeper>(std::move(inner), std::move(clock));
}

} // namespace mendra::TimedAdapters
