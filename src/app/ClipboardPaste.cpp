#include "ClipboardPaste.h"

#include "ViewContext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QQmlEngine>

namespace mendra {

ClipboardPaste::ClipboardPaste(QObject* parent) : QObject(parent) {}

void ClipboardPaste::setTarget(QQuickItem* target)
{
    if (target_ == target)
        return;
    if (target_)
        target_->removeEventFilter(this);
    target_ = target;
    if (target_)
        target_->installEventFilter(this);
    emit targetChanged();
}

bool ClipboardPaste::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != target_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QObject::eventFilter(watched, event);
    if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
        return false;
    const ViewContext* context = ViewContext::of(qmlEngine(target_));
    PasteboardWriter* pasteboard = context ? context->pasteboard() : nullptr;
    // What Qt put there itself (a copy out of a text item), Qt pastes without asking anyone.
    const QClipboard* qt = QGuiApplication::clipboard();
    if (!pasteboard || (qt && qt->ownsClipboard()))
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // the key is the text item's, not a shortcut's
        return true;
    }
    if (target_->property("readOnly").toBool())
        return true;
    // As committed input: it replaces the selection, and the item records it as one edit.
    if (const auto text = pasteboard->currentString(); text && !text->isEmpty()) {
        QInputMethodEvent input;
        input.setCommitString(*text);
        QCoreApplication::sendEvent(target_, &input);
    }
    return true;
}

} // namespace mendra
