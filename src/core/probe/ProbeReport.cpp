/*
 * Turns a probe's findings into JSON and gives its enumerations their written strings. toJson
 * hands the members of a report to json overloads chosen by type; those for structs call json
 * again for their own members, and those for enumerations end in rawValue. Optional members go
 * through put, which leaves out absent ones, while plain members are inserted even at their
 * default value. Two functions serve the filling of a report instead: ProbeApp::make sanitises the
 * application's details, and probeVerdict translates a failed read. No state is kept between
 * calls.
 */
#include "probe/ProbeReport.h"

#include "capture/ElectronApps.h"
#include "fix/SelectionReadError.h"

#include <QJsonArray>

namespace mendra {

// The strings are what readers of reports match on, so rewording one changes the format even
// though the program still compiles. The switch has no default, which lets the compiler warn about
// an enumerator without a string; a value outside the enumeration gives a null string.
QString rawValue(ProbeStatus status)
{
    switch (status) {
    case ProbeStatus::completed: return QStringLiteral("completed");
    case ProbeStatus::refusedSecureField: return QStringLiteral("refused: secure field");
    case ProbeStatus::refusedCannotCheck: return QStringLiteral("refused: could not check the field");
    case ProbeStatus::abortedFocusMoved: return QStringLiteral("aborted: focus moved");
    case ProbeStatus::abortedKeysHeld: return QStringLiteral("aborted: keys held");
    case ProbeStatus::noFocusedElement: return QStringLiteral("no focused element");
    }
    return {};
}

// Refusals are written as "refused: " and the enumerator's own name, except otherError, which is
// written in words. The first three verdicts are outcomes without a refusal and carry no such
// prefix.
QString rawValue(ProbeVerdict verdict)
{
    switch (verdict) {
    case ProbeVerdict::wouldProceed: return QStringLiteral("would proceed");
    case ProbeVerdict::selectionInstead: return QStringLiteral("the selection is fixed instead");
    case ProbeVerdict::notATextBoxOrBlank: return QStringLiteral("not a text box or blank");
    case ProbeVerdict::cannotVerifySelection: return QStringLiteral("refused: cannotVerifySelection");
    case ProbeVerdict::cannotReadField: return QStringLiteral("refused: cannotReadField");
    case ProbeVerdict::selectionChanged: return QStringLiteral("refused: selectionChanged");
    case ProbeVerdict::formattedField: return QStringLiteral("refused: formattedField");
    case ProbeVerdict::sensitiveField: return QStringLiteral("refused: sensitiveField");
    case ProbeVerdict::fieldTooLong: return QStringLiteral("refused: fieldTooLong");
    case ProbeVerdict::clipboardChanged: return QStringLiteral("refused: clipboardChanged");
    case ProbeVerdict::clipboardRestoreFailed: return QStringLiteral("refused: clipboardRestoreFailed");
    case ProbeVerdict::clipboardNotSaveable: return QStringLiteral("refused: clipboardNotSaveable");
    case ProbeVerdict::focusMoved: return QStringLiteral("refused: focusMoved");
    case ProbeVerdict::stillSelected: return QStringLiteral("refused: stillSelected");
    case ProbeVerdict::selectionTooLong: return QStringLiteral("refused: selectionTooLong");
    case ProbeVerdict::otherError: return QStringLiteral("refused: other error");
    }
    return {};
}

// The cast relies on SelectionReadError counting from 0 in the same order as the refusals here.
// cannotVerifySelection is 3, so an error of value 5 gives 3 + 5 = 8, fieldTooLong. Inserting,
// removing or moving an enumerator in just one of the two enumerations would silently report the
// wrong verdict. A failure that carries no read error has no number to shift and becomes
// otherError.
ProbeVerdict probeVerdict(const SelectionReadFailure& failure)
{
    const std::optional<SelectionReadError> error = failure.readError();
    if (!error)
        return ProbeVerdict::otherError;
    // The refusals follow the three verdicts that are not refusals, in the capture's own order.
    return ProbeVerdict(int(ProbeVerdict::cannotVerifySelection) + int(*error));
}

QString rawValue(ProbeCopySource source)
{
    switch (source) {
    case ProbeCopySource::wholeBoxFlow: return QStringLiteral("whole-box flow");
    case ProbeCopySource::probeOnly: return QStringLiteral("probe only");
    }
    return {};
}

// The wording is independent of the enumerator names, so renaming an enumerator leaves the reports
// as they were.
QString rawValue(ProbeCopySkip skip)
{
    switch (skip) {
    case ProbeCopySkip::flowCopied: return QStringLiteral("the whole-box flow copied");
    case ProbeCopySkip::flowPressedKeys: return QStringLiteral("the whole-box flow pressed keys");
    case ProbeCopySkip::roleNotEligible: return QStringLiteral("role not eligible");
    case ProbeCopySkip::caretUnreadable: return QStringLiteral("caret not readable");
    case ProbeCopySkip::textSelected: return QStringLiteral("text selected");
    case ProbeCopySkip::clipboardNotSaveable: return QStringLiteral("clipboard not saveable");
    case ProbeCopySkip::clipboardChanged: return QStringLiteral("clipboard changed");
    case ProbeCopySkip::clipboardNotRestored: return QStringLiteral("clipboard not restored");
    case ProbeCopySkip::selectAllFailed: return QStringLiteral("select all failed");
    case ProbeCopySkip::notPostedFocusMoved: return QStringLiteral("copy not posted: focus moved");
    case ProbeCopySkip::notPostedKeyFailed: return QStringLiteral("copy not posted: key event failed");
    case ProbeCopySkip::notPostedFocusUnreadable: return QStringLiteral("not posted: focus unreadable");
    case ProbeCopySkip::nothingCopied: return QStringLiteral("nothing copied");
    }
    return {};
}

// The "still selected" here describes the caret after the run; the verdict of the same name is
// written "refused: stillSelected", so the two cannot be confused in a report.
QString rawValue(ProbeCaretBack caretBack)
{
    switch (caretBack) {
    case ProbeCaretBack::restored: return QStringLiteral("restored");
    case ProbeCaretBack::elsewhere: return QStringLiteral("elsewhere");
    case ProbeCaretBack::stillSelected: return QStringLiteral("still selected");
    }
    return {};
}

QString rawValue(ProbeRestoreCheck check)
{
    switch (check) {
    case ProbeRestoreCheck::restored: return QStringLiteral("restored");
    case ProbeRestoreCheck::notRestored: return QStringLiteral("not restored");
    case ProbeRestoreCheck::couldNotVerify: return QStringLiteral("could not verify");
    }
    return {};
}

// Absent details stay absent, while present ones that fail their shape test become "other". The
// system version is not optional, so it is always filled in.
ProbeApp ProbeApp::make(const std::optional<QString>& bundleID, const std::optional<QString>& version,
                        bool hasElectronFramework, const QString& systemVersion,
                        const std::optional<QString>& ownVersion, const std::optional<QString>& ownBuild)
{
    // The conditional names the optional type outright because a ProbeMarkup and nullopt have no
    // common type of their own.
    const auto versionOf = [](const std::optional<QString>& v) -> std::optional<ProbeMarkup> {
        return v ? std::optional<ProbeMarkup>(ProbeMarkup::version(*v)) : std::nullopt;
    };
    ProbeApp app;
    if (bundleID)
        app.bundleID = ProbeMarkup::bundleID(*bundleID);
    app.version = versionOf(version);
    app.hasElectronFramework = hasElectronFramework;
    // Asks with the raw identifier: one that fails the shape test is by now stored as "other",
    // which no longer says which application it was.
    app.takesPastePath = ElectronApps::prefersPaste(bundleID, hasElectronFramework);
    app.macOS = ProbeMarkup::systemVersion(systemVersion);
    app.corvaneVersion = versionOf(ownVersion);
    app.corvaneBuild = versionOf(ownBuild);
    return app;
}

// --- JSON ------------------------------------------------------------------------------------------------
namespace {

// The overloads are picked by the exact type of the argument. An int converts equally well to bool
// and to qint64, so passing one would be ambiguous and not compile; counts must be held as qint64.
QJsonValue json(bool value) { return QJsonValue(value); }
QJsonValue json(qint64 value) { return QJsonValue(value); }
QJsonValue json(const ProbeMarkup& value) { return value.text(); }
// These overloads let put and the map template write enumerations. ProbeStatus and ProbeCopySource
// have none, as their members are never optional and are inserted through rawValue directly.
QJsonValue json(ProbeVerdict value) { return rawValue(value); }
QJsonValue json(ProbeCopySkip value) { return rawValue(value); }
QJsonValue json(ProbeCaretBack value) { return rawValue(value); }
QJsonValue json(ProbeRestoreCheck value) { return rawValue(value); }

// Declared ahead of put because a template finds functions of an unnamed namespace only if they
// are declared before it; lookup by argument type does not reach into that namespace. A struct
// newly passed to put needs its line here. ProbeNodeShape and ProbeTextCounts do without one,
// being converted only by ordinary functions that stand after their overloads.
QJsonValue json(const ProbeDOM& dom);
QJsonValue json(const ProbeApp& app);
QJsonValue json(const ProbeSwitch& s);
QJsonValue json(const ProbeElement& e);
QJsonValue json(const QList<ProbeNodeShape>& shapes);
QJsonValue json(const ProbeSelectAll& s);
QJsonValue json(const ProbeCopy& c);
QJsonValue json(const ProbeComparison& c);
QJsonValue json(const ProbeKeys& k);
QJsonValue json(const ProbeRestore& r);
QJsonValue json(const ProbeTimings& t);

// The map's keys become member names, so they must be sanitised before they get here. An empty map
// is written as an empty object, which differs from an absent one.
template <typename V>
QJsonValue json(const QMap<QString, V>& map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), json(it.value()));
    return object;
}

// Sets `key` only when `value` holds something: an absent member is left out, never null.
template <typename T>
void put(QJsonObject& object, const QString& key, const std::optional<T>& value)
{
    // Tests whether a value is present, not what it is: an optional holding false or 0 is still
    // written.
    if (value)
        object.insert(key, json(*value));
}

QJsonValue json(const ProbeDOM& dom)
{
    QJsonObject o;
    put(o, QStringLiteral("classCount"), dom.classCount);
    put(o, QStringLiteral("classLengthUTF16"), dom.classLengthUTF16);
    // An empty list of markers is written as an empty array, so this member is present in every
    // dom object.
    o.insert(QStringLiteral("markers"), QJsonArray::fromStringList(dom.markers));
    put(o, QStringLiteral("hasIdentifier"), dom.hasIdentifier);
    put(o, QStringLiteral("identifierLengthUTF16"), dom.identifierLengthUTF16);
    return o;
}

QJsonValue json(const ProbeApp& app)
{
    QJsonObject o;
    put(o, QStringLiteral("bundleID"), app.bundleID);
    put(o, QStringLiteral("version"), app.version);
    o.insert(QStringLiteral("hasElectronFramework"), app.hasElectronFramework);
    o.insert(QStringLiteral("takesPastePath"), app.takesPastePath);
    o.insert(QStringLiteral("macOS"), json(app.macOS));
    put(o, QStringLiteral("corvaneVersion"), app.corvaneVersion);
    put(o, QStringLiteral("corvaneBuild"), app.corvaneBuild);
    return o;
}

// focusReads is a plain count and appears even at 0, whereas the two waiting times are left out
// when they hold nothing.
QJsonValue json(const ProbeSwitch& s)
{
    QJsonObject o;
    put(o, QStringLiteral("before"), s.before);
    put(o, QStringLiteral("setSucceeded"), s.setSucceeded);
    put(o, QStringLiteral("after"), s.after);
    put(o, QStringLiteral("msUntilFocusedElement"), s.msUntilFocusedElement);
    put(o, QStringLiteral("msUntilSelectedRange"), s.msUntilSelectedRange);
    o.insert(QStringLiteral("focusReads"), json(s.focusReads));
    return o;
}

// The two Readable flags are written in every case, so a reader can see a failed read stated
// outright and need not infer it from a missing member.
QJsonValue json(const ProbeElement& e)
{
    QJsonObject o;
    put(o, QStringLiteral("role"), e.role);
    put(o, QStringLiteral("subrole"), e.subrole);
    put(o, QStringLiteral("valueSettable"), e.valueSettable);
    put(o, QStringLiteral("selectedTextSettable"), e.selectedTextSettable);
    put(o, QStringLiteral("numberOfCharacters"), e.numberOfCharacters);
    put(o, QStringLiteral("valueLengthUTF16"), e.valueLengthUTF16);
    put(o, QStringLiteral("valueLengthCharacters"), e.valueLengthCharacters);
    o.insert(QStringLiteral("selectedRangeReadable"), e.selectedRangeReadable);
    put(o, QStringLiteral("selectedRangeLocation"), e.selectedRangeLocation);
    put(o, QStringLiteral("selectedRangeLength"), e.selectedRangeLength);
    o.insert(QStringLiteral("attributeNamesReadable"), e.attributeNamesReadable);
    o.insert(QStringLiteral("supports"), json(e.supports));
    put(o, QStringLiteral("dom"), e.dom);
    return o;
}

QJsonValue json(const ProbeNodeShape& n)
{
    QJsonObject o;
    o.insert(QStringLiteral("level"), json(n.level));
    put(o, QStringLiteral("parent"), n.parent);
    put(o, QStringLiteral("role"), n.role);
    put(o, QStringLiteral("subrole"), n.subrole);
    // The dom member is not optional here, unlike in ProbeElement, so each node has the object
    // even if it holds nothing but an empty markers array.
    o.insert(QStringLiteral("dom"), json(n.dom));
    put(o, QStringLiteral("valueLength"), n.valueLength);
    put(o, QStringLiteral("titleLength"), n.titleLength);
    put(o, QStringLiteral("childCount"), n.childCount);
    o.insert(QStringLiteral("quoteLike"), n.quoteLike);
    return o;
}

// Keeps the list's order, which matters for descendants: their parent member is an index into the
// shapes, so sorting or filtering at this point would make it point at the wrong node. An empty
// list gives an empty array.
QJsonValue json(const QList<ProbeNodeShape>& shapes)
{
    QJsonArray array;
    for (const ProbeNodeShape& shape : shapes)
        array.append(json(shape));
    return array;
}

// Only pressed and rangeReads are certain to appear; a selection location of 0 is written as 0 and
// not mistaken for an unknown one.
QJsonValue json(const ProbeSelectAll& s)
{
    QJsonObject o;
    o.insert(QStringLiteral("pressed"), s.pressed);
    put(o, QStringLiteral("rangeReadable"), s.rangeReadable);
    put(o, QStringLiteral("location"), s.location);
    put(o, QStringLiteral("length"), s.length);
    put(o, QStringLiteral("becameFull"), s.becameFull);
    o.insert(QStringLiteral("rangeReads"), json(s.rangeReads));
    return o;
}

QJsonValue json(const ProbeCopy& c)
{
    QJsonObject o;
    o.insert(QStringLiteral("source"), rawValue(c.source));
    // The array is built by hand because the only list overload takes node shapes; each item then
    // goes through the map template and becomes an object of type names and byte counts.
    QJsonArray items;
    for (const auto& item : c.items)
        items.append(json(item));
    o.insert(QStringLiteral("items"), items);
    o.insert(QStringLiteral("itemCount"), json(c.itemCount));
    o.insert(QStringLiteral("typeCount"), json(c.typeCount));
    o.insert(QStringLiteral("itemsTruncated"), c.itemsTruncated);
    o.insert(QStringLiteral("otherTypes"), json(c.otherTypes));
    o.insert(QStringLiteral("allDataReadable"), c.allDataReadable);
    o.insert(QStringLiteral("format"), c.format);
    o.insert(QStringLiteral("plainLengthUTF16"), json(c.plainLengthUTF16));
    // For the optional maps an empty object and a missing member say different things: the first
    // is a census that found no listed name, the second no census at all.
    put(o, QStringLiteral("chromiumCustomKeys"), c.chromiumCustomKeys);
    put(o, QStringLiteral("chromiumOtherKeys"), c.chromiumOtherKeys);
    o.insert(QStringLiteral("chromiumCustomItems"), json(c.chromiumCustomItems));
    o.insert(QStringLiteral("htmlItems"), json(c.htmlItems));
    put(o, QStringLiteral("htmlTags"), c.htmlTags);
    put(o, QStringLiteral("htmlOtherTags"), c.htmlOtherTags);
    put(o, QStringLiteral("htmlAttributes"), c.htmlAttributes);
    put(o, QStringLiteral("htmlOtherAttributes"), c.htmlOtherAttributes);
    return o;
}

// All nine counts are plain numbers, so zeros are written too and two of these objects can be
// compared member by member.
QJsonValue json(const ProbeTextCounts& t)
{
    QJsonObject o;
    o.insert(QStringLiteral("lengthUTF16"), json(t.lengthUTF16));
    o.insert(QStringLiteral("lengthCharacters"), json(t.lengthCharacters));
    o.insert(QStringLiteral("lineFeeds"), json(t.lineFeeds));
    o.insert(QStringLiteral("carriageReturns"), json(t.carriageReturns));
    o.insert(QStringLiteral("lineOrParagraphSeparators"), json(t.lineOrParagraphSeparators));
    o.insert(QStringLiteral("objectReplacement"), json(t.objectReplacement));
    o.insert(QStringLiteral("noBreakSpaces"), json(t.noBreakSpaces));
    o.insert(QStringLiteral("zeroWidth"), json(t.zeroWidth));
    o.insert(QStringLiteral("outsideBMP"), json(t.outsideBMP));
    return o;
}

// Both texts use the same object layout under "value" and "copy". A first difference at position 0
// is written, while no recorded position leaves the member out.
QJsonValue json(const ProbeComparison& c)
{
    QJsonObject o;
    o.insert(QStringLiteral("value"), json(c.value));
    o.insert(QStringLiteral("copy"), json(c.copy));
    o.insert(QStringLiteral("equal"), c.equal);
    o.insert(QStringLiteral("sameBox"), c.sameBox);
    put(o, QStringLiteral("firstDifferenceUTF16"), c.firstDifferenceUTF16);
    return o;
}

QJsonValue json(const ProbeKeys& k)
{
    QJsonObject o;
    o.insert(QStringLiteral("selectAll"), json(k.selectAll));
    o.insert(QStringLiteral("copy"), json(k.copy));
    o.insert(QStringLiteral("paste"), json(k.paste));
    o.insert(QStringLiteral("rightArrow"), json(k.rightArrow));
    o.insert(QStringLiteral("refused"), json(k.refused));
    return o;
}

// Both checks start as couldNotVerify, so a check that was never carried out is written as "could
// not verify" and does not pass for a success.
QJsonValue json(const ProbeRestore& r)
{
    QJsonObject o;
    o.insert(QStringLiteral("clipboard"), json(r.clipboard));
    o.insert(QStringLiteral("caret"), json(r.caret));
    put(o, QStringLiteral("caretBack"), r.caretBack);
    o.insert(QStringLiteral("pasteboardWrites"), json(r.pasteboardWrites));
    return o;
}

// The fields start at 0, so a phase that was never timed looks the same as one that took less than
// a millisecond.
QJsonValue json(const ProbeTimings& t)
{
    QJsonObject o;
    o.insert(QStringLiteral("keysReleased"), json(t.keysReleased));
    o.insert(QStringLiteral("captureFocus"), json(t.captureFocus));
    o.insert(QStringLiteral("element"), json(t.element));
    o.insert(QStringLiteral("tree"), json(t.tree));
    o.insert(QStringLiteral("wholeBoxRead"), json(t.wholeBoxRead));
    o.insert(QStringLiteral("probeCopy"), json(t.probeCopy));
    o.insert(QStringLiteral("total"), json(t.total));
    return o;
}

} // namespace

// Only schema and status are certain to appear. A report made from refusedSecureField and no
// application comes out as just schema 1 and status "refused: secure field". The order of the
// calls has no effect on the output, but the keys are part of the format and must stay as they
// are.
QJsonObject toJson(const ProbeReport& r)
{
    QJsonObject o;
    o.insert(QStringLiteral("schema"), json(r.schema));
    o.insert(QStringLiteral("status"), rawValue(r.status));
    put(o, QStringLiteral("app"), r.app);
    put(o, QStringLiteral("accessibilitySwitch"), r.accessibilitySwitch);
    put(o, QStringLiteral("element"), r.element);
    // Both lists go through the same overload, so ancestors and descendants share one layout; a
    // node without a parent index simply lacks that member.
    put(o, QStringLiteral("ancestors"), r.ancestors);
    put(o, QStringLiteral("descendants"), r.descendants);
    put(o, QStringLiteral("ancestorsTruncated"), r.ancestorsTruncated);
    put(o, QStringLiteral("descendantsTruncated"), r.descendantsTruncated);
    put(o, QStringLiteral("descendantsSkipped"), r.descendantsSkipped);
    put(o, QStringLiteral("verdict"), r.verdict);
    put(o, QStringLiteral("selectAll"), r.selectAll);
    put(o, QStringLiteral("copy"), r.copy);
    put(o, QStringLiteral("probeCopySkipped"), r.probeCopySkipped);
    put(o, QStringLiteral("valueVsCopy"), r.valueVsCopy);
    put(o, QStringLiteral("keys"), r.keys);
    put(o, QStringLiteral("restore"), r.restore);
    // The unit stands in this key because the members inside the object do not name it.
    put(o, QStringLiteral("timingsMs"), r.timingsMs);
    return o;
}

} // namespace mendra
