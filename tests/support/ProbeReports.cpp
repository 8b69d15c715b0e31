/*
 * Fills in one report by hand, with no probing done. Each part is built in a local (the element,
 * the surrounding nodes, the copy, the comparison) and then copied into the report, so a change to
 * a local after its assignment no longer reaches it. Names and DOM details go through the probe's
 * own factory functions, while most counts are literals. Several literals depend on each other and
 * have to be changed together.
 */
#include "support/ProbeReports.h"

#include "probe/BoxProbe.h"

namespace mendra::testing {

ProbeReport fullProbeReport()
{
    ProbeReport r(ProbeStatus::completed,
                  ProbeApp::make(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("45.3"), false,
                                 QStringLiteral("12.5.0"), QStringLiteral("1.0.0"), QStringLiteral("0a1b2c3")));
    r.accessibilitySwitch = ProbeSwitch{false, true, true, 3, 53, 2};
    ProbeElement e;
    e.role = ProbeMarkup::axName(QStringLiteral("AXTextArea"));
    e.subrole = ProbeMarkup::axName(QStringLiteral("AXSearchField"));
    e.valueSettable = true;
    e.selectedTextSettable = false;
    e.numberOfCharacters = 12;
    // Two different lengths for one value, as when one of 11 characters needs a surrogate pair and
    // so takes 2 of the 12 UTF-16 units.
    e.valueLengthUTF16 = 12;
    e.valueLengthCharacters = 11;
    e.selectedRangeReadable = true;
    e.selectedRangeLocation = 4;
    e.selectedRangeLength = 0;
    e.attributeNamesReadable = true;
    // Takes the names from the probe itself, so an attribute added there also turns up here; only
    // names containing "DOM", in that case, are marked as supported.
    for (const QString& name : BoxProbe::attributesAsked())
        e.supports.insert(name, name.contains(QLatin1String("DOM")));
    e.dom = ProbeDOM::make(QStringList{QStringLiteral("ProseMirror"), QStringLiteral("x")}, std::nullopt,
                           std::nullopt, ProbeDOM::AskedIdentifier(QStringLiteral("id7")));
    r.element = e;
    ProbeNodeShape parent;
    parent.level = 1;
    parent.role = ProbeMarkup::axName(QStringLiteral("AXGroup"));
    parent.subrole = ProbeMarkup::axName(QStringLiteral("odd role"));
    parent.dom = ProbeDOM::make(QStringList{QStringLiteral("gmail_quote")}, std::nullopt, std::nullopt, std::nullopt);
    parent.valueLength = 0;
    parent.titleLength = 9;
    parent.childCount = 2;
    parent.quoteLike = true;
    r.ancestors = QList<ProbeNodeShape>{parent};
    r.ancestorsTruncated = false;
    ProbeNodeShape child = parent;
    child.parent = std::nullopt;
    ProbeNodeShape grandchild = parent;
    grandchild.level = 2;
    // Index 0 is the place of `child` in the list below, so the order of that list matters.
    grandchild.parent = 0;
    r.descendants = QList<ProbeNodeShape>{child, grandchild};
    r.descendantsTruncated = true;
    r.descendantsSkipped = 14;
    r.verdict = ProbeVerdict::formattedField;
    r.selectAll = ProbeSelectAll{true, true, 0, 12, true, 2};
    ProbeCopy c;
    c.source = ProbeCopySource::probeOnly;
    c.items = {{{QStringLiteral("public.html"), 40}, {QStringLiteral("public.utf8-plain-text"), 12},
                {QStringLiteral("other"), 15}}};
    c.itemCount = 1;
    // Counts types, not entries: HTML and plain text plus the 2 that share the single "other"
    // entry make 4.
    c.typeCount = 4;
    c.otherTypes = 2;
    c.allDataReadable = true;
    c.format = QStringLiteral("other");
    c.plainLengthUTF16 = 12;
    c.chromiumCustomKeys = QMap<QString, qint64>{{QStringLiteral("slack/texty"), 30}, {QStringLiteral("other"), 4}};
    c.chromiumOtherKeys = 1;
    c.chromiumCustomItems = 1;
    c.htmlItems = 1;
    c.htmlTags = QMap<QString, qint64>{{QStringLiteral("b"), 1}, {QStringLiteral("o:p"), 2}};
    c.htmlOtherTags = 1;
    c.htmlAttributes = QMap<QString, qint64>{{QStringLiteral("aria-*"), 1}, {QStringLiteral("data-*"), 1},
                                             {QStringLiteral("href"), 1}};
    c.htmlOtherAttributes = 1;
    r.copy = c;
    r.probeCopySkipped = ProbeCopySkip::notPostedKeyFailed;
    ProbeComparison v;
    v.value = ProbeTextCounts::of(QStringLiteral("a\r\nb"));
    v.copy = ProbeTextCounts::of(QStringLiteral("a\nb"));
    v.equal = false;
    v.sameBox = true;
    // After the shared "a" at index 0, index 1 holds \r in the value and \n in the copy.
    v.firstDifferenceUTF16 = 1;
    r.valueVsCopy = v;
    r.keys = ProbeKeys{1, 1, 0, 1, 0};
    r.restore = ProbeRestore{ProbeRestoreCheck::restored, ProbeRestoreCheck::notRestored,
                             ProbeCaretBack::stillSelected, 0};
    // The last number is the sum of the six before it: 0+1+2+3+4+5 = 15.
    r.timingsMs = ProbeTimings{0, 1, 2, 3, 4, 5, 15};
    return r;
}

} // namespace mendra::testing
