/*
 * Runs distance, facing and counting queries as script expressions against a small fixed layout of
 * things and compares each answer as text. A query gathers sources and destinations by id or name,
 * measures between them and answers an id, a number or a boolean; where an id or a distance is
 * asked for, 0 stands for nothing found. The layout is built afresh for each test, so expected
 * numbers follow from the positions set in the fixture.
 */
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include "Support/AssertRecorder.h"
#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

// The pack: 1 at (0, 0), 2 at (300, 0) and 3 at (0, 400), marked dead but not yet removed; 4 at
// (100, 0) alone at home, raised 100 high.
class ScriptActionSpatialQueriesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mHost.AddThing(1, {"Pack"});
        mHost.AddThing(2, {"Pack"}).mLocation = Vector2(300.0f, 0.0f);
        Thing& dead = mHost.AddThing(3, {"Pack"});
        dead.mLocation = Vector2(0.0f, 400.0f);
        // Death does not hide a thing from every query: NumAlive leaves 3 out, while GetFarthest
        // still answers it.
        dead.mDead = true;
        Thing& home = mHost.AddThing(4, {"Home"});
        home.mLocation = Vector2(100.0f, 0.0f);
        home.mZLocation = 100.0f;
    }

    test::ScriptTestHost mHost;
};

TEST_F(ScriptActionSpatialQueriesTest, ClosestWithIgnoreSelfAndTwoSourcesAssertsAndStillAnswers)
{
    test::AssertRecorder asserts;
    const std::string closest =
        mHost.Text("GetClosest( { Ids = { 1, 4 }, DestinationName = 'Pack', IgnoreSelf = true } )");
    EXPECT_TRUE(asserts.Saw("Cannot use param IgnoreSelf with multiple sources!"));
    // The centre is (50, 0): 1 is nearest unless it was the last source visited.
    EXPECT_TRUE(closest == "1" || closest == "2") << closest;
}

// Two sources facing 350 and 10 degrees face right together, toward 4.
TEST_F(ScriptActionSpatialQueriesTest, HeadedTowardAveragesTheSourcesFacingOnTheCircle)
{
    for (int32_t id : {5, 6})
    {
        Thing& source = mHost.AddThing(id, {"Scouts"});
        mHost.GiveEntity(source);
        ASSERT_NE(source.EnsureBody(), nullptr);
        // As plain numbers 350 and 10 average to 180, which would face away from 4; on the circle
        // they average to 0. SetAngle takes radians, hence the factor.
        source.SetAngle((id == 5 ? 350.0f : 10.0f) * 3.14159265f / 180.0f);
    }
    struct Case
    {
        const char* mCall;
        const char* mResult;
    };
    // Thing 6 is turned 10 degrees off the line to 4, so an arc of 5 refuses it and 11 accepts it.
    // Thing 3 lies 90 degrees off the facing of 1: 89 is too narrow, but leaving MaxArcDistance
    // out lets it pass. Thing 4 is 100 away from 1, so a minimum of 101 and a maximum of 99 both
    // fail. An absent source or destination gives false.
    const Case cases[] = {
        {"IsHeadedToward( { Name = 'Scouts', DestinationId = 4, MaxArcDistance = 5 } )", "true"},
        {"IsHeadedToward( { Id = 6, DestinationId = 4, MaxArcDistance = 5 } )", "false"},
        {"IsHeadedToward( { Id = 6, DestinationId = 4, MaxArcDistance = 11 } )", "true"},
        {"IsHeadedToward( { Id = 1, DestinationId = 3, MaxArcDistance = 89 } )", "false"},
        {"IsHeadedToward( { Id = 1, DestinationId = 3 } )", "true"},
        {"IsHeadedToward( { Id = 1, DestinationId = 4, MinDistance = 101 } )", "false"},
        {"IsHeadedToward( { Id = 1, DestinationId = 4, MaxDistance = 99 } )", "false"},
        {"IsHeadedToward( { Id = 1, DestinationId = 99 } )", "false"},
        {"IsHeadedToward( { DestinationId = 4 } )", "false"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(mHost.Text(test.mCall), test.mResult) << test.mCall;
}

// Waiting on a map whose things are centred at x 1000: 11 at (1100, 0), 12 at (700, 0).
TEST_F(ScriptActionSpatialQueriesTest, ClosestInactiveIdMeasuresWhereTheMapThingWillAppear)
{
    MapThing right(GameDataType::Unit, HashGuid("Bat"), Vector2(1100.0f, 0.0f), HashGuid("Cave"), 11);
    MapThing left(GameDataType::Unit, HashGuid("Bat"), Vector2(700.0f, 0.0f), HashGuid("Cave"), 12);
    World& world = mHost.GetWorld();
    // The world keeps plain pointers to these local objects, so the entries have to be cleared
    // before the test returns.
    world.GetInactiveMapThings()[11] = &right;
    world.GetInactiveMapThings()[12] = &left;
    world.mMap.mThingsCentre = Vector2(1000.0f, 0.0f);
    struct Case
    {
        const char* mCall;
        bool mFlip;
        const char* mResult;
    };
    // Unflipped, 12 is nearer to the source at x 0, with 700 against 1100, and a limit of 500
    // leaves neither. Flipping mirrors x about the centre 1000: 11 comes to 900 and 12 to 1300, so
    // 11 wins. Ids that are not waiting on the map, such as 1 and 99, are passed over.
    const Case cases[] = {
        {"GetClosestInactiveId( { Id = 1, DestinationIds = { 11, 12 } } )", false, "12"},
        {"GetClosestInactiveId( { Id = 1, DestinationIds = { 11, 12 } } )", true, "11"},
        {"GetClosestInactiveId( { Id = 1, DestinationIds = { 11, 12 }, Distance = 500 } )", false, "0"},
        {"GetClosestInactiveId( { Id = 1, DestinationIds = { 1, 99, 11 } } )", false, "11"},
        {"GetClosestInactiveId( { DestinationIds = { 11, 12 } } )", false, "0"},
    };
    for (const Case& test : cases)
    {
        ConfigOptions::FlipMapThings = test.mFlip;
        EXPECT_EQ(mHost.Text(test.mCall), test.mResult) << test.mCall << " flipped " << test.mFlip;
    }
    // The flag is static and would otherwise stay set for later tests.
    ConfigOptions::FlipMapThings = false;
    world.GetInactiveMapThings().clear();
}

TEST_F(ScriptActionSpatialQueriesTest, QueriesMeasureBetweenTheCentresOfTheThingsFound)
{
    struct Case
    {
        const char* mCall;
        const char* mResult;
        // True only for GetDistance from 2 to the group Pack, which has several members, 2 among
        // them.
        bool mAsserts;
    };
    // Limits include their own value: 1 lies 100 from 4, so Distance = 100 finds it and 99 does
    // not. MaxDistanceFromId = 2 also drops 1, which is 300 from 2 and so beyond 250. For
    // GetFarthest, Distance is a lower bound, and 3 at about 412 fails 500. Several sources count
    // as their centre: 1 and 2 give (150, 0), 50 from 4. ScaleY divides the y distance: 400 / 2 =
    // 200 is within 300, 400 / 1.25 = 320 is not. A missing destination measures 0, which
    // IsWithinDistance takes as near.
    const Case cases[] = {
        {"GetClosest( { Id = 4, DestinationName = 'Pack' } )", "1", false},
        {"GetClosest( { Id = 4, DestinationName = 'Pack', ExcludeId = 1 } )", "2", false},
        {"GetClosest( { Id = 4, DestinationName = 'Pack', Distance = 99 } )", "0", false},
        {"GetClosest( { Id = 4, DestinationName = 'Pack', Distance = 100 } )", "1", false},
        {"GetClosest( { Id = 4, DestinationName = 'Pack', Distance = 250, MaxDistanceFromId = 2, ExcludeId = 2 } )",
         "0", false},
        {"GetClosest( { Id = 4, DestinationName = 'Pack', StopsUnits = true } )", "0", false},
        {"GetClosest( { DestinationName = 'Pack' } )", "0", false},
        {"GetClosest( { Id = 1, DestinationName = 'Pack', IgnoreSelf = true } )", "2", false},
        {"GetClosest( { Id = 1, DestinationName = 'Pack', Distance = 400, YScale = 0.5 } )", "1", false},
        {"GetClosest( { Id = 1, DestinationName = 'Pack', Distance = 400, YScale = 0.5, IgnoreSelf = true } )", "2",
         false},
        {"NumAlive( { Name = 'Pack' } )", "2", false},
        {"NumAlive( { Name = 'Pack', Distance = 300 } )", "0", false},
        {"NumAlive( { Name = 'Pack', DestinationId = 4, Distance = 200 } )", "2", false},
        {"NumAlive( { Name = 'Pack', DestinationId = 4, Distance = 150 } )", "1", false},
        {"NumAlive( { Name = 'Pack', DestinationId = 4 } )", "2", false},
        {"GetFarthest( { Id = 4, DestinationName = 'Pack' } )", "3", false},
        {"GetFarthest( { Id = 4, DestinationName = 'Pack', Distance = 500 } )", "0", false},
        {"GetFarthest( { DestinationName = 'Pack' } )", "0", false},
        {"GetFarthest( { Id = 1, DestinationId = 1 } )", "0", false},
        {"GetDistance( { Id = 1, DestinationId = 2 } )", "300", false},
        {"GetDistance( { Ids = { 1, 2 }, DestinationId = 4 } )", "50", false},
        {"GetDistance( { Id = 1, DestinationId = 3, OnlyX = true, OnlyY = true } )", "0", false},
        {"GetDistance( { Id = 1, DestinationId = 3, OnlyY = true } )", "400", false},
        {"GetDistance( { Id = 1, DestinationId = 2, OffsetX = -50, OnlyX = true } )", "250", false},
        {"GetDistance( { Id = 1, DestinationId = 99 } )", "0", false},
        {"GetDistance( { Id = 2, DestinationName = 'Pack' } )", "0", true},
        {"math.floor( GetDistance( { Id = 1, DestinationId = 4, UseLocationZ = true } ) + 0.5 )", "132", false},
        {"IsWithinDistance( { Id = 1, DestinationId = 2, Distance = 300 } )", "true", false},
        {"IsWithinDistance( { Id = 1, DestinationId = 2, Distance = 299 } )", "false", false},
        {"IsWithinDistance( { Id = 1, DestinationId = 3, Distance = 300, ScaleY = 2 } )", "true", false},
        {"IsWithinDistance( { Id = 1, DestinationId = 3, Distance = 300, ScaleY = 1.25 } )", "false", false},
        {"IsWithinDistance( { Id = 1, DestinationId = 99, Distance = 1 } )", "true", false},
    };
    for (const Case& test : cases)
    {
        // A new recorder for each case keeps a report from one call from counting against the
        // next.
        test::AssertRecorder asserts;
        EXPECT_EQ(mHost.Text(test.mCall), test.mResult) << test.mCall;
        EXPECT_EQ(asserts.Count() != 0, test.mAsserts) << test.mCall;
    }
}

}  // namespace
}  // namespace vel
