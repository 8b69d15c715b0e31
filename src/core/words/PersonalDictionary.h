#pragma once
#include <QString>
#include <QStringList>

namespace mendra {

// The user's words that a fix must leave as written: valid entries, word tokens, the near-miss
// distance, and the choice of entries that go with one fix request.
namespace PersonalDictionary {

inline constexpr int maxEntries = 1000;
inline constexpr int perRequest = 50;
inline constexpr int maxChars = 64; // code points, after trimming

bool isValidEntry(const QString& word);
// Letters and numbers, with ' ’ - kept only between a token and a following letter or number.
QStringList tokens(const QString& text);
// Optimal-string-alignment distance in characters, or cap + 1 once it must exceed cap.
int damerau(const QString& a, const QString& b, int cap);
// At most `limit` entries (trimmed, case kept) that occur in `text` exactly or nearly, exact ones
// first, then by distance, then in list order.
QStringList select(const QStringList& entries, const QString& text, int limit);

} // namespace PersonalDictionary
} // namespace mendra
