#pragma once
#include <QString>

#include <array>
#include <optional>

namespace mendra {

// A later read of the text box a fix went into.
struct ElementRead {
    enum class Kind { text, gone, unreadable };

    static ElementRead text(QString value) { return {Kind::text, std::move(value)}; }
    static ElementRead gone() { return {Kind::gone, {}}; }
    static ElementRead unreadable() { return {Kind::unreadable, {}}; }

    Kind kind = Kind::unreadable;
    QString value; // the box's whole value, for `text`

    // Values compare by canonical equivalence.
    bool operator==(const ElementRead& other) const;
};

// How a fix fared 30 seconds after it was written. The raw values are part of the usage counters' keys.
class KeptClass {
public:
    enum Value { kept, undone, reEdited, unknown };

    constexpr KeptClass(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<KeptClass, 4> allCases() { return {kept, undone, reEdited, unknown}; }
    static std::optional<KeptClass> fromRaw(const QString& raw);
    QString rawValue() const;

private:
    Value value_;
};

size_t qHash(KeptClass value, size_t seed = 0) noexcept;

// The box around a fix just after it was written: the fixed text at `location` and up to 16 UTF-16 units on
// either side, enough to tell later whether the fix is still there. Held in memory only.
struct KeptSnapshot {
    static constexpr qsizetype anchorLength = 16;

    // Nothing when `value` does not hold `fixed` at `location`.
    static std::optional<KeptSnapshot> make(const QString& value, qint64 location, const QString& original,
                                            const QString& fixed);

    qint64 location = 0;
    QString original;
    QString fixed;
    QString prefix;
    QString suffix;

    bool operator==(const KeptSnapshot&) const = default;
};

namespace KeptClassifier {
KeptClass classify(const std::optional<KeptSnapshot>& snapshot, const ElementRead& current);
} // namespace KeptClassifier

// The kept classes counted over some period.
struct KeptCounts {
    qint64 kept = 0;
    qint64 undone = 0;
    qint64 reEdited = 0;
    qint64 unknown = 0;

    // "Kept: N%" of the fixes whose fate is known; nothing while there are none.
    std::optional<QString> rateText() const;

    bool operator==(const KeptCounts&) const = default;
};

} // namespace mendra
