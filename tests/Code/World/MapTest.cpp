/*
 * Follows a Map through its life: taking a MapData record, sizing the world grids to its bounds,
 * replacing it and cleaning up. Records are allocated by NewMapData and pass to the map on Load,
 * which frees the previous record and its map things. The obstacle, useable and draw grids and the
 * camera are static and outlive a map, so the fixture resets shared state after each test.
 */
#include "Code/World/Map.h"

#include "Code/DataStructures/MapData/MapData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Helpers/SpatialHash32.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/Camera.h"
#include "Code/World/GridManager.h"
#include "Code/World/UseableManager.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/TriggerRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

class MapTest : public testing::Test
{
protected:
    // Static state survives the test's Map, so without this the next test would start with the old
    // grids and zoom.
    void TearDown() override
    {
        GridManager::Shutdown();
        UseableManager::Clear();
        Camera::Instance().Reset();
    }

    // A new record named `name` with the bounds; each group holds the map things of its ids.
    static MapData* NewMapData(const char* name, Rectangle bounds,
                               std::vector<std::pair<const char*, std::vector<int32_t>>> groups = {})
    {
        // The caller owns the record until it is given to a map. The map things inside are
        // separate allocations that go with it.
        MapData* data = VEL_NEW(MapData);
        data->mName = name;
        data->mBounds = bounds;
        for (const auto& [group, ids] : groups)
        {
            data->mDef.mThingGroups.emplace_back(HashGuid(group));
            for (int32_t id : ids)
            {
                MapThing* thing = NewMapThing(__FILE__, __LINE__, "MapTest");
                thing->mDef.mId = id;
                data->mDef.mThingGroups.back().AddThing(thing);
            }
        }
        return data;
    }
};

TEST_F(MapTest, WithoutDataTheNameIsEmptyAndCleanUpIsHarmless)
{
    Map map;
    EXPECT_EQ(map.GetName(), "");
    // Null, not an empty rectangle, so callers have to check before they dereference it.
    EXPECT_EQ(map.GetBounds(), nullptr);
    map.CleanUp();
    map.CleanUp();
    EXPECT_EQ(map.mData, nullptr);
    EXPECT_EQ(DrawGridManager::GetGroupGridCount(), 0u);
}

TEST_F(MapTest, LoadKeepsThePreviousNameAndSizesTheGridsToTheBounds)
{
    Map map;
    map.Load(NewMapData("A", Rectangle(-100, 50, 3000, 2000), {{"Floor", {1, 2}}, {"Walls", {3}}}));
    EXPECT_EQ(map.GetName(), "A");
    EXPECT_EQ(map.mPreviousName, "");
    const SpatialHash32& grid = GridManager::GetHash();
    EXPECT_EQ(grid.GetSquareSize(), 256);
    // Widths round up to whole squares: 3000 / 256 is 11.7, giving 12, and for the useables 3000 /
    // 1024 is 2.9, giving 3.
    EXPECT_EQ(grid.mGridWidth, 12);
    EXPECT_FLOAT_EQ(grid.mOrigin.y, 50.0f);
    const SpatialHash32& useables = UseableManager::GetGrid();
    EXPECT_EQ(useables.GetSquareSize(), 1024);
    EXPECT_EQ(useables.mGridWidth, 3);
    EXPECT_FLOAT_EQ(useables.mOrigin.x, -100.0f);

    // The second load frees the first map with its map things (the leak checker watches).
    map.Load(NewMapData("B", Rectangle(0, 0, 500, 500), {{"Floor", {7}}}));
    EXPECT_EQ(map.GetName(), "B");
    EXPECT_EQ(map.mPreviousName, "A");
}

TEST_F(MapTest, DegenerateBoundsBecomeAFiveThousandSquareAtTheirOrigin)
{
    Map map;
    // Just the width is zero. One empty side is enough for both to be replaced, so the height of
    // 300 is lost too, while the origin (20, 30) stays.
    MapData* data = NewMapData("Flat", Rectangle(20, 30, 0, 300));
    data->mDef.mAmbientLightColor = Vector3(0.25f, 0.5f, 0.75f);
    map.Load(data);
    EXPECT_EQ(*map.GetBounds(), Rectangle(20, 30, 5000, 5000));
    EXPECT_EQ(map.mAmbientLightColor, Vector3(0.25f, 0.5f, 0.75f));
    const SpatialHash32& grid = GridManager::GetHash();
    EXPECT_EQ(grid.GetSquareSize(), 256);
    EXPECT_EQ(grid.mGridWidth, 20);
    // The width is 5000 / 256 rounded up, 20, yet the height for the same extent is 32. The two
    // are not computed alike, so do not derive one from the other.
    EXPECT_EQ(grid.GetGridHeight(), 32);
    EXPECT_FLOAT_EQ(grid.mOrigin.x, 20.0f);
}

TEST_F(MapTest, AThingFiledUnderARepeatedGroupNameIsFreedOnce)
{
    Map map;
    MapData* data = NewMapData("Twice", Rectangle(0, 0, 100, 100), {{"Floor", {1}}});
    // A header may repeat a group name; the loader files the thing into both groups.
    data->mDef.mThingGroups.push_back(data->mDef.mThingGroups.front());
    map.Load(data);
    // The copied group holds the same MapThing pointer as the first. Freeing group by group
    // without remembering what is gone would free it twice.
    map.CleanUp();
    EXPECT_EQ(map.mData, nullptr);
}

TEST_F(MapTest, SettingDataOverDataOrWithoutANameIsReportedAndKept)
{
    Map map;
    map.Load(NewMapData("A", Rectangle(0, 0, 100, 100)));
    MapData* unnamed = NewMapData("", Rectangle(0, 0, 100, 100));
    // Kept before SetData overwrites the pointer; it is the last handle on the first record.
    MapData* first = map.mData;
    {
        // The inner scope limits the recorder to this one call. Both conditions are broken at
        // once, and both must be reported.
        test::AssertRecorder asserts;
        map.SetData(unnamed);
        EXPECT_TRUE(asserts.Saw("Call CleanUp() first or use Replace()"));
        EXPECT_TRUE(asserts.Saw("Missing map name!"));
    }
    EXPECT_EQ(map.mData, unnamed);
    // The replaced record was the caller's to clean up.
    VEL_DELETE(first);
}

TEST_F(MapTest, ReplaceSwapsTheRecordAndAnUnnamedOneTakesTheCurrentName)
{
    Map map;
    map.Load(NewMapData("Keep", Rectangle(0, 0, 100, 100)));
    MapData* edited = NewMapData("", Rectangle(0, 0, 200, 200));
    map.Replace(edited);
    EXPECT_EQ(map.mData, edited);
    EXPECT_EQ(map.GetName(), "Keep");
    // Freeing the old record before taking the new one would leave the map with a dangling pointer
    // here. Unlike after SetData, the test has no record to delete.
    map.Replace(edited);
    EXPECT_EQ(map.mData, edited) << "replacing a record with itself keeps it";
}

TEST_F(MapTest, LoadTriggersRunForTheMapNameAndTakeTheAmbientColourAgain)
{
    const test::TriggerRecorder scripts({Trigger::OnAnyLoad});
    Map map;
    map.Load(NewMapData("Crypt", Rectangle(0, 0, 100, 100)));
    // Changed after Load has copied the colour, so the check below passes only if the refresh
    // copies it again.
    map.mData->mDef.mAmbientLightColor = Vector3(0.1f, 0.2f, 0.3f);
    EXPECT_TRUE(map.RefreshAfterLoadTriggers());
    // Exactly one entry: loading and refreshing together run the trigger once.
    EXPECT_EQ(scripts.Texts(), (std::vector<std::string>{"OnAnyLoad name=Crypt"}));
    EXPECT_EQ(map.mAmbientLightColor, Vector3(0.1f, 0.2f, 0.3f));
}

TEST_F(MapTest, ResetWorldSpatialClearsTheGridsAndTheCamera)
{
    GridManager::Init(Rectangle(0, 0, 1000, 1000));
    // The update after queueing gives unit 4 the chance to be filed, so the reset has something to
    // clear.
    GridManager::QueueRefile(4, GridCategoryBit(GridCategory::Units), 0);
    GridManager::Update();
    Camera::Instance().mZoom = 3.0f;
    Map::ResetWorldSpatial();
    EXPECT_EQ(GridManager::FindEntry(4, GridIdKind::Unit), nullptr);
    EXPECT_EQ(DrawGridManager::GetGroupGridCount(), 0u);
    EXPECT_FLOAT_EQ(Camera::Instance().mZoom, 1.0f);
}

}  // namespace
}  // namespace vel
