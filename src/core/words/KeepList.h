#pragma once
#include <QStringList>

namespace mendra {

// The one normal form of a stored word list.
namespace KeepList {

// Every entry trimmed, empty ones dropped, later canonical duplicates dropped (case kept, so "a" and
// "A" both stay), in the order of first occurrence.
QStringList normalise(const QStringList& words);

} // namespace KeepList
} // namespace mendra
