#pragma once
#include "support/PreferenceStore.h"
#include "words/WordChanges.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace mendra {

// How often one correction was delivered.
struct CorrectionCount {
    QString original;
    QString fixed;
    qint64 count = 0;

    // "teh → the ×3"
    QString line() const;

    bool operator==(const CorrectionCount&) const = default;
};

// How often each word correction was delivered, as one dictionary under "MendraCorrections" from
// "original<U+001F>fixed" to a count, at most 300 pairs; a count stored as another whole number (2.0, "2") is that
// number. A stored object that cannot be read as a tally is
// never overwritten: the next record moves it, unchanged, to the first free "MendraCorrections.unreadable.<n>".
// Keeps nothing in memory. GUI thread only.
class CorrectionTally {
public:
    static inline const QString key = QStringLiteral("MendraCorrections");
    static constexpr int cap = 300;
    static constexpr QChar separator = QChar(0x1F);

    explicit CorrectionTally(PreferenceStore& defaults) : defaults_(&defaults) {}

    // Counts every change of one delivered fix whose words differ, are not empty and hold no separator;
    // a change listed twice counts twice.
    void record(const QList<WordChange>& changes);
    // The stored object exists and is not a tally.
    bool isUnreadable() const;
    // The `n` most common pairs: by count descending, then original, then fixed.
    std::vector<CorrectionCount> mostCommon(int n) const;
    // Removes the tally and every backup.
    void clear();

    // The original and fixed word of a stored key: exactly one separator, with something on either side.
    static std::optional<std::pair<QString, QString>> pair(const QString& storedKey);
    static QString backupKey(int n);

private:
    // The stored tally; nothing when it is unreadable, an empty one when it is absent.
    std::optional<QVariantMap> readable() const;

    PreferenceStore* defaults_;
};

} // namespace mendra
