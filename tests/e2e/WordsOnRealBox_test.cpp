// Keep mine and kept tracking over real text boxes of a Qt and a GTK window, read and written over the
// accessibility bus. GTK counts offsets in code points and Qt in UTF-16 units, so the texts hold an emoji before
// the words they touch.
#include "capture/CaretCapture.h"
#include "words/KeepMineSession.h"
#include "words/KeptTracker.h"
#include "words/WordChanges.h"

#include "e2e/LinuxDesktop.h"
#include "fakes/TestSleepers.h"
#include "support/QtPrinters.h"
#include "support/RigApps.h"

#include <gtest/gtest.h>

using namespace mendra;
using e2e::Toolkit;
using KeepMine::Outcome;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class WordsOnRealBox : public ::testing::TestWithParam<Toolkit> {
protected:
    void SetUp() override
    {
        if (!rig::accessibilityUp())
            GTEST_FAIL() << "run through scripts/xsession-rig (ctest does)";
    }

    // Writes `fixed` over the whole box, as a fix through the caret route does, from a caret at its end.
    static CaretWriteResult writeFix(const std::shared_ptr<AtspiCaretField>& field, const QString& fixed)
    {
        if (!rig::pressKeys({QStringLiteral("ctrl+End")})
            || !rig::waitUntil([&] { return field->selectedRange() && field->selectedRange()->length == 0; }))
            return CaretWriteResult::notWritten();
        const CaretCapture::Result captured = CaretCapture::capture(field);
        if (captured.kind() != CaretCapture::Result::Kind::captured)
            return CaretWriteResult::notWritten();
        return captured.snapshot()->caretWrite(fixed);
    }

    // Types `keys` as the user would, from a caret `right` characters into the box.
    static bool typeAt(int right, const QStringList& keys, const QString& text)
    {
        return rig::pressKeys({QStringLiteral("Home")}) && (right == 0 || rig::pressKeys({QStringLiteral("Right")}, right))
            && (keys.isEmpty() || rig::pressKeys(keys))
            && rig::xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    }

    e2e::LinuxDesktop desktop;
    e2e::RigTextApps apps{desktop};
};

} // namespace

TEST_P(WordsOnRealBox, KeepMinePutsWordsBackAfterAnEmoji)
{
    const QString before = u("\U0001F600 teh colour and flavour");
    const QString fixed = u("\U0001F600 the color and flavor");
    auto [app, field] = apps.open(GetParam(), QStringLiteral("title"), before);
    ASSERT_TRUE(app && field);
    ASSERT_EQ(writeFix(field, fixed), CaretWriteResult::confirmed({0, fixed.size()}));

    const QList<WordEdit> edits = WordChanges::edits(before, fixed);
    const auto edit = [&](const QString& original) {
        for (const WordEdit& e : edits)
            if (e.change.original == original)
                return e;
        ADD_FAILURE() << "no edit of " << qPrintable(original);
        return WordEdit{};
    };
    KeepMineSession session(field, {0, fixed.size()}, fixed);

    // Restored: the session's text is the whole box, which both we and the independent client read back.
    const auto expectRestored = [&](const Outcome& outcome, const QString& text) {
        EXPECT_EQ(outcome.kind, Outcome::Kind::restored);
        EXPECT_EQ(outcome.range, (TextSpan{0, text.size()}));
        EXPECT_EQ(outcome.text, text);
        EXPECT_EQ(field->currentValue(), text);
        EXPECT_EQ(e2e::RigTextApps::focusedAsOthersSeeIt(app->pid())[QStringLiteral("text")].toString(), text);
    };
    // The word after the emoji: a span off by one unit would cut into "color" or the space before it.
    expectRestored(session.keep(edit(u("colour"))), u("\U0001F600 the colour and flavor"));
    // The next word moved one unit to the right.
    expectRestored(session.keep(edit(u("flavour"))), u("\U0001F600 the colour and flavour"));

    // Once the user typed into the fixed text, nothing more is written.
    ASSERT_TRUE(typeAt(9, {}, QStringLiteral("x")));
    const QString typed = u("\U0001F600 the colxour and flavour");
    ASSERT_TRUE(rig::waitUntil([&] { return field->currentValue() == typed; }, 5000));
    EXPECT_EQ(session.keep(edit(u("teh"))).kind, Outcome::Kind::notRestored);
    EXPECT_EQ(field->currentValue(), typed);
}

TEST_P(WordsOnRealBox, KeptTrackingReadsTheBoxThirtySecondsLater)
{
    const QString before = u("\U0001F600 teh cat sat");
    const QString fixed = u("\U0001F600 the cat sat");
    auto [app, field] = apps.open(GetParam(), QStringLiteral("title"), before);
    ASSERT_TRUE(app && field);

    fakes::ManualClockSleeper clock;
    std::vector<KeptClass> recorded;
    KeptTracker tracker(clock, [&](KeptClass c) { recorded.push_back(c); });
    // Tracks the fix just written, lets `change` act on the box, then moves the clock on 30 seconds.
    const auto classOf = [&](const std::function<bool()>& change) -> std::optional<KeptClass> {
        (void)tracker.track(field, before, fixed, {0, fixed.size()});
        if (!change())
            return std::nullopt;
        recorded.clear();
        clock.advance(KeptTracker::delayMs - 1);
        QCoreApplication::processEvents();
        if (!recorded.empty())
            return std::nullopt;
        clock.advance(1);
        if (!fakes::spinUntil([&] { return !recorded.empty(); }))
            return std::nullopt;
        return recorded.back();
    };
    const auto boxReads = [&](const QString& value) {
        return rig::waitUntil([&] { return field->currentValue() == value; }, 5000);
    };

    ASSERT_EQ(writeFix(field, fixed), CaretWriteResult::confirmed({0, fixed.size()}));
    EXPECT_EQ(classOf([] { return true; }), KeptClass::kept);

    // The user turns "the" back into "teh" by hand: past the emoji and "t", over "he".
    EXPECT_EQ(classOf([&] {
                  return typeAt(3, {QStringLiteral("shift+Right"), QStringLiteral("shift+Right")}, QStringLiteral("eh"))
                      && boxReads(before);
              }),
              KeptClass::undone);

    ASSERT_EQ(writeFix(field, fixed), CaretWriteResult::confirmed({0, fixed.size()}));
    EXPECT_EQ(classOf([&] { return typeAt(9, {}, QStringLiteral("s")) && boxReads(u("\U0001F600 the cats sat")); }),
              KeptClass::reEdited);

    // The window is closed before the look.
    ASSERT_EQ(writeFix(field, fixed), CaretWriteResult::confirmed({0, fixed.size()}));
    app->expectEnd();
    EXPECT_EQ(classOf([&] {
                  return rig::pressKeys({QStringLiteral("alt+F4")})
                      && rig::waitUntil([&] { return !field->currentValue(); }, 5000);
              }),
              KeptClass::unknown);
}

INSTANTIATE_TEST_SUITE_P(Toolkits, WordsOnRealBox, ::testing::Values(Toolkit::qt, Toolkit::gtk),
                         [](const ::testing::TestParamInfo<Toolkit>& info) {
                             return info.param == Toolkit::qt ? "Qt" : "Gtk";
                         });
