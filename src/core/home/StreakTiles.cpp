#include "home/StreakTiles.h"

#include "shell/Motion.h"

namespace mendra::StreakTiles {

std::array<bool, count> filled(const Streak& streak)
{
    const int last = streak.fixedToday ? count - 1 : count - 2;
    std::array<bool, count> tiles{};
    for (int i = 0; i < count; ++i)
        tiles[size_t(i)] = i <= last && last - i < streak.days;
    return tiles;
}

bool outlinesToday(const Streak& streak)
{
    return !streak.fixedToday;
}

std::array<double, count> progress(const Streak& streak, double t)
{
    constexpr double firstStart = 0.45;
    constexpr double startSpread = 0.33;
    constexpr double growShare = 0.22;
    const std::array<bool, count> tiles = filled(streak);
    int filledCount = 0;
    for (bool tile : tiles)
        filledCount += tile ? 1 : 0;
    std::array<double, count> out{};
    int k = 0;
    for (int i = 0; i < count; ++i) {
        if (!tiles[size_t(i)])
            continue;
        const double start = filledCount == 1 ? firstStart : firstStart + startSpread * double(k) / (filledCount - 1);
        out[size_t(i)] = Motion::curve((t - start) / growShare);
        ++k;
    }
    return out;
}

double scale(double e)
{
    return 0.5 + 0.5 * e;
}

} // namespace mendra::StreakTiles
