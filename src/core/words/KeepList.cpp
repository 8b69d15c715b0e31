/*
 * Cleans a word list in one pass, keeping each trimmed word whose NFC form has not been seen yet.
 */
#include "words/KeepList.h"

#include "words/Characters.h"

#include <QSet>

namespace mendra::KeepList {

QStringList normalise(const QStringList& words)
{
    QStringList out;
    out.reserve(words.size());
    QSet<QString> seen;
    seen.reserve(words.size());
    for (const QString& word : words) {
        QString entry = Characters::trimmed(word);
        if (entry.isEmpty())
            continue;
        // NFC serves the comparison only; the entry kept has the spelling that came first.
        const QString key = Characters::nfc(entry);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out.append(std::move(entry));
    }
    return out;
}

} // namespace mendra::KeepList
