/*
 * Reduces a clipboard snapshot to counts, sizes and known names, and measures how a copied text
 * departs from a box's value. copyFacts makes one pass over the items, tallying types and decoding
 * custom data and HTML on the way, and fills the matching tallies only after the loop. Type names
 * and custom-data keys both go through ProbeMarkup::typeName, so those it writes as otherText
 * share one entry. compare works from two strings alone and shares no state with the census.
 */
#include "probe/CopyFacts.h"

#include "capture/ChromiumCustomData.h"
#include "capture/ClipboardTargetNames.h"
#include "probe/HTMLShape.h"

namespace mendra::BoxProbe {

bool isHtmlType(const QString& type)
{
    return type == QLatin1String("public.html") || type == ClipboardTargetNames::html;
}

bool isCustomDataType(const QString& type)
{
    return type == ChromiumCustomData::pasteboardType || type == ClipboardTargetNames::chromiumCustomData;
}

ProbeCopy copyFacts(const PastePayload& payload, const PasteboardSnapshot& shape, ProbeCopySource source)
{
    ProbeCopy copy;
    copy.source = source;
    std::optional<QMap<QString, QString>> custom;
    std::optional<HTMLShape> html;
    for (qsizetype index = 0; index < shape.items.size(); ++index) {
        const QMap<QString, QByteArray>& item = shape.items[index];
        QMap<QString, qint64> sizes;
        for (auto entry = item.begin(); entry != item.end(); ++entry) {
            ++copy.typeCount;
            const QString key = ProbeMarkup::typeName(entry.key());
            if (key == ProbeMarkup::otherText)
                ++copy.otherTypes;
            // Adds instead of assigning, since several types can map to one name: two that both
            // become otherText, of 10 and 5 bytes, leave one entry of 15.
            sizes[key] += entry.value().size();
            if (isCustomDataType(entry.key())) {
                ++copy.chromiumCustomItems;
                // Once filled, custom is kept: later items raise the count but are not decoded.
                if (!custom)
                    custom = ChromiumCustomData::decode(entry.value());
            }
            if (isHtmlType(entry.key())) {
                ++copy.htmlItems;
                if (!html)
                    html = HTMLShape::of(entry.value());
            }
        }
        // Items past the limit still feed the totals. With 10 items, 8 size maps are listed,
        // itemCount is 10 and itemsTruncated is true.
        if (index < listedItems)
            copy.items.append(sizes);
    }
    copy.itemCount = shape.items.size();
    copy.itemsTruncated = copy.items.size() < shape.items.size();
    copy.allDataReadable = shape.complete;
    copy.format = payload.format.caseName();
    copy.plainLengthUTF16 = payload.plain.size();
    if (custom) {
        QMap<QString, qint64> keys;
        qint64 others = 0;
        for (auto pair = custom->begin(); pair != custom->end(); ++pair) {
            const QString key = ProbeMarkup::typeName(pair.key());
            if (key == ProbeMarkup::otherText)
                ++others;
            keys[key] += pair.value().size();
        }
        copy.chromiumCustomKeys = keys;
        copy.chromiumOtherKeys = others;
    }
    if (html) {
        copy.htmlTags = html->tags;
        copy.htmlOtherTags = html->otherTags;
        copy.htmlAttributes = html->attributes;
        copy.htmlOtherAttributes = html->otherAttributes;
    }
    return copy;
}

ProbeComparison compare(const QString& value, const QString& copy)
{
    ProbeComparison c;
    c.equal = value == copy;
    if (!c.equal) {
        // When one text is a prefix of the other, the difference lies at the shorter length: "ab"
        // against "abc" gives 2.
        const qsizetype shorter = std::min(value.size(), copy.size());
        qsizetype i = 0;
        while (i < shorter && value[i] == copy[i])
            ++i;
        c.firstDifferenceUTF16 = i;
    }
    c.value = ProbeTextCounts::of(value);
    c.copy = ProbeTextCounts::of(copy);
    const auto lineFeeds = [](QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); };
    // An empty copy does not count as the same box, even beside an empty value, where equal is
    // true. "a\r\nb" against "a\nb" gives sameBox true, equal false and a first difference at 1.
    c.sameBox = !copy.isEmpty() && lineFeeds(value) == lineFeeds(copy);
    return c;
}

} // namespace mendra::BoxProbe
