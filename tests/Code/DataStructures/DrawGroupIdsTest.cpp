/*
 * Checks that the draw group ids already hold their names when a test runs, and that looking up
 * "OwnerDraw" gives the same id.
 */
#include "Code/DataStructures/DrawGroupIds.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(DrawGroupIdsTest, InternedBeforeMain)
{
    EXPECT_STREQ(kDefaultDrawGroup.c_str(), "Default");
    EXPECT_STREQ(kOverlayDrawGroup.c_str(), "Overlay");
    EXPECT_STREQ(kOwnerDrawGroup.c_str(), "OwnerDraw");
    EXPECT_STREQ(kScreenOverlayDrawGroup.c_str(), "ScreenOverlay");
    EXPECT_EQ(kOwnerDrawGroup, HashGuid::FindString("OwnerDraw"));
}
}  // namespace
}  // namespace vel
