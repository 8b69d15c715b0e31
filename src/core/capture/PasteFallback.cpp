/*
 * Joins what was captured at read time, the identity and the text, with functions that can look
 * again later, and hands both to one clipboard paste target.
 */
#include "capture/PasteFallback.h"

#include "capture/BoundPasteFocus.h"

namespace mendra::PasteFallback {

std::shared_ptr<ClipboardPasteTarget> make(FocusIdentity captured, const QString& text,
                                           std::function<std::optional<FocusIdentity>()> current,
                                           std::function<std::optional<qint32>()> frontmost,
                                           std::function<std::optional<QString>()> readValue,
                                           std::function<std::optional<QString>()> readSelectedText,
                                           std::shared_ptr<PasteboardStore> pasteboard,
                                           std::shared_ptr<KeyStroker> keys, std::shared_ptr<Sleeper> sleeper,
                                           Logger log)
{
    // `captured` is a fixed value while the other four are callables, so the present focus can be
    // compared with the one the text came from.
    auto focus = std::make_shared<BoundPasteFocus>(std::move(captured), std::move(current), std::move(frontmost),
                                                   std::move(readValue),
                                                   std::move(readSelectedText));
    // The payload carries the text alone: the empty braces leave out a rich form, as `text` comes
    // with none.
    return std::make_shared<ClipboardPasteTarget>(std::move(pasteboard), std::move(keys), std::move(focus),
                                                  std::move(sleeper), PastePayload{text, {}, CopyFormat::other},
                                                  PasteTiming{}, log);
}

} // namespace mendra::PasteFallback
