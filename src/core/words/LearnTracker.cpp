#include "words/LearnTracker.h"

#include <QSet>

namespace mendra {

QStringList LearnTracker::willFix(const QString& text, const std::optional<QString>& bundleID, const QDateTime& at)
{
    if (!last_)
        return {};
    // No lower bound: a clock set back still passes.
    if (!bundleID || !last_->bundleID || *bundleID != *last_->bundleID || last_->at.msecsTo(at) > window * 1000)
        return {};
    const Last last = std::move(*last_);
    last_.reset();

    // What the user changed in the delivered fix, turned round: a pair equal to one of the fix's own changes
    // is a word put back exactly as it was.
    QSet<WordChange> putBack;
    for (const WordChange& c : WordChanges::between(last.fixed, text))
        putBack.insert({c.fixed, c.original});

    QStringList learned;
    for (const WordChange& c : last.changes)
        if (putBack.contains(c) && store_.countCandidate(c.original))
            learned.append(c.original);
    return learned;
}

void LearnTracker::delivered(const QString& original, const QString& fixed, const std::optional<QString>& bundleID,
                             bool learnable, const QDateTime& at)
{
    if (learnable) {
        QList<WordChange> changes = WordChanges::between(original, fixed);
        if (!changes.isEmpty()) {
            last_ = Last{std::move(changes), fixed, bundleID, at};
            return;
        }
    }
    last_.reset();
}

} // namespace mendra
