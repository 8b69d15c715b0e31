#pragma once
#include "fix/TextSpan.h"
#include "fix/TextTarget.h"
#include "words/KeepMine.h"
#include "words/WordChanges.h"

#include <QSet>
#include <QString>

#include <memory>
#include <vector>

namespace mendra {

// Puts the user's own words back into the box one fix was written into, one chosen word at a time, without
// touching the rest of the fix. Tracks where each word of the fixed text now lies after earlier put-backs, and
// writes nothing once the box no longer holds what the session expects. GUI thread only.
class KeepMineSession {
public:
    // `range` is where `text`, the fixed text, lies in the box (UTF-16 units).
    KeepMineSession(std::shared_ptr<TextTarget> target, TextSpan range, QString text);

    // `edit` is one word edit of this session's fix.
    KeepMine::Outcome keep(const WordEdit& edit);

    TextSpan range() const { return range_; }
    const QString& text() const { return text_; }

private:
    struct Shift {
        qint64 at;    // the edit's location in the fixed text
        qint64 delta; // how much the put-back changed the length
    };

    std::shared_ptr<TextTarget> target_;
    TextSpan range_;
    QString text_;
    std::vector<Shift> shifts_;
    QSet<WordEdit> done_;
    bool lost_ = false; // a write was not confirmed: write nothing more
};

} // namespace mendra
