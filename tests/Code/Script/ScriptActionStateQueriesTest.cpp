/*
 * Runs state and input queries such as IsAlive, CanMove and IsControlDown as Lua text through a
 * script host and compares the text of each answer with a table of cases. The first fixture builds
 * a small world of plain things and units whose status fields differ, and its tables also say
 * whether a call must raise an assertion. The second fixture covers input, first without a player
 * and then with one holding a control. Grid, data maps, players and controls are static state, so
 * each fixture fills them before a test and empties them afterwards.
 */
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GridManager.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

// Plain things 1 (dead) and 2 in "Gate"; three units of "Troop", the first unable to attack or
// move, the second charmed.
class ScriptActionStateQueriesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mHost.AddThing(1, {"Gate"}).mDead = true;
        mHost.AddThing(2, {"Gate"});
        // The grid covers 0 to 1000 on both axes, which contains the units at x 100, 200 and 300
        // and the crate that the location test puts at 500, 500.
        GridManager::Init(Rectangle(0, 0, 1000, 1000));
        UnitData* record = VEL_NEW(UnitData);
        record->mName = HashGuid("Soldier");
        record->GetThingData()->mDef.mSize = Vector2(32.0f, 32.0f);
        // Filed under its own name hash, because CreateEnemyUnitByName below is given that hash
        // and not the record.
        GameDataManager::sUnitDataMap[record->mName] = record;
        mHost.GetWorld().GetGroupManager()->GetOrCreateGroup(HashGuid("Troop"));
        // Apart, so that no unit blocks another's placement.
        for (int32_t i = 0; i < 3; ++i)
        {
            // Unit i lands at x = 100 + 100 * i, so neighbours are 100 apart while each is 32
            // wide.
            mUnits[i] = UnitManager::CreateEnemyUnitByName(record->mName, Vector2(100.0f + 100.0f * i, 100.0f), {},
                                                           HashGuid("Troop"), false, nullptr);
            // A fatal failure in SetUp makes the framework skip the test body, so the bodies can
            // use all three pointers without checking them.
            ASSERT_NE(mUnits[i], nullptr);
        }
        GridManager::Update();
        mUnits[0]->mStatus.mAttackDisableTime = 5.0f;
        mUnits[0]->mStatus.mMoveDisableTime = 5.0f;
        mUnits[1]->mStatus.mCharmed = true;
        // 2.5 has an exact float value, so GetCharmDuration can be compared as the text "2.5"
        // without rounding.
        mUnits[1]->mStatus.mCharmTime = 2.5f;
        mUnits[2]->mIsMoving = true;
    }

    void TearDown() override
    {
        // The world is cleared first, while the grid its units stand in and the records they were
        // created from still exist.
        mHost.GetWorld().Clear(true);
        GridManager::Shutdown();
        GameDataManager::Release();
    }

    // The Lua text of the unit's id.
    std::string Id(int32_t unit) const { return std::to_string(mUnits[unit]->mId); }

    test::ScriptTestHost mHost;
    // The fixture never deletes these units, and nothing may read them once TearDown has cleared
    // the world.
    Unit* mUnits[3] = {};
};

TEST_F(ScriptActionStateQueriesTest, QueriesAnswerFromTheirTargets)
{
    struct Case
    {
        std::string mCall;
        std::string mResult;
        bool mAsserts;
    };
    // The rows pin down which key decides. Id wins over Ids: with unit 0 as Id and unit 1 in Ids,
    // CanAttack is false although unit 1 could attack. In CanAttack and IsCharmed one matching
    // unit in Ids is enough for true. A Name next to an Id raises an assertion, yet the Id still
    // answers. An unknown id such as 999 gives a quiet false, and an id written as a string is
    // accepted.
    const Case cases[] = {
        {"IsAlive( { Ids = { 1, 2 } } )", "true", false},
        {"IsAlive( { Id = 1 } )", "false", false},
        {"IsAlive( { Id = 999 } )", "false", false},
        {"IsAlive( { Name = 'Gate', Id = 1 } )", "false", true},
        {"IsAlive( { Name = 'Gate', Id = 2 } )", "true", true},
        {"IsMoving( { Id = " + Id(2) + " } )", "true", false},
        {"IsMoving( { Id = " + Id(0) + " } )", "false", false},
        {"IsMoving( { Id = 2 } )", "false", false},
        {"IsMoving( { Ids = { " + Id(2) + " } } )", "false", true},
        {"IsHorizontallyFlipped( { Id = 2 } )", "false", false},
        {"IsImpulsing( { Name = 'Gate' } )", "false", false},
        {"IsIdle( { Name = 'Gate' } )", "false", false},
        {"CanAttack( { Id = " + Id(0) + ", Ids = { " + Id(1) + " } } )", "false", false},
        {"CanAttack( { Ids = { " + Id(0) + ", " + Id(1) + " } } )", "true", false},
        {"CanAttack( { Id = '" + Id(1) + "' } )", "true", false},
        {"CanAttack( { Id = 2 } )", "false", false},
        {"CanAttack( { Name = 'Troop', Id = " + Id(1) + " } )", "true", true},
        {"CanMove( { Ids = { " + Id(0) + ", 'x', " + Id(1) + " } } )", "false", false},
        {"CanMove( { Ids = { " + Id(1) + " } } )", "true", false},
        {"CanMove( { Names = { 'Troop' } } )", "false", true},
        {"IsCharmed( { Ids = { " + Id(0) + ", " + Id(1) + " } } )", "true", false},
        {"IsCharmed( { Id = " + Id(0) + " } )", "false", false},
        {"IsCharmed( { Name = 'Troop' } )", "false", true},
        {"GetCharmDuration( { Id = " + Id(1) + " } )", "2.5", false},
        {"GetCharmDuration( { Id = " + Id(0) + " } )", "0", false},
        {"GetCharmDuration( { Id = 2 } )", "0", false},
        {"GetCharmDuration( {} )", "0", true},
    };
    for (const Case& test : cases)
    {
        // A new recorder for each row, so that its count covers this one call and not the rows
        // before it.
        test::AssertRecorder asserts;
        EXPECT_EQ(mHost.Text(test.mCall), test.mResult) << test.mCall;
        EXPECT_EQ(asserts.Count() != 0, test.mAsserts) << test.mCall;
    }
}

// Thing 2 stands on a crate that stops units but not projectiles; the units stand in the open.
TEST_F(ScriptActionStateQueriesTest, LocationQueriesAskTheGridAndThePlacementTest)
{
    ObstacleData* crate = VEL_NEW(ObstacleData);
    crate->mName = HashGuid("Crate");
    crate->GetThingData()->mDef.mSize = Vector2(64.0f, 64.0f);
    // These two flags differ on purpose: the same spot then answers true or false depending on
    // whether the query asks for units or for projectiles.
    crate->GetThingData()->mDef.mStopsUnits = true;
    crate->GetThingData()->mDef.mStopsProjectiles = false;
    GameDataManager::sObstacleDataMap[crate->mName] = crate;
    uint32_t handle = 0;
    ObstacleManager::Instance()->Create(handle, crate->mName, Vector2(500.0f, 500.0f), {HashGuid("Troop")}, HashGuid(),
                                        false);
    // The handle started at 0, so a value other than 0 shows that the crate was really created.
    ASSERT_NE(handle, 0u);
    // The grid was last updated in SetUp, before the crate existed, so it is updated again before
    // the queries ask it.
    GridManager::Update();
    mHost.GetWorld().GetThing(2)->mLocation = Vector2(500.0f, 500.0f);

    struct Case
    {
        std::string mCall;
        std::string mResult;
        bool mAsserts;
    };
    // Thing 2 is blocked by default, but not when the query asks about projectiles or leaves
    // obstacles out. With DestinationId = 2, unit 0 is tested at the crate instead of at its own
    // place, so the answer turns false. An unknown destination, 999, gives the same true as no
    // destination at all.
    const Case cases[] = {
        {"IsLocationBlocked( { Id = 2 } )", "true", false},
        {"IsLocationBlocked( { Id = 2, StopsProjectiles = true } )", "false", false},
        {"IsLocationBlocked( { Id = 2, CheckObstacles = false } )", "false", false},
        {"IsLocationBlocked( { Id = " + Id(0) + " } )", "false", false},
        {"IsLocationBlocked( { Id = 999 } )", "false", false},
        {"IsLocationBlocked( { Ids = { 2 } } )", "false", true},
        {"IsLocationValid( { Id = 999 } )", "false", false},
        {"IsLocationValid( { Id = 2 } )", "true", false},
        {"IsLocationValid( { Id = " + Id(0) + " } )", "true", false},
        {"IsLocationValid( { Id = " + Id(0) + ", DestinationId = 2 } )", "false", false},
        {"IsLocationValid( { Id = " + Id(0) + ", DestinationId = 999 } )", "true", false},
        {"IsLocationValid( {} )", "false", true},
        {"IsUseable( { Id = 2 } )", "false", false},
    };
    for (const Case& test : cases)
    {
        test::AssertRecorder asserts;
        EXPECT_EQ(mHost.Text(test.mCall), test.mResult) << test.mCall;
        EXPECT_EQ(asserts.Count() != 0, test.mAsserts) << test.mCall;
    }
}

class ScriptActionInputQueriesTest : public testing::Test
{
protected:
    void SetUp() override { Controls::Initialize(); }
    void TearDown() override
    {
        // Players go before the controls, the reverse of the order in which they were set up.
        PlayerManager::Instance().ShutDown();
        Controls::Shutdown();
    }

    test::ScriptTestHost mHost;
};

TEST_F(ScriptActionInputQueriesTest, WithoutAPlayerNoInputIsAllowedOrHeld)
{
    EXPECT_EQ(mHost.Text("IsInputAllowed( {} )"), "false");
    EXPECT_EQ(mHost.Text("IsControlDown( { Name = 'Attack1' } )"), "false");
}

TEST_F(ScriptActionInputQueriesTest, AnyNamedControlHeldByTheFirstPlayerCounts)
{
    PlayerManager& players = PlayerManager::Instance();
    Player* player = players.AddPlayer(0);
    players.AssignController(player, 0);
    ASSERT_NE(players.GetInput(0), nullptr);
    // The state is written straight into the input object of controller 0, so no device is needed
    // for Attack1 to count as held.
    players.GetInput(0)->SetControlState(Controls::GetControl(HashGuid("Attack1")), InputHandler::kControlDown);
    struct Case
    {
        const char* mCall;
        const char* mResult;
    };
    // One held control in Names is enough: Up is not held, but Attack1 is. Names are case
    // sensitive, so 'attack1' finds nothing, and an unknown or absent name answers false instead
    // of failing.
    const Case cases[] = {
        {"IsInputAllowed( {} )", "true"},
        {"IsControlDown( { Names = { 'Up', 'Attack1' } } )", "true"},
        {"IsControlDown( { Names = { 'Up', 'Down', 'Left', 'Right' } } )", "false"},
        {"IsControlDown( { Name = 'attack1' } )", "false"},
        {"IsControlDown( { Name = 'NoSuchControl' } )", "false"},
        {"IsControlDown( {} )", "false"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(mHost.Text(test.mCall), test.mResult) << test.mCall;
    // Changed after the table has run, because its first row needs input to be enabled.
    player->mInputEnabled = false;
    EXPECT_EQ(mHost.Text("IsInputAllowed( {} )"), "false");
}

}  // namespace
}  // namespace vel
