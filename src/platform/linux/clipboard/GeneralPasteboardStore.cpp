#include "clipboard/GeneralPasteboardStore.h"

#include "capture/ChromiumCustomData.h"
#include "clipboard/ClipboardTargets.h"
#include "clipboard/X11Clipboard.h"

#include <QHash>

#include <utility>

namespace mendra {

GeneralPasteboardStore::GeneralPasteboardStore(X11Clipboard& clipboard) : clipboard_(clipboard)
{
    const std::weak_ptr<Changes> changes = changes_;
    const auto changed = [changes] {
        if (const auto live = changes.lock())
            live->changed();
    };
    clipboard.watchOwner([changed](xcb_window_t) { changed(); });
    clipboard.watchServed(changed);
}

void GeneralPasteboardStore::Changes::changed()
{
    // The waiters' token goes; later ones wait on a fresh one.
    CancelToken ended = std::exchange(next, CancelToken());
    ended.cancel();
}

qint64 GeneralPasteboardStore::changeCount()
{
    return clipboard_.changeCount();
}

PasteboardSnapshot GeneralPasteboardStore::snapshot()
{
    return clipboard_.snapshot();
}

bool GeneralPasteboardStore::restore(const PasteboardSnapshot& snapshot)
{
    return clipboard_.restore(snapshot);
}

bool GeneralPasteboardStore::write(const PastePayload& payload)
{
    return clipboard_.own(ClipboardTargets::transientOffers(payload));
}

std::optional<PastePayload> GeneralPasteboardStore::readPayload()
{
    const auto targets = clipboard_.targets();
    if (!targets)
        return std::nullopt;
    auto plain = ClipboardTargets::readPlain(clipboard_, *targets);
    if (!plain)
        return std::nullopt;
    QHash<QString, std::optional<QByteArray>> read;
    const auto readOnce = [&](const QString& target) {
        if (!read.contains(target))
            read.insert(target, clipboard_.read(target));
        return read.value(target);
    };
    PastePayload payload;
    payload.plain = std::move(*plain);
    if (targets->contains(ClipboardTargets::chromiumCustomData)) {
        if (const auto data = readOnce(ClipboardTargets::chromiumCustomData))
            payload.custom = ChromiumCustomData::decode(*data).value_or(QMap<QString, QString>());
    }
    payload.format = CopyFormat::of({ClipboardTargets::formatItem(*targets, readOnce)});
    return payload;
}

std::optional<qint64> GeneralPasteboardStore::takenCount()
{
    return clipboard_.dataServed();
}

} // namespace mendra
