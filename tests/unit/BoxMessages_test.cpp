/*
 * Pins the exact sentences shown on the box route, and that the clipboard one is built around the
 * display name and kept.
 */
#include "capture/BoxMessages.h"

#include "shell/Brand.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(BoxMessages, SentencesOfTheWholeBoxRoute)
{
    EXPECT_EQ(BoxMessages::clipboardNotSaveable(),
              "Your clipboard holds something Corvane can't put back. Select the text instead");
    EXPECT_EQ(BoxMessages::stillSelected(), "Your text is still selected. Press an arrow key before you type");
    EXPECT_EQ(BoxMessages::movedField(), "You moved to another field. Nothing changed");
}

TEST(BoxMessages, ClipboardSentenceIsComposedOnceAroundTheDisplayName)
{
    const QString& first = BoxMessages::clipboardNotSaveable();
    // The same address twice shows one stored string, not a new one per call.
    EXPECT_EQ(&BoxMessages::clipboardNotSaveable(), &first);
    const qsizetype at = first.indexOf(Brand::name);
    // Above 0 rules out both a missing name (-1) and a sentence that starts with it.
    EXPECT_GT(at, 0);
    EXPECT_LT(at + Brand::name.size(), first.size());
}
