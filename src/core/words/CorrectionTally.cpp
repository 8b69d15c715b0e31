/*
 * Counts delivered word corrections in one stored dictionary and reads them back ranked. record()
 * filters the changes, loads the tally through readable(), adds one per change, trims to the cap
 * and writes the whole map back. mostCommon() loads through the same readable(), so both accept
 * and reject the same stored values. Keys are two words joined by the separator and split again by
 * pair(), which is why a word holding the separator is refused before it is joined.
 */
#include "words/CorrectionTally.h"

#include "words/Characters.h"
#include "words/TextOrder.h"

#include <QHash>

#include <algorithm>

namespace mendra {

QString CorrectionCount::line() const
{
    return original + QStringLiteral(" \u2192 ") + fixed + QStringLiteral(" \u00D7") + QString::number(count);
}

std::optional<std::pair<QString, QString>> CorrectionTally::pair(const QString& storedKey)
{
    const qsizetype at = storedKey.indexOf(separator);
    // at <= 0 covers both a missing separator (-1) and an empty original (0); the other tests
    // refuse an empty fixed word and a second separator. For "teh", separator, "the" the key has 7
    // units and at is 3, so the words are left(3) and mid(4).
    if (at <= 0 || at == storedKey.size() - 1 || storedKey.indexOf(separator, at + 1) >= 0)
        return std::nullopt;
    return std::pair{storedKey.left(at), storedKey.mid(at + 1)};
}

QString CorrectionTally::backupKey(int n)
{
    return PreferenceStore::unreadableKey(key, n);
}

std::optional<QVariantMap> CorrectionTally::readable() const
{
    // Tells an absent tally, which is an empty one, from a present value that counts() cannot
    // deliver.
    if (!defaults_->contains(key))
        return QVariantMap{};
    const std::optional<QVariantMap> map = defaults_->counts(key);
    if (!map)
        return std::nullopt;
    for (auto it = map->begin(); it != map->end(); ++it) {
        // One bad key or one count below 1 makes the whole tally unreadable; nothing is skipped
        // silently. toLongLong() gives 0 for a value that is no number, so that fails here too.
        if (!pair(it.key()) || it.value().toLongLong() < 1)
            return std::nullopt;
    }
    return map;
}

bool CorrectionTally::isUnreadable() const
{
    return !readable();
}

void CorrectionTally::record(const QList<WordChange>& changes)
{
    QList<WordChange> countable;
    for (const WordChange& c : changes) {
        if (c.original.isEmpty() || c.fixed.isEmpty() || c.original.contains(separator)
            || c.fixed.contains(separator) || Characters::equal(c.original, c.fixed))
            continue;
        countable.append(c);
    }
    // Leaves before the store is touched: an unreadable object is moved aside only when there is
    // something to count.
    if (countable.isEmpty())
        return;

    std::optional<QVariantMap> tally = readable();
    if (!tally) {
        defaults_->moveAside(key);
        tally = QVariantMap{};
    }

    // Canonically equivalent keys are one pair: count onto the key already stored.
    QHash<QString, QString> storedKeyOf;
    for (auto it = tally->cbegin(); it != tally->cend(); ++it)
        storedKeyOf.insert(Characters::nfc(it.key()), it.key());
    for (const WordChange& c : countable) {
        const QString pairKey = c.original + separator + c.fixed;
        const QString normal = Characters::nfc(pairKey);
        const QString stored = storedKeyOf.value(normal, pairKey);
        // Remembers the key used, so two equivalent spellings that are both new in this batch also
        // land on one key: the first is stored with 1, the second raises it to 2.
        storedKeyOf.insert(normal, stored);
        tally->insert(stored, tally->value(stored).toLongLong() + 1);
    }

    if (tally->size() > cap) {
        struct Entry {
            QString key;
            QString normal;
            qint64 count;
        };
        std::vector<Entry> entries;
        entries.reserve(size_t(tally->size()));
        for (auto it = tally->cbegin(); it != tally->cend(); ++it)
            entries.push_back({it.key(), Characters::nfc(it.key()), it.value().toLongLong()});
        // The lowest counts go first; among equal counts the keys that sort last.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.count != b.count)
                return a.count < b.count;
            return TextOrder::compareNormalised(a.normal, b.normal) > 0;
        });
        // With 302 pairs the excess is 2 and the first two sorted entries go. The pairs just
        // counted compete like the rest, so a new pair with count 1 can be dropped at once.
        const qsizetype excess = tally->size() - cap;
        for (qsizetype i = 0; i < excess; ++i)
            tally->remove(entries[size_t(i)].key);
    }
    defaults_->replaceCounts(key, *tally);
}

std::vector<CorrectionCount> CorrectionTally::mostCommon(int n) const
{
    std::vector<CorrectionCount> out;
    if (n <= 0)
        return out;
    // An unreadable tally gives an empty list here and stays where it is; only record() moves it.
    const QVariantMap tally = readable().value_or(QVariantMap{});
    struct Entry {
        CorrectionCount count;
        QString original; // NFC, for ordering
        QString fixed;
    };
    std::vector<Entry> entries;
    for (auto it = tally.cbegin(); it != tally.cend(); ++it) {
        if (const auto words = pair(it.key()))
            entries.push_back({{words->first, words->second, it.value().toLongLong()},
                               Characters::nfc(words->first), Characters::nfc(words->second)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.count.count != b.count.count)
            return a.count.count > b.count.count;
        if (const int c = TextOrder::compareNormalised(a.original, b.original))
            return c < 0;
        return TextOrder::compareNormalised(a.fixed, b.fixed) < 0;
    });
    const size_t take = std::min(size_t(n), entries.size());
    out.reserve(take);
    for (size_t i = 0; i < take; ++i)
        out.push_back(entries[i].count);
    return out;
}

void CorrectionTally::clear()
{
    defaults_->remove(key);
    // Chopping the final digit 0 leaves the part shared by every backup name, so backups are found
    // whatever their number and even with gaps in the numbering.
    const QString backupPrefix = backupKey(0).chopped(1);
    for (const QString& k : defaults_->keys())
        if (k.startsWith(backupPrefix))
            defaults_->remove(k);
}

} // namespace mendra
