#pragma once
#include <QString>
#include <QStringList>

namespace mendra {

// A cheap measure of how many words a fix changed.
namespace TextDiff {

// Cells above which the count falls back to the difference of the word counts.
inline constexpr qint64 maxCells = 4'000'000;

// The runs of non-whitespace characters, in order.
QStringList words(const QString& text);
// Words of the fixed text outside a longest common subsequence with the text before, at least 1
// when the texts differ; 0 only when they are canonically equivalent.
int changedWordCount(const QString& before, const QString& fixed);

} // namespace TextDiff
} // namespace mendra
