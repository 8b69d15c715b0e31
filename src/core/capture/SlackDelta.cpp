/*
 * Carries a text fix into Slack's rich-text delta while keeping emoji, code and other atomic
 * operations whole. The delta is parsed into operations, whose text is laid out as characters that
 * remember their operation. After a check against the original, protected stretches are kept in
 * the fix, old and new characters are diffed, and the result is regrouped into operations. The
 * characters are views, so the parsed operations and the strings behind them must stay alive and
 * unmodified until the output is built.
 */
#include "capture/SlackDelta.h"

#include "words/CharDiff.h"
#include "words/Characters.h"
#include "words/ProtectedTokens.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <optional>
#include <vector>

namespace mendra::SlackDelta {
namespace {

const QString lineFeed = QStringLiteral("\n");

bool isAtomic(const QString& text, const QJsonObject& attributes)
{
    // The keys alone decide, whatever their values. A line feed by itself is atomic with any
    // attribute at all, while one without attributes remains ordinary text.
    for (auto it = attributes.begin(); it != attributes.end(); ++it)
        if (it.key().startsWith(QLatin1String("slack")) || it.key() == QLatin1String("code"))
            return true;
    return text == lineFeed && !attributes.isEmpty();
}

std::optional<Op> parseOp(const QJsonObject& object)
{
    const QJsonValue attributes = object.value(QLatin1String("attributes"));
    const QJsonObject formatting = attributes.isObject() ? attributes.toObject() : QJsonObject();
    const QJsonValue insert = object.value(QLatin1String("insert"));
    if (insert.isString()) {
        const QString text = insert.toString();
        return Op{object, text, isAtomic(text, formatting)};
    }
    // On a value that is not an object, toObject gives an empty one, so these lookups come back
    // undefined and the test below rejects the operation.
    const QJsonValue emoji = insert.toObject().value(QLatin1String("slackemoji"));
    const QJsonValue emojiText = emoji.toObject().value(QLatin1String("text"));
    if (insert.isObject() && emoji.isObject() && emojiText.isString())
        return Op{object, emojiText.toString(), true};
    return std::nullopt;
}

// The characters of the delta laid end to end, each with the index of the operation it came from.
struct Laid {
    QList<QStringView> chars;
    std::vector<int> owners;
};

Laid layOut(const QList<Op>& ops)
{
    Laid laid;
    // Splitting each operation by itself keeps a character from spanning two of them. Operations
    // "ab" and "c" give the characters a, b, c with owners 0, 0, 1; an operation with empty text
    // leaves no trace here.
    for (int i = 0; i < int(ops.size()); ++i)
        for (QStringView ch : Characters::split(ops[i].text)) {
            laid.chars.append(ch);
            laid.owners.push_back(i);
        }
    return laid;
}

// A character of the new delta text and the operation whose formatting it takes, if any.
struct Piece {
    QStringView ch;
    std::optional<int> owner;
};

// Picks one operation to lend its formatting to all the new characters of a hunk. For a hunk
// replacing characters 2 up to but not including 4, it tries character 2, then 1, then 4, passing
// over atomic ones so that new text never joins an emoji or code. With no plain candidate the text
// gets no attributes.
std::optional<int> insertionOwner(const CharDiff::Hunk& hunk, const Laid& d, const QList<Op>& ops)
{
    const qint64 size = qint64(d.chars.size());
    const auto plainAt = [&](qint64 x) -> std::optional<int> {
        if (x < 0 || x >= size || ops[d.owners[size_t(x)]].atomic)
            return std::nullopt;
        return d.owners[size_t(x)];
    };
    if (hunk.old.size() > 0)
        if (auto owner = plainAt(hunk.old.lower))
            return owner;
    if (auto owner = plainAt(hunk.old.lower - 1))
        return owner;
    return plainAt(hunk.old.upper);
}

// Walks the hunks in ascending order, with c as the next old character not yet handled. Turning
// "abc" into "axc" keeps a, adds x with the owner of b, moves c past b, and keeps the last
// character in the final call.
QList<Piece> pieces(const Laid& d, const QList<QStringView>& g, const QList<Op>& ops)
{
    QList<Piece> out;
    qint64 c = 0;
    const auto keepOld = [&](qint64 to) {
        for (; c < to; ++c)
            out.append({d.chars[c], d.owners[size_t(c)]});
    };
    for (const CharDiff::Hunk& hunk : CharDiff::hunks(d.chars, g)) {
        keepOld(hunk.old.lower);
        const std::optional<int> owner = insertionOwner(hunk, d, ops);
        for (qint64 x = hunk.new_.lower; x < hunk.new_.upper; ++x)
            out.append({g[x], owner});
        c = hunk.old.upper;
    }
    keepOld(qint64(d.chars.size()));
    return out;
}

// Joins neighbouring pieces of the same owner into one operation, so a plain operation cut by
// deletions or extended by insertions comes out as a single insert.
QJsonArray operations(const QList<Piece>& pieces, const QList<Op>& ops)
{
    QJsonArray out;
    qsizetype i = 0;
    while (i < pieces.size()) {
        const std::optional<int> owner = pieces[i].owner;
        QString text;
        for (; i < pieces.size() && pieces[i].owner == owner; ++i)
            text.append(pieces[i].ch);
        // The raw object stands for the whole run. If other text had split an atomic operation, it
        // would be emitted twice, which the count at the end of remap detects.
        if (owner && ops[*owner].atomic) {
            out.append(ops[*owner].raw);
            continue;
        }
        if (text.isEmpty())
            continue;
        QJsonObject op{{QStringLiteral("insert"), text}};
        if (owner && ops[*owner].raw.contains(QLatin1String("attributes")))
            op.insert(QStringLiteral("attributes"), ops[*owner].raw.value(QLatin1String("attributes")));
        out.append(op);
    }
    return out;
}

} // namespace

std::optional<QList<Op>> parse(const QString& texty)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(texty.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue list = document.object().value(QLatin1String("ops"));
    if (!list.isArray())
        return std::nullopt;
    QList<Op> ops;
    for (const QJsonValue& item : list.toArray()) {
        if (!item.isObject())
            return std::nullopt;
        // One unrecognised operation rejects the whole delta, since leaving it out would lose part
        // of the message.
        std::optional<Op> op = parseOp(item.toObject());
        if (!op)
            return std::nullopt;
        ops.append(std::move(*op));
    }
    return ops;
}

QStringList atomicLiterals(const QString& texty)
{
    QStringList literals;
    if (const auto ops = parse(texty))
        for (const Op& op : *ops)
            if (op.atomic && op.text != lineFeed)
                literals.append(op.text);
    return literals;
}

QStringList atomicLiterals(const QMap<QString, QString>& custom)
{
    const auto texty = custom.constFind(textyKey);
    return texty == custom.constEnd() ? QStringList() : atomicLiterals(*texty);
}

std::optional<QString> remap(const QString& texty, const QString& original, const QString& fixed)
{
    const std::optional<QList<Op>> parsed = parse(texty);
    if (!parsed)
        return std::nullopt;
    const QList<Op>& ops = *parsed;
    const Laid d = layOut(ops);

    // The copied rich text must be the selection that was fixed, give or take trailing line feeds.
    const QList<QStringView> o = Characters::split(original);
    if (o.size() > d.chars.size())
        return std::nullopt;
    CharacterIds ids;
    for (qsizetype x = 0; x < d.chars.size(); ++x) {
        // Once this loop passes, a position in the original is the same position in the delta,
        // which the ranges below rely on.
        const bool matches = x < o.size() ? ids.id(d.chars[x]) == ids.id(o[x]) : d.chars[x] == lineFeed;
        if (!matches)
            return std::nullopt;
    }

    QList<CharRange> protectedRanges = ProtectedTokens::ranges(original, {});
    qint64 atomicCount = 0;
    // Each run of one owner is one operation's span; an atomic "abc" starting at character 4
    // protects 4 up to 7.
    for (qsizetype x = 0; x < d.chars.size();) {
        const int owner = d.owners[size_t(x)];
        qsizetype end = x;
        while (end < d.chars.size() && d.owners[size_t(end)] == owner)
            ++end;
        if (ops[owner].atomic)
            protectedRanges.append({qint64(x), qint64(end)});
        x = end;
    }
    // Counted over operations rather than runs, so an atomic operation with empty text, which has
    // no run to come out of, makes the final check fail.
    for (const Op& op : ops)
        atomicCount += op.atomic ? 1 : 0;
    protectedRanges = ProtectedTokens::merge(std::move(protectedRanges));

    // This must stay a named local, because the characters split from it below are views into it.
    const QString kept = ProtectedTokens::keep(o, Characters::split(fixed), protectedRanges);
    QList<QStringView> g = Characters::split(kept);
    // The delta's extra line feeds are put back, or the diff would see them as deleted.
    for (qsizetype x = o.size(); x < d.chars.size(); ++x)
        g.append(d.chars[x]);

    const QJsonArray out = operations(pieces(d, g, ops), ops);

    // Every atomic piece must come out exactly once, unchanged.
    qint64 survived = 0;
    for (const QJsonValue& op : out) {
        const QJsonObject object = op.toObject();
        for (const Op& in : ops)
            if (in.atomic && in.raw == object) {
                ++survived;
                // Stopping at the first match counts an output operation once even when several
                // inputs are identical: two equal emoji in and two out give 2, not 4.
                break;
            }
    }
    if (survived != atomicCount)
        return std::nullopt;
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("ops"), out}}).toJson(QJsonDocument::Compact));
}

} // namespace mendra::SlackDelta
