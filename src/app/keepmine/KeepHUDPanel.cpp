/*
 * Builds the card's window from its QML view and keeps the window's size in step with the view's
 * content. The model and the options become initial properties of the view, and afterwards the
 * view's implicit size drives the panel.
 */
#include "keepmine/KeepHUDPanel.h"

#include "keepmine/KeepHUDModel.h"
#include "shell/KeepHUDLayout.h"

#include <QQuickItem>

#include <cmath>

namespace mendra {

namespace {

FloatingPanel::Window cardWindow(KeepHUDModel& model, const KeepHUDPanel::Options& options)
{
    QVariantMap initial{{QStringLiteral("model"), QVariant::fromValue(&model)},
                        {QStringLiteral("animate"), options.animate}};
    // Left out when unset, so the view isn't handed an empty value in place of a progress.
    if (options.progress)
        initial.insert(QStringLiteral("progress"), *options.progress);
    return {QStringLiteral("Corvane keep mine"), QStringLiteral("qrc:/Mendra/Ui/qml/KeepMine/KeepHUDView.qml"),
            initial, true, options.compositing};
}

} // namespace

KeepHUDPanel::KeepHUDPanel(QQmlEngine& engine, KeepHUDModel& model, Options options)
    : FloatingPanel(engine, cardWindow(model, options))
{
    resize(KeepHUDLayout::initialPanelSize);
    // The card grows or shrinks while shown (a note wraps, a row's text replaces its button): the top edge stays.
    if (QQuickItem* root = rootObject())
        connect(root, &QQuickItem::implicitHeightChanged, this, [this] {
            // A hidden panel can wait, since the controller asks for fittingSize() before each
            // showing.
            if (isVisible())
                resize(fittingSize());
        });
}

QSize KeepHUDPanel::fittingSize()
{
    const QQuickItem* root = rootObject();
    // Without a root item there is nothing to measure, so the current size stands.
    if (!root)
        return size();
    // Rounded up so that a fraction of a point isn't cut off: a height of 101.2 gives 102.
    return {int(std::ceil(root->implicitWidth())), int(std::ceil(root->implicitHeight()))};
}

} // namespace mendra
