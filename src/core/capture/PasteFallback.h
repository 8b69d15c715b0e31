#pragma once
#include "capture/ClipboardPasteTarget.h"
#include "capture/FocusIdentity.h"

#include <functional>
#include <memory>
#include <optional>

namespace mendra {

// The clipboard paste offered for a selection whose text cannot be set in place.
namespace PasteFallback {

// A paste target bound to the element whose selection `text` was read from, with the default timings and no
// rich text.
std::shared_ptr<ClipboardPasteTarget> make(FocusIdentity captured, const QString& text,
                                           std::function<std::optional<FocusIdentity>()> current,
                                           std::function<std::optional<qint32>()> frontmost,
                                           std::function<std::optional<QString>()> readValue,
                                           std::function<std::optional<QString>()> readSelectedText,
                                           std::shared_ptr<PasteboardStore> pasteboard,
                                           std::shared_ptr<KeyStroker> keys, std::shared_ptr<Sleeper> sleeper,
                                           Logger log);

} // namespace PasteFallback
} // namespace mendra
