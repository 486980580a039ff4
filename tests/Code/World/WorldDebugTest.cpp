/*
 * Checks the display name the debug code gives each kind of render component, and that an unknown
 * kind is reported and gets an empty name.
 */
#include "Code/World/WorldDebug.h"

#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Light.h"
#include "Code/Things/Thing.h"
#include "Code/World/DrawListSortTestSupport.h"
#include "Support/AssertRecorder.h"
#include "Code/Things/Animations/AnimationTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

TEST(RenderComponentNameTest, EachKindIsNamedByWhatItDraws)
{
    Thing thing;
    thing.mName = HashGuid("Crate");
    test::TestAnimation dataless(HashGuid("Sparks"), Vector2());
    Light lamp;
    lamp.mAnim = &dataless;
    // Has no animation to take a name from, so it yields an empty string and no report.
    Light unlit;

    test::AssertRecorder asserts;
    EXPECT_STREQ(GetRenderComponentName(&thing), "Crate");
    EXPECT_STREQ(GetRenderComponentName(&dataless), "Sparks") << "an animation without data keeps its own name";
    EXPECT_STREQ(GetRenderComponentName(&lamp), "Sparks") << "a light is named by its animation";
    EXPECT_STREQ(GetRenderComponentName(&unlit), "");
    // Must come before the unknown component below, which raises an assert on purpose.
    EXPECT_EQ(asserts.Count(), 0u);

    test::SortComponent other(1, SortMode::Isometric);
    EXPECT_STREQ(GetRenderComponentName(&other), "");
    EXPECT_TRUE(asserts.Saw("No name conversion defined for component"));
}

}  // namespace
}  // namespace vel
