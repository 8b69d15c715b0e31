#pragma once
#include "words/DictionaryStore.h"

#include <QString>

namespace mendra {

class LiveElement;

// "Add Selected Word to Dictionary": the selection of the box the user was in goes into the personal dictionary,
// and the answer is one sentence for the "Keep mine" panel. A password box, or one that looks secret, is refused
// before its selection is read: such a word would be stored and sent with later fixes.
namespace AddSelectedWord {

enum class Result { added, alreadyThere, invalid, full, noSelection, secure };

struct Answer {
    Result result = Result::noSelection;
    QString message;
    bool operator==(const Answer&) const = default;
};

// The sentence when there is nothing to add.
QString selectFirst();
// The sentence for a refused box.
QString secureRefusal();
// The sentence for what adding `word` gave.
QString message(DictionaryStore::AddResult added, const QString& word);
// The result's name for the log line, which never holds the word.
QString caseName(Result result);

// `element`: the focused box of another program; null when there is none.
Answer run(LiveElement* element, DictionaryStore& dictionary);

} // namespace AddSelectedWord
} // namespace mendra
