/*
 * Counts the tags and attribute names in a run of HTML bytes without building a tree. Scanner
 * moves one position forward: run skips text up to a "<", tag handles the markup there, and
 * attributes and value carry the position past the rest of the tag. A false from any of these
 * three ends the scan, and what was counted until then is still returned. Names outside the known
 * lists only raise the two "other" counters.
 */
#include "probe/HTMLShape.h"

#include "probe/ProbeMarkup.h"
#include "words/Characters.h"

namespace mendra {
namespace {

// The five space characters of HTML. Unlike std::isspace, this leaves out the vertical tab and
// does not depend on the locale.
bool isSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// The colon is needed for "o:p" in the tag list. Bytes from 0x80 up are not included, so a tag
// name ends before them.
bool isNameByte(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.'
        || c == ':' || c == '_';
}

// Tag names reach this as ASCII only, so the UTF-8 branch serves attribute names, which may hold
// any byte other than a space, "/", "=" or ">".
QString lowerName(QByteArrayView bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return Characters::lowercased(QString::fromUtf8(bytes));
    return QString::fromLatin1(bytes).toLower(); // plain ASCII, the usual case
}

class Scanner {
public:
    explicit Scanner(QByteArrayView html) : b_(html), n_(html.size()) {}

    HTMLShape run()
    {
        while (i_ < n_) {
            if (b_[i_] != '<') {
                ++i_;
                continue;
            }
            // tag reads the byte after "<" without a check of its own, so a "<" that ends the
            // input must stop here.
            if (i_ + 1 >= n_)
                break;
            if (!tag())
                break;
        }
        return shape_;
    }

private:
    // from may be n_ + 1 after a tag cut off by the end of the input. The guard answers -1 for it,
    // which ends the scan for a style or script tag cut off that way.
    qsizetype find(QByteArrayView needle, qsizetype from) const
    {
        return from > n_ ? -1 : b_.indexOf(needle, from);
    }

    // The markup at the "<" at i_; false when the scan ends.
    bool tag()
    {
        const qsizetype open = i_;
        if (b_.sliced(open + 1).startsWith("!--")) {
            // The search starts right after "<", so the opening dashes can also close the comment:
            // "<!-->" ends at its own ">".
            const qsizetype end = find("-->", open + 1);
            if (end < 0)
                return false;
            i_ = end + 3;
            return true;
        }
        if (b_[open + 1] == '!' || b_[open + 1] == '?') {
            const qsizetype end = find(">", open + 1);
            if (end < 0)
                return false;
            i_ = end + 1;
            return true;
        }
        const bool closing = b_[open + 1] == '/';
        const qsizetype nameStart = closing ? open + 2 : open + 1;
        if (nameStart >= n_)
            return false;
        qsizetype nameEnd = nameStart;
        while (nameEnd < n_ && isNameByte(b_[nameEnd]))
            ++nameEnd;
        // A "<" with no name after it is text, as in "a < b". Going on from nameStart, which lies
        // past the "<", keeps the scan moving.
        if (nameEnd == nameStart) {
            i_ = nameStart;
            return true;
        }
        const QString name = lowerName(b_.sliced(nameStart, nameEnd - nameStart));
        if (!closing) {
            // Counted before the attributes are read, so a tag with an unclosed quote still shows
            // up: "<p class=\"x" leaves p at 1 and no attribute, and ends the scan.
            if (HTMLShape::knownTags().contains(name))
                ++shape_.tags[name];
            else
                ++shape_.otherTags;
        }
        i_ = nameEnd;
        // A closing tag's attributes are passed over but not counted.
        if (!attributes(!closing))
            return false;
        if (!closing && (name == QLatin1String("style") || name == QLatin1String("script"))) {
            // Raw text: nothing inside counts, and the closing tag is not read as a tag.
            const QByteArray end = "</" + name.toLatin1();
            const qsizetype at = find(end, i_);
            if (at < 0)
                return false;
            // Only the "</" and the name are skipped. The ">" that follows is then passed over by
            // run as text.
            i_ = at + end.size();
        }
        return true;
    }

    // Reads attributes up to and past the tag's ">"; false when a quoted value never closes.
    bool attributes(bool counted)
    {
        while (i_ < n_) {
            const char c = b_[i_];
            // Treating "/" as a separator lets "<br/>" end without an attribute.
            if (isSpace(c) || c == '/') {
                ++i_;
                continue;
            }
            if (c == '>') {
                ++i_;
                return true;
            }
            const qsizetype start = i_;
            while (i_ < n_ && !isSpace(b_[i_]) && b_[i_] != '/' && b_[i_] != '=' && b_[i_] != '>')
                ++i_;
            const QString name = lowerName(b_.sliced(start, i_ - start));
            if (i_ < n_) {
                // Spaces may stand on both sides of "=", so "a = b" is one attribute. Without "=",
                // the name counts as an attribute with no value.
                while (i_ < n_ && isSpace(b_[i_]))
                    ++i_;
                if (i_ < n_ && b_[i_] == '=') {
                    ++i_;
                    while (i_ < n_ && isSpace(b_[i_]))
                        ++i_;
                    if (!value())
                        return false;
                }
            }
            // A stray "=" where a name should start gives an empty name. Its value is consumed, so
            // the loop advances, but nothing is counted.
            if (counted && !name.isEmpty()) {
                if (const std::optional<QString> key = ProbeMarkup::attributeName(name))
                    ++shape_.attributes[*key];
                else
                    ++shape_.otherAttributes;
            }
        }
        i_ = n_ + 1; // the bytes ended inside the tag
        return true;
    }

    // A quoted value runs to the next quote of the same kind, so a ">" inside it does not end the
    // tag. An unquoted one stops at a space or ">", and "/" belongs to it, as in href=a/b.
    bool value()
    {
        if (i_ < n_ && (b_[i_] == '"' || b_[i_] == '\'')) {
            // The needle is the opening quote byte itself, viewed in place.
            const qsizetype close = find(QByteArrayView(b_.data() + i_, 1), i_ + 1);
            if (close < 0)
                return false;
            i_ = close + 1;
            return true;
        }
        while (i_ < n_ && !isSpace(b_[i_]) && b_[i_] != '>')
            ++i_;
        return true;
    }

    // A view only: the bytes must outlive the scan, which HTMLShape::of runs to its end before
    // returning.
    QByteArrayView b_;
    qsizetype n_;
    qsizetype i_ = 0;
    HTMLShape shape_;
};

} // namespace

HTMLShape HTMLShape::of(QByteArrayView html)
{
    return Scanner(html).run();
}

const QSet<QString>& HTMLShape::knownTags()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char* tag :
             {"a",       "abbr",   "address", "article", "aside",  "b",       "bdi",        "bdo",    "blockquote",
              "body",    "br",     "button",  "caption", "center", "cite",    "code",       "col",    "colgroup",
              "dd",      "del",    "details", "dfn",     "div",    "dl",      "dt",         "em",     "figcaption",
              "figure",  "font",   "footer",  "form",    "h1",     "h2",      "h3",         "h4",     "h5",
              "h6",      "head",   "header",  "hr",      "html",   "i",       "img",        "input",  "ins",
              "kbd",     "label",  "li",      "link",    "main",   "mark",    "meta",       "nav",    "o:p",
              "ol",      "p",      "picture", "pre",     "q",      "s",       "samp",       "section", "small",
              "source",  "span",   "strike",  "strong",  "style",  "sub",     "summary",    "sup",    "svg",
              "table",   "tbody",  "td",      "tfoot",   "th",     "thead",   "time",       "title",  "tr",
              "tt",      "u",      "ul",      "var",     "wbr"})
            set.insert(QString::fromLatin1(tag));
        return set;
    }();
    return names;
}

} // namespace mendra
