/*
 * Reads the selected text of the application in front, by one strategy or by a list tried in turn.
 * A single strategy first makes sure of the bus where it needs it, then takes the front process
 * and hands its pid to a direct read of the focused element or to a clipboard copy. Both copy
 * strategies share that copy and differ only in the stroker that triggers it. Three outcomes stay
 * apart throughout: a failure, a success without a value when there is nothing to read, and a
 * success with text.
 */
#include "capture/LinuxSelectedTextReader.h"

#include "accessibility/AccessibilityBus.h"
#include "accessibility/AtspiConnection.h"
#include "accessibility/AtspiCopyMenu.h"
#include "accessibility/AtspiFocus.h"
#include "accessibility/AtspiLiveFocus.h"
#include "accessibility/AtspiPasteFocus.h"
#include "capture/KeyStroker.h"
#include "capture/PasteCapture.h"
#include "capture/ProcessFocus.h"
#include "session/FrontApplication.h"

namespace mendra {

namespace {

// Copy by clicking the menu's Copy item: the key stroke of a copy capture, made through the accessibility bus.
class MenuCopyStroker final : public KeyStroker {
public:
    MenuCopyStroker(AtspiCopyMenu::Item item, EventTurns& turns) : item_(std::move(item)), turns_(turns) {}

    bool post(ClearedKey key) override
    {
        // The menu item can only copy, so any other key is reported as not posted.
        if (key.key != BoxKey::copy)
            return false;
        MessagingTimeout bound(MessagingTimeout::boxReadMs);
        // The click changes the application's state, so a new turn starts first and what was read
        // before it counts as old.
        turns_.next();
        return item_.element.doAction(item_.action);
    }

private:
    AtspiCopyMenu::Item item_;
    EventTurns& turns_;
};

} // namespace

LinuxSelectedTextReader::LinuxSelectedTextReader(AtspiConnection& connection, const AccessibilityBus& bus,
                                                 AtspiFocus& focus, const FrontApplication& front,
                                                 std::shared_ptr<PasteboardStore> pasteboard,
                                                 std::shared_ptr<KeyStroker> keys, std::shared_ptr<Sleeper> sleeper,
                                                 Logger log)
    : connection_(connection), bus_(bus), focus_(focus), front_(front), pasteboard_(std::move(pasteboard)),
      keys_(std::move(keys)), sleeper_(std::move(sleeper)), log_(log)
{
}

bool LinuxSelectedTextReader::accessibilityOn()
{
    // The connection is tried first; the session's switch is asked only once the connection
    // stands.
    return connection_.ensureConnected() && bus_.isEnabled() == true;
}

QCoro::Task<SelectedTextRead> LinuxSelectedTextReader::selectedText(SelectedTextStrategy strategy,
                                                                    std::optional<QString>)
{
    // The menu strategy needs the bus as well, both to find the Copy item and to click it.
    const bool needsBus = strategy != SelectedTextStrategy::copyKey;
    if (needsBus && !accessibilityOn())
        co_return SelectedTextRead::failure(SelectedTextError::accessibilityPermissionMissing());
    // The pid is taken once, so the search for the menu item and the copy aim at the same process
    // even if another application comes to the front meanwhile.
    const auto front = front_.current();
    if (!front)
        co_return SelectedTextRead::failure(SelectedTextError::noFrontApplication());

    switch (strategy) {
    case SelectedTextStrategy::accessibility:
        co_return accessibilitySelection(front->pid);
    case SelectedTextStrategy::menuCopy: {
        const auto item = AtspiCopyMenu::find(focus_.applicationOf(front->pid));
        if (!item) {
            log_.debug(QStringLiteral("selected text: no enabled Copy item in the menus"));
            // A missing item is an empty success, not a failure, so the list form goes on to its
            // next strategy.
            co_return SelectedTextRead(std::nullopt);
        }
        co_return co_await copy(front->pid, std::make_shared<MenuCopyStroker>(*item, connection_.turns()));
    }
    case SelectedTextStrategy::copyKey:
        co_return co_await copy(front->pid, keys_);
    }
    co_return SelectedTextRead::failure(SelectedTextError::failed(QStringLiteral("unknown strategy")));
}

QCoro::Task<SelectedTextRead> LinuxSelectedTextReader::selectedText(QList<SelectedTextStrategy> strategies)
{
    // Only an empty read moves on to the next strategy. With accessibility then copyKey, an
    // element without a selection leads to the key stroke, but an unreachable bus returns its
    // failure at once and no key is sent.
    for (const SelectedTextStrategy strategy : strategies) {
        SelectedTextRead read = co_await selectedText(strategy, std::nullopt);
        if (!read || (read.value() && !read.value()->isEmpty()))
            co_return read;
    }
    co_return SelectedTextRead(std::nullopt);
}

SelectedTextRead LinuxSelectedTextReader::accessibilitySelection(qint32 pid)
{
    AtspiElement element = focus_.focusedElementOf(pid);
    if (!element)
        return SelectedTextRead(std::nullopt);
    std::optional<QString> text = AtspiLiveElement(connection_, focus_, front_, std::move(element)).selectedText();
    // No text and empty text become the same answer, so callers have one case for nothing
    // selected.
    if (!text || text->isEmpty())
        return SelectedTextRead(std::nullopt);
    return SelectedTextRead(std::move(text));
}

std::shared_ptr<PasteFocus> LinuxSelectedTextReader::copyFocus(qint32 pid)
{
    // This asks only whether a connection stands and does not try to make one, because the key
    // stroke must also work without the bus.
    if (connection_.isConnected()) {
        if (AtspiElement element = focus_.focusedElementOf(pid))
            return std::make_shared<AtspiPasteFocus>(connection_, focus_, front_, std::move(element), pid);
    }
    // The lambda refers to the front application itself, not to this reader, and asks it anew at
    // each call.
    const FrontApplication& front = front_;
    return std::make_shared<ProcessFocus>(pid, [&front]() -> std::optional<qint32> {
        const auto app = front.current();
        return app ? std::optional<qint32>(app->pid) : std::nullopt;
    });
}

QCoro::Task<SelectedTextRead> LinuxSelectedTextReader::copy(qint32 pid, std::shared_ptr<KeyStroker> keys)
{
    const PasteCapture capture(pasteboard_, std::move(keys), sleeper_, PasteTiming{}, log_);
    const PasteCapture::CaptureResult result = co_await capture.capture(copyFocus(pid));
    if (!result) {
        log_.info(QStringLiteral("selected text: copy failed: ") + caseName(result.error()));
        co_return SelectedTextRead::failure(SelectedTextError::copyFailed(result.error()));
    }
    // A copy that brought no plain text counts as nothing selected, although the capture itself
    // succeeded.
    if (!result.value() || result.value()->plain.isEmpty())
        co_return SelectedTextRead(std::nullopt);
    co_return SelectedTextRead(result.value()->plain);
}

} // namespace mendra
