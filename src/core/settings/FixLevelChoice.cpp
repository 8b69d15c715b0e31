/*
 * Keeps one cached level in step with a stored preference. Slider moves, pressed titles and keys
 * all end in choose(), which writes the store and then calls reread(); a change made elsewhere
 * reaches the same reread() through the store's signal. After construction only reread() replaces
 * the cached level, and it signals only a real difference.
 */
#include "settings/FixLevelChoice.h"

#include "fix/Settings.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace mendra {

FixLevelChoice::FixLevelChoice(PreferenceStore& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults), level_(MendraSettings::firstPass(defaults))
{
    connect(&defaults_, &PreferenceStore::changed, this, [this](const QString& key) {
        if (key == MendraSettings::firstPassKey)
            reread();
    });
}

QStringList FixLevelChoice::titles()
{
    QStringList titles;
    for (const FirstPass level : FirstPass::allCases())
        titles.append(level.displayName());
    return titles;
}

int FixLevelChoice::stopOf(double sliderValue)
{
    // A NaN would pass through the clamp and make the integer cast undefined, so it and both
    // infinities give the first stop.
    if (!std::isfinite(sliderValue))
        return 0;
    // std::round rounds halves away from zero; the clamp keeps far values from overflowing the cast.
    const double stop = std::round(std::clamp(sliderValue, -1.0, double(lastPosition()) + 1));
    return int(FirstPass::at(qint64(stop)).position());
}

QVariantList FixLevelChoice::afterWords() const
{
    QVariantList words;
    for (const LevelExample::Word& word : level_.example().afterWords())
        words.append(QVariantMap{{QStringLiteral("word"), word.word}, {QStringLiteral("changed"), word.changed}});
    return words;
}

QString FixLevelChoice::exampleName() const
{
    const LevelExample example = level_.example();
    return QStringLiteral("Example: ") + example.before + QStringLiteral(" becomes ") + example.after;
}

void FixLevelChoice::slideTo(double value)
{
    choose(stopOf(value));
}

void FixLevelChoice::choose(int position)
{
    const FirstPass level = FirstPass::at(position);
    // Compares with the stored number, not level_: a stored 7 already reads as position 0, yet
    // choosing position 0 must still replace it with 1.
    if (defaults_.integer(MendraSettings::firstPassKey) != level.rawValue())
        defaults_.setInteger(MendraSettings::firstPassKey, level.rawValue());
    reread();
}

bool FixLevelChoice::key(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        // At the first stop this chooses 0 again and still reports the key as handled.
        choose(std::max(position() - 1, 0));
        return true;
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        choose(std::min(position() + 1, lastPosition()));
        return true;
    case Qt::Key_Home:
        choose(0);
        return true;
    case Qt::Key_End:
        choose(lastPosition());
        return true;
    default:
        return false;
    }
}

void FixLevelChoice::reread()
{
    const FirstPass now = MendraSettings::firstPass(defaults_);
    if (now == level_)
        return;
    // Set before the signal, since slots read the getters back.
    level_ = now;
    emit levelChanged();
}

} // namespace mendra
