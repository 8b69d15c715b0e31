/*
 * Wraps a text view as the box for one practice fix: a text target, an environment that looks at
 * the same target, and a function giving the view's place on screen. forSetup() checks the window
 * and the setup model first, then hands the view to make(). Nothing is kept between calls.
 */
#include "practice/PracticeAdapters.h"

#include "practice/PracticeEnvironment.h"
#include "practice/PracticeTarget.h"

#include "setup/SetupModel.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace mendra {

ShellWindows::PracticeBox PracticeAdapters::make(QQuickItem* textView, InputEnvironment& system,
                                                 const std::optional<QString>& bundleID, bool setupBox)
{
    auto target = std::make_shared<PracticeTarget>(textView);
    ShellWindows::PracticeBox box;
    box.env = std::make_shared<PracticeEnvironment>(system, target, bundleID);
    // The environment holds the target only weakly, so this reference is what keeps it alive after
    // the return.
    box.reader = target;
    box.isSetupBox = setupBox;
    QPointer<QQuickItem> view(textView);
    // Captures a weak pointer, so a later call gives nothing once the view is deleted.
    box.anchor = [view] { return visibleRect(view); };
    return box;
}

std::optional<QRect> PracticeAdapters::visibleRect(const QQuickItem* item)
{
    if (!item || !item->window())
        return std::nullopt;
    // The item's own rectangle: a text item's bounding rectangle is that of its text.
    const auto rectOf = [](const QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); };
    // Starts as the whole item, and clipping ancestors can only shrink it: an item 500 high in a
    // clip 200 high gives at most 200. No overlap gives an empty rectangle, not nullopt.
    QRectF shown = rectOf(item);
    // The scroll view around the text view shows only its own rectangle of it.
    for (const QQuickItem* above = item->parentItem(); above; above = above->parentItem())
        if (above->clip())
            shown &= rectOf(above);
    return QRect(item->window()->mapToGlobal(shown.topLeft().toPoint()), shown.size().toSize());
}

std::optional<ShellWindows::PracticeBox> PracticeAdapters::forSetup(const SetupModel& model, bool windowVisible,
                                                                    bool windowActive, InputEnvironment& system,
                                                                    const std::optional<QString>& bundleID)
{
    auto* textView = qobject_cast<QQuickItem*>(model.practiceTextView.data());
    if (!windowVisible || !windowActive || model.flow().current() != SetupStep::tryIt || model.flow().celebrating()
        || !textView)
        return std::nullopt;
    return make(textView, system, bundleID, true);
}

} // namespace mendra
