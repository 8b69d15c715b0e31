/*
 * Holds the demonstration sentence as word pairs and works out what a looping animation shows at a
 * given time. The typed and the corrected sentence are both joined from the one word list, and the
 * typed one's length sets the typing speed. A frame carries only a character count, which shown()
 * turns back into the visible part of a single word.
 */
#include "setup/FixDemo.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace mendra::FixDemo {

namespace {

QString joined(bool fixed)
{
    // A word without a fix goes in as typed either way.
    QStringList parts;
    for (const Word& word : words())
        parts.append(fixed && word.fix ? *word.fix : word.word);
    return parts.join(u' ');
}

} // namespace

const QList<Word>& words()
{
    static const QList<Word> all{
        {QStringLiteral("i"), QStringLiteral("I")},
        {QStringLiteral("dont"), QStringLiteral("don't")},
        {QStringLiteral("no"), QStringLiteral("know")},
        {QStringLiteral("if"), std::nullopt},
        {QStringLiteral("i"), QStringLiteral("I")},
        {QStringLiteral("can"), std::nullopt},
        {QStringLiteral("make"), std::nullopt},
        {QStringLiteral("it"), std::nullopt},
        {QStringLiteral("tomorow,"), QStringLiteral("tomorrow,")},
        {QStringLiteral("kan"), std::nullopt},
        {QStringLiteral("jij"), std::nullopt},
        {QStringLiteral("de"), std::nullopt},
        {QStringLiteral("offerte"), std::nullopt},
        {QStringLiteral("nog"), std::nullopt},
        {QStringLiteral("ff"), std::nullopt},
        {QStringLiteral("checken"), std::nullopt},
    };
    return all;
}

const QString& before()
{
    static const QString text = joined(false);
    return text;
}

const QString& after()
{
    static const QString text = joined(true);
    return text;
}

Frame frame(double seconds, bool reduceMotion)
{
    const int n = int(before().size());
    if (reduceMotion)
        return {n, false, 1, true, true};
    // fmod keeps the sign of the time, so -1 s stays -1 and needs one more loop added to become 5.
    double x = std::fmod(seconds, duration);
    if (x < 0)
        x += duration;
    // A time that is no number shows the loop's start rather than an undefined count; a tiny negative time can
    // round up to the loop's end, which is its start.
    if (!std::isfinite(x) || x >= duration)
        x = 0;
    Frame f;
    // The sentence has 69 characters, so at 1.3 s, half of the typing time, 34.5 is cut to 34.
    f.typed = x >= typingEnds ? n : int(std::trunc(n * (x / typingEnds)));
    f.keyDown = x >= keyDownAt && x < keyUpAt;
    // At 3.75 s this is 0.15 / 0.3, or 0.5; before the key is up it is negative and clamps to 0.
    const double flip = (x - keyUpAt) / (flipEnds - keyUpAt);
    f.flip = std::isnan(flip) ? 0 : std::clamp(flip, 0.0, 1.0);
    f.tick = x >= flipEnds;
    return f;
}

Frame frame(double start, double now, bool reduceMotion)
{
    return frame(now - start, reduceMotion);
}

QString shown(int index, int typed)
{
    const auto& all = words();
    int start = 0;
    // The extra 1 is the space after each word. "no", at index 2, starts at 7, so 8 typed
    // characters show just its "n".
    for (int i = 0; i < index; ++i)
        start += int(all[i].word.size()) + 1;
    const QString& word = all[index].word;
    return word.left(std::clamp(typed - start, 0, int(word.size())));
}

} // namespace mendra::FixDemo
