#pragma once
#include "words/Streak.h"

#include <array>

namespace mendra {

// The seven small tiles beside the streak line; tile 6 is today.
namespace StreakTiles {

inline constexpr int count = 7;

// Which tiles the streak fills: counted back from today's tile when today has a fix, else from yesterday's.
std::array<bool, count> filled(const Streak& streak);
// Today's tile is outlined while today has no fix yet.
bool outlinesToday(const Streak& streak);
// How far each filled tile has appeared at intro progress t (0 for an empty tile): one after another from
// t = 0.45, the last complete exactly at t = 1.
std::array<double, count> progress(const Streak& streak, double t);
// A tile's accent square is drawn scaled by this about its centre, at opacity e.
double scale(double e);

} // namespace StreakTiles
} // namespace mendra
