#pragma once
#include "support/PreferenceStore.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace mendra {

// The one writer of the personal dictionary's stored lists: the words themselves ("MendraKeepWords"), the
// words put back after a fix and how often ("MendraKeepCandidates"), the words the user removed, which are
// never learned again ("MendraKeepRemoved"), and the words learned most recently ("MendraKeepLearnedRecent").
// Caches nothing: every call reads the store afresh and writes it back at once. A stored value of another
// shape reads as empty, and is moved aside (see PreferenceStore::moveAside) before a value is written in its
// place; a count stored as another whole number (2.0, "2") counts as that number. GUI thread only.
class DictionaryStore {
public:
    enum class AddResult { added, alreadyThere, invalid, full };

    static inline const QString candidatesKey = QStringLiteral("MendraKeepCandidates");
    static inline const QString removedKey = QStringLiteral("MendraKeepRemoved");
    static inline const QString recentLearnedKey = QStringLiteral("MendraKeepLearnedRecent");
    static constexpr int learnAfter = 2; // put-backs that make a word learned
    static constexpr int recentLearnedCap = 8;
    static constexpr int candidateCap = 200;

    explicit DictionaryStore(PreferenceStore& defaults) : defaults_(&defaults) {}

    QStringList entries() const;
    // Trims the word first.
    AddResult add(const QString& word);
    // Takes the word as given; records it as removed even when it was not in the dictionary.
    void remove(const QString& word);
    bool wasRemoved(const QString& word) const;
    // The stored put-back count; nothing when the candidates are missing, unreadable or lack the word.
    std::optional<qint64> candidateCount(const QString& word) const;
    // Counts one put-back of the word; true when this made it learned.
    bool countCandidate(const QString& word);
    // The recently learned words still in the dictionary, newest first.
    QStringList recentlyLearned() const;

    PreferenceStore& defaults() const { return *defaults_; }

private:
    QStringList removed() const;
    void storeRemoved(const QStringList& words);
    // Every count as an integer; nothing when the value is missing or unreadable.
    std::optional<QVariantMap> candidates() const;
    void clearCandidate(const QString& word);

    PreferenceStore* defaults_;
};

} // namespace mendra
