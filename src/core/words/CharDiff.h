#pragma once
#include <QList>
#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace mendra {

class CharacterIds;

// A half-open range of character positions (user-perceived characters from the start of a text).
struct CharRange {
    qint64 lower = 0;
    qint64 upper = 0;

    bool isEmpty() const { return lower >= upper; }
    qint64 size() const { return upper - lower; }
    friend bool operator==(const CharRange&, const CharRange&) = default;
};

// Character-level differences: a shortest edit script over characters compared as interned ids
// (CharacterIds), bounded so that a rewrite costs a fixed amount of work.
namespace CharDiff {

// Edit steps the search takes before it gives up.
inline constexpr qint64 maxSteps = 600;

// One changed region: `old` characters of the first text are replaced by `new_` of the second.
struct Hunk {
    CharRange old;
    CharRange new_;
    friend bool operator==(const Hunk&, const Hunk&) = default;
};

// (position in a, position in b) of a character kept in place.
using Match = std::pair<qint64, qint64>;

// The kept pairs of a shortest edit script in increasing order, or nothing when it needs more
// than maxSteps steps. Ids must come from one CharacterIds instance.
std::optional<std::vector<Match>> matches(std::span<const int> a, std::span<const int> b);

// The changed regions in increasing order; one hunk over the whole changed middle when the
// search gives up, which `gaveUp` then tells.
QList<Hunk> hunks(std::span<const int> a, std::span<const int> b, bool* gaveUp = nullptr);
// The same on two texts already cut into characters.
QList<Hunk> hunks(const QList<QStringView>& a, const QList<QStringView>& b);

} // namespace CharDiff
} // namespace mendra
