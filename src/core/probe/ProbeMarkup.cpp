/*
 * Reduces names and versions to text a report may hold, by passing each through a closed list or a
 * shape test. The factories measure a string in UTF-8 bytes, keep it unchanged when it fits and
 * otherwise answer other(), so a rejected string leaves only that word behind. attributeName and
 * typeName answer plain strings instead, looked up in sets that are built at first use and shared
 * by later calls. Nothing is modified after that, so the calls need no particular order.
 */
#include "probe/ProbeMarkup.h"

#include "capture/ClipboardTargetNames.h"
#include "capture/CopyFormat.h"
#include "words/Characters.h"

#include <cstring>

namespace mendra {
namespace {

// The limits count UTF-8 bytes, not UTF-16 units, and are inclusive: a name of exactly 40 bytes
// still passes.
constexpr qsizetype axNameMaxBytes = 40;
constexpr qsizetype bundleIDMaxBytes = 100;
constexpr qsizetype versionMaxBytes = 64;
constexpr qsizetype systemVersionMaxBytes = 40;

// Compares plain ranges, so the locale has no say. The bytes of a non-ASCII character in UTF-8
// fall outside both ranges, which is how accented letters are turned down.
bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// 1 to `maxBytes` UTF-8 bytes, each a letter, a digit or one of `punctuation`.
bool hasShape(const QByteArray& bytes, qsizetype maxBytes, const char* punctuation)
{
    if (bytes.isEmpty() || bytes.size() > maxBytes)
        return false;
    for (char c : bytes) {
        if (isAsciiLetter(c) || isAsciiDigit(c))
            continue;
        // strchr also finds the terminating zero of its string, so without the test for '\0' an
        // embedded zero byte would count as allowed punctuation.
        if (c == '\0' || !std::strchr(punctuation, c))
            return false;
    }
    return true;
}

const QString& dataPrefix()
{
    static const QString prefix = QStringLiteral("data-");
    return prefix;
}

const QString& ariaPrefix()
{
    static const QString prefix = QStringLiteral("aria-");
    return prefix;
}

} // namespace

// An absent name stays absent, while an empty or malformed one becomes "other", so a report can
// tell the two apart. "AXTextArea" is kept; "AXRow1" fails on the digit. "AX" alone passes.
std::optional<ProbeMarkup> ProbeMarkup::axName(const std::optional<QString>& name)
{
    if (!name)
        return std::nullopt;
    const QByteArray bytes = name->toUtf8();
    if (bytes.size() > axNameMaxBytes || !bytes.startsWith("AX"))
        return other();
    for (char c : bytes)
        if (!isAsciiLetter(c))
            return other();
    return ProbeMarkup(*name);
}

// The underscore is not in the punctuation list, so "my_app" becomes "other".
ProbeMarkup ProbeMarkup::bundleID(const QString& identifier)
{
    return hasShape(identifier.toUtf8(), bundleIDMaxBytes, "-.") ? ProbeMarkup(identifier) : other();
}

// "1.2.3-beta+4" passes with 12 bytes; "1.2 (34)" becomes "other" because of the space and the
// brackets.
ProbeMarkup ProbeMarkup::version(const QString& version)
{
    return hasShape(version.toUtf8(), versionMaxBytes, "+-.") ? ProbeMarkup(version) : other();
}

// Only the length is tested: an empty string, spaces and any other characters pass. Text from
// another application therefore belongs in version(), not here.
ProbeMarkup ProbeMarkup::systemVersion(const QString& version)
{
    return version.toUtf8().size() <= systemVersionMaxBytes ? ProbeMarkup(version) : other();
}

// The name is lower-cased before any test, so "HREF" counts as "href". For the two families the
// part after the prefix is dropped, since a page may choose it freely: "data-user-name" gives
// "data-*", and so does a bare "data-".
std::optional<QString> ProbeMarkup::attributeName(const QString& name)
{
    const QString lower = Characters::lowercased(name);
    if (knownAttributes().contains(lower))
        return lower;
    if (lower.startsWith(dataPrefix()))
        return dataWildcard();
    if (lower.startsWith(ariaPrefix()))
        return ariaWildcard();
    return std::nullopt;
}

const QSet<QString>& ProbeMarkup::knownTypeNames()
{
    // The lambda runs once, at the first call. It works on its own copy of the plain types, which
    // the additions then extend; a name present in several sources is held once.
    static const QSet<QString> names = [] {
        QSet<QString> all = CopyFormat::plainTypes();
        all += {
            QStringLiteral("public.html"),
            QStringLiteral("public.rtf"),
            QStringLiteral("org.chromium.web-custom-data"),
            QStringLiteral("org.chromium.source-url"),
            QStringLiteral("com.apple.webarchive"),
            QStringLiteral("slack/texty"),
            QStringLiteral("text/plain"),
            QStringLiteral("text/html"),
            QStringLiteral("public.url"),
            QStringLiteral("public.file-url"),
            QStringLiteral("public.png"),
            QStringLiteral("public.tiff"),
            QStringLiteral("com.apple.flat-rtfd"),
        };
        all += ClipboardTargetNames::known();
        return all;
    }();
    return names;
}

// The match is exact, with no lower-casing first, unlike attributeName.
QString ProbeMarkup::typeName(const QString& name)
{
    return knownTypeNames().contains(name) ? name : otherText;
}

// Entries must be lower-case, because attributeName looks up the lower-cased name; one with a
// capital would never match.
const QSet<QString>& ProbeMarkup::knownAttributes()
{
    static const QSet<QString> names = {
        QStringLiteral("accept"),       QStringLiteral("accept-charset"), QStringLiteral("accesskey"),
        QStringLiteral("action"),       QStringLiteral("align"),          QStringLiteral("alt"),
        QStringLiteral("autocomplete"), QStringLiteral("autofocus"),      QStringLiteral("bgcolor"),
        QStringLiteral("border"),       QStringLiteral("cellpadding"),    QStringLiteral("cellspacing"),
        QStringLiteral("charset"),      QStringLiteral("checked"),        QStringLiteral("cite"),
        QStringLiteral("class"),        QStringLiteral("color"),          QStringLiteral("cols"),
        QStringLiteral("colspan"),      QStringLiteral("content"),        QStringLiteral("contenteditable"),
        QStringLiteral("controls"),     QStringLiteral("coords"),         QStringLiteral("crossorigin"),
        QStringLiteral("datetime"),     QStringLiteral("decoding"),       QStringLiteral("dir"),
        QStringLiteral("disabled"),     QStringLiteral("download"),       QStringLiteral("draggable"),
        QStringLiteral("enctype"),      QStringLiteral("face"),           QStringLiteral("for"),
        QStringLiteral("form"),         QStringLiteral("headers"),        QStringLiteral("height"),
        QStringLiteral("hidden"),       QStringLiteral("href"),           QStringLiteral("hreflang"),
        QStringLiteral("http-equiv"),   QStringLiteral("id"),             QStringLiteral("lang"),
        QStringLiteral("list"),         QStringLiteral("loading"),        QStringLiteral("loop"),
        QStringLiteral("max"),          QStringLiteral("maxlength"),      QStringLiteral("media"),
        QStringLiteral("method"),       QStringLiteral("min"),            QStringLiteral("multiple"),
        QStringLiteral("name"),         QStringLiteral("nowrap"),         QStringLiteral("open"),
        QStringLiteral("pattern"),      QStringLiteral("placeholder"),    QStringLiteral("readonly"),
        QStringLiteral("referrerpolicy"), QStringLiteral("rel"),          QStringLiteral("role"),
        QStringLiteral("rows"),         QStringLiteral("rowspan"),        QStringLiteral("scope"),
        QStringLiteral("selected"),     QStringLiteral("shape"),          QStringLiteral("size"),
        QStringLiteral("sizes"),        QStringLiteral("span"),           QStringLiteral("spellcheck"),
        QStringLiteral("src"),          QStringLiteral("srcset"),         QStringLiteral("start"),
        QStringLiteral("step"),         QStringLiteral("style"),          QStringLiteral("tabindex"),
        QStringLiteral("target"),       QStringLiteral("title"),          QStringLiteral("translate"),
        QStringLiteral("type"),         QStringLiteral("usemap"),         QStringLiteral("valign"),
        QStringLiteral("value"),        QStringLiteral("width"),          QStringLiteral("wrap"),
        QStringLiteral("xmlns"),
    };
    return names;
}

// Built from the prefix that attributeName tests, so the test and the written name cannot drift
// apart.
const QString& ProbeMarkup::dataWildcard()
{
    static const QString name = dataPrefix() + QLatin1Char('*');
    return name;
}

const QString& ProbeMarkup::ariaWildcard()
{
    static const QString name = ariaPrefix() + QLatin1Char('*');
    return name;
}

} // namespace mendra
