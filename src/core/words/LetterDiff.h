#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace mendra {

// Which letters of a word stay, go and come in its fix, for animating the change letter by letter.
// A letter is a user-perceived character; letters are equal when canonically equivalent.
namespace LetterDiff {

// The longest word, in letters, on either side; longer pairs are cross-faded whole.
inline constexpr qint64 maxLetters = 40;

enum class Kind { keep, remove, add };

struct Op {
    QString letter;
    Kind kind = Kind::keep;
    friend bool operator==(const Op&, const Op&) = default;
};

// The script from a longest common subsequence, or nothing when either word is empty or longer
// than maxLetters, or when they share fewer letters than half of the shorter word.
std::optional<QList<Op>> ops(const QString& from, const QString& to);

// The original word: the letters of the keep and remove steps.
QString before(const QList<Op>& ops);
// The fixed word: the letters of the keep and add steps.
QString after(const QList<Op>& ops);

} // namespace LetterDiff
} // namespace mendra
