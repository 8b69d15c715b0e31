/*
 * Compares put-back outcomes and words the short answer shown to the user.
 */
#include "words/KeepMine.h"

#include "words/Characters.h"

namespace mendra::KeepMine {

bool Outcome::operator==(const Outcome& other) const
{
    return kind == other.kind && range == other.range && Characters::equal(text, other.text);
}

QString note(const std::optional<Outcome>& outcome, DictionaryStore::AddResult added)
{
    QString text;
    // A missing outcome is handled as notRestored, since either way the word is not back in the
    // box.
    switch (outcome ? outcome->kind : Outcome::Kind::notRestored) {
    case Outcome::Kind::restored:
        text = QStringLiteral("Kept");
        break;
    case Outcome::Kind::unverified:
        text = QStringLiteral("Put back. Check the text");
        break;
    case Outcome::Kind::notRestored:
        text = QStringLiteral("Added. Put it back yourself");
        break;
    }
    // Added to whichever text was chosen; invalid and alreadyThere leave it unchanged.
    if (added == DictionaryStore::AddResult::full)
        text += QStringLiteral("; dictionary full");
    return text;
}

} // namespace mendra::KeepMine
