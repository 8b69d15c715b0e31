#pragma once
#include <QString>
#include <QStringList>

namespace mendra {

// Whether a selection is a single token, and whether that token is a plain word (not a code, a file
// name or a mixed-case identifier).
namespace LoneToken {

// Characters dropped from the end of a word before it is judged.
extern const QStringList sentencePunctuation; // . , ! ? : ; and U+2026
// Characters allowed once inside a word, between two letters.
extern const QStringList innerJoiners; // - ' and U+2019

bool isSingle(const QString& text);
bool isPlainWord(const QString& text);

} // namespace LoneToken
} // namespace mendra
