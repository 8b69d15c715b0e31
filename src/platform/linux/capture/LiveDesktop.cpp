/*
 * Builds the desktop from the display upwards and gives the clipboard back at the end. When the X
 * clipboard does not open, implementations that refuse every operation take its place, so the
 * later members still get a clipboard and a store to call. The reader comes last because its
 * adapters draw on nearly everything built before it.
 */
#include "capture/LiveDesktop.h"

#include "capture/LinuxSelectionReading.h"
#include "capture/SystemFocus.h"
#include "clipboard/GeneralPasteboardStore.h"
#include "keyboard/XTestKeyStroker.h"

#include "capture/ClipboardKeeper.h"
#include "capture/PasteSnapshot.h"
#include "capture/SystemClipboard.h"

namespace mendra {

namespace {

// Where the X clipboard cannot be opened: copies fail, and the pipeline says so.
class UnavailableClipboard final : public Clipboard {
public:
    Copy copyPlain(const QString&) override { return Copy::failed; }
};

// Where the X clipboard cannot be opened: nothing can be saved, so no copy is ever made to read a selection.
class UnavailablePasteboardStore final : public PasteboardStore {
public:
    // The count never moves, so nothing waiting for a change will see one here.
    qint64 changeCount() override { return 0; }
    QCoro::Task<PasteboardSnapshot> snapshot() override { co_return PasteboardSnapshot{{}, false}; }
    bool restore(const PasteboardSnapshot&) override { return false; }
    bool write(const PastePayload&) override { return false; }
    std::optional<PastePayload> readPayload() override { return std::nullopt; }
};

std::unique_ptr<GeneralPasteboardWriter> writerOver(X11Clipboard* clipboard)
{
    // Null is passed on as the sign of a missing clipboard, and clipboardOver turns it into the
    // failing implementation.
    return clipboard ? std::make_unique<GeneralPasteboardWriter>(*clipboard) : nullptr;
}

std::unique_ptr<Clipboard> clipboardOver(GeneralPasteboardWriter* writer)
{
    if (!writer)
        return std::make_unique<UnavailableClipboard>();
    return std::make_unique<SystemClipboard>(*writer);
}

std::shared_ptr<PasteboardStore> storeOver(X11Clipboard* clipboard)
{
    if (!clipboard)
        return std::make_shared<UnavailablePasteboardStore>();
    return std::make_shared<GeneralPasteboardStore>(*clipboard);
}

} // namespace

// The sleeper, the key ledger and the ignored writes are missing from this list but are built by
// their own initializers at their place in the declaration order. Moving ignoredWrites below
// runningApps in the struct would hand over a pointer not yet built.
LiveDesktop::LiveDesktop(LogSink& sink, Options options)
    : pasteLog(PasteSnapshot::log(sink)),
      display(X11Display::open()),
      bus(display.get()),
      connection(bus),
      front(display.get(), &connection.turns()),
      focus(connection, front),
      environment(display.get(), front, focus),
      x11Clipboard(X11Clipboard::open()),
      qtClipboard(x11Clipboard ? std::make_unique<QtClipboardTakeover>(*x11Clipboard) : nullptr),
      pasteboard(writerOver(x11Clipboard.get())),
      clipboard(clipboardOver(pasteboard.get())),
      pasteboardStore(storeOver(x11Clipboard.get())),
      runningApps(LinuxSelectionReading::applications(display.get(), front, focus, ignoredWrites)),
      reader(LinuxSelectionReading::make(readerAdapters(options.decorate), front, bus, connection, focus, pasteLog,
                                         std::move(options.extraPasteClasses)))
{
    // The box focused from now on is known from its event, without a search at the first fix.
    focus.listen();
}

LiveDesktop::~LiveDesktop()
{
    // This body runs before any member is destroyed, so the store and the X clipboard still work.
    // Without a keeper there is nothing to give back.
    if (ClipboardKeeper* keeper = pasteboardStore->keeper())
        keeper->giveBack(pasteLog);
}

LinuxSelectionReading::Adapters
LiveDesktop::readerAdapters(const std::function<void(LinuxSelectionReading::Adapters&)>& decorate)
{
    // Called while the desktop is still under construction, so it may use only members declared
    // above the reader. The store given here also reaches the selected-text reader, so both
    // clipboard routes work through the one the destructor asks for its keeper.
    LinuxSelectionReading::Adapters adapters{
        LinuxSelectionReading::liveFocus(connection, focus, front, ignoredWrites),
        runningApps,
        {std::make_shared<SystemFocus>(connection, focus, front), pasteboardStore,
         std::make_shared<XTestKeyStroker>(display.get(), &keyLedger, &connection.turns(), &front), sleeper},
    };
    // The hook runs once the set is complete, so it can wrap or replace any adapter; an empty
    // function leaves them as they are.
    if (decorate)
        decorate(adapters);
    return adapters;
}

} // namespace mendra
