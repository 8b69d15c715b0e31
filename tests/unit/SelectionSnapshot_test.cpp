/*
 * Pins down the values that a selection read hands on: which app it came from, what text and write
 * routes the snapshot carries, and how a failed read is told apart from an empty one. A snapshot
 * starts with text and, if given, a target and a range; its routes are assigned afterwards, and
 * isWholeBox() is worked out from which of them are set. The reader test takes queued results from
 * a fake through the base interface, and the last tests fix the names and kinds of read errors.
 */
#include "fix/AppIdentity.h"
#include "fix/SelectionReader.h"
#include "fix/SelectionSnapshot.h"

#include "fakes/AwaitResult.h"
#include "fakes/FakePasteTargets.h"
#include "fakes/FakeSelectionReader.h"
#include "fakes/FakeTextTarget.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(AppIdentity, EqualWhenProcessAndBundleIdentifierAgree)
{
    const AppIdentity plain{42, std::nullopt};
    EXPECT_EQ(plain, (AppIdentity{42, std::nullopt}));
    // A missing identifier equals only another missing one. The comparison is made in both orders,
    // so neither side may treat a missing identifier as a match for anything.
    EXPECT_NE(plain, (AppIdentity{42, QStringLiteral("org.example.Editor")}));
    EXPECT_NE((AppIdentity{42, QStringLiteral("org.example.Editor")}), plain);
    EXPECT_NE(plain, (AppIdentity{43, std::nullopt}));
    EXPECT_EQ((AppIdentity{42, QStringLiteral("a")}), (AppIdentity{42, QStringLiteral("a")}));
    // Identifiers are compared with case, so "a" and "A" are different apps even under one
    // process.
    EXPECT_NE((AppIdentity{42, QStringLiteral("a")}), (AppIdentity{42, QStringLiteral("A")}));
    // An empty identifier is a present one.
    EXPECT_NE((AppIdentity{42, QString()}), plain);
}

TEST(SelectionSnapshot, NewSnapshotOffersNoRoute)
{
    auto target = std::make_shared<fakes::FakeTextTarget>(QStringLiteral("teh cat"));
    const SelectionSnapshot snapshot(QStringLiteral("teh"), target, TextSpan{0, 3});
    EXPECT_EQ(snapshot.text, "teh");
    EXPECT_EQ(snapshot.target, target);
    EXPECT_EQ(snapshot.range, (TextSpan{0, 3}));
    // The constructor sets no route, so code that uses a snapshot has to test each one before
    // calling it.
    EXPECT_FALSE(snapshot.paste);
    EXPECT_FALSE(snapshot.pasteFallback);
    EXPECT_FALSE(snapshot.sendGate);
    EXPECT_FALSE(snapshot.caretWrite);
    EXPECT_FALSE(snapshot.boxPaste);
    EXPECT_FALSE(snapshot.isWholeBox());

    // Target and range may both be left out, so text alone makes a valid snapshot.
    const SelectionSnapshot bare(QStringLiteral("teh"));
    EXPECT_FALSE(bare.target);
    EXPECT_FALSE(bare.range);
}

TEST(SelectionSnapshot, WholeBoxWhenItCarriesACaretWriteOrABoxPaste)
{
    SelectionSnapshot caret(QStringLiteral("teh"));
    // The function is not called here; that it is set is enough to make the snapshot whole-box.
    caret.caretWrite = [](const QString& fixed) { return CaretWriteResult::confirmed({0, fixed.size()}); };
    EXPECT_TRUE(caret.isWholeBox());

    SelectionSnapshot box(QStringLiteral("teh"));
    box.boxPaste = std::make_shared<fakes::FakeBoxPasteTarget>();
    EXPECT_TRUE(box.isWholeBox());

    // A paste over the selection and a gate alone do not make it whole-box.
    SelectionSnapshot selection(QStringLiteral("teh"));
    selection.paste = std::make_shared<fakes::FakePasteTarget>();
    // Both members may share one paste target, and even together with a gate they leave the
    // snapshot a plain selection.
    selection.pasteFallback = selection.paste;
    selection.sendGate = [] { return SendGate::pass; };
    EXPECT_FALSE(selection.isWholeBox());
}

TEST(SelectionSnapshot, CopiesShareTargetAndRoutes)
{
    auto target = std::make_shared<fakes::FakeTextTarget>(QStringLiteral("teh"));
    SelectionSnapshot snapshot(QStringLiteral("teh"), target);
    snapshot.paste = std::make_shared<fakes::FakePasteTarget>();
    // A copy takes over the shared pointers, not the objects behind them, so whatever is done
    // through one snapshot's target is seen through the other's.
    const SelectionSnapshot copy = snapshot;
    EXPECT_EQ(copy.target.get(), target.get());
    EXPECT_EQ(copy.paste.get(), snapshot.paste.get());
    EXPECT_EQ(copy.target->elementKey(), snapshot.target->elementKey());
}

TEST(SelectionReader, ApplicationFormFallsBackToTheFrontSelection)
{
    fakes::FakeSelectionReader reader;
    // Two results are queued for three reads; the third shows what the fake gives once its queue
    // is empty.
    reader.results.emplace_back(std::optional<SelectionSnapshot>(SelectionSnapshot(QStringLiteral("teh"))));
    reader.results.emplace_back(SelectionRead::failure(SelectionReadError::focusMoved));
    // The call goes through the base type, so it is the interface's form taking an app that is
    // tested. The count of 3 below shows that each call ended in a read by the fake.
    SelectionReader& asReader = reader;
    const AppIdentity app{42, QStringLiteral("org.example.Editor")};

    const SelectionRead first = fakes::awaitResult(asReader.readSelection(app));
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(first.value().has_value());
    EXPECT_EQ(first.value()->text, "teh");

    const SelectionRead second = fakes::awaitResult(asReader.readSelection(app));
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error(), SelectionReadFailure(SelectionReadError::focusMoved));

    const SelectionRead third = fakes::awaitResult(asReader.readSelection(app));
    // Success without a snapshot is an answer of its own: the read worked but there was no
    // selection, so callers must check ok() first and then has_value().
    ASSERT_TRUE(third.ok());
    EXPECT_FALSE(third.value().has_value());
    EXPECT_EQ(reader.reads, 3);
}

TEST(SelectionReadError, CaseNamesInReportOrder)
{
    // Names and order are both fixed, so adding, renaming or moving a case makes this list fail
    // until it is brought in line.
    const QStringList expected = {
        "cannotVerifySelection", "cannotReadField",        "selectionChanged",     "formattedField",
        "sensitiveField",        "fieldTooLong",           "clipboardChanged",     "clipboardRestoreFailed",
        "clipboardNotSaveable",  "focusMoved",             "stillSelected",        "selectionTooLong",
    };
    QStringList names;
    for (SelectionReadError e : allSelectionReadErrors)
        names << caseName(e);
    EXPECT_EQ(names, expected);
}

TEST(SelectionReadFailure, TellsARefusalFromAnotherError)
{
    // A refusal is built straight from the enum case, and its description is that case's name.
    const SelectionReadFailure refusal = SelectionReadError::stillSelected;
    EXPECT_EQ(refusal.readError(), SelectionReadError::stillSelected);
    EXPECT_EQ(refusal.description(), "stillSelected");

    const SelectionReadFailure other = SelectionReadFailure::other(QStringLiteral("accessibility bus unreachable"));
    // Only a refusal carries a read error; for the other kinds this is empty, and kind() has to
    // tell them apart.
    EXPECT_EQ(other.readError(), std::nullopt);
    EXPECT_EQ(other.description(), "accessibility bus unreachable");
    // Another error named like a refusal is still another error.
    EXPECT_NE(SelectionReadFailure::other(QStringLiteral("stillSelected")), refusal);

    // The missing accessibility permission is its own kind, whatever its description says.
    const auto permission = SelectionReadFailure::accessibilityPermissionMissing(QStringLiteral("off"));
    EXPECT_EQ(permission.kind(), SelectionReadFailure::Kind::accessibilityPermissionMissing);
    EXPECT_EQ(permission.readError(), std::nullopt);
    EXPECT_EQ(permission.description(), "off");
    EXPECT_NE(permission, SelectionReadFailure::other(QStringLiteral("off")));
    EXPECT_EQ(other.kind(), SelectionReadFailure::Kind::other);
    EXPECT_EQ(refusal.kind(), SelectionReadFailure::Kind::refusal);
}
