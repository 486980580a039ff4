/*
 * Runs the script queries that answer with a table of ids or group names and compares each answer,
 * joined into text, with the expected one. The fixture fills a script host's world with named,
 * grouped things, and the tests add map things, shapes, distances or real obstacles on top.
 * Sequence wraps a query in a script function that copies, optionally sorts and joins the entries,
 * so a failure prints the whole list. Queries also publish their table as a global, which one test
 * checks by identity. The obstacle test uses managers that live outside the host, so it sets them
 * up and takes them down itself.
 */
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Polygon.h"
#include "Code/Things/Thing.h"
#include "Code/World/GridManager.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Things 1 to 4: 1 and 2 are "Guard"s of "Gate", 3 is a "Crate" of "Gate" and "Yard", 4 a "Guard"
// of "Yard". The group "Keep" has the sub-groups "Gate" and "Yard" (in that order) and "Gate" has
// the sub-group "Tower".
class ScriptActionIdTableQueriesTest : public testing::Test
{
protected:
    // Thing 3 belongs to both groups, which is what lets the tests tell a merged list from one
    // that keeps duplicates. "Tower" holds no things, so it shows up in group lists but adds
    // nothing to id lists.
    void SetUp() override
    {
        AddNamed(1, "Guard", {"Gate"});
        AddNamed(2, "Guard", {"Gate"});
        AddNamed(3, "Crate", {"Gate", "Yard"});
        AddNamed(4, "Guard", {"Yard"});
        GroupManager& groups = *mHost.GetWorld().GetGroupManager();
        MapThingGroup* keep = groups.GetOrCreateGroup(HashGuid("Keep"));
        keep->AddChildGroup(HashGuid("Gate"));
        keep->AddChildGroup(HashGuid("Yard"));
        groups.GetOrCreateGroup(HashGuid("Tower"));
        // Hangs "Tower" one level below "Gate", so the expected "Keep Gate Yard Tower" proves a
        // level-by-level walk; going deep first would give "Keep Gate Tower Yard".
        groups.GetGroup(HashGuid("Gate"))->AddChildGroup(HashGuid("Tower"));
    }

    // Returns the thing itself so that a test can go on to set its location or shape in the same
    // statement.
    Thing& AddNamed(int32_t id, const char* name, const std::vector<std::string>& groups)
    {
        Thing& thing = mHost.AddThing(id, groups);
        thing.mName = HashGuid(name);
        return thing;
    }

    // A map thing of the current map, in a group of the group manager and, when inactive, in the
    // world's map of things still waiting.
    MapThing& AddMapThing(int32_t id, const char* name, const char* group, bool inactive)
    {
        // The group and the waiting map keep raw pointers to this element. A deque's emplace_back
        // leaves earlier elements where they are, while a vector could move them and leave those
        // pointers dangling.
        MapThing& mapThing =
            mMapThings.emplace_back(GameDataType::Unit, HashGuid(name), Vector2(10.0f, 10.0f), HashGuid(group), id);
        mHost.GetWorld().GetGroupManager()->GetOrCreateGroup(HashGuid(group))->mDef.mThings[id] = &mapThing;
        if (inactive)
            mHost.GetWorld().GetInactiveMapThings()[id] = &mapThing;
        return mapThing;
    }

    // The sequence the expression's table holds, as text ("1 2 3"); entries sorted when asked,
    // for the actions whose order follows a set.
    std::string Sequence(const std::string& expression, bool sorted) const
    {
        // The entries are copied before sorting, because the query's table is also a script global
        // and must keep its order. ipairs stops at the first missing index, so a table keyed by
        // ids comes out as empty text.
        const std::string chunk = "local t = " + expression +
                                  " local out = {} for i, v in ipairs( t ) do out[i] = v end"
                                  " if " +
                                  (sorted ? "true" : "false") +
                                  " then table.sort( out ) end"
                                  " return table.concat( out, ' ' )";
        // A chunk of statements is no expression, so it is wrapped in a function that is called on
        // the spot and whose return value becomes the text.
        return mHost.Text("(function() " + chunk + " end)()");
    }

    // Outlive the host, whose world still holds them while it shuts down.
    std::deque<MapThing> mMapThings;
    // Members are destroyed in reverse order of declaration, so the host has to stay below the map
    // things to go first.
    test::ScriptTestHost mHost;
};

TEST_F(ScriptActionIdTableQueriesTest, GroupAndTypeQueriesListTheirThings)
{
    struct Case
    {
        const char* mCall;
        // False where the order is part of the expectation or where at most one distinct entry can
        // come back.
        bool mSorted;
        const char* mIds;
    };
    // Name wins over Names: 'Gate' with Names 'Yard' gives only Gate's 1 2 3. Names are walked one
    // by one without removing duplicates, so crate 3 is listed for Yard and again for Gate. A
    // sub-group walk from Keep likewise joins 1 2 3 and 3 4 into 1 2 3 3 4. Lookups are
    // case-sensitive, so 'guard' matches nothing, and unknown names are passed over. Id and
    // DestinationId are no lookup keys here and yield an empty table.
    const Case cases[] = {
        {"GetIds( { Name = 'Gate' } )", true, "1 2 3"},
        {"GetIds( { Name = 'Gate', Names = { 'Yard' } } )", true, "1 2 3"},
        {"GetIds( {} )", false, ""},
        {"GetIds( { Name = 'Nowhere' } )", false, ""},
        {"GetIds( { Name = 'Gate', Type = 'Guard' } )", true, "1 2"},
        {"GetIds( { Name = 'Gate', Type = 'Dragon' } )", false, ""},
        {"GetIds( { Names = { 'Yard', 'Gate' }, Type = 'Crate' } )", false, "3 3"},
        {"GetIds( { Id = 1 } )", false, ""},
        {"GetIdsByType( { Name = 'Guard' } )", true, "1 2 4"},
        {"GetIdsByType( { Names = { 'Crate', 'guard' } } )", false, "3"},
        {"GetIdsWithSubGroups( { Name = 'Keep' } )", true, "1 2 3 3 4"},
        {"GetIdsWithSubGroups( { Name = 'Yard' } )", true, "3 4"},
        {"GetIdsWithSubGroups( { DestinationId = 1 } )", false, ""},
        {"GetGroupWithSubGroups( { Name = 'Keep' } )", false, "Keep Gate Yard Tower"},
        {"GetGroupWithSubGroups( { Names = { 'Nowhere', 'Yard' } } )", false, "Yard"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Sequence(test.mCall, test.mSorted), test.mIds) << test.mCall;
}

TEST_F(ScriptActionIdTableQueriesTest, RequireAliveLeavesOutAThingMarkedDeadButNotYetRemoved)
{
    // The flag is set directly, so the thing stays in the world's lists and only the RequireAlive
    // filter can drop it. The second query shows that without the filter it is still returned.
    mHost.GetWorld().GetThing(2)->mDead = true;
    EXPECT_EQ(Sequence("GetIdsByType( { Name = 'Guard', RequireAlive = true } )", true), "1 4");
    EXPECT_EQ(Sequence("GetIdsByType( { Name = 'Guard' } )", true), "1 2 4");
}

TEST_F(ScriptActionIdTableQueriesTest, EveryCallFillsAFreshTableThatBecomesItsGlobal)
{
    // Yard holds 3 and 4, and the only crate in Gate is 3, hence the lengths 2 and 1. Had the
    // second call refilled the first table, both variables would name one table and the comparison
    // would fail.
    ASSERT_TRUE(mHost.Run("first = GetIds( { Name = 'Yard' } ) second = GetIds( { Name = 'Gate', Type = 'Crate' } )"));
    EXPECT_TRUE(mHost.Holds("first ~= second and IdsTable == second and #first == 2 and #second == 1"));
    // Some actions share a global: GetIntersectingIds writes the same one as GetIds, and both
    // map-thing queries write MapThingsTable. A script that needs two such results has to keep the
    // returned tables, as the next call replaces the global.
    const char* globals[][2] = {
        {"GetIdsByType", "IdsByTypeTable"},
        {"GetIdsWithSubGroups", "IdsWithSubGroupsTable"},
        {"GetGroupWithSubGroups", "GroupWithSubGroupsTable"},
        {"GetIntersectingIds", "IdsTable"},
        {"GetInactiveIds", "InactiveIdsTable"},
        {"GetInactiveIdsByType", "InactiveIdsByTypeTable"},
        {"GetMapThings", "MapThingsTable"},
        {"GetMapThingsByType", "MapThingsTable"},
    };
    // Even with no arguments an action must return a table, and its global must be that very
    // table, not an equal copy.
    for (const auto& [action, global] : globals)
        EXPECT_TRUE(mHost.Holds(std::string("(function() local t = ") + action +
                                "( {} ) return type( t ) == 'table' and " + global + " == t end)()"))
            << action;
}

TEST_F(ScriptActionIdTableQueriesTest, InactiveAndMapThingQueriesReadTheMapThingsWaitingOnTheMap)
{
    // 501 and 502 wait on the map, while 503 is only known to its group. This makes 503 the one
    // that separates the two kinds of query: inactive queries leave it out, map-thing queries
    // return it.
    AddMapThing(501, "Bat", "Cave", true);
    AddMapThing(502, "Rat", "Cave", true).AddGroup(HashGuid("Cellar"), false);
    AddMapThing(503, "Bat", "Cellar", false);
    struct Case
    {
        const char* mCall;
        const char* mIds;
    };
    // The second group given to 502 counts as much as its first, so 'Cellar' finds it. The
    // lower-case 'cave' finds nothing.
    const Case cases[] = {
        {"GetInactiveIds( { Name = 'Cave' } )", "501 502"},
        {"GetInactiveIds( { Names = { 'Cellar' } } )", "502"},
        {"GetInactiveIds( { Name = 'cave' } )", ""},
        {"GetInactiveIdsByType( { Name = 'Bat' } )", "501"},
        {"GetInactiveIdsByType( { Names = { 'Rat', 'Bat' } } )", "501 502"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Sequence(test.mCall, true), test.mIds) << test.mCall;

    // Keyed by map-thing id, so a sequence loop sees nothing.
    EXPECT_TRUE(
        mHost.Holds("(function() local t = GetMapThings( { Name = 'Cellar' } ) return #t == 0 and t[502] == 'Rat' "
                    "and t[503] == 'Bat' and t[501] == nil end)()"));
    // Both bats are returned although only 501 is waiting.
    EXPECT_TRUE(mHost.Holds("(function() local t = GetMapThingsByType( { Name = 'Bat' } ) return t[501] == 'Bat' "
                            "and t[503] == 'Bat' and t[502] == nil end)()"));
}

TEST_F(ScriptActionIdTableQueriesTest, IntersectingIdsListADestinationOncePerSourceHoldingIt)
{
    // Shape points are world positions, not offsets from the thing's location. The first zone
    // covers x 0 to 100 and the second, shifted by 50, x 50 to 150.
    const std::vector<Vector2> square = {{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}, {0.0f, 100.0f}};
    Thing& first = AddNamed(10, "Zone", {"Zones"});
    first.mGeometry.emplace();
    first.mGeometry->mPoints = square;
    Thing& second = AddNamed(11, "Zone", {"Zones"});
    second.mGeometry.emplace();
    for (Vector2 point : square)
        second.mGeometry->mPoints.push_back(point + Vector2(50.0f, 0.0f));
    // Stands exactly where thing 1 is placed below but has no shape, so as a source it can hold
    // nothing.
    AddNamed(12, "Shapeless", {"Zones"}).mLocation = Vector2(60.0f, 50.0f);
    mHost.GetWorld().GetThing(1)->mLocation = Vector2(60.0f, 50.0f);
    mHost.GetWorld().GetThing(2)->mLocation = Vector2(20.0f, 50.0f);
    mHost.GetWorld().GetThing(4)->mLocation = Vector2(500.0f, 50.0f);
    // Thing 1 at x 60 lies in both zones and is listed twice, thing 2 at x 20 lies in the first
    // alone, and thing 4 at x 500 lies in neither.
    EXPECT_EQ(Sequence("GetIntersectingIds( { Ids = { 10, 11, 12 }, DestinationIds = { 1, 2, 4 } } )", true), "1 1 2");
    EXPECT_EQ(Sequence("GetIntersectingIds( { Id = 12, DestinationIds = { 1, 2, 4 } } )", false), "");
}

// A source at the origin and destinations around it: 21 at (30, 0), 22 at (0, 30), 23 at (60, 0),
// 24 at (0, 45) and 25, a long bar from x 40 to 400 whose centre lies far out.
class ScriptActionClosestIdsQueryTest : public ScriptActionIdTableQueriesTest
{
protected:
    // The base set-up runs first, so things 1 to 4 exist here too; they are not in "Ring" and
    // never count as destinations.
    void SetUp() override
    {
        ScriptActionIdTableQueriesTest::SetUp();
        AddNamed(10, "Hub", {"Hub"});
        const Vector2 ring[] = {{30.0f, 0.0f}, {0.0f, 30.0f}, {60.0f, 0.0f}, {0.0f, 45.0f}};
        for (int32_t i = 0; i < 4; ++i)
            AddNamed(21 + i, "Post", {"Ring"}).mLocation = ring[i];
        Thing& bar = AddNamed(25, "Bar", {"Ring"});
        // The location is the middle of the bar, (40 + 400) / 2 = 220, so its centre is far out of
        // reach while its near edge is only 40 from the source.
        bar.mLocation = Vector2(220.0f, 0.0f);
        bar.mGeometry.emplace();
        bar.mGeometry->mPoints = {{40.0f, -10.0f}, {400.0f, -10.0f}, {400.0f, 10.0f}, {40.0f, 10.0f}};
    }
};

TEST_F(ScriptActionClosestIdsQueryTest, DestinationsWithinTheDistanceOfTheSourcesCentre)
{
    struct Case
    {
        const char* mArgs;
        const char* mIds;
    };
    // The limit is exclusive: 24 at 45 is in for 50 but out for 45. A number given as text works,
    // and a missing or zero distance finds nothing. ScaleX 0.5 makes 21's 30 count as 60, which
    // drops it, while 22 and 24 on the y axis are untouched. ScaleX 3 does not widen the reach, or
    // 23 at 60 would count as 20. Precise collision measures to the bar's shape and so adds 25.
    const Case cases[] = {
        {"Id = 10, DestinationName = 'Ring', Distance = 50", "21 22 24"},
        {"Id = 10, DestinationName = 'Ring', Distance = '50'", "21 22 24"},
        {"Id = 10, DestinationName = 'Ring', Distance = 45", "21 22"},
        {"Id = 10, DestinationName = 'Ring'", ""},
        {"Id = 10, DestinationName = 'Ring', Distance = 0", ""},
        {"Id = 10, DestinationName = 'Ring', Distance = 50, ScaleX = 0.5", "22 24"},
        {"Id = 10, DestinationName = 'Ring', Distance = 50, ScaleX = 3", "21 22 24"},
        {"Id = 10, DestinationName = 'Ring', Distance = 50, PreciseCollision = true", "21 22 24 25"},
        {"Id = 10, DestinationName = 'Ring', Distance = 50, StopsUnits = true", ""},
        {"Id = 10, DestinationName = 'Ring', Distance = 50, StopsProjectiles = true", ""},
        {"DestinationName = 'Ring', Distance = 1000", ""},
        {"Id = 10, Distance = 1000", ""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Sequence(std::string("GetClosestIds( { ") + test.mArgs + " } )", true), test.mIds) << test.mArgs;
    // Three things match at this distance, so the cap has something to cut. Only the count is
    // checked, not which two are kept.
    EXPECT_TRUE(
        mHost.Holds("#GetClosestIds( { Id = 10, DestinationName = 'Ring', Distance = 50, MaximumCount = 2 } ) == 2"));
}

TEST_F(ScriptActionClosestIdsQueryTest, IgnoreSelfWithTwoSourcesAssertsAndLeavesOutTheLastSource)
{
    test::AssertRecorder asserts;
    // The centre is (15, 15): 21 to 24 lie within 100 of it.
    const std::string ids = Sequence(
        "GetClosestIds( { Ids = { 21, 22 }, DestinationName = 'Ring', Distance = 100, IgnoreSelf = true } )", true);
    EXPECT_TRUE(asserts.Saw("Cannot use param IgnoreSelf with multiple sources!"));
    // Which of the two sources comes last is not fixed, so either may be the one left out. 25 is
    // out in both cases, about 205 from the centre.
    EXPECT_TRUE(ids == "21 23 24" || ids == "22 23 24") << ids;
    asserts.Clear();
    // From 21 at (30, 0), 22 is about 42.4 away, 23 is 30 and 24 is about 54.1. With one source
    // the option drops 21 itself and raises no assert.
    EXPECT_EQ(
        Sequence("GetClosestIds( { Id = 21, DestinationName = 'Ring', Distance = 45, IgnoreSelf = true } )", true),
        "22 23");
    EXPECT_EQ(asserts.Count(), 0u);
}

// Real obstacles in the host's world: a wall with two attached things and two child obstacles, one
// of them destroyed.
TEST_F(ScriptActionIdTableQueriesTest, AttachedIdsListAttachedThingsThenTheChildObstaclesThatStillExist)
{
    // The grid comes before the first obstacle and is shut down after the last one is cleared.
    GridManager::Init(Rectangle(0, 0, 1000, 1000));
    ObstacleData* record = VEL_NEW(ObstacleData);
    record->mName = HashGuid("Wall");
    record->GetThingData()->mDef.mSize = Vector2(32.0f, 32.0f);
    GameDataManager::sObstacleDataMap[record->mName] = record;
    ObstacleManager& obstacles = *ObstacleManager::Instance();
    // Create fills these in with handles, which are not the same as the ids that scripts use.
    uint32_t wall = 0;
    uint32_t kept = 0;
    uint32_t destroyed = 0;
    const std::vector<HashGuid> groups = {HashGuid("Walls")};
    mHost.GetWorld().GetGroupManager()->GetOrCreateGroup(groups[0]);
    obstacles.Create(wall, record->mName, Vector2(100.0f, 100.0f), groups, HashGuid(), false);
    obstacles.Create(kept, record->mName, Vector2(200.0f, 100.0f), groups, HashGuid(), false);
    obstacles.Create(destroyed, record->mName, Vector2(300.0f, 100.0f), groups, HashGuid(), false);
    // Marking alone does not remove the obstacle; the update does, and from then on its handle
    // resolves to null.
    obstacles.GetObstacle(destroyed)->MarkDead();
    obstacles.Update(0.0f);
    ASSERT_EQ(obstacles.GetObstacle(destroyed), nullptr);
    Obstacle& parent = *obstacles.GetObstacle(wall);
    parent.AddChild(kept);
    // A handle kept after its obstacle went.
    parent.mChildren.push_back(destroyed);
    // No thing has the id 77, yet it is expected in the answer: attached ids are passed on as
    // stored, whereas child handles are resolved first.
    parent.mChildIds = {1, 77};
    const int32_t keptId = obstacles.GetObstacle(kept)->mId;

    EXPECT_EQ(Sequence("GetAttachedIds( { Id = " + std::to_string(parent.mId) + " } )", false),
              "1 77 " + std::to_string(keptId));
    // Thing 2 has one attached thing and thing 4 none, so a source without attachments adds
    // nothing to the list.
    mHost.GetWorld().GetThing(2)->mChildIds = {3};
    EXPECT_EQ(Sequence("GetAttachedIds( { Ids = { 2, 4 } } )", false), "3");
    // The obstacles, the grid and the data map are shared by the whole process, so they are
    // emptied here for later tests, obstacles first.
    obstacles.Clear();
    GridManager::Shutdown();
    GameDataManager::Release();
}

}  // namespace
}  // namespace vel
