#pragma once
#include "capture/PasteTarget.h"
#include "fix/ElementKey.h"
#include "fix/TextSpan.h"
#include "fix/TextTarget.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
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

// The last fix the fix run delivered or checked, from which a deeper pass starts.
struct LastFix {
    QString fixID;          // every pass of the same text is requested with it
    qint64 pass = 1;        // the pass that produced `result`
    ElementKey element;     // the box the text was read from
    QString result;         // what the fix left in the box
    std::optional<TextSpan> range;  // where `result` lies in the box, when known
    std::shared_ptr<TextTarget> target;
    bool wholeBox = false;
    std::shared_ptr<PasteTarget> pasteFallback;  // carried into a deeper pass
    double at = 0;          // seconds on the fix run's clock
};

// The pass of a new press: a pass to request, or nothing because the deepest pass is reached.
class EscalationDecision {
public:
    enum class Kind { pass, deepest };

    // `deeper` is true when the press continues the last fix, false for a fresh one.
    static EscalationDecision pass(qint64 number, QString fixID, bool deeper)
    {
        return {Kind::pass, number, std::move(fixID), deeper};
    }
    static EscalationDecision deepest() { return {Kind::deepest, 0, {}, false}; }

    Kind kind() const { return kind_; }
    bool isDeepest() const { return kind_ == Kind::deepest; }
    qint64 passNumber() const { return pass_; }
    const QString& fixID() const { return fixID_; }
    bool deeper() const { return deeper_; }

    bool operator==(const EscalationDecision&) const = default;

private:
    EscalationDecision(Kind kind, qint64 pass, QString fixID, bool deeper)
        : kind_(kind), pass_(pass), fixID_(std::move(fixID)), deeper_(deeper) {}
    Kind kind_;
    qint64 pass_;
    QString fixID_;
    bool deeper_;
};

namespace Escalation {

// Longest time, in seconds, between a fix and the press that deepens it.
inline constexpr double window = 30;
// The deepest pass there is.
inline constexpr qint64 deepest = 3;

// A press continues `last` when it is on the same box, 0 to `window` seconds later, and the text is the last
// result unit for unit; it then asks for the next pass up to min(deepestPass, 3) with the same identifier.
// Otherwise it is a fresh fix at `startPass` (clamped to 1...3) with one identifier drawn from `newID`.
EscalationDecision decide(const std::optional<LastFix>& last, const ElementKey& element, const QString& text,
                          double now, qint64 startPass, qint64 deepestPass, const std::function<QString()>& newID);

} // namespace Escalation

} // namespace mendra
