/*
 * Checks that a packed colour splits into fractions of 255 and that the brand's links parse and
 * share one host.
 */
#include "shell/Brand.h"
#include "shell/BrandTokens.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(BrandTokens, ColourComponentsComeFromTheLowThreeBytes)
{
    EXPECT_EQ(brandRgb(0x1A3F2C, 1), (BrandRgb{26 / 255.0, 63 / 255.0, 44 / 255.0, 1}));
    EXPECT_EQ(brandRgb(0xFFFFFF, 1), (BrandRgb{1, 1, 1, 1}));
    // The fourth byte is dropped, so opacity comes solely from the second argument.
    EXPECT_EQ(brandRgb(0xFF123456, 1), brandRgb(0x123456, 1));
    EXPECT_EQ(brandRgb(0x000000, 0.5).alpha, 0.5);
}

TEST(Brand, LinksAreValidAndBuiltOnce)
{
    EXPECT_EQ(Brand::name, "Corvane");
    EXPECT_TRUE(Brand::helpURL().isValid());
    EXPECT_EQ(Brand::helpURL().fragment(), "faq");
    EXPECT_EQ(Brand::privacyURL().path(), "/privacy/");
    EXPECT_EQ(Brand::helpURL().host(), Brand::privacyURL().host());
    // Equal addresses show that repeated calls return one object.
    EXPECT_EQ(&Brand::helpURL(), &Brand::helpURL());
}
