#include "Code/World/CollisionParameters.h"

#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Units/Unit.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

TEST(CollisionParametersTest, IgnoreFilesEachThingUnderItsKind)
{
    CollisionParameters parameters;
    EXPECT_EQ(parameters.mMaximumZ, FLT_MAX);
    EXPECT_TRUE(parameters.mIgnoreDead);

    Obstacle obstacle;
    Unit unit;
    Thing plain;
    parameters.Ignore(nullptr);
    parameters.Ignore(&obstacle);
    parameters.Ignore(&unit);
    parameters.Ignore(&unit);
    EXPECT_EQ(parameters.mIgnoredObstacles.size(), 1u);
    EXPECT_EQ(parameters.mIgnoredUnits.size(), 1u);
    EXPECT_TRUE(parameters.mIgnoredObstacles.count(&obstacle));
    EXPECT_TRUE(parameters.mIgnoredUnits.count(&unit));

    // A thing of neither kind is reported and still kept as a unit.
    test::AssertRecorder asserts;
    parameters.Ignore(&plain);
    EXPECT_TRUE(asserts.Saw("thing->cast<Unit>()"));
    EXPECT_TRUE(parameters.mIgnoredUnits.count(&plain));
}

}  // namespace
}  // namespace vel
