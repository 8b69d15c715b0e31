#include "capture/SystemClipboard.h"

#include "capture/PasteboardWriter.h"

namespace mendra {

bool SystemClipboard::copyPlain(const QString& text)
{
    return copy([&] { return writer_.write(text); });
}

bool SystemClipboard::copyImage(const QByteArray& png)
{
    return copy([&] { return writer_.writeImage(png); });
}

bool SystemClipboard::copy(const std::function<bool()>& write)
{
    // Saved whole: clearing drops images, rich text and files along with the text.
    const PasteboardSnapshot saved = writer_.snapshot();
    writer_.clear();
    const bool written = write();
    if (!written && !saved.items.isEmpty())
        writer_.restore(saved);
    return written;
}

} // namespace mendra
