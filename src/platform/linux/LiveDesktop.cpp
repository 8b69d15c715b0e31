#include "LiveDesktop.h"

#include "capture/SystemClipboard.h"

namespace mendra {

namespace {

// Where the X clipboard cannot be opened: copies fail, and the pipeline says so.
class UnavailableClipboard final : public Clipboard {
public:
    bool copyPlain(const QString&) override { return false; }
};

std::unique_ptr<Clipboard> clipboardOver(GeneralPasteboardWriter* writer)
{
    if (!writer)
        return std::make_unique<UnavailableClipboard>();
    return std::make_unique<SystemClipboard>(*writer);
}

std::unique_ptr<GeneralPasteboardWriter> writerOver(X11Clipboard* clipboard)
{
    return clipboard ? std::make_unique<GeneralPasteboardWriter>(*clipboard) : nullptr;
}

// Until the live reader lands: every read fails and says why.
class PendingSelectionReader final : public SelectionReader {
public:
    using SelectionReader::readSelection;
    QCoro::Task<SelectionRead> readSelection() override
    {
        co_return SelectionRead::failure(SelectionReadFailure::other(QStringLiteral("no live reader")));
    }
};

} // namespace

LiveDesktop::LiveDesktop(Options options)
    : options(std::move(options)),
      display(X11Display::open()),
      bus(display.get()),
      connection(bus),
      front(display.get()),
      focus(connection, front),
      environment(display.get(), front, focus),
      x11Clipboard(X11Clipboard::open()),
      pasteboard(writerOver(x11Clipboard.get())),
      clipboard(clipboardOver(pasteboard.get())),
      reader(std::make_unique<PendingSelectionReader>())
{
}

LiveDesktop::~LiveDesktop() = default;

} // namespace mendra
