#include "clipboard/QtClipboardTakeover.h"

#include "clipboard/ClipboardTargets.h"
#include "clipboard/X11Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace mendra {

QtClipboardTakeover::QtClipboardTakeover(X11Clipboard& clipboard) : clipboard_(clipboard)
{
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    const xcb_setup_t* setup = xcb_get_setup(x11->connection());
    base_ = setup->resource_id_base;
    mask_ = setup->resource_id_mask;
    watch_ = clipboard_.watchOwner([this](xcb_window_t owner) {
        // Told from within the clipboard's own calls: taken over from the event loop.
        if (isQts(owner))
            QTimer::singleShot(0, &context_, [this, owner] { takeOver(owner); });
    });
}

QtClipboardTakeover::~QtClipboardTakeover()
{
    if (watch_)
        clipboard_.unwatchOwner(*watch_);
}

bool QtClipboardTakeover::isQts(xcb_window_t window) const
{
    return mask_ != 0 && window != XCB_NONE && (window & ~mask_) == base_;
}

void QtClipboardTakeover::takeOver(xcb_window_t owner)
{
    clipboard_.takeOver(owner, []() -> std::optional<SelectionServer::Offers> {
        // Qt hands out its own data while its window owns the clipboard, and asks the owner otherwise: a
        // clipboard Qt no longer holds is not ours to take.
        const QClipboard* qt = QGuiApplication::clipboard();
        if (!qt || !qt->ownsClipboard())
            return std::nullopt;
        const QMimeData* data = qt->mimeData(QClipboard::Clipboard);
        if (!data)
            return std::nullopt;
        return ClipboardTargets::mimeOffers(*data);
    });
}

} // namespace mendra
