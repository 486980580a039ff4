/*
 * Checks the script queries for locations, angles, line of sight, speed and height, and for the
 * cursor's place in the world. Four live things and one waiting map thing give round numbers, and
 * each query's answer is compared as text along with whether it raised an assert. The cursor test
 * brings up the input controls and a player itself and shuts both down at the end.
 */
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Players/PlayerManager.h"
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

// Thing 1 at (100, 100), 2 to its right at (200, 100), 3 above it on the screen at (100, 50), 4
// below it at (100, 150); 7 waits inactive on the map at (40, 60).
class ScriptActionLocationQueriesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const Vector2 places[] = {{100.0f, 100.0f}, {200.0f, 100.0f}, {100.0f, 50.0f}, {100.0f, 150.0f}};
        for (int32_t i = 0; i < 4; ++i)
            mHost.AddThing(i + 1, {"Square"}).mLocation = places[i];
        mHost.GetWorld().GetInactiveMapThings()[7] = &mWaiting;
    }

    // Declared above the host so that it is destroyed after it, because the world keeps a pointer
    // to it.
    MapThing mWaiting{GameDataType::Unit, HashGuid("Bat"), Vector2(40.0f, 60.0f), HashGuid("Cave"), 7};
    test::ScriptTestHost mHost;
};

TEST_F(ScriptActionLocationQueriesTest, QueriesAnswerFromTheThingsFound)
{
    struct Case
    {
        const char* mCall;
        const char* mResult;
        // Whether the query must report something; a query may assert and still answer.
        bool mAsserts;
    };
    // Unknown ids are skipped, so 1, 99 and 2 average to (150, 100). CheckInactive reads the
    // waiting things alone and finds no live thing 1. Angles run counter-clockwise on a screen
    // whose y grows downwards: 3, above, is at 90. The mean of 3 and 2 is (150, 75), so the angle
    // is atan(25 / 50), or 26.565 degrees. A missing source gives -1, but a missing destination
    // counts as the origin, which lies at 135.
    const Case cases[] = {
        {"(function() local t = GetLocation( { Ids = { 1, 99, 2 } } ) return t.X .. ',' .. t.Y end)()", "150,100",
         false},
        {"(function() local t = GetLocation( { Id = 1, CheckInactive = true } ) return next( t ) end)()", "nil", false},
        {"(function() local t = GetLocation( { Id = 7, CheckInactive = true } ) return t.X .. ',' .. t.Y end)()",
         "40,60", false},
        {"(function() local t = GetLocation( { Id = 1, IsProjectile = true } ) return next( t ) end)()", "nil", false},
        {"(function() local t = GetLocation( { Id = 1 } ) return LocationTable == t end)()", "true", false},
        {"GetAngleBetween( { Id = 1, DestinationId = 2 } )", "0", false},
        {"GetAngleBetween( { Id = 1, DestinationId = 3 } )", "90", false},
        {"GetAngleBetween( { Id = 1, DestinationId = 4 } )", "270", false},
        {"GetAngleBetween( { Id = 1, DestinationId = 1 } )", "-1", false},
        {"GetAngleBetween( { Id = 99, DestinationId = 2 } )", "-1", false},
        {"math.floor( GetAngleBetween( { Id = 1, DestinationIds = { 3, 2 } } ) * 1000 + 0.5 )", "26565", false},
        {"GetAngleBetween( { Id = 1, DestinationId = 99 } )", "135", false},
        {"GetAngleBetween( { Id = 1, Name = 'Square', DestinationId = 2 } )", "0", true},
        {"HasLineOfSight( { Id = 1, DestinationId = 99 } )", "true", false},
        {"HasLineOfSight( { Id = 99, DestinationId = 2 } )", "false", false},
        {"HasLineOfSight( { Id = 1, DestinationId = 2 } )", "true", false},
        {"HasLineOfSight( { Id = 1, DestinationName = 'Square' } )", "true", true},
        {"GetAngle( { Ids = { 1, 2 } } )", "0", false},
        {"GetVelocity( { Ids = { 1, 2 } } )", "0", false},
        {"GetVelocity( {} )", "0", false},
        {"GetZLocation( { Name = 'Square' } )", "0", false},
    };
    for (const Case& test : cases)
    {
        // Made anew for each case so that one query's asserts are not counted for the next.
        test::AssertRecorder asserts;
        EXPECT_EQ(mHost.Text(test.mCall), test.mResult) << test.mCall;
        EXPECT_EQ(asserts.Count() != 0, test.mAsserts) << test.mCall;
    }
}

TEST_F(ScriptActionLocationQueriesTest, TheCursorLocationNeedsAPlayerInAPlayerSlot)
{
    Controls::Initialize();
    const std::string empty =
        "(function() local t = GetCursorWorldLocation( { PlayerIndex = %s } ) return next( t ) end)()";
    // Script player indices start at 1. Slots 1 and 2 are valid but still empty and answer
    // quietly, while 0 and 3 are out of range and assert; all four return an empty table.
    for (const char* index : {"1", "2", "0", "3"})
    {
        test::AssertRecorder asserts;
        std::string call = empty;
        call.replace(call.find("%s"), 2, index);
        EXPECT_EQ(mHost.Text(call), "nil") << index;
        EXPECT_EQ(asserts.Count() != 0, index[0] == '0' || index[0] == '3') << index;
    }
    PlayerManager& players = PlayerManager::Instance();
    // The player goes into slot 0 on the C++ side, which is the one a query without PlayerIndex
    // reads.
    players.AssignController(players.AddPlayer(0), 0);
    PlayerCursor* cursor = CursorManager::GetCursor(0);
    ASSERT_NE(cursor, nullptr);
    const Vector2 world = cursor->GetWorldPosition();
    EXPECT_TRUE(
        mHost.Holds("(function() local t = GetCursorWorldLocation( {} ) return t.X == " + std::to_string(world.x) +
                    " and t.Y == " + std::to_string(world.y) + " and LocationTable == t end)()"));
    players.ShutDown();
    Controls::Shutdown();
}

}  // namespace
}  // namespace vel
