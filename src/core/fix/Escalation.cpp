/*
 * Decides whether a press deepens the last fix or starts a fresh one, and holds the texts and
 * samples that describe each starting pass. A sample goes through a longest-common-subsequence
 * comparison of its two sentences to find the words that changed. The decision is a pure function:
 * the clock reading, the last fix and the source of identifiers come in as arguments, and the
 * caller has to store the new state.
 */
#include "fix/Escalation.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace mendra {

// ---- LevelExample

QList<LevelExample::Word> LevelExample::afterWords() const
{
    // Canonically equivalent words count as the same word.
    const auto words = [](const QString& s) {
        // Splitting comes before normalising, so this list has the same length and order as a
        // plain split of the same string.
        QStringList list = s.split(u' ', Qt::SkipEmptyParts);
        for (QString& w : list)
            w = w.normalized(QString::NormalizationForm_C);
        return list;
    };
    const QStringList b = words(before);
    const QStringList a = words(after);
    const qsizetype n = b.size();
    const qsizetype m = a.size();

    // Longest common subsequence lengths of the suffixes b[i...] and a[j...].
    std::vector<qsizetype> table(std::size_t((n + 1) * (m + 1)), 0);
    // Row i, column j of a flat table with m + 1 columns. The extra last row and column stay 0, so
    // i + 1 and j + 1 can be read at the edges, also when a side has no words.
    const auto L = [&](qsizetype i, qsizetype j) -> qsizetype& { return table[std::size_t(i * (m + 1) + j)]; };
    // Runs backwards because each cell needs the one below, the one to the right and the one
    // diagonal to both.
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            L(i, j) = b[i] == a[j] ? L(i + 1, j + 1) + 1 : std::max(L(i + 1, j), L(i, j + 1));

    // Walks the table from the start to mark the words both sides share. With "me offer" against
    // "me the offer", "me" matches; then skipping "the" keeps one match and skipping "offer" keeps
    // none, so "the" stays changed and "offer" matches next.
    std::vector<bool> kept(std::size_t(m), false);
    for (qsizetype i = 0, j = 0; i < n && j < m;) {
        if (b[i] == a[j]) {
            kept[std::size_t(j)] = true;
            ++i;
            ++j;
        } else if (L(i + 1, j) >= L(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }

    // Report the words as written in `after`, not their normalised forms.
    const QStringList written = after.split(u' ', Qt::SkipEmptyParts);
    QList<Word> result;
    result.reserve(m);
    // Words of `after` left over when `before` ran out were never visited above and so count as
    // changed.
    for (qsizetype j = 0; j < m; ++j)
        result.append({written[j], !kept[std::size_t(j)]});
    return result;
}

// ---- FirstPass

std::optional<FirstPass> FirstPass::fromRaw(qint64 raw)
{
    // Unlike sanitised, this reports an unknown number instead of replacing it: 4 gives nothing
    // here and keepStyle there.
    switch (raw) {
    case keepStyle: return FirstPass(keepStyle);
    case grammar: return FirstPass(grammar);
    case clarity: return FirstPass(clarity);
    default: return std::nullopt;
    }
}

FirstPass FirstPass::sanitised(std::optional<qint64> stored)
{
    // An optional without a value compares unequal to any number, so a missing setting falls
    // through to keepStyle.
    if (stored == qint64(grammar))
        return grammar;
    if (stored == qint64(clarity))
        return clarity;
    return keepStyle;
}

FirstPass FirstPass::at(qint64 position)
{
    // The clamp keeps the index inside the three-element array: -5 gives keepStyle, 1 gives
    // grammar, 7 gives clarity.
    return allCases()[std::size_t(std::clamp<qint64>(position, 0, 2))];
}

QString FirstPass::displayName() const
{
    switch (value_) {
    case keepStyle: return QStringLiteral("Fix typos, keep my style");
    case grammar: return QStringLiteral("Fix grammar too");
    case clarity: return QStringLiteral("Rewrite for clarity");
    }
    // Reaching this is undefined behaviour, so a new Value needs its own case in this switch and
    // in those of summary and example.
    Q_UNREACHABLE();
}

QString FirstPass::summary() const
{
    switch (value_) {
    case keepStyle:
        return QStringLiteral("Words fixed. Your capitals and the way you end a message stay as you typed them.");
    case grammar: return QStringLiteral("Whole sentences fixed, with capitals and end marks.");
    case clarity: return QStringLiteral("Clumsy sentences rewritten so they read clearly, in your tone.");
    }
    Q_UNREACHABLE();
}

LevelExample FirstPass::example() const
{
    switch (value_) {
    case keepStyle:
        return {std::nullopt, QStringLiteral("Can you send me offer before friday, the customer is waitng"),
                QStringLiteral("Can you send me the offer before friday, the customer is waiting")};
    case grammar:
        return {QStringLiteral("en-lv-r2"), QStringLiteral("Can you tell me where is the office?"),
                QStringLiteral("Can you tell me where the office is?")};
    case clarity:
        return {std::nullopt,
                QStringLiteral("The report, which I sent you yesterday, it has the numbers in it that you asked."),
                QStringLiteral("The report I sent you yesterday has the numbers you asked for.")};
    }
    Q_UNREACHABLE();
}

// ---- Escalation

namespace Escalation {

namespace {
bool continues(const LastFix& last, const ElementKey& element, const QString& text, double now)
{
    // Two empty keys compare equal, so they count as the same box.
    if (!(last.element == element))
        return false;
    // A clock that went backwards, or a NaN, fails.
    const double elapsed = now - last.at;
    // Written as a negated range because every comparison with NaN is false. Both ends are
    // included: exactly 0 and exactly 30 seconds still continue the fix.
    if (!(elapsed >= 0 && elapsed <= window))
        return false;
    // Unit for unit: canonically equivalent texts written differently count as different.
    return last.result == text;
}
} // namespace

EscalationDecision decide(const std::optional<LastFix>& last, const ElementKey& element, const QString& text,
                          double now, qint64 startPass, qint64 deepestPass, const std::function<QString()>& newID)
{
    if (last && continues(*last, element, text, now)) {
        // With a last pass of 1 and a deepestPass of 2, this press gets pass 2 and the next one
        // gets the deepest answer. A deepestPass of 9 is cut to 3.
        const qint64 cap = deepestPass < 4 ? deepestPass : deepest;
        if (last->pass >= cap)
            return EscalationDecision::deepest();
        // The old identifier is reused and newID is not called, which ties all passes over one
        // text together.
        return EscalationDecision::pass(last->pass + 1, last->fixID, true);
    }
    // Only a fresh fix draws an identifier. The start is clamped on its own, without regard to
    // deepestPass.
    return EscalationDecision::pass(std::clamp<qint64>(startPass, 1, deepest), newID(), false);
}

} // namespace Escalation

} // namespace mendra
