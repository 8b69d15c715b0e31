/*
 * Judges from a snapshot of a fix and a later reading of the text whether the fix stayed, was
 * reverted or was changed. make() keeps both words and a little text on either side as anchors;
 * classify() checks the text before the fix, then looks for the fixed and the original word at the
 * same location. Nothing is searched for elsewhere, so a fix that has moved gives unknown.
 */
#include "words/Kept.h"

#include "words/Characters.h"
#include "words/Utf16.h"

#include <QHashFunctions>

#include <cmath>

namespace mendra {

bool ElementRead::operator==(const ElementRead& other) const
{
    return kind == other.kind && Characters::equal(value, other.value);
}

std::optional<KeptClass> KeptClass::fromRaw(const QString& raw)
{
    // Inverts rawValue() by trying each case, so the spellings are written in one place only.
    for (KeptClass c : allCases())
        if (c.rawValue() == raw)
            return c;
    return std::nullopt;
}

QString KeptClass::rawValue() const
{
    switch (value_) {
    case kept:
        return QStringLiteral("kept");
    case undone:
        return QStringLiteral("undone");
    case reEdited:
        return QStringLiteral("reEdited");
    case unknown:
        break;
    }
    return QStringLiteral("unknown");
}

size_t qHash(KeptClass value, size_t seed) noexcept
{
    return ::qHash(int(KeptClass::Value(value)), seed);
}

std::optional<KeptSnapshot> KeptSnapshot::make(const QString& value, qint64 location, const QString& original,
                                               const QString& fixed)
{
    // The order matters: once location is known to lie within the value, the subtraction cannot go
    // negative, and no sum can overflow.
    if (location < 0 || location > value.size() || value.size() - location < fixed.size())
        return std::nullopt;
    const qint64 end = location + fixed.size();
    if (!Characters::equal(Utf16::decoded(value, location, end), fixed))
        return std::nullopt;
    KeptSnapshot s;
    s.location = location;
    s.original = original;
    s.fixed = fixed;
    // Anchors shrink near the ends of the text: a fix at location 0 has an empty prefix, one at
    // the very end an empty suffix.
    s.prefix = Utf16::decoded(value, std::max<qint64>(0, location - anchorLength), location);
    s.suffix = Utf16::decoded(value, end, end + std::min<qint64>(anchorLength, value.size() - end));
    return s;
}

namespace {

// `value` holds `text` at `location` followed at once by `suffix`; any shortfall is a no.
bool holds(const QString& value, qint64 location, const QString& text, const QString& suffix)
{
    const qint64 end = location + text.size();
    if (value.size() < end || !Characters::equal(Utf16::decoded(value, location, end), text))
        return false;
    // With an empty suffix this check passes whatever follows, so text typed after a fix that
    // ended the value does not change the verdict.
    const qint64 suffixEnd = end + suffix.size();
    return value.size() >= suffixEnd && Characters::equal(Utf16::decoded(value, end, suffixEnd), suffix);
}

} // namespace

KeptClass KeptClassifier::classify(const std::optional<KeptSnapshot>& snapshot, const ElementRead& current)
{
    // Without a snapshot or a text reading there is nothing to compare, which is not evidence of a
    // change.
    if (!snapshot || current.kind != ElementRead::Kind::text)
        return KeptClass::unknown;
    const QString& value = current.value;
    const qint64 start = snapshot->location - snapshot->prefix.size();
    if (start < 0 || value.size() < snapshot->location)
        return KeptClass::unknown;
    // Text before the fix changed or moved: nothing can be said about the fix itself.
    if (!Characters::equal(Utf16::decoded(value, start, snapshot->location), snapshot->prefix))
        return KeptClass::unknown;
    if (holds(value, snapshot->location, snapshot->fixed, snapshot->suffix))
        return KeptClass::kept;
    if (holds(value, snapshot->location, snapshot->original, snapshot->suffix))
        return KeptClass::undone;
    // Also reached when the word is intact but the text right after it changed: with "the" fixed
    // and " cat" as suffix, "the dog" is reEdited.
    return KeptClass::reEdited;
}

std::optional<QString> KeptCounts::rateText() const
{
    // Unknown outcomes are left out of the total, so they do not lower the rate. With 7 kept and 1
    // undone the rate is 87.5, shown as 88%; a total of 0 gives no text and no division.
    const qint64 total = kept + undone + reEdited;
    if (total < 1)
        return std::nullopt;
    // std::lround rounds halves away from zero: 12.5 gives 13.
    const long percent = std::lround(double(kept) * 100.0 / double(total));
    return QStringLiteral("Kept: %1%").arg(percent);
}

} // namespace mendra
