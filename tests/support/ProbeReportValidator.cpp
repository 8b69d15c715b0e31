/*
 * Checks a probe report against a closed JSON schema, and separately searches a report's raw bytes
 * for pieces of a planted text. Small factory functions return Check closures, which reportCheck
 * nests into one tree shaped like the report. Running it passes each value down with its path and
 * appends every breach to one shared list, so a single run shows all of them rather than the
 * first. An empty list means nothing was found.
 */
#include "support/ProbeReportValidator.h"

#include "probe/BoxProbe.h"
#include "probe/ElementFacts.h"
#include "probe/HTMLShape.h"
#include "probe/ProbeDOM.h"
#include "probe/ProbeMarkup.h"
#include "probe/ProbeReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <vector>

namespace mendra::testing {
namespace {

using Problems = QStringList;
// Checks one JSON value found at `path`.
using Check = std::function<void(const QJsonValue& value, const QString& path, Problems& problems)>;

// One member an object may have. The required flag matters only when the key is absent; an
// optional member that is present is checked just as strictly.
struct Field {
    QString key;
    bool required;
    Check check;
};

// Builds a vocabulary from the enumerators 0 to count - 1, so E must be numbered from 0 without
// gaps. Where a caller passes a literal count, as in rawValues<ProbeCopySource>(2), that number
// has to grow with the enum, or the new value is reported as outside its vocabulary.
template <typename E, typename Count>
QSet<QString> rawValues(Count count)
{
    QSet<QString> values;
    for (int i = 0; i < int(count); ++i)
        values.insert(rawValue(E(i)));
    return values;
}

Check integer(qint64 minimum = 0)
{
    // JSON numbers are doubles, and toInteger() falls back to 0 for one that is not whole: 2.5
    // becomes 0, differs from 2.5 and is reported. With the default minimum, 0 passes and -1 is
    // below it.
    return [minimum](const QJsonValue& v, const QString& path, Problems& problems) {
        if (!v.isDouble() || v.toDouble() != double(v.toInteger()))
            problems << path + QStringLiteral(": not an integer");
        else if (v.toInteger() < minimum)
            problems << path + QStringLiteral(": below %1").arg(minimum);
    };
}

Check boolean()
{
    return [](const QJsonValue& v, const QString& path, Problems& problems) {
        if (!v.isBool())
            problems << path + QStringLiteral(": not a Boolean");
    };
}

// A string that is one of `allowed`, or matches `shape` when one is given.
Check text(QSet<QString> allowed, std::optional<QRegularExpression> shape = std::nullopt, int maxBytes = 0)
{
    // A member of `allowed` passes at once, whatever its length. The limit applies only to strings
    // accepted by `shape` and counts UTF-8 bytes, with 0 for no limit. With an empty `allowed` and
    // no shape, no string passes.
    return [allowed = std::move(allowed), shape, maxBytes](const QJsonValue& v, const QString& path,
                                                           Problems& problems) {
        if (!v.isString()) {
            problems << path + QStringLiteral(": not a string");
            return;
        }
        const QString s = v.toString();
        if (allowed.contains(s))
            return;
        if (shape && shape->match(s).hasMatch() && (maxBytes == 0 || s.toUtf8().size() <= maxBytes))
            return;
        // Names the place but not the string, so an unexpected text is not repeated in the test's
        // output.
        problems << path + QStringLiteral(": a string outside its vocabulary");
    };
}

// Anchors the pattern at both ends, since a plain match may lie anywhere: unanchored, AX[A-Za-z]*
// would accept "secretAXtext" for the part from AX on.
QRegularExpression exactly(const QString& pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

// ProbeMarkup::otherText passes wherever a markup string is expected, even though it need not fit
// the pattern.
Check markup(const QString& pattern, int maxBytes = 0)
{
    return text({ProbeMarkup::otherText}, exactly(pattern), maxBytes);
}

// "AXTextArea" passes and so does a bare "AX", while "AX-1" does not. The 40 bytes include the
// prefix.
Check axName() { return markup(QStringLiteral("AX[A-Za-z]*"), 40); }

// Checks the listed members, then reports every key that is not listed, which keeps the schema
// closed: a member added to the report has to be added here too. `also` is for rules between
// members.
Check object(std::vector<Field> fields, std::function<void(const QJsonObject&, const QString&, Problems&)> also = {})
{
    return [fields = std::move(fields), also](const QJsonValue& v, const QString& path, Problems& problems) {
        if (!v.isObject()) {
            problems << path + QStringLiteral(": not an object");
            return;
        }
        const QJsonObject o = v.toObject();
        QSet<QString> known;
        for (const Field& f : fields) {
            known.insert(f.key);
            const QString at = path + QLatin1Char('.') + f.key;
            if (!o.contains(f.key)) {
                if (f.required)
                    problems << at + QStringLiteral(": missing");
                continue;
            }
            // The member's own check gets the longer path, so a nested problem reads like
            // "report.app.version: not a string".
            f.check(o.value(f.key), at, problems);
        }
        for (const QString& key : o.keys())
            if (!known.contains(key))
                problems << path + QStringLiteral(": unknown member ") + key;
        // Runs even after earlier problems, so `also` must cope with members that are missing or
        // of the wrong type. The test is needed because calling an empty std::function throws.
        if (also)
            also(o, path, problems);
    };
}

// A negative maxSize means no limit. An array that is too long is reported once and its entries
// are still all checked, each under its index, such as "items[0]".
Check arrayOf(Check element, qsizetype maxSize = -1)
{
    return [element, maxSize](const QJsonValue& v, const QString& path, Problems& problems) {
        if (!v.isArray()) {
            problems << path + QStringLiteral(": not an array");
            return;
        }
        const QJsonArray a = v.toArray();
        if (maxSize >= 0 && a.size() > maxSize)
            problems << path + QStringLiteral(": more than %1 entries").arg(maxSize);
        for (qsizetype i = 0; i < a.size(); ++i)
            element(a.at(i), path + QStringLiteral("[%1]").arg(i), problems);
    };
}

// A dictionary whose keys are in `keys` and whose values pass `value`.
Check dictionary(QSet<QString> keys, Check value)
{
    // Rules out foreign keys but does not ask for any, so an empty object passes. A caller that
    // needs every key has to check that itself, as `supports` does.
    return [keys = std::move(keys), value](const QJsonValue& v, const QString& path, Problems& problems) {
        if (!v.isObject()) {
            problems << path + QStringLiteral(": not an object");
            return;
        }
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!keys.contains(it.key()))
                problems << path + QStringLiteral(": a key outside its vocabulary");
            // The value is checked even under a foreign key. The path says "[key]" instead of the
            // key, so the key's text stays out of the messages.
            value(it.value(), path + QStringLiteral("[key]"), problems);
        }
    };
}

// Names outside the known list may be gathered under otherText, so that is a valid key too.
QSet<QString> typeNameKeys()
{
    return ProbeMarkup::knownTypeNames() + QSet<QString>{ProbeMarkup::otherText};
}

// All of the keys or none: classCount without classLengthUTF16 gives 1 present out of 2 and is
// reported, while 0 or 2 pass. Only presence counts here; the values have their own checks.
void together(const QJsonObject& o, const QString& path, const QStringList& keys, Problems& problems)
{
    int present = 0;
    for (const QString& key : keys)
        present += o.contains(key) ? 1 : 0;
    if (present != 0 && present != keys.size())
        problems << path + QStringLiteral(": ") + keys.join(QStringLiteral(", "))
                        + QStringLiteral(" must come together");
}

// The identifier members are accepted only when asked for, as for the focused element. In the
// shapes of surrounding nodes they are unknown members.
Check dom(bool withIdentifier)
{
    std::vector<Field> fields = {
        {QStringLiteral("classCount"), false, integer()},
        {QStringLiteral("classLengthUTF16"), false, integer()},
        {QStringLiteral("markers"), true,
         [](const QJsonValue& v, const QString& path, Problems& problems) {
             const QSet<QString> names(ProbeDOM::markerNames().begin(), ProbeDOM::markerNames().end());
             // Settles the type and vocabulary first. For a value that is not an array toArray()
             // is empty, so the order check below adds nothing to that report.
             arrayOf(text(names))(v, path, problems);
             QList<QByteArray> seen;
             for (const QJsonValue& m : v.toArray())
                 seen.append(m.toString().toUtf8());
             // Strictly ascending by UTF-8 bytes, so one comparison catches both faults: in "a",
             // "c", "b" the last pair is out of order, and in "a", "b", "b" it is equal, hence not
             // less.
             for (qsizetype i = 1; i < seen.size(); ++i)
                 if (!(seen[i - 1] < seen[i]))
                     problems << path + QStringLiteral(": not sorted, or a marker twice");
         }},
    };
    if (withIdentifier) {
        fields.push_back({QStringLiteral("hasIdentifier"), false, boolean()});
        fields.push_back({QStringLiteral("identifierLengthUTF16"), false, integer()});
    }
    return object(fields, [](const QJsonObject& o, const QString& path, Problems& problems) {
        together(o, path, {QStringLiteral("classCount"), QStringLiteral("classLengthUTF16")}, problems);
        // A missing hasIdentifier compares unequal to true as well, so the length needs the flag
        // to be present and true.
        if (o.contains(QStringLiteral("identifierLengthUTF16"))
            && o.value(QStringLiteral("hasIdentifier")) != QJsonValue(true))
            problems << path + QStringLiteral(": an identifier length without an identifier");
    });
}

// Shared by ancestors and descendants. Only a descendant may name a parent; on an ancestor that
// key is unknown and reported.
Check nodeShape(bool descendant)
{
    std::vector<Field> fields = {
        {QStringLiteral("level"), true, integer(1)},
        {QStringLiteral("role"), false, axName()},
        {QStringLiteral("subrole"), false, axName()},
        {QStringLiteral("dom"), true, dom(false)},
        {QStringLiteral("valueLength"), false, integer()},
        {QStringLiteral("titleLength"), false, integer()},
        {QStringLiteral("childCount"), false, integer()},
        {QStringLiteral("quoteLike"), true, boolean()},
    };
    if (descendant)
        fields.push_back({QStringLiteral("parent"), false, integer()});
    return object(fields);
}

// Adds the rules that depend on an entry's position, which the check of a single node cannot see.
Check shapes(bool descendant, qsizetype cap)
{
    return [descendant, cap](const QJsonValue& v, const QString& path, Problems& problems) {
        arrayOf(nodeShape(descendant), cap)(v, path, problems);
        const QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i) {
            // An entry that is not an object reads as an empty one with level 0, so among the
            // ancestors it is reported a second time as out of order.
            const QJsonObject shape = a.at(i).toObject();
            const qint64 level = shape.value(QStringLiteral("level")).toInteger();
            // Ancestors are listed from the nearest outwards without gaps: three of them must have
            // the levels 1, 2 and 3.
            if (!descendant && level != i + 1)
                problems << path + QStringLiteral("[%1]: an ancestor out of order").arg(i);
            // A parent is an index into this same array and must be smaller than the entry's own:
            // entry 2 may name 0 or 1. Entry 0 has no valid choice and must leave the member out.
            // This also rules out cycles.
            if (descendant && shape.contains(QStringLiteral("parent"))
                && shape.value(QStringLiteral("parent")).toInteger() >= i)
                problems << path + QStringLiteral("[%1]: a parent that does not come first").arg(i);
            if (descendant && level > BoxProbe::deepestDescendantLevel)
                problems << path + QStringLiteral("[%1]: deeper than the walk goes").arg(i);
        }
    };
}

// Each key becomes a required integer of at least 0, so a counter that stayed at zero must still
// be written.
std::vector<Field> counters(std::initializer_list<const char*> keys)
{
    std::vector<Field> fields;
    for (const char* key : keys)
        fields.push_back({QString::fromLatin1(key), true, integer()});
    return fields;
}

// Used for both sides of valueVsCopy, so the value and the copy always carry the same set of
// counts.
Check textCounts()
{
    return object(counters({"lengthUTF16", "lengthCharacters", "lineFeeds", "carriageReturns",
                            "lineOrParagraphSeparators", "objectReplacement", "noBreakSpaces", "zeroWidth",
                            "outsideBMP"}));
}

// The tree is built once, on the first call, and shared afterwards. Each part is copied into the
// closure that holds it, so the local checks may go out of scope when the building lambda returns.
const Check& reportCheck()
{
    static const Check check = [] {
        // Besides the known attribute names, the aria and data wildcards are valid keys, so such
        // attributes can be counted without their full names.
        const QSet<QString> attributeKeys =
            ProbeMarkup::knownAttributes()
            + QSet<QString>{ProbeMarkup::ariaWildcard(), ProbeMarkup::dataWildcard()};
        const QSet<QString> asked(BoxProbe::attributesAsked().begin(), BoxProbe::attributesAsked().end());

        // The macOS version needs exactly three numbers: "14.5.0" passes and "14.5" does not. The
        // other version strings may be any short run of the listed characters.
        const Check app = object({
            {QStringLiteral("bundleID"), false, markup(QStringLiteral("[A-Za-z0-9.-]{1,100}"))},
            {QStringLiteral("version"), false, markup(QStringLiteral("[A-Za-z0-9+.-]{1,64}"))},
            {QStringLiteral("hasElectronFramework"), true, boolean()},
            {QStringLiteral("takesPastePath"), true, boolean()},
            {QStringLiteral("macOS"), true, markup(QStringLiteral("[0-9]{1,12}\\.[0-9]{1,12}\\.[0-9]{1,12}"))},
            {QStringLiteral("corvaneVersion"), false, markup(QStringLiteral("[A-Za-z0-9+.-]{1,64}"))},
            {QStringLiteral("corvaneBuild"), false, markup(QStringLiteral("[A-Za-z0-9+.-]{1,64}"))},
        });
        const Check accessibilitySwitch = object({
            {QStringLiteral("before"), false, boolean()},
            {QStringLiteral("setSucceeded"), false, boolean()},
            {QStringLiteral("after"), false, boolean()},
            {QStringLiteral("msUntilFocusedElement"), false, integer()},
            {QStringLiteral("msUntilSelectedRange"), false, integer()},
            {QStringLiteral("focusReads"), true, integer()},
        });
        const Check supports = [asked](const QJsonValue& v, const QString& path, Problems& problems) {
            dictionary(asked, boolean())(v, path, problems);
            // The dictionary has already reported foreign keys. Keys are unique, so when none is
            // foreign, an equal size means that every asked attribute is there.
            if (v.toObject().size() != asked.size())
                problems << path + QStringLiteral(": not every asked attribute");
        };
        const Check element = object(
            {
                {QStringLiteral("role"), false, axName()},
                {QStringLiteral("subrole"), false, axName()},
                {QStringLiteral("valueSettable"), false, boolean()},
                {QStringLiteral("selectedTextSettable"), false, boolean()},
                {QStringLiteral("numberOfCharacters"), false, integer()},
                {QStringLiteral("valueLengthUTF16"), false, integer()},
                {QStringLiteral("valueLengthCharacters"), false, integer()},
                {QStringLiteral("selectedRangeReadable"), true, boolean()},
                {QStringLiteral("selectedRangeLocation"), false, integer()},
                {QStringLiteral("selectedRangeLength"), false, integer()},
                {QStringLiteral("attributeNamesReadable"), true, boolean()},
                {QStringLiteral("supports"), true, supports},
                {QStringLiteral("dom"), false, dom(true)},
            },
            [](const QJsonObject& o, const QString& path, Problems& problems) {
                // A length is given in both units or not at all, and a selected range with both
                // its location and its length.
                together(o, path, {QStringLiteral("valueLengthUTF16"), QStringLiteral("valueLengthCharacters")},
                         problems);
                together(o, path, {QStringLiteral("selectedRangeLocation"), QStringLiteral("selectedRangeLength")},
                         problems);
            });
        const Check selectAll = object({
            {QStringLiteral("pressed"), true, boolean()},
            {QStringLiteral("rangeReadable"), false, boolean()},
            {QStringLiteral("location"), false, integer()},
            {QStringLiteral("length"), false, integer()},
            {QStringLiteral("becameFull"), false, boolean()},
            {QStringLiteral("rangeReads"), true, integer()},
        });
        // At most 8 items are listed, each mapping its type names to integers. itemCount is a
        // member of its own and is not compared with the length of that list.
        const Check copy = object(
            {
                {QStringLiteral("source"), true, text(rawValues<ProbeCopySource>(2))},
                {QStringLiteral("items"), true, arrayOf(dictionary(typeNameKeys(), integer()), 8)},
                {QStringLiteral("itemCount"), true, integer()},
                {QStringLiteral("typeCount"), true, integer()},
                {QStringLiteral("itemsTruncated"), true, boolean()},
                {QStringLiteral("otherTypes"), true, integer()},
                {QStringLiteral("allDataReadable"), true, boolean()},
                {QStringLiteral("format"), true,
                 text({QStringLiteral("plain"), QStringLiteral("slack"), QStringLiteral("other")})},
                {QStringLiteral("plainLengthUTF16"), true, integer()},
                {QStringLiteral("chromiumCustomKeys"), false, dictionary(typeNameKeys(), integer())},
                {QStringLiteral("chromiumOtherKeys"), false, integer()},
                {QStringLiteral("chromiumCustomItems"), true, integer()},
                {QStringLiteral("htmlItems"), true, integer()},
                {QStringLiteral("htmlTags"), false, dictionary(HTMLShape::knownTags(), integer())},
                {QStringLiteral("htmlOtherTags"), false, integer()},
                {QStringLiteral("htmlAttributes"), false, dictionary(attributeKeys, integer())},
                {QStringLiteral("htmlOtherAttributes"), false, integer()},
            },
            [](const QJsonObject& o, const QString& path, Problems& problems) {
                // The custom data and HTML members are optional as groups: a copy without HTML
                // leaves out all four html counts, and one with HTML writes all four, even those
                // that are zero or empty.
                together(o, path, {QStringLiteral("chromiumCustomKeys"), QStringLiteral("chromiumOtherKeys")},
                         problems);
                together(o, path,
                         {QStringLiteral("htmlTags"), QStringLiteral("htmlOtherTags"),
                          QStringLiteral("htmlAttributes"), QStringLiteral("htmlOtherAttributes")},
                         problems);
            });
        const Check comparison = object({
            {QStringLiteral("value"), true, textCounts()},
            {QStringLiteral("copy"), true, textCounts()},
            {QStringLiteral("equal"), true, boolean()},
            {QStringLiteral("sameBox"), true, boolean()},
            {QStringLiteral("firstDifferenceUTF16"), false, integer()},
        });
        const Check keys = object(counters({"selectAll", "copy", "paste", "rightArrow", "refused"}),
                                  [](const QJsonObject& o, const QString& path, Problems& problems) {
                                      // Every paste must have been refused: paste 1 with refused 1
                                      // passes, paste 1 with refused 0 is reported. If both are
                                      // missing they compare equal here, and the counters report
                                      // them instead.
                                      if (o.value(QStringLiteral("paste")) != o.value(QStringLiteral("refused")))
                                          problems << path + QStringLiteral(": a paste that was not refused");
                                  });
        // The clipboard and the caret share one vocabulary of three results, while caretBack has
        // its own.
        const QSet<QString> restoreChecks = rawValues<ProbeRestoreCheck>(3);
        const Check restore = object({
            {QStringLiteral("clipboard"), true, text(restoreChecks)},
            {QStringLiteral("caret"), true, text(restoreChecks)},
            {QStringLiteral("caretBack"), false, text(rawValues<ProbeCaretBack>(3))},
            {QStringLiteral("pasteboardWrites"), true, integer()},
        });
        const Check timings =
            object(counters({"keysReleased", "captureFocus", "element", "tree", "wholeBoxRead", "probeCopy", "total"}));

        // Only schema and status are required by the list itself. Which of the others must or may
        // appear depends on the status, so the closing lambda decides that.
        return object(
            {
                {QStringLiteral("schema"), true, integer(ProbeReport::currentSchema)},
                {QStringLiteral("status"), true, text(rawValues<ProbeStatus>(allProbeStatuses.size()))},
                {QStringLiteral("app"), false, app},
                {QStringLiteral("accessibilitySwitch"), false, accessibilitySwitch},
                {QStringLiteral("element"), false, element},
                {QStringLiteral("ancestors"), false, shapes(false, BoxProbe::maxAncestors)},
                {QStringLiteral("descendants"), false, shapes(true, BoxProbe::maxDescendants)},
                {QStringLiteral("ancestorsTruncated"), false, boolean()},
                {QStringLiteral("descendantsTruncated"), false, boolean()},
                {QStringLiteral("descendantsSkipped"), false, integer()},
                {QStringLiteral("verdict"), false, text(rawValues<ProbeVerdict>(probeVerdictCount))},
                {QStringLiteral("selectAll"), false, selectAll},
                {QStringLiteral("copy"), false, copy},
                {QStringLiteral("probeCopySkipped"), false, text(rawValues<ProbeCopySkip>(probeCopySkipCount))},
                {QStringLiteral("valueVsCopy"), false, comparison},
                {QStringLiteral("keys"), false, keys},
                {QStringLiteral("restore"), false, restore},
                {QStringLiteral("timingsMs"), false, timings},
            },
            [](const QJsonObject& o, const QString& path, Problems& problems) {
                // The integer check above only sets the lower bound; this comparison pins the
                // exact number. An older schema is therefore reported twice, a newer one once.
                if (o.value(QStringLiteral("schema")).toInteger() != ProbeReport::currentSchema)
                    problems << path + QStringLiteral(".schema: not 1");
                together(o, path, {QStringLiteral("ancestors"), QStringLiteral("ancestorsTruncated")}, problems);
                together(o, path,
                         {QStringLiteral("descendants"), QStringLiteral("descendantsTruncated"),
                          QStringLiteral("descendantsSkipped")},
                         problems);
                // What each ending may carry.
                const QString status = o.value(QStringLiteral("status")).toString();
                // Built up by status for the reports that ended early. Anything outside this list
                // is reported below, even when it is valid in itself.
                QStringList allowed = {QStringLiteral("schema"), QStringLiteral("status")};
                // The empty branch is meant: such a report may carry nothing beyond schema and
                // status.
                if (status == rawValue(ProbeStatus::abortedFocusMoved)) {
                } else if (status == rawValue(ProbeStatus::noFocusedElement)) {
                    allowed << QStringLiteral("app") << QStringLiteral("accessibilitySwitch");
                } else if (status != rawValue(ProbeStatus::completed)) {
                    // Takes every other early ending. A status outside the vocabulary lands here
                    // too, after its own check has reported it.
                    allowed << QStringLiteral("app");
                } else {
                    // Only these are compulsory in a completed report. The tree lists, the copy
                    // and the comparison may be absent, and so may the app.
                    for (const char* key : {"accessibilitySwitch", "element", "verdict", "selectAll", "keys",
                                            "restore", "timingsMs"})
                        if (!o.contains(QLatin1String(key)))
                            problems << path + QStringLiteral(": a completed report without ") + key;
                    // Leaves before the check below, whose short list would reject all that a
                    // completed report carries.
                    return;
                }
                for (const QString& key : o.keys())
                    if (!allowed.contains(key))
                        problems << path + QStringLiteral(": %1 in a report that ended as \"%2\"").arg(key, status);
            });
    }();
    return check;
}

} // namespace

// Paths start at "report", so a message reads like "report.copy.source: missing". The order of the
// messages follows the check tree, not the JSON.
QStringList probeReportProblems(const QJsonObject& report)
{
    Problems problems;
    reportCheck()(report, QStringLiteral("report"), problems);
    return problems;
}

QStringList probeReportProblems(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Without an object there is nothing to walk, so this is the only message. Valid JSON with an
    // array at the top ends here as well.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {QStringLiteral("report: not one JSON object")};
    return probeReportProblems(document.object());
}

// Makes two searches: for a byte outside ASCII, and for any four neighbouring letters or digits of
// the canary. Short pieces are used so that a cut or altered copy is found too. The bytes are
// searched as they stand, so this works on a report that does not parse.
QStringList canaryLeaks(const QByteArray& reportBytes, const QString& canary)
{
    QStringList leaks;
    for (qsizetype i = 0; i < reportBytes.size(); ++i) {
        if (static_cast<unsigned char>(reportBytes[i]) > 0x7f) {
            leaks << QStringLiteral("a byte outside ASCII at %1").arg(i);
            // One such byte is enough to fail, so only the first position is listed.
            break;
        }
    }
    // Both sides are compared in lower case, so a change of case does not hide a piece.
    const QByteArray lower = reportBytes.toLower();
    // Splits the canary at everything but ASCII letters and digits and drops runs under four
    // characters, which would match by chance. "qzxjvk-ЖЩЮ-☃-7f3a9c" leaves "qzxjvk" and "7f3a9c";
    // the signs between them are left to the byte search above.
    static const QRegularExpression runs(QStringLiteral("[A-Za-z0-9]{4,}"));
    for (auto match = runs.globalMatch(canary); match.hasNext();) {
        const QString run = match.next().captured().toLower();
        // Slides a window of four over the run: "qzxjvk" has 6 characters, so it starts at 0, 1
        // and 2 and gives "qzxj", "zxjv" and "xjvk". A complete copy of the run is thus listed
        // three times.
        for (qsizetype at = 0; at + 4 <= run.size(); ++at) {
            const QByteArray piece = run.mid(at, 4).toLatin1();
            if (lower.contains(piece))
                leaks << QStringLiteral("\"%1\" of the canary").arg(QString::fromLatin1(piece));
        }
    }
    return leaks;
}

} // namespace mendra::testing
