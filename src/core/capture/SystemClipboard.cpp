/*
 * Both copies share one routine that snapshots the clipboard, clears it and writes, restoring the
 * snapshot if the write fails.
 */
#include "capture/SystemClipboard.h"

#include "capture/PasteboardWriter.h"

namespace mendra {

Clipboard::Copy SystemClipboard::copyPlain(const QString& text)
{
    return copy([&] { return writer_.write(text); }, false);
}

bool SystemClipboard::copyImage(const QByteArray& png)
{
    return copy([&] { return writer_.writeImage(png); }, true) == Copy::copied;
}

Clipboard::Copy SystemClipboard::copy(const std::function<bool()>& write, bool overUnsaved)
{
    // Saved whole: clearing drops images, rich text and files along with the text.
    const PasteboardSnapshot saved = writer_.snapshot();
    // This test must come before the clear, after which whatever the snapshot missed could no
    // longer be spared.
    if (!saved.complete && !overUnsaved)
        return Copy::notSavable;
    writer_.clear();
    if (write())
        return Copy::copied;
    if (!saved.items.isEmpty())
        writer_.restore(saved);
    return Copy::failed;
}

} // namespace mendra
