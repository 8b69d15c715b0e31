#include "shell/AddSelectedWord.h"

#include "capture/CaretField.h"
#include "capture/CaretPolicy.h"
#include "capture/LiveFocus.h"
#include "words/PersonalDictionary.h"

namespace mendra::AddSelectedWord {

namespace {

bool looksSecret(LiveElement& element)
{
    const auto pid = element.pid();
    if (!pid)
        return false;
    const std::shared_ptr<CaretField> field = element.caretField(*pid);
    if (!field)
        return false;
    const AttributeRead subrole = field->subrole();
    if (subrole.kind() == AttributeRead::Kind::value && subrole.text() == CaretPolicy::secureSubrole())
        return true;
    return CaretPolicy::sensitivity(*field).value_or(false);
}

QString quoted(const QString& word)
{
    return QStringLiteral("\u201C") + word + QStringLiteral("\u201D");
}

Result resultOf(DictionaryStore::AddResult added)
{
    switch (added) {
    case DictionaryStore::AddResult::added:
        return Result::added;
    case DictionaryStore::AddResult::alreadyThere:
        return Result::alreadyThere;
    case DictionaryStore::AddResult::invalid:
        return Result::invalid;
    case DictionaryStore::AddResult::full:
        return Result::full;
    }
    return Result::invalid;
}

} // namespace

QString selectFirst()
{
    return QStringLiteral("Select a word first. In Slack and other apps that hide their selection, add it in Settings.");
}

QString secureRefusal()
{
    return QStringLiteral("Can't read secure fields");
}

QString message(DictionaryStore::AddResult added, const QString& word)
{
    switch (added) {
    case DictionaryStore::AddResult::added:
        return QStringLiteral("Added ") + quoted(word) + QStringLiteral(" to your dictionary.");
    case DictionaryStore::AddResult::alreadyThere:
        return quoted(word) + QStringLiteral(" is already in your dictionary.");
    case DictionaryStore::AddResult::invalid:
        return QStringLiteral("Select one word or name of up to %1 characters.").arg(PersonalDictionary::maxChars);
    case DictionaryStore::AddResult::full:
        return QStringLiteral("Your dictionary is full (%1). Remove a word in Settings first.")
            .arg(PersonalDictionary::maxEntries);
    }
    return {};
}

QString caseName(Result result)
{
    switch (result) {
    case Result::added:
        return QStringLiteral("added");
    case Result::alreadyThere:
        return QStringLiteral("alreadyThere");
    case Result::invalid:
        return QStringLiteral("invalid");
    case Result::full:
        return QStringLiteral("full");
    case Result::noSelection:
        return QStringLiteral("noSelection");
    case Result::secure:
        return QStringLiteral("secure");
    }
    return {};
}

Answer run(LiveElement* element, DictionaryStore& dictionary)
{
    if (!element)
        return {Result::noSelection, selectFirst()};
    if (looksSecret(*element))
        return {Result::secure, secureRefusal()};
    const std::optional<QString> selected = element->selectedText();
    const QString word = selected ? selected->trimmed() : QString();
    if (word.isEmpty())
        return {Result::noSelection, selectFirst()};
    const DictionaryStore::AddResult added = dictionary.add(word);
    return {resultOf(added), message(added, word)};
}

} // namespace mendra::AddSelectedWord
