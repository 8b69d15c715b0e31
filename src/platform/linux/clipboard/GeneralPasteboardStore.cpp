/*
 * Passes the pasteboard interface on to one X11Clipboard, adding work of its own in two places:
 * reading a payload and telling of changes. A read asks for text, HTML and Chromium data in one go
 * and builds the payload from that single result, returning to the clipboard only when the text is
 * missing. Both clipboard watches, on the owner and on served data, end one shared token, so a
 * waiter on nextChange() is told of either.
 */
#include "clipboard/GeneralPasteboardStore.h"

#include "capture/ChromiumCustomData.h"
#include "clipboard/ClipboardTargets.h"
#include "clipboard/X11Clipboard.h"

#include <utility>

namespace mendra {

GeneralPasteboardStore::GeneralPasteboardStore(X11Clipboard& clipboard) : clipboard_(clipboard)
{
    // The watches hold this weakly and do not touch the store itself: once the store is gone, the
    // lock fails and a late call does nothing.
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
    // Cancelled after the swap, so code that runs on the cancel and calls nextChange() gets the
    // fresh token, not the ended one.
    ended.cancel();
}

qint64 GeneralPasteboardStore::changeCount()
{
    return clipboard_.changeCount();
}

QCoro::Task<PasteboardSnapshot> GeneralPasteboardStore::snapshot()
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
    // The best text target and the types the copy format looks into, asked for together.
    const auto read = clipboard_.contents([](const QStringList& listed) {
        QStringList picked;
        for (const QString& target : ClipboardTargets::plainTextTargets()) {
            if (listed.contains(target)) {
                picked.append(target);
                break;
            }
        }
        for (const QString& target : {ClipboardTargets::html, ClipboardTargets::chromiumCustomData}) {
            if (listed.contains(target))
                picked.append(target);
        }
        return picked;
    });
    if (!read)
        return std::nullopt;
    auto plain = ClipboardTargets::plainOf(read->data);
    if (!plain) // the best did not come: the others, one by one
        plain = ClipboardTargets::readPlain(clipboard_, read->targets);
    // Without text there is no payload, even when HTML or custom data came.
    if (!plain)
        return std::nullopt;
    const auto readOnce = [&](const QString& target) {
        const auto found = read->data.constFind(target);
        return found != read->data.cend() ? std::optional<QByteArray>(*found) : std::nullopt;
    };
    PastePayload payload;
    payload.plain = std::move(*plain);
    if (const auto data = readOnce(ClipboardTargets::chromiumCustomData))
        payload.custom = ChromiumCustomData::decode(*data).value_or(QMap<QString, QString>());
    payload.format = CopyFormat::of({ClipboardTargets::formatItem(read->targets, readOnce)});
    const auto html = readOnce(ClipboardTargets::html);
    payload.html = html.value_or(QByteArray());
    // Tells HTML that was listed but did not arrive from HTML that was not offered: html is empty
    // in both cases, and the flag is set in the first.
    payload.htmlUnread = !html && read->targets.contains(ClipboardTargets::html);
    return payload;
}

bool GeneralPasteboardStore::ownedHere()
{
    return clipboard_.ownedHere();
}

std::optional<qint64> GeneralPasteboardStore::takenCount(std::optional<qint32> program)
{
    return program ? clipboard_.dataServedTo(*program) : clipboard_.dataServed();
}

} // namespace mendra
