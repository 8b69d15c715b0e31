/*
 * Keeps the personal dictionary and its side lists in step in the preference store.
 * countCandidate() counts put-backs of a word and hands it to add() once learnAfter is reached;
 * add() stores the word, lifts an earlier removal and drops its count. remove() takes the word out
 * and marks it, so that countCandidate() ignores it from then on. Words are matched by canonical
 * equivalence, so a composed and a decomposed spelling are one word.
 */
#include "words/DictionaryStore.h"

#include "fix/Settings.h"
#include "words/Characters.h"
#include "words/PersonalDictionary.h"
#include "words/TextOrder.h"

#include <algorithm>
#include <vector>

namespace mendra {

namespace {

bool holds(const QStringList& list, const QString& word)
{
    return std::any_of(list.begin(), list.end(), [&](const QString& w) { return Characters::equal(w, word); });
}

// Takes the list by value, so the caller's copy is untouched, and drops every equivalent entry,
// not just the first.
QStringList without(QStringList list, const QString& word)
{
    list.removeIf([&](const QString& w) { return Characters::equal(w, word); });
    return list;
}

// The stored key equivalent to `word`, if any.
std::optional<QString> keyFor(const QVariantMap& map, const QString& word)
{
    // The direct lookup settles the common case; the scan is needed only when the word is stored
    // in another, equivalent spelling.
    if (map.contains(word))
        return word;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (Characters::equal(it.key(), word))
            return it.key();
    return std::nullopt;
}

// A set in code-point order: no two canonically equivalent entries.
QStringList sortedSet(const QStringList& words)
{
    QStringList out;
    for (const QString& w : TextOrder::sorted(words))
        if (out.isEmpty() || !Characters::equal(out.last(), w))
            out.append(w);
    return out;
}

} // namespace

QStringList DictionaryStore::entries() const
{
    return MendraSettings::keepWords(*defaults_);
}

QStringList DictionaryStore::removed() const
{
    return defaults_->stringArray(removedKey).value_or(QStringList{});
}

void DictionaryStore::storeRemoved(const QStringList& words)
{
    // Sorting and dropping duplicates here lets remove() append a word without checking whether it
    // is already listed.
    defaults_->replaceStringArray(removedKey, sortedSet(words));
}

std::optional<QVariantMap> DictionaryStore::candidates() const
{
    return defaults_->counts(candidatesKey);
}

DictionaryStore::AddResult DictionaryStore::add(const QString& word)
{
    const QString trimmed = Characters::trimmed(word);
    if (!PersonalDictionary::isValidEntry(trimmed))
        return AddResult::invalid;
    QStringList list = entries();
    // Tested before the size, so a word already present gives alreadyThere even when the
    // dictionary is full.
    if (holds(list, trimmed))
        return AddResult::alreadyThere;
    if (list.size() >= PersonalDictionary::maxEntries)
        return AddResult::full;
    list.append(trimmed);
    MendraSettings::setKeepWords(list, *defaults_);

    // Adding a word overrides its earlier removal. Were the mark left, wasRemoved() would stay
    // true and countCandidate() would refuse the word after a later loss from the dictionary.
    const QStringList wasRemoved = removed();
    if (holds(wasRemoved, trimmed))
        storeRemoved(without(wasRemoved, trimmed));
    clearCandidate(trimmed);
    return AddResult::added;
}

void DictionaryStore::remove(const QString& word)
{
    MendraSettings::setKeepWords(without(entries(), word), *defaults_);
    // The mark is what stops the word from being learned again; only a successful add() takes it
    // off.
    storeRemoved(removed() << word);
    clearCandidate(word);
    if (const auto recent = defaults_->stringArray(recentLearnedKey); recent && holds(*recent, word))
        defaults_->replaceStringArray(recentLearnedKey, without(*recent, word));
}

bool DictionaryStore::wasRemoved(const QString& word) const
{
    return holds(removed(), word);
}

std::optional<qint64> DictionaryStore::candidateCount(const QString& word) const
{
    const auto map = candidates();
    if (!map)
        return std::nullopt;
    const auto key = keyFor(*map, word);
    if (!key)
        return std::nullopt;
    return map->value(*key).toLongLong();
}

void DictionaryStore::clearCandidate(const QString& word)
{
    auto map = candidates();
    if (!map)
        return;
    const auto key = keyFor(*map, word);
    if (!key)
        return;
    map->remove(*key);
    defaults_->replaceCounts(candidatesKey, *map);
}

bool DictionaryStore::countCandidate(const QString& word)
{
    if (!PersonalDictionary::isValidEntry(word))
        return false;
    if (holds(entries(), word) || wasRemoved(word))
        return false;
    // Missing or unreadable candidates count as none, so this put-back becomes the first.
    QVariantMap map = candidates().value_or(QVariantMap{});
    // Counts onto the spelling already stored, so equivalent spellings share one count.
    const QString key = keyFor(map, word).value_or(word);
    const qint64 count = map.value(key).toLongLong() + 1;

    // With learnAfter at 2, the first put-back gives 1 and is stored here; the second gives 2 and
    // goes on to add().
    if (count < learnAfter) {
        map.insert(key, count);
        if (map.size() > candidateCap) {
            // The fewest put-backs go first, then by word. The word just counted is never among them:
            // otherwise a word that sorts first could never reach its second put-back.
            struct Entry {
                QString key;
                QString normal;
                qint64 count;
            };
            std::vector<Entry> others;
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                if (it.key() != key)
                    others.push_back({it.key(), Characters::nfc(it.key()), it.value().toLongLong()});
            std::sort(others.begin(), others.end(), [](const Entry& a, const Entry& b) {
                if (a.count != b.count)
                    return a.count < b.count;
                return TextOrder::compareNormalised(a.normal, b.normal) < 0;
            });
            // others lacks just the current word, so the index stays in range: 201 candidates give
            // an excess of 1 and 200 others. A stored map far over the cap is cut in one go, 250
            // giving an excess of 50.
            const qsizetype excess = map.size() - candidateCap;
            for (qsizetype i = 0; i < excess; ++i)
                map.remove(others[size_t(i)].key);
        }
        defaults_->replaceCounts(candidatesKey, map);
        return false;
    }

    // The raised count exists only in the local map. With 1 stored and a full dictionary, this
    // call reaches 2, fails and leaves 1 in the store, so the next put-back reaches 2 again. On
    // success add() has already removed the stored count.
    if (add(word) != AddResult::added)
        return false; // the count stays, so the next put-back tries again
    // Taking the word out before prepending moves a relearned word to the front instead of listing
    // it twice.
    QStringList recent = without(defaults_->stringArray(recentLearnedKey).value_or(QStringList{}), word);
    recent.prepend(word);
    defaults_->replaceStringArray(recentLearnedKey, recent.mid(0, recentLearnedCap));
    return true;
}

QStringList DictionaryStore::recentlyLearned() const
{
    const QStringList words = entries();
    QStringList out;
    for (const QString& w : defaults_->stringArray(recentLearnedKey).value_or(QStringList{}))
        if (holds(words, w))
            out.append(w);
    return out;
}

} // namespace mendra
