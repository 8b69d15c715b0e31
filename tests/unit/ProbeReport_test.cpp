/*
 * Checks the JSON form of a probe report from three sides: what the encoder writes, which strings
 * the enumerations become, and what the validator rejects. Most member checks go through
 * encoded(), which encodes a report and parses it again. Parsing loses the order of the members,
 * so unsortedObjects scans the raw bytes for that. The validator test starts from a full report
 * that passes and changes one thing per case, so a case that goes unnoticed points to one rule.
 */
#include "fix/SelectionReadError.h"
#include "probe/ProbeFile.h"
#include "probe/ProbeReport.h"
#include "support/ProbeReportValidator.h"
#include "support/ProbeReports.h"
#include "support/QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace mendra;
using namespace mendra::testing;

namespace {

// The member names of every object of `json` in the order the text lists them, checked to ascend.
QStringList unsortedObjects(const QByteArray& json)
{
    // A scanner for well-formed JSON that follows only strings, brackets and colons. A QJsonObject
    // could not show the order, because it sorts its keys itself. Each object out of order adds
    // its keys as one entry, so {"b":1,"a":2} gives "b,a", and an empty list means that the order
    // is right throughout.
    QStringList problems;
    std::vector<std::optional<QStringList>> stack; // a key list per open object, nothing per open array
    QString last;
    bool inString = false;
    QString current;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') {
                // The escaped character is taken together with its backslash, so an escaped quote
                // does not end the string.
                current += QLatin1Char(json[++i]);
            } else if (c == '"') {
                inString = false;
                // Whether a finished string is a key or a value is not known yet. It counts as a
                // key only if a colon comes before the next string ends.
                last = current;
            } else {
                current += QLatin1Char(c);
            }
            continue;
        }
        switch (c) {
        case '"': inString = true; current.clear(); break;
        case '{': stack.emplace_back(QStringList()); break;
        case '[': stack.emplace_back(std::nullopt); break;
        // Outside a string, a colon appears only directly inside an object, so the top of the
        // stack holds a list here and not the empty marker of an array.
        case ':': stack.back()->append(last); break;
        case '}':
        case ']':
            if (stack.back()) {
                QStringList sorted = *stack.back();
                // QString compares by code unit, so capitals come before small letters:
                // ProseMirror sorts ahead of gmail_quote.
                std::sort(sorted.begin(), sorted.end());
                if (sorted != *stack.back())
                    problems << stack.back()->join(QLatin1Char(','));
            }
            stack.pop_back();
            break;
        default: break;
        }
    }
    return problems;
}

// Bytes that do not parse give an empty object, so the lookups that follow fail instead of passing
// unnoticed.
QJsonObject encoded(const ProbeReport& report)
{
    return QJsonDocument::fromJson(ProbeFile::encode(report)).object();
}

} // namespace

TEST(ProbeReport, AReportWithOnlyItsStatusHasTwoMembers)
{
    const QJsonObject o = encoded(ProbeReport(ProbeStatus::abortedFocusMoved, std::nullopt));
    // Facts that were not gathered are left out altogether, with no empty or null member in their
    // place.
    EXPECT_EQ(o.keys(), (QStringList{QStringLiteral("schema"), QStringLiteral("status")}));
    EXPECT_EQ(o.value(QStringLiteral("schema")), QJsonValue(1));
    EXPECT_EQ(o.value(QStringLiteral("status")), QJsonValue(QStringLiteral("aborted: focus moved")));
}

TEST(ProbeReport, EncodesEveryMemberSortedWithPlainSlashesAndNoNull)
{
    const QByteArray bytes = ProbeFile::encode(fullProbeReport());
    EXPECT_TRUE(unsortedObjects(bytes).isEmpty()) << unsortedObjects(bytes).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(bytes.contains("\"slack/texty\""));
    // JSON allows a slash to be written with a backslash before it, and a parser would hide the
    // difference, so the raw bytes are searched.
    EXPECT_FALSE(bytes.contains("\\/"));
    // The search covers the whole text, so it also requires that no string in the sample report
    // contains these four letters.
    EXPECT_FALSE(bytes.contains("null"));
    EXPECT_TRUE(bytes.contains("\n    \"")) << "pretty-printed";
    // Dictionaries sort like any object: "public.html" before "public.utf8-plain-text".
    EXPECT_LT(bytes.indexOf("public.html"), bytes.indexOf("public.utf8-plain-text"));

    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    // Counts the top-level members of the sample. A new member that the sample fills in changes
    // this number.
    EXPECT_EQ(o.keys().size(), 18);
    const QJsonObject element = o.value(QStringLiteral("element")).toObject();
    EXPECT_EQ(element.value(QStringLiteral("supports")).toObject().size(), 6);
    EXPECT_EQ(element.value(QStringLiteral("dom")).toObject().value(QStringLiteral("identifierLengthUTF16")),
              QJsonValue(3));
    const QJsonObject ancestor = o.value(QStringLiteral("ancestors")).toArray().first().toObject();
    // Ancestors carry no parent, while descendants do. The parent of 0 below is a real value and
    // must be written, not mistaken for an absent one.
    EXPECT_FALSE(ancestor.contains(QStringLiteral("parent")));
    EXPECT_FALSE(ancestor.value(QStringLiteral("dom")).toObject().contains(QStringLiteral("hasIdentifier")));
    EXPECT_EQ(o.value(QStringLiteral("descendants")).toArray().at(1).toObject().value(QStringLiteral("parent")),
              QJsonValue(0));
    EXPECT_EQ(o.value(QStringLiteral("restore")).toObject().value(QStringLiteral("caretBack")),
              QJsonValue(QStringLiteral("still selected")));

    // Empty lists stay in the file.
    ProbeReport bare = fullProbeReport();
    // Emptied, not removed: an empty list says that nothing was found, while a missing member says
    // nothing about it.
    bare.element->dom->markers.clear();
    bare.copy->items.clear();
    const QJsonObject b = encoded(bare);
    EXPECT_EQ(b.value(QStringLiteral("element")).toObject().value(QStringLiteral("dom")).toObject()
                  .value(QStringLiteral("markers")),
              QJsonValue(QJsonArray()));
    EXPECT_EQ(b.value(QStringLiteral("copy")).toObject().value(QStringLiteral("items")), QJsonValue(QJsonArray()));
}

TEST(ProbeReport, WritesEachEnumerationAsItsString)
{
    // These strings are what a reader of the saved report sees, so renaming an enumerator must
    // leave them as they are.
    EXPECT_EQ(rawValue(ProbeStatus::refusedCannotCheck), QStringLiteral("refused: could not check the field"));
    EXPECT_EQ(rawValue(ProbeStatus::noFocusedElement), QStringLiteral("no focused element"));
    EXPECT_EQ(rawValue(ProbeVerdict::selectionInstead), QStringLiteral("the selection is fixed instead"));
    EXPECT_EQ(rawValue(ProbeCopySkip::notPostedFocusUnreadable), QStringLiteral("not posted: focus unreadable"));
    EXPECT_EQ(rawValue(ProbeCopySource::wholeBoxFlow), QStringLiteral("whole-box flow"));
    EXPECT_EQ(rawValue(ProbeRestoreCheck::couldNotVerify), QStringLiteral("could not verify"));

    // Each refusal of the capture becomes the verdict of its own name.
    for (SelectionReadError error : allSelectionReadErrors) {
        // Goes through the list of capture errors, so an error added to it fails here until it has
        // a verdict whose text is "refused: " and the error's own name.
        SCOPED_TRACE(caseName(error).toStdString());
        EXPECT_EQ(rawValue(probeVerdict(error)), QStringLiteral("refused: ") + caseName(error));
    }
    // These two failures carry free text. Mapping them to a plain enumeration value keeps that
    // text out of the report.
    EXPECT_EQ(probeVerdict(SelectionReadFailure::other(QStringLiteral("cancelled"))), ProbeVerdict::otherError);
    EXPECT_EQ(probeVerdict(SelectionReadFailure::accessibilityPermissionMissing(QStringLiteral("off"))),
              ProbeVerdict::otherError);
    EXPECT_EQ(rawValue(ProbeVerdict::otherError), QStringLiteral("refused: other error"));
}

TEST(ProbeReportValidator, PassesAFullReportAndFlagsEveryKindOfStrayContent)
{
    const QJsonObject full = encoded(fullProbeReport());
    // If the unchanged sample already had problems, each case below would seem to be caught, so
    // the test stops here in that event.
    ASSERT_EQ(probeReportProblems(full), QStringList());

    using Edit = std::function<void(QJsonObject&)>;
    // Turns an edit of a nested object into an edit of the whole report. toObject returns a copy,
    // so the changed object has to be inserted again or the edit would be lost. The result holds
    // its own copies of both arguments and can be kept in the table.
    const auto at = [](const QString& member, std::function<void(QJsonObject&)> edit) -> Edit {
        return [member, edit](QJsonObject& o) {
            QJsonObject inner = o.value(member).toObject();
            edit(inner);
            o.insert(member, inner);
        };
    };
    // Adds an unknown type name to the first item. Item, list and copy are each written back into
    // the one above, for the same reason.
    const auto copyItems = [](QJsonObject& copy) {
        QJsonArray items = copy.value(QStringLiteral("items")).toArray();
        QJsonObject item = items.first().toObject();
        item.insert(QStringLiteral("application/x-qzxjvk"), 3);
        items.replace(0, item);
        copy.insert(QStringLiteral("items"), items);
    };
    struct Case {
        const char* name;
        Edit edit;
    };
    const Case cases[] = {
        {"an unknown top-level member", [](QJsonObject& o) { o.insert(QStringLiteral("text"), QStringLiteral("x")); }},
        {"an unknown nested member",
         at(QStringLiteral("element"), [](QJsonObject& e) { e.insert(QStringLiteral("title"), 3); })},
        {"a status outside its list", [](QJsonObject& o) { o.insert(QStringLiteral("status"), QStringLiteral("ok")); }},
        {"a role of free text",
         at(QStringLiteral("element"), [](QJsonObject& e) { e.insert(QStringLiteral("role"), QStringLiteral("qzxjvk")); })},
        {"an unknown clipboard type", at(QStringLiteral("copy"), copyItems)},
        {"an unknown tag",
         at(QStringLiteral("copy"),
            [](QJsonObject& c) { c.insert(QStringLiteral("htmlTags"), QJsonObject{{QStringLiteral("qzxjvk"), 1}}); })},
        {"markers out of order",
         at(QStringLiteral("element"),
            [](QJsonObject& e) {
                // ProseMirror has to come first, because capital P sorts before small g. The order
                // is the only thing wrong with this list.
                QJsonObject dom = e.value(QStringLiteral("dom")).toObject();
                dom.insert(QStringLiteral("markers"), QJsonArray{QStringLiteral("gmail_quote"),
                                                                 QStringLiteral("ProseMirror")});
                e.insert(QStringLiteral("dom"), dom);
            })},
        {"a negative count",
         at(QStringLiteral("timingsMs"), [](QJsonObject& t) { t.insert(QStringLiteral("total"), -1); })},
        {"a fraction", at(QStringLiteral("keys"), [](QJsonObject& k) { k.insert(QStringLiteral("copy"), 1.5); })},
        {"a null", [](QJsonObject& o) { o.insert(QStringLiteral("verdict"), QJsonValue::Null); }},
        {"a missing member", at(QStringLiteral("restore"), [](QJsonObject& r) { r.remove(QStringLiteral("caret")); })},
        {"a paste that was not refused",
         at(QStringLiteral("keys"), [](QJsonObject& k) { k.insert(QStringLiteral("paste"), 1); })},
        {"an operating system named in words",
         at(QStringLiteral("app"),
            [](QJsonObject& a) { a.insert(QStringLiteral("macOS"), QStringLiteral("Debian GNU/Linux 12")); })},
        {"an identifier length without an identifier",
         at(QStringLiteral("element"),
            [](QJsonObject& e) {
                QJsonObject dom = e.value(QStringLiteral("dom")).toObject();
                // The length member stays in place from the sample, so the two now contradict each
                // other although each is allowed alone.
                dom.insert(QStringLiteral("hasIdentifier"), false);
                e.insert(QStringLiteral("dom"), dom);
            })},
        {"a refused report with element facts",
         [](QJsonObject& o) { o.insert(QStringLiteral("status"), QStringLiteral("refused: secure field")); }},
        {"a supports map with a name of its own",
         at(QStringLiteral("element"),
            [](QJsonObject& e) {
                QJsonObject s = e.value(QStringLiteral("supports")).toObject();
                // Has the form of an accessibility name, but the map accepts only its own fixed
                // set of names, so a good shape is not enough.
                s.insert(QStringLiteral("AXValue"), true);
                e.insert(QStringLiteral("supports"), s);
            })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so an edit cannot hide behind the one before it.
        QJsonObject report = full;
        c.edit(report);
        EXPECT_FALSE(probeReportProblems(report).isEmpty());
    }
    // Valid JSON, but the outermost value must be an object. This call also goes through the
    // overload that takes raw bytes.
    EXPECT_FALSE(probeReportProblems(QByteArray("[1]")).isEmpty());
}

TEST(ProbeReportValidator, FindsACanaryInTheBytes)
{
    const QString canary = QStringLiteral("qzxjvk-ЖЩЮ-☃-7f3a9c");
    EXPECT_TRUE(canaryLeaks(ProbeFile::encode(fullProbeReport()), canary).isEmpty());
    // A leak is found from a piece of the canary: its first four letters even in capitals, four
    // characters from inside 7f3a9c, or a single Cyrillic letter. A report that holds only part of
    // the user's text is therefore caught as well.
    EXPECT_FALSE(canaryLeaks(QByteArray("{\"a\": \"QZXJ\"}"), canary).isEmpty());
    EXPECT_FALSE(canaryLeaks(QByteArray("{\"a\": \"f3a9\"}"), canary).isEmpty());
    EXPECT_FALSE(canaryLeaks(QStringLiteral("{\"a\": \"Ж\"}").toUtf8(), canary).isEmpty());
}
