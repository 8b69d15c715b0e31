#pragma once
#include "fix/TextSpan.h"
#include "words/DictionaryStore.h"

#include <QString>

#include <optional>

namespace mendra {

// The answer shown after the user chose to keep their own word.
namespace KeepMine {

// One put-back of a word into the box.
struct Outcome {
    enum class Kind { restored, unverified, notRestored };

    // Written and read back; the session's span and text after the change.
    static Outcome restored(TextSpan range, QString text) { return {Kind::restored, range, std::move(text)}; }
    // Written, but reading it back did not show it.
    static Outcome unverified() { return {Kind::unverified, {}, {}}; }
    // Not written into the box.
    static Outcome notRestored() { return {Kind::notRestored, {}, {}}; }

    Kind kind = Kind::notRestored;
    TextSpan range;
    QString text;

    // Texts compare by canonical equivalence.
    bool operator==(const Outcome& other) const;
};

// `outcome` is nothing when there was no box to put the word back into; `added` is what adding it to the
// dictionary gave.
QString note(const std::optional<Outcome>& outcome, DictionaryStore::AddResult added);

} // namespace KeepMine
} // namespace mendra
