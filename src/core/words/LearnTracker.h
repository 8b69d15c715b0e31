#pragma once
#include "words/DictionaryStore.h"
#include "words/WordChanges.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mendra {

// Learns a word when the user puts it back after a fix for the second time: it remembers the last delivered
// fix, and when the next fix in the same application within ten minutes reads a text in which the user undid
// some of its word changes, counts each undone word as a candidate. Nothing of it is persisted; the candidate
// counts are. GUI thread only.
class LearnTracker {
public:
    static constexpr qint64 window = 600; // seconds from a fix to the next fix that can learn from it

    // The last delivered fix that can teach something.
    struct Last {
        QList<WordChange> changes; // distinct word changes of that fix
        QString fixed;             // the fixed text as delivered
        std::optional<QString> bundleID;
        QDateTime at;
    };

    explicit LearnTracker(DictionaryStore store) : store_(store) {}

    // Before a learnable fix is delivered: `text` is what was read for it. Returns the words learned now, in the
    // order of the last fix's changes. Consumes the last fix when it is of the same application and recent.
    QStringList willFix(const QString& text, const std::optional<QString>& bundleID, const QDateTime& at);
    // After a fix was delivered; a fix that may not teach anything forgets the last one.
    void delivered(const QString& original, const QString& fixed, const std::optional<QString>& bundleID,
                   bool learnable, const QDateTime& at);

    const std::optional<Last>& last() const { return last_; }

private:
    std::optional<Last> last_;
    DictionaryStore store_;
};

} // namespace mendra
