/*
 * Checks that the current culture starts out as the invariant one, and that replacing it leaves
 * the invariant unchanged.
 */
#include "Externals/OstrelLib/LCulture.h"

#include <gtest/gtest.h>

namespace {

using OstrelLib::LCulture;

TEST(LCulture, CurrentIsInvariantUntilSetAndFollowsSetCurrent)
{
    EXPECT_EQ(LCulture::Invariant().decimalSeparator, ".");
    EXPECT_EQ(LCulture::Invariant().groupSeparator, ",");
    EXPECT_EQ(LCulture::Current().decimalSeparator, ".");

    LCulture::SetCurrent(LCulture{"de-DE", ",", "."});
    EXPECT_EQ(LCulture::Current().name, "de-DE");
    EXPECT_EQ(LCulture::Current().decimalSeparator, ",");
    EXPECT_EQ(LCulture::Invariant().decimalSeparator, ".");

    // The current culture outlives this test, so it is put back for whatever runs next.
    LCulture::SetCurrent(LCulture::Invariant());
    EXPECT_EQ(LCulture::Current().decimalSeparator, ".");
}

}  // namespace
