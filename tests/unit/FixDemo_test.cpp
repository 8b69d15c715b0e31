/*
 * Checks the timeline of the setup demo, a round of 6 s that types a sentence, presses a key,
 * flips the typos and ticks. FixDemo::frame maps a time to the number of typed characters, the key
 * state, the flip progress and the tick, and shown gives the part of one word that a typed count
 * reveals. Both are plain functions of their arguments, so the tests go straight to single
 * instants.
 */
#include "setup/FixDemo.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace mendra;

namespace mendra::FixDemo {
// Sits in the namespace of Frame, where GoogleTest finds it by argument-dependent lookup when it
// prints a failed comparison.
void PrintTo(const Frame& f, std::ostream* os)
{
    *os << "(" << f.typed << ", " << f.keyDown << ", " << f.flip << ", " << f.tick << ", " << f.still << ")";
}
} // namespace mendra::FixDemo

TEST(FixDemo, SentenceBeforeAndAfter)
{
    EXPECT_EQ(FixDemo::words().size(), 16);
    EXPECT_EQ(FixDemo::before(), "i dont no if i can make it tomorow, kan jij de offerte nog ff checken");
    EXPECT_EQ(FixDemo::before().size(), 69);
    EXPECT_EQ(FixDemo::after(), "I don't know if I can make it tomorrow, kan jij de offerte nog ff checken");
}

TEST(FixDemo, FramesAtTheKeyInstants)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double t;
        FixDemo::Frame frame;
    } cases[] = {
        {0, {0, false, 0, false, false}},
        {1.3, {34, false, 0, false, false}},
        {2.6, {69, false, 0, false, false}},
        {3.19, {69, false, 0, false, false}},
        {3.2, {69, true, 0, false, false}},
        {3.59, {69, true, 0, false, false}},
        {3.6, {69, false, 0, false, false}},
        {3.9, {69, false, 1, true, false}},
        {5.99, {69, false, 1, true, false}},
        {6, {0, false, 0, false, false}},
        {7.3, {34, false, 0, false, false}},
        {-1, {69, false, 1, true, false}},
        {-6, {0, false, 0, false, false}},
        {-1e-18, {0, false, 0, false, false}},
        {nan, {0, false, 0, false, false}},
        {inf, {0, false, 0, false, false}},
        {-inf, {0, false, 0, false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixDemo::frame(c.t, false), c.frame) << "t = " << c.t;

    EXPECT_NEAR(FixDemo::frame(3.75, false).flip, 0.5, 1e-9);
    EXPECT_FALSE(FixDemo::frame(3.75, false).tick);
    // With three arguments the first is the start of the demo: 13.25 - 10 = 3.25.
    EXPECT_EQ(FixDemo::frame(10, 13.25, false), FixDemo::frame(3.25, false));

    const FixDemo::Frame still{69, false, 1, true, true};
    for (const double t : {0.0, 1.3, 3.2, -1.0, nan})
        EXPECT_EQ(FixDemo::frame(t, true), still) << "t = " << t;
}

TEST(FixDemo, WordsAppearAsTheyAreTyped)
{
    // Word 0 is character 1 and the space is character 2, so word 1 shows its first letter at a
    // count of 3. A count past the word's end or below 0 is clamped.
    EXPECT_EQ(FixDemo::shown(0, 0), "");
    EXPECT_EQ(FixDemo::shown(0, 1), "i");
    EXPECT_EQ(FixDemo::shown(1, 2), "");
    EXPECT_EQ(FixDemo::shown(1, 3), "d");
    EXPECT_EQ(FixDemo::shown(1, 5), "don");
    EXPECT_EQ(FixDemo::shown(1, 6), "dont");
    EXPECT_EQ(FixDemo::shown(1, 69), "dont");
    EXPECT_EQ(FixDemo::shown(8, 35), "tomorow,");
    EXPECT_EQ(FixDemo::shown(15, 68), "checke");
    EXPECT_EQ(FixDemo::shown(15, 69), "checken");
    EXPECT_EQ(FixDemo::shown(15, -5), "");

    // Typed to any count, the shown words join back into that much of the sentence.
    for (int typed = 0; typed <= 69; ++typed) {
        QStringList parts;
        for (int i = 0; i < 16; ++i)
            parts << FixDemo::shown(i, typed);
        // Words not reached yet are empty but still add a separator when joined, so the trailing
        // spaces are trimmed first.
        EXPECT_TRUE(FixDemo::before().startsWith(parts.join(u' ').trimmed())) << typed;
    }
}
