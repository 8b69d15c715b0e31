/*
 * Turns the demonstration's frames into items a view can draw. A view asks frame() for the moment
 * to show, then hands that frame to words() for the text and to badge() for the badge. The badge
 * also needs the time the frame was made from, because a frame does not say how long ago its tick
 * began.
 */
#include "setup/FixDemoScene.h"

#include "shell/Brand.h"
#include "shell/Motion.h"

#include <QStringList>

#include <cmath>

namespace mendra {

SceneWord::Flip SceneWord::flip(double t)
{
    // At t = 0.25 the typo has opacity 0.75 and stands at -1, while the fix has opacity 0.25 and
    // stands at 3.
    return {1 - t, -4 * t, t, 4 * (1 - t)};
}

SceneBadge SceneBadge::at(double shown)
{
    return {shown, -4 * (1 - shown)};
}

namespace FixDemoScene {

bool plays(std::optional<double> pinned, bool animate, bool reduceMotion)
{
    return !pinned && animate && !reduceMotion;
}

FixDemo::Frame frame(std::optional<double> pinned, bool animate, bool reduceMotion, double elapsed)
{
    // A pinned time wins over both other settings, so it gives a moving frame's look even under
    // reduced motion.
    if (pinned)
        return FixDemo::frame(*pinned, false);
    if (!animate || reduceMotion)
        return FixDemo::frame(0, true);
    return FixDemo::frame(elapsed, false);
}

SceneBadge badge(const FixDemo::Frame& frame, double seconds)
{
    if (frame.still)
        return SceneBadge::at(1);
    // Time within the round; floor keeps it from going negative, so -1 s becomes 5.
    const double x = seconds - FixDemo::duration * std::floor(seconds / FixDemo::duration);
    if (frame.tick)
        return SceneBadge::at(Motion::curve((x - FixDemo::flipEnds) / badgeSeconds));
    // The first round has no badge to take away.
    if (seconds >= FixDemo::duration && x < badgeSeconds)
        return SceneBadge::at(1 - Motion::curve(x / badgeSeconds));
    return SceneBadge::at(0);
}

QList<SceneWord> words(const FixDemo::Frame& frame)
{
    using Form = SceneWord::Form;
    QList<SceneWord> items;
    const auto& all = FixDemo::words();
    for (int n = 0; n < all.size(); ++n) {
        const QString shown = FixDemo::shown(n, frame.typed);
        // A word the typing has not reached takes no place in the flow.
        if (shown.isEmpty())
            continue;
        const FixDemo::Word& pair = all[n];
        // A word being typed never shows a mark, even a typo.
        if (shown != pair.word || !pair.fix) {
            items.append({Form::plain, n, shown, {}, 0});
            continue;
        }
        const QString& fix = *pair.fix;
        // The still has no time to show the change, so it puts typo and fix side by side as two
        // items with the same word index.
        if (frame.still) {
            items.append({Form::struck, n, pair.word, fix, 1});
            items.append({Form::fixed, n, pair.word, fix, 1});
        } else if (frame.flip >= 1) {
            items.append({Form::fixed, n, pair.word, fix, 1});
        } else if (frame.flip > 0) {
            // The raw flip is linear in time; the easing is applied here, so SceneWord::flip()
            // must not ease it again.
            items.append({Form::flipping, n, pair.word, fix, Motion::curve(frame.flip)});
        } else {
            items.append({Form::marked, n, pair.word, fix, 0});
        }
    }
    return items;
}

QString leadWord(const QString& keyLine)
{
    const QStringList pieces = keyLine.split(u' ', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QStringLiteral("Press") : pieces.first();
}

QString accessibilityLabel(const QString& keyLine)
{
    return QStringLiteral("Type with mistakes, ") + keyLine + QStringLiteral(", and ") + Brand::name
        + QStringLiteral(" fixes them: ") + FixDemo::after();
}

} // namespace FixDemoScene
} // namespace mendra
