/*
 * Renders the pill in a given state to an image, together with the text a reader would see in it.
 * render builds a model and a real panel for one call, shows the panel, runs the event loop until
 * it is exposed, grabs it and takes it down again. readableText walks the item tree for the label,
 * using shownOpacity to leave out faded or hidden texts. sampleStates supplies named states to
 * render.
 */
#include "PillSnapshot.h"

#include "PillModel.h"
#include "PillPanel.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>

#include <algorithm>
#include <vector>

namespace mendra::PillSnapshot {

namespace {

double shownOpacity(const QQuickItem* item)
{
    double opacity = 1;
    for (; item; item = item->parentItem()) {
        if (!item->isVisible())
            return 0;
        opacity *= item->opacity();
    }
    return opacity;
}

// Texts that are mostly opaque, by their left edge on the panel.
QString readableText(QQuickItem* root)
{
    std::vector<std::pair<double, QString>> texts;
    // An explicit stack replaces recursion. Items come off it last child first, so the visiting
    // order is not the reading order and the texts need sorting afterwards.
    std::vector<QQuickItem*> pending{root};
    while (!pending.empty()) {
        QQuickItem* item = pending.back();
        pending.pop_back();
        for (QQuickItem* child : item->childItems())
            pending.push_back(child);
        if (!item->inherits("QQuickText"))
            continue;
        const QString text = item->property("text").toString();
        if (text.isEmpty() || shownOpacity(item) < 0.5)
            continue;
        // Mapping to the root makes left edges comparable between texts with different parents.
        texts.emplace_back(item->mapToItem(root, QPointF(0, 0)).x(), text);
    }
    std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QString joined;
    // Texts are joined without a separator, so any space between them must be part of the texts
    // themselves.
    for (const auto& [x, text] : texts)
        joined += text;
    return joined;
}

} // namespace

// Where one kind of state takes an argument, it appears under several names, such as done with 0,
// 1 and 3.
QList<std::pair<QString, PillState>> sampleStates()
{
    return {
        {QStringLiteral("working"), PillState::working()},
        {QStringLiteral("done-0"), PillState::done(0)},
        {QStringLiteral("done-1"), PillState::done(1)},
        {QStringLiteral("done-3"), PillState::done(3)},
        {QStringLiteral("pass-2"), PillState::passDone(2)},
        {QStringLiteral("pass-3"), PillState::passDone(3)},
        {QStringLiteral("tap-again"), PillState::doneTapAgain(2)},
        {QStringLiteral("copied-selection"), PillState::copiedBecause(CopyReason::selectionChanged)},
        {QStringLiteral("copied-formatting"), PillState::copiedBecause(CopyReason::formattingUnmappable)},
        {QStringLiteral("copied-clipboard"), PillState::copiedBecause(CopyReason::clipboardChanged)},
        {QStringLiteral("error"), PillState::error(QStringLiteral("Can't save your device key"))},
        {QStringLiteral("fixed-unverified"), PillState::fixedUnverified()},
        {QStringLiteral("fixed-but-selected"), PillState::fixedButSelected()},
        {QStringLiteral("deepest"), PillState::deepest()},
        {QStringLiteral("checked-deeper"), PillState::checkedDeeper()},
        {QStringLiteral("too-short"), PillState::tooShort()},
        {QStringLiteral("read-back-failed"), PillState::readBackFailed()},
        {QStringLiteral("copied-for-paste"), PillState::copiedForPaste()},
        {QStringLiteral("no-changes"), PillState::noChanges()},
        {QStringLiteral("guarded"), PillState::guarded()},
        {QStringLiteral("nothing-selected"), PillState::nothingSelected()},
        {QStringLiteral("timed-out"), PillState::timedOut()},
        {QStringLiteral("cancelled"), PillState::cancelled()},
        {QStringLiteral("hidden"), PillState::hidden()},
    };
}

Snapshot render(QQmlEngine& engine, const PillState& state, const Pins& pins)
{
    // The model is declared before the panel that refers to it, so it is destroyed after the
    // panel. Its state is set first, so the view loads with that state already in place.
    PillModel model;
    model.setReduceMotion(pins.reduceMotion);
    model.setState(state);
    const bool composited = pins.composited;
    PillPanel panel(engine, model, {pins.settle, pins.dotsTime, [composited] { return composited; }});
    Snapshot snapshot;
    snapshot.errors = panel.loadErrors();
    // A view that failed to load has no root item: the caller gets the errors with a null image
    // and an empty label.
    if (!panel.rootObject())
        return snapshot;

    panel.orderFront();
    QElapsedTimer waited;
    waited.start();
    // Exposure arrives as an event, so the loop has to process events itself. After five seconds
    // it goes on and grabs whatever there is.
    while (!panel.isExposed() && waited.elapsed() < 5000)
        QGuiApplication::processEvents(QEventLoop::AllEvents, 20);
    snapshot.image = panel.grabWindow();
    // The software renderer hands back its ARGB backing store labelled RGB32.
    if (snapshot.image.format() == QImage::Format_RGB32)
        snapshot.image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    snapshot.label = readableText(panel.rootObject());
    panel.orderOut();
    return snapshot;
}

} // namespace mendra::PillSnapshot
