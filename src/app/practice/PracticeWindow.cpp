/*
 * Shows the practice editor in a window of its own, over a setup model built to stand at the
 * try-it step with its facts all met. The constructor hands the model to the QML view, then logs
 * the editor's marks once and again after each change. The model's effects are only written to the
 * log, not carried out.
 */
#include "practice/PracticeWindow.h"

#include "practice/PracticeAdapters.h"
#include "practice/SquiggleLayoutManager.h"
#include "views/ViewErrors.h"

#include <QQuickItem>

namespace mendra {

namespace {

SetupFacts allMet()
{
    return SetupFacts{true, true, true};
}

// Writes start+length pairs: spans at 0 and 9 with lengths 4 and 2 give "0+4,9+2", and no marks
// give an empty string.
QString marksText(const QList<TextSpan>& ranges)
{
    QStringList parts;
    for (const TextSpan& range : ranges)
        parts << QStringLiteral("%1+%2").arg(range.location).arg(range.length);
    return parts.join(u',');
}

} // namespace

PracticeWindow::PracticeWindow(QQmlEngine& engine, InputEnvironment& system, std::optional<QString> bundleID,
                               Logger log)
    : QQuickView(&engine, nullptr),
      model_(SetupFlow(allMet(), SetupStep::tryIt, SetupModel::steadyClock()(), false, KeyboardKind::other),
             TrySample::offered({}), &allMet),
      system_(system),
      bundleID_(std::move(bundleID)),
      log_(log)
{
    model_.perform = [this](const SetupEffect& effect) {
        log_.info(QStringLiteral("practice window: effect ") + effect.description());
    };
    setTitle(QStringLiteral("Corvane practice"));
    setResizeMode(QQuickView::SizeRootObjectToView);
    // Must come before setSource(), because initial properties are applied while the root object
    // is being created.
    setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(static_cast<QObject*>(&model_))}});
    setSource(QUrl(QStringLiteral("qrc:/Mendra/Ui/qml/Practice/PracticeWindowView.qml")));
    // No root object means the QML failed to load; loadErrors() then tells why.
    if (QQuickItem* root = rootObject()) {
        resize(root->size().toSize());
        if (auto* squiggles = root->findChild<SquiggleLayoutManager*>()) {
            connect(squiggles, &SquiggleLayoutManager::typoRangesChanged, this, [this, squiggles] {
                log_.info(QStringLiteral("practice window: marks=[%1]").arg(marksText(squiggles->typoRanges())));
            });
            log_.info(QStringLiteral("practice window: marks=[%1]").arg(marksText(squiggles->typoRanges())));
        }
    }
}

QString PracticeWindow::loadErrors() const
{
    return describeErrors(errors());
}

std::optional<ShellWindows::PracticeBox> PracticeWindow::practiceTarget()
{
    return PracticeAdapters::forSetup(model_, isVisible(), isActive(), system_, bundleID_);
}

} // namespace mendra
