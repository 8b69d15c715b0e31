/*
 * Builds the pill's window from its QML view, with the model and any pinned progress as initial
 * properties, and holds it at the size the controller uses to place it.
 */
#include "pill/PillPanel.h"

#include "pill/PillController.h"
#include "pill/PillModel.h"

namespace mendra {

namespace {

FloatingPanel::Window pillWindow(PillModel& model, const PillPanel::Options& options)
{
    QVariantMap initial{{QStringLiteral("model"), QVariant::fromValue(&model)}};
    // A pin that isn't set stays out of the map, so the view isn't handed an empty value.
    if (options.settle)
        initial.insert(QStringLiteral("settle"), *options.settle);
    if (options.dotsTime)
        initial.insert(QStringLiteral("dotsTime"), *options.dotsTime);
    return {QStringLiteral("Corvane pill"), QStringLiteral("qrc:/Mendra/Ui/qml/Pill/PillView.qml"), initial, false,
            options.compositing};
}

} // namespace

PillPanel::PillPanel(QQmlEngine& engine, PillModel& model, Options options)
    : FloatingPanel(engine, pillWindow(model, options))
{
    resize(PillController::panelSize);
    // Equal limits keep the window from being resized, so fittingSize() can simply answer the
    // current size.
    setMinimumSize(PillController::panelSize);
    setMaximumSize(PillController::panelSize);
}

} // namespace mendra
