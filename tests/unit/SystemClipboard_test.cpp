/*
 * Drives a SystemClipboard over a fake pasteboard and checks both what the pasteboard holds
 * afterwards and which calls it received. The copies table pairs a way to copy with the item it
 * must leave; the first two tests run its rows against a writer that succeeds and one that fails.
 * The last test uses a pasteboard that cannot be saved, where copyPlain and copyImage part ways.
 * The order that matters is snapshot, clear, write: what was not saved before the clear could not
 * be given back.
 */
#include "capture/SystemClipboard.h"
#include "fakes/FakePasteboardWriter.h"

#include <gtest/gtest.h>

using namespace mendra;
using namespace mendra::fakes;

namespace {

using Item = FakePasteboardWriter::Item;

const Item userText{{FakePasteboardWriter::plainType, QByteArray("the user's text")}};
// What a user may have copied from a browser: text, its HTML and an image.
const Item userRich{{FakePasteboardWriter::plainType, QByteArray("caption")},
                    {QStringLiteral("public.html"), QByteArray("<b>caption</b>")},
                    {FakePasteboardWriter::pngType, QByteArray("\x89PNG picture", 12)}};

struct Copy {
    const char* name;
    std::function<bool(SystemClipboard&)> run;
    Item written;
};

// Folds the outcome of copyPlain into the bool that copyImage returns, so that both fit Copy::run.
// Any other outcome, notSavable included, becomes false, so the last test compares the outcome
// itself.
bool copied(Clipboard::Copy copy)
{
    return copy == Clipboard::Copy::copied;
}

// The image bytes carry an explicit length: 0x89, three letters, a space and four letters make 9.
// Empty text still counts as a copy: a null QString must leave one plain text item without bytes
// and report success.
const Copy copies[] = {
    {"text", [](SystemClipboard& c) { return copied(c.copyPlain(QStringLiteral("Fixed text."))); },
     {{FakePasteboardWriter::plainType, QByteArray("Fixed text.")}}},
    {"empty text", [](SystemClipboard& c) { return copied(c.copyPlain(QString())); },
     {{FakePasteboardWriter::plainType, QByteArray()}}},
    {"image", [](SystemClipboard& c) { return c.copyImage(QByteArray("\x89PNG week", 9)); },
     {{FakePasteboardWriter::pngType, QByteArray("\x89PNG week", 9)}}},
};

} // namespace

TEST(SystemClipboard, CopyReplacesWhateverTheClipboardHeldWithOneItem)
{
    for (const Copy& copy : copies) {
        SCOPED_TRACE(copy.name);
        FakePasteboardWriter writer;
        // Two items, one of them with three types, so a copy that merely added its item or
        // replaced one of them would leave a longer list.
        writer.items = {userRich, userText};
        SystemClipboard clipboard(writer);
        EXPECT_TRUE(copy.run(clipboard));
        EXPECT_EQ(writer.items, QList<Item>{copy.written});
        // Saved, cleared (the writer itself never clears), written; nothing put back.
        ASSERT_EQ(writer.calls.size(), 3);
        EXPECT_EQ(writer.calls.mid(0, 2), (QStringList{QStringLiteral("snapshot"), QStringLiteral("clear")}));
    }
}

TEST(SystemClipboard, FailedCopyGivesTheUserBackEverythingTheyHad)
{
    struct Held {
        const char* name;
        QList<Item> items;
    };
    const Held helds[] = {
        {"plain text", {userText}},
        {"text, HTML and an image", {userRich}},
        {"nothing", {}},
    };
    for (const Copy& copy : copies) {
        for (const Held& held : helds) {
            SCOPED_TRACE(std::string(copy.name) + " over " + held.name);
            FakePasteboardWriter writer;
            writer.items = held.items;
            // In the order the first test expects, the write comes after the clear, so the items
            // below match only if the snapshot was put back.
            writer.writeSucceeds = false;
            SystemClipboard clipboard(writer);
            EXPECT_FALSE(copy.run(clipboard));
            EXPECT_EQ(writer.items, held.items);
        }
    }
}

// A fix is never copied over what could not be saved whole: the user would lose it, and asked for no copy. The
// week's image, which the user asked for, goes over it.
TEST(SystemClipboard, AFixIsNeverCopiedOverAClipboardThatCouldNotBeSaved)
{
    FakePasteboardWriter writer;
    writer.items = {userRich};
    writer.savable = false;
    SystemClipboard clipboard(writer);
    EXPECT_EQ(clipboard.copyPlain(QStringLiteral("Fixed text.")), Clipboard::Copy::notSavable);
    EXPECT_EQ(writer.items, QList<Item>{userRich});
    // The snapshot is the only call: the refusal comes before the clear, so there is nothing to
    // restore.
    EXPECT_EQ(writer.calls, QStringList{QStringLiteral("snapshot")});

    EXPECT_TRUE(clipboard.copyImage(QByteArray("\x89PNG week", 9)));
    EXPECT_EQ(writer.items, (QList<Item>{{{FakePasteboardWriter::pngType, QByteArray("\x89PNG week", 9)}}}));
}
