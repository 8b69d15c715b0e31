#pragma once
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>

namespace mendra {

// A canned before-and-after sample of what a fix level does.
struct LevelExample {
    std::optional<QString> evalId;
    QString before;
    QString after;

    struct Word {
        QString word;
        bool changed = false;
        bool operator==(const Word&) const = default;
    };
    // The words of `after` (split at U+0020 only), each marked changed unless it is part of a longest common
    // word sequence with `before`; ties drop the `before` word first.
    QList<Word> afterWords() const;

    bool operator==(const LevelExample&) const = default;
};

// The pass every fix starts with: 1 fixes typos, 2 grammar too, 3 rewrites for clarity.
class FirstPass {
public:
    enum Value : qint64 { keepStyle = 1, grammar = 2, clarity = 3 };

    constexpr FirstPass() = default;
    constexpr FirstPass(Value v) : value_(v) {}
    constexpr operator Value() const { return value_; }

    static constexpr FirstPass defaultPass() { return keepStyle; }
    static constexpr std::array<FirstPass, 3> allCases() { return {keepStyle, grammar, clarity}; }

    // Exactly 1, 2 and 3.
    static std::optional<FirstPass> fromRaw(qint64 raw);
    // The level for a stored integer: 2 and 3 are theirs, anything else (or nothing) is keepStyle.
    static FirstPass sanitised(std::optional<qint64> stored);
    // The level at a slider position, clamped to 0...2.
    static FirstPass at(qint64 position);

    constexpr qint64 rawValue() const { return value_; }
    constexpr qint64 position() const { return qint64(value_) - 1; }
    QString displayName() const;
    QString summary() const;
    LevelExample example() const;

private:
    Value value_ = keepStyle;
};

inline size_t qHash(FirstPass pass, size_t seed = 0) noexcept
{
    return ::qHash(pass.rawValue(), seed);
}

} // namespace mendra
