#include "capture/ChromiumCustomData.h"
#include "capture/ElectronBox.h"
#include "capture/ElectronBoxTarget.h"
#include "fakes/AwaitResult.h"
#include "support/PastePrinters.h"
#include "support/PasteRig.h"
#include "support/ReadResults.h"
#include "support/SlackDeltas.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>


using namespace mendra;
using namespace mendra::fakes;
using ElectronBox::CaretBack;
using Op = FakePasteboardStore::Op;

namespace {

const QString hello = QStringLiteral("Hello wrold");
const TextSpan caret{3, 0};

SelectionRead read(PasteRig& r, PasteTiming timing = {})
{
    return awaitResult(ElectronBox::read(r.field, r.store, r.keys, r.sleeper, timing, r.log()));
}

// Answers `same` before check `n` and `answer` from it on.
std::function<FocusCheck(int)> focusFrom(int n, FocusCheck answer)
{
    return [=](int check) { return check >= n ? answer : FocusCheck::same; };
}

} // namespace

TEST(ElectronBoxRead, CopiesTheWholeBoxAndPutsTheCaretAndTheClipboardBack)
{
    PasteRig r(hello, caret);
    const SelectionRead result = read(r);
    ASSERT_TRUE(result);
    ASSERT_TRUE(result.value());
    const SelectionSnapshot& snapshot = *result.value();
    EXPECT_EQ(snapshot.text, hello);
    EXPECT_FALSE(snapshot.target);
    EXPECT_FALSE(snapshot.range);
    EXPECT_FALSE(snapshot.paste);
    EXPECT_FALSE(snapshot.pasteFallback);
    EXPECT_FALSE(snapshot.caretWrite);
    ASSERT_TRUE(snapshot.boxPaste);
    EXPECT_NE(dynamic_cast<ElectronBoxTarget*>(snapshot.boxPaste.get()), nullptr);
    EXPECT_TRUE(snapshot.boxPaste->protectedLiterals().isEmpty());
    ASSERT_TRUE(snapshot.sendGate);
    EXPECT_EQ(snapshot.sendGate(), SendGate::pass);

    EXPECT_EQ(r.field->selection, caret);
    EXPECT_TRUE(r.holdsUsersClipboard());
    EXPECT_EQ(r.keys->posted, (std::vector<BoxKey>{BoxKey::selectAll, BoxKey::copy}));

    // The gate follows the box after the read.
    r.field->text += QStringLiteral("!");
    EXPECT_EQ(snapshot.sendGate(), SendGate::textChanged);
}

TEST(ElectronBoxRead, RefusesOrPassesBeforePressingAnything)
{
    struct Case {
        const char* name;
        std::function<void(FakeBoxField&, FakePasteboardStore&)> setUp;
        std::optional<SelectionReadError> error; // none: the box is no case for this route (nil)
    };
    const auto none = std::nullopt;
    const Case cases[] = {
        {"no role", [](FakeBoxField& f, auto&) { f.roleRead = AttributeRead::absent(); }, none},
        {"a role that cannot be read", [](FakeBoxField& f, auto&) { f.roleRead = AttributeRead::failed(); },
         SelectionReadError::cannotReadField},
        {"a button", [](FakeBoxField& f, auto&) { f.roleRead = AttributeRead::value(QStringLiteral("AXButton")); },
         none},
        {"a subrole that cannot be read", [](FakeBoxField& f, auto&) { f.subroleRead = AttributeRead::failed(); },
         SelectionReadError::cannotReadField},
        {"a password box",
         [](FakeBoxField& f, auto&) { f.subroleRead = AttributeRead::value(QStringLiteral("AXSecureTextField")); },
         SelectionReadError::sensitiveField},
        {"a search field",
         [](FakeBoxField& f, auto&) { f.subroleRead = AttributeRead::value(QStringLiteral("AXSearchField")); }, none},
        {"a selection that cannot be read", [](FakeBoxField& f, auto&) { f.rangeReadable = false; },
         SelectionReadError::cannotReadField},
        {"one character selected", [](FakeBoxField& f, auto&) { f.selection = {3, 1}; },
         SelectionReadError::selectionChanged},
        {"secure input", [](FakeBoxField& f, auto&) { f.secureInput = true; }, SelectionReadError::sensitiveField},
        {"labels that cannot be read", [](FakeBoxField& f, auto&) { f.labelList = std::nullopt; },
         SelectionReadError::cannotReadField},
        {"a secret label", [](FakeBoxField& f, auto&) { f.labelList = QStringList{QStringLiteral("PIN code")}; },
         SelectionReadError::sensitiveField},
        {"a count that cannot be read", [](FakeBoxField& f, auto&) { f.countReadable = false; },
         SelectionReadError::cannotReadField},
        {"a count of 4001",
         [](FakeBoxField& f, auto&) {
             f.text = QString(4001, QLatin1Char('a'));
         },
         SelectionReadError::fieldTooLong},
        {"a value that cannot be read", [](FakeBoxField& f, auto&) { f.valueReadable = false; },
         SelectionReadError::cannotReadField},
        {"a value of 4001 units",
         [](FakeBoxField& f, auto&) {
             f.text = QString(4001, QLatin1Char('a'));
             f.countOverride = 4000;
         },
         SelectionReadError::fieldTooLong},
        {"white space only", [](FakeBoxField& f, auto&) { f.text = QStringLiteral(" \n\t\u00A0 "); }, none},
        {"a count that is not the value's", [](FakeBoxField& f, auto&) { f.countOverride = 10; },
         SelectionReadError::cannotVerifySelection},
        {"paragraphs as embedded objects",
         [](FakeBoxField& f, auto&) { f.text = QStringLiteral("\uFFFC\uFFFC"); }, SelectionReadError::formattedField},
        {"a link among the words",
         [](FakeBoxField& f, auto&) { f.text = QStringLiteral("See \uFFFC here"); }, SelectionReadError::formattedField},
        {"a clipboard with promised data",
         [](FakeBoxField&, FakePasteboardStore& s) { s.promised = {{QStringLiteral("public.tiff")}}; },
         SelectionReadError::clipboardNotSaveable},
        {"a clipboard that keeps changing",
         [](FakeBoxField&, FakePasteboardStore& s) {
             s.after(Op::snapshot, 1, [&s] { ++s.count; });
             s.after(Op::snapshot, 2, [&s] { ++s.count; });
         },
         SelectionReadError::clipboardChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PasteRig r(hello, caret);
        c.setUp(*r.field, *r.store);
        const SelectionRead result = read(r);
        if (c.error) {
            EXPECT_EQ(errorOf(result), c.error);
        } else {
            ASSERT_TRUE(result);
            EXPECT_FALSE(result.value());
        }
        EXPECT_TRUE(r.keys->posted.empty());
        EXPECT_EQ(r.store->writesAndRestores(), 0);
    }
}

TEST(ElectronBoxRead, TakesABoxOfExactlyTheLimit)
{
    PasteRig r(QString(4000, QLatin1Char('a')), {0, 0});
    const SelectionRead result = read(r);
    ASSERT_TRUE(result);
    ASSERT_TRUE(result.value());
    EXPECT_EQ(result.value()->text.size(), 4000);
}

TEST(ElectronBoxRead, DecidesWhatTheUserIsToldAfterSelectAll)
{
    struct Case {
        const char* name;
        std::function<void(PasteRig&)> setUp;
        SelectionReadError error;
    };
    // Select All leaves part of the box selected, and the selection cannot be taken away again.
    const auto stuck = [](PasteRig& r) {
        r.field->acceptsSetRange = false;
        r.field->arrowCollapses = false;
    };
    const auto copyFails = [](PasteRig& r) {
        r.keys->onPost = [&r](BoxKey key) { return key != BoxKey::copy && r.field->perform(key, *r.store); };
    };
    const Case cases[] = {
        {"Select All refused: the focus moved",
         [](PasteRig& r) { r.field->focus = FocusCheck::moved; }, SelectionReadError::focusMoved},
        {"Select All with a focus that cannot be checked", [](PasteRig& r) { r.field->focus = FocusCheck::failed; },
         SelectionReadError::cannotReadField},
        {"Select All not posted", [](PasteRig& r) { r.keys->onPost = [](BoxKey) { return false; }; },
         SelectionReadError::cannotReadField},
        {"Select All never covers the box", [](PasteRig& r) { r.field->selectAllWorks = false; },
         SelectionReadError::cannotVerifySelection},
        {"Select All covers part, and it stays selected",
         [&](PasteRig& r) {
             stuck(r);
             r.field->afterKey = [&r](BoxKey key) {
                 if (key == BoxKey::selectAll)
                     r.field->selection = {0, 10};
             };
         },
         SelectionReadError::stillSelected},
        {"the focus moved before the copy", [](PasteRig& r) { r.field->focusScript = focusFrom(2, FocusCheck::moved); },
         SelectionReadError::focusMoved},
        {"the focus cannot be checked before the copy",
         [](PasteRig& r) { r.field->focusScript = focusFrom(2, FocusCheck::failed); },
         SelectionReadError::cannotReadField},
        {"the focus moved at the copy's key", [](PasteRig& r) { r.field->focusScript = focusFrom(3, FocusCheck::moved); },
         SelectionReadError::focusMoved},
        {"the focus moved at the copy's key, and the text stays selected",
         [&](PasteRig& r) {
             stuck(r);
             r.field->focusScript = focusFrom(3, FocusCheck::moved);
         },
         SelectionReadError::stillSelected},
        {"the copy's key could not be checked",
         [](PasteRig& r) { r.field->focusScript = [](int n) { return n == 3 ? FocusCheck::failed : FocusCheck::same; }; },
         SelectionReadError::cannotReadField},
        {"Copy not posted", copyFails, SelectionReadError::cannotReadField},
        {"Copy not posted, and the text stays selected",
         [&](PasteRig& r) {
             copyFails(r);
             stuck(r);
         },
         SelectionReadError::stillSelected},
        {"Copy not posted, and then the focus moved",
         [&](PasteRig& r) {
             copyFails(r);
             r.field->focusScript = focusFrom(4, FocusCheck::moved);
         },
         SelectionReadError::focusMoved},
        {"another writer during the copy, though the text stays selected",
         [&](PasteRig& r) {
             stuck(r);
             r.otherWriterAfter(Op::readPayload, 1);
         },
         SelectionReadError::clipboardChanged},
        {"the clipboard turned promised before the copy",
         [](PasteRig& r) { r.store->after(Op::snapshot, 1, [&r] { r.store->promised = {{QStringLiteral("a")}}; }); },
         SelectionReadError::clipboardNotSaveable},
        {"the focus moved after the copy", [](PasteRig& r) { r.field->focusScript = focusFrom(4, FocusCheck::moved); },
         SelectionReadError::focusMoved},
        {"nothing was copied", [](PasteRig& r) { r.field->copyWrites = false; },
         SelectionReadError::cannotVerifySelection},
        {"the caret came back elsewhere",
         [](PasteRig& r) {
             r.field->acceptsSetRange = false;
             r.field->arrowLandsAt = 11;
         },
         SelectionReadError::cannotVerifySelection},
        {"the copy is not the value",
         [](PasteRig& r) { r.field->copyTransform = [](const QString& t) { return t.left(5); }; },
         SelectionReadError::cannotVerifySelection},
        {"formatted text", [](PasteRig& r) { r.field->copyExtras = {{QStringLiteral("public.html"), "<b>Hello</b>"}}; },
         SelectionReadError::formattedField},
        {"Slack text whose delta is not the box's",
         [](PasteRig& r) {
             r.field->copyExtras = {{ChromiumCustomData::pasteboardType,
                                     ChromiumCustomData::encode({{QStringLiteral("slack/texty"),
                                                                  codeAfter(QStringLiteral("Other words"), 6)}})}};
         },
         SelectionReadError::formattedField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PasteRig r(hello, caret);
        c.setUp(r);
        EXPECT_EQ(errorOf(read(r)), c.error);
        EXPECT_EQ(r.field->text, hello);
    }
}

TEST(ElectronBoxRead, AClipboardThatCannotBePutBackIsReportedOverASelection)
{
    PasteRig r(hello, caret);
    r.field->acceptsSetRange = false;
    r.field->arrowCollapses = false;
    r.store->restoreSucceeds = false;
    EXPECT_EQ(errorOf(read(r)), SelectionReadError::clipboardRestoreFailed);
    EXPECT_TRUE(r.loggedRestoreFailure());
}

TEST(ElectronBoxRead, NoCopyRunsWhenSelectAllNeverCoversTheBox)
{
    PasteRig r(hello, caret);
    r.field->selectAllWorks = false;
    EXPECT_EQ(errorOf(read(r)), SelectionReadError::cannotVerifySelection);
    EXPECT_EQ(r.keys->posted, std::vector<BoxKey>{BoxKey::selectAll});
    EXPECT_EQ(r.sleeper->sleeps, std::vector<int>(60, 10)); // 61 looks at the selection
    EXPECT_EQ(r.store->writesAndRestores(), 0);
    EXPECT_EQ(r.field->selection, caret);
}

TEST(ElectronBoxRead, AcceptsLineEndsThatDifferOnlyAsCrLf)
{
    PasteRig r(QStringLiteral("one\ntwo\nthree"), {2, 0});
    r.field->copyTransform = [](QString t) { return t.replace(QStringLiteral("\n"), QStringLiteral("\r\n")); };
    const SelectionRead result = read(r);
    ASSERT_TRUE(result);
    ASSERT_TRUE(result.value());
    EXPECT_EQ(result.value()->text, QStringLiteral("one\r\ntwo\r\nthree")); // as copied

    PasteRig other(QStringLiteral("one\ntwo"), {2, 0});
    other.field->copyTransform = [](QString t) { return t.replace(QStringLiteral("\n"), QStringLiteral("\r")); };
    EXPECT_EQ(errorOf(read(other)), SelectionReadError::cannotVerifySelection);
}

TEST(ElectronBoxRead, RefusesACopyLongerThanTheLimit)
{
    PasteRig r(QString(4000, QLatin1Char('a')), {0, 0});
    r.field->copyTransform = [](const QString& t) { return t + QStringLiteral("b"); };
    EXPECT_EQ(errorOf(read(r)), SelectionReadError::fieldTooLong);
}

TEST(ElectronBoxRead, AcceptsSlackTextWhoseDeltaIsTheBoxs)
{
    PasteRig r(hello, caret);
    r.field->copyExtras = {
        {ChromiumCustomData::pasteboardType,
         ChromiumCustomData::encode({{QStringLiteral("slack/texty"), codeAfter(hello, 6)},
                                     {QStringLiteral("public.utf8-plain-text"), hello}})},
        {QStringLiteral("public.html"), "<p>Hello</p>"},
    };
    const SelectionRead result = read(r);
    ASSERT_TRUE(result);
    ASSERT_TRUE(result.value());
    EXPECT_EQ(result.value()->boxPaste->protectedLiterals(), QStringList{QStringLiteral("wrold")});
}

// A browser puts HTML beside the text of every copy out of an editable page element: the copy passes only when
// neither that HTML nor the box's own runs show formatting. A chip or a link may leave the runs plain.
TEST(ElectronBoxRead, TakesACopyWithHtmlOnlyWhenItAndTheBoxsRunsArePlain)
{
    const QVariantMap font{{QStringLiteral("AXFont"), QVariantMap{{QStringLiteral("AXFontName"), QStringLiteral("Sans")}}}};
    const QVariantMap bold{
        {QStringLiteral("AXFont"), QVariantMap{{QStringLiteral("AXFontName"), QStringLiteral("Sans Bold")}}}};
    const AttributedString plainRuns{hello, {{{0, 11}, font}}};
    const QByteArray plainHtml = "<span style=\"font-weight: 400\">Hello wrold</span>";
    const struct {
        const char* name;
        QByteArray html;
        std::optional<AttributedString> attributed;
        bool taken;
    } cases[] = {
        {"one run of one font", plainHtml, plainRuns, true},
        {"a bold word", plainHtml, AttributedString{hello, {{{0, 6}, font}, {{6, 5}, bold}}}, false},
        {"runs of another text", plainHtml, AttributedString{QStringLiteral("Hello world"), {{{0, 11}, font}}}, false},
        {"runs that cannot be read", plainHtml, std::nullopt, false},
        {"plain runs, a mention chip in the copy",
         "Hello <span contenteditable=\"false\">wrold</span>", plainRuns, false},
        {"plain runs, a link in the copy", "Hello <a href=\"https://example.com/\">wrold</a>", plainRuns, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PasteRig r(hello, caret);
        r.field->copyExtras = {{QStringLiteral("public.html"), c.html}};
        r.field->attributed = c.attributed;
        const SelectionRead result = read(r);
        if (c.taken) {
            ASSERT_TRUE(result);
            ASSERT_TRUE(result.value());
            EXPECT_EQ(result.value()->text, hello);
        } else {
            EXPECT_EQ(errorOf(result), SelectionReadError::formattedField);
        }
        EXPECT_EQ(r.field->selection, caret);
        EXPECT_TRUE(r.holdsUsersClipboard());
    }
}

TEST(ElectronBoxCaret, PutsTheCaretBackBySettingTheRangeOrWithTheRightArrow)
{
    struct Case {
        const char* name;
        std::function<void(PasteRig&)> setUp;
        CaretBack expected;
        int arrows;
        int sleeps;
    };
    const Case cases[] = {
        {"already there", [](PasteRig& r) { r.field->selection = caret; }, CaretBack::restored, 0, 0},
        {"set at once", [](PasteRig&) {}, CaretBack::restored, 0, 0},
        {"set, and settled after 50 ms",
         [](PasteRig& r) {
             r.field->setRangeLands = false;
             r.field->rangeScript = [&r](int) {
                 return r.sleeper->total() >= 50 ? caret : TextSpan{0, 11};
             };
         },
         CaretBack::restored, 0, 5},
        {"refused; the arrow collapses it at the caret",
         [](PasteRig& r) {
             r.field->acceptsSetRange = false;
             r.field->arrowLandsAt = 3;
         },
         CaretBack::restored, 1, 0},
        {"refused; the arrow collapses it elsewhere", [](PasteRig& r) { r.field->acceptsSetRange = false; },
         CaretBack::elsewhere, 1, 0},
        {"accepted but never applied; the arrow collapses it elsewhere",
         [](PasteRig& r) { r.field->setRangeLands = false; }, CaretBack::elsewhere, 1, 60},
        {"refused; a caret elsewhere already",
         [](PasteRig& r) {
             r.field->acceptsSetRange = false;
             r.field->selection = {7, 0};
         },
         CaretBack::elsewhere, 0, 0},
        {"refused; the selection cannot be read",
         [](PasteRig& r) {
             r.field->acceptsSetRange = false;
             r.field->rangeScript = [](int n) { return n == 1 ? std::optional<TextSpan>(TextSpan{0, 11}) : std::nullopt; };
         },
         CaretBack::stillSelected, 0, 0},
        {"refused; the arrow is refused",
         [](PasteRig& r) {
             r.field->acceptsSetRange = false;
             r.field->focus = FocusCheck::moved;
         },
         CaretBack::stillSelected, 0, 0},
        {"refused; the arrow leaves the selection",
         [](PasteRig& r) {
             r.field->acceptsSetRange = false;
             r.field->arrowCollapses = false;
         },
         CaretBack::stillSelected, 1, 60},
        {"refused; the arrow fails to post and nothing collapses",
         [](PasteRig& r) {
             r.field->acceptsSetRange = false;
             r.keys->onPost = [](BoxKey) { return false; };
         },
         CaretBack::stillSelected, 1, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PasteRig r(hello, {0, 11});
        c.setUp(r);
        EXPECT_EQ(awaitResult(ElectronBox::putCaretBack(r.field, caret, r.keys, r.sleeper, {})), c.expected);
        EXPECT_EQ(r.keys->count(BoxKey::rightArrow), c.arrows);
        EXPECT_EQ(int(r.sleeper->sleeps.size()), c.sleeps);
    }
}

TEST(ElectronBoxSensitivity, FollowsSecureInputAndTheLabels)
{
    FakeBoxField field(hello);
    EXPECT_EQ(ElectronBox::sensitivity(field), false);
    field.labelList = QStringList{QStringLiteral("Message #general"), QStringLiteral("composer")};
    EXPECT_EQ(ElectronBox::sensitivity(field), false);
    field.labelList = QStringList{QStringLiteral("Message"), QStringLiteral("otpToken")};
    EXPECT_EQ(ElectronBox::sensitivity(field), true);
    field.labelList = std::nullopt;
    EXPECT_EQ(ElectronBox::sensitivity(field), std::nullopt);
    field.secureInput = true;
    EXPECT_EQ(ElectronBox::sensitivity(field), true);
}
