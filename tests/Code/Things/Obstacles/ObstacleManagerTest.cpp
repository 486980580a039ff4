/*
 * Exercises the obstacle manager through a test world: creating obstacles from data and from map
 * records, attaching them in trees, destroying, waking, gathering for drawing, dumping and
 * filtering. Obstacles are named by handles, which the manager resolves to objects and files in
 * lists by key. Destruction is deferred: an obstacle is marked or queued, and it resolves until
 * Update or FlushDestroys removes it together with its attached obstacles. The tests therefore
 * flush before they check that a handle is dead.
 */
#include "Code/Things/Obstacles/ObstacleManager.h"

#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Platform/Os/Log.h"
#include "Support/AssertRecorder.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class ObstacleManagerTest : public test::WorldFixture
{
protected:
    void SetUp() override
    {
        // The world has to be up before a data record is added. Wall is the record that most tests
        // spawn from.
        test::WorldFixture::SetUp();
        AddObstacleData("Wall", true, true);
    }

    // A root with `width` attached obstacles, each with `width` of its own.
    std::vector<uint32_t> BuildTree(uint32_t root, size_t width)
    {
        // The order is the root, then each child followed directly by its own children, so the
        // last element is a leaf for any width above 0. The total is 1 + width + width * width: 7
        // for a width of 2.
        std::vector<uint32_t> all{root};
        for (size_t i = 0; i < width; ++i)
        {
            const uint32_t child = Spawn("Wall", Vector2(10, 10));
            // Parents are looked up by handle at each use, so no reference is held across the
            // spawns in between.
            ObstacleOf(root).AddChild(child);
            all.push_back(child);
            for (size_t j = 0; j < width; ++j)
            {
                const uint32_t grandchild = Spawn("Wall", Vector2(10, 10));
                ObstacleOf(child).AddChild(grandchild);
                all.push_back(grandchild);
            }
        }
        return all;
    }
};

TEST_F(ObstacleManagerTest, HandlesStartAtOneAndAStaleGenerationStopsResolving)
{
    const uint32_t first = Spawn("Wall", Vector2(100, 100));
    EXPECT_EQ(first, 1u);
    // Handle 0 names no obstacle, which lets a failed creation return it.
    EXPECT_EQ(mObstacles->GetObstacle(0), nullptr);
    EXPECT_EQ(mObstacles->GetList(ObstacleListKey::All), std::vector<uint32_t>{first});
    EXPECT_EQ(mObstacles->GetRootHandle(first), first);

    ObstacleOf(first).MarkDead();
    EXPECT_NE(mObstacles->GetObstacle(first), nullptr) << "found until the flush";
    // Update carries out the destruction that MarkDead asked for.
    mObstacles->Update(1.0f / 60.0f);
    EXPECT_EQ(mObstacles->GetObstacle(first), nullptr);
    EXPECT_TRUE(mObstacles->GetList(ObstacleListKey::All).empty());
    EXPECT_EQ(GridManager::FindEntry(first, GridIdKind::Obstacle), nullptr) << "it left the grid at once";

    const uint32_t reused = Spawn("Wall", Vector2(100, 100));
    // The low bits hold the slot and the bits from 24 up the generation: slot 1 in generation 1 is
    // 16777217. The old handle 1 therefore does not reach the new obstacle in the same slot.
    EXPECT_EQ(reused, (1u << 24) | 1u) << "the slot comes back with the next generation";
    EXPECT_EQ(mObstacles->GetObstacle(first), nullptr);
}

TEST_F(ObstacleManagerTest, AMapsObstaclesKeepTheirIdsAndBlockUnlessAttachedOrWithoutCollision)
{
    // Records must exist before the map loads, since an obstacle without its data is not created.
    AddObstacleData("Crate", false, false);
    LoadMap("Courtyard");
    const std::vector<uint32_t>& all = mObstacles->GetList(ObstacleListKey::All);
    ASSERT_EQ(all.size(), 6u);
    // The map's ids, each on one obstacle.
    std::map<int32_t, uint32_t> handleOf;
    for (uint32_t handle : all)
        handleOf[ObstacleOf(handle).mId] = handle;
    // Six distinct keys with a lowest of 1 and a highest of 6 can only be the ids 1 to 6.
    ASSERT_EQ(handleOf.size(), 6u);
    EXPECT_EQ(handleOf.begin()->first, 1);
    EXPECT_EQ(handleOf.rbegin()->first, 6);
    const auto blocks = [](Vector2 point) {
        return GridManager::IsLocationBlocked(point, false, true, true, false, false, false);
    };
    EXPECT_TRUE(blocks(Vector2(200, 200)));
    EXPECT_FALSE(blocks(Vector2(200, 260))) << "attached";
    EXPECT_FALSE(blocks(Vector2(200, 320))) << "attached below an attached one";
    EXPECT_FALSE(blocks(Vector2(600, 200))) << "the map turns its collision off";
    EXPECT_TRUE(blocks(Vector2(1000, 200)));
    EXPECT_EQ(ObstacleOf(handleOf[3]).mParentHandle, handleOf[2]);
    // Obstacle 3 hangs on 2 and 2 on 1, so the root is found by climbing past the direct parent.
    EXPECT_EQ(mObstacles->GetRootHandle(handleOf[3]), handleOf[1]);

    // Destroying the gate takes the bar and the lamp with it.
    ObstacleOf(handleOf[1]).MarkDead();
    mObstacles->Update(1.0f / 60.0f);
    for (int32_t id : {1, 2, 3})
        EXPECT_EQ(mObstacles->GetObstacle(handleOf[id]), nullptr) << id;
    // The three in the chain are gone and the other 3 of the 6 remain.
    EXPECT_EQ(mObstacles->GetList(ObstacleListKey::All).size(), 3u);
}

// The dump's lines, as the log receives them.
struct DumpLog
{
    static void Take(void* user, uint32_t, const char* line, size_t length)
    {
        // The given length decides how much is taken, and no separator is added: the line breaks
        // in the expected texts come from the log itself.
        static_cast<DumpLog*>(user)->mText.append(line, length);
    }
    // The log keeps a pointer to this object until the destructor removes the sink, so a DumpLog
    // must stay where it was constructed.
    DumpLog() : mSlot(Log::AddSink(&Take, this)) {}
    ~DumpLog() { Log::RemoveSink(mSlot); }
    // Declared before mSlot and therefore constructed first, so the text is ready by the time the
    // sink is registered.
    std::string mText;
    int mSlot;
};

TEST_F(ObstacleManagerTest, TheDumpCountsObstaclesByNameAndByAttachedObstacles)
{
    {
        DumpLog empty;
        ObstacleManager::Dump(std::span<const uint32_t>());
        EXPECT_EQ(empty.mText, "==== START DUMP OBSTACLES ====\nObstacle count: 0\n=============================\n"
                               "==== END DUMP OBSTACLES ====\n");
    }
    AddObstacleData("Crate", false, false);
    BuildTree(Spawn("Wall", Vector2(10, 10)), 2);
    Spawn("Crate", Vector2(300, 300));
    // Created after the spawns, so nothing logged while spawning gets into the compared text.
    DumpLog log;
    ObstacleManager::Dump(mObstacles->GetList(ObstacleListKey::All));
    // The first block counts by name: 7 walls from the tree and 1 crate. The second counts by
    // number of attached obstacles: the 4 grandchildren and the crate have 0, which makes 5, while
    // the root and its 2 children have 2 each, which makes 3.
    EXPECT_EQ(log.mText, "==== START DUMP OBSTACLES ====\nObstacle count: 8\nWall: 7\nCrate: 1\n"
                         "=============================\n0: 5\n2: 3\n==== END DUMP OBSTACLES ====\n");
}

TEST_F(ObstacleManagerTest, ClearThenResetRestartsTheHandles)
{
    Spawn("Wall", Vector2(100, 100));
    Spawn("Wall", Vector2(200, 100));
    mObstacles->Clear();
    EXPECT_TRUE(mObstacles->GetList(ObstacleListKey::All).empty());
    mObstacles->Reset();
    // Reset also forgets the generations: the result is plain 1, where reusing a destroyed slot
    // would give a handle with a generation in its upper bits.
    EXPECT_EQ(Spawn("Wall", Vector2(100, 100)), 1u);
}

TEST_F(ObstacleManagerTest, DestroyingAParentTakesItsWholeTreeFromEveryList)
{
    const uint32_t root = Spawn("Wall", Vector2(10, 10));
    const std::vector<uint32_t> tree = BuildTree(root, 2);
    const uint32_t other = Spawn("Wall", Vector2(500, 500));
    // The leaf is filed in a second list, so its destruction has to clear more than the list of
    // all obstacles.
    mObstacles->AddToList(tree.back(), ObstacleListKey::Gathered);
    EXPECT_EQ(mObstacles->GetRootHandle(tree.back()), root);

    // A child destroyed alone leaves its parent's list of children first.
    const uint32_t leaf = tree.back();
    // The parent's handle is read while the leaf still resolves; after the flush it could not be
    // asked.
    const uint32_t leafParent = ObstacleOf(leaf).mParentHandle;
    mObstacles->QueueDestroy(leaf);
    mObstacles->FlushDestroys();
    // The parent had 2 children, so 1 is left. A stale child handle here would be met again when
    // the root's tree is destroyed below.
    EXPECT_EQ(ObstacleOf(leafParent).mChildren.size(), 1u);
    EXPECT_TRUE(mObstacles->GetList(ObstacleListKey::Gathered).empty());

    mObstacles->QueueDestroy(root);
    mObstacles->FlushDestroys();
    for (uint32_t handle : tree)
        EXPECT_EQ(mObstacles->GetObstacle(handle), nullptr) << handle;
    // The unattached wall survives, so destruction follows the tree and not the data name.
    EXPECT_EQ(mObstacles->GetList(ObstacleListKey::All), std::vector<uint32_t>{other});
}

TEST_F(ObstacleManagerTest, ATreeBeyondSixtyFourPendingHandlesIsDestroyedWhole)
{
    const uint32_t root = Spawn("Wall", Vector2(10, 10));
    const std::vector<uint32_t> tree = BuildTree(root, 12);
    // A width of 12 gives 1 + 12 + 144 = 157 handles. The ASSERT keeps the test above 64 if the
    // helper's shape changes.
    ASSERT_GT(tree.size(), 64u);
    mObstacles->QueueDestroy(root);
    mObstacles->FlushDestroys();
    for (uint32_t handle : tree)
        EXPECT_EQ(mObstacles->GetObstacle(handle), nullptr) << handle;
}

TEST_F(ObstacleManagerTest, WakesReachTheUpdateListAtTheNextStepAndIdleObstaclesSleepAgain)
{
    const uint32_t wall = Spawn("Wall", Vector2(10, 10));
    const uint32_t busy = Spawn("Wall", Vector2(500, 10));
    ObstacleOf(busy).mStateFlags |= Obstacle::kAlwaysUpdate;
    mObstacles->Wake(wall);
    mObstacles->Wake(busy);
    // A wake only queues the handle, in order of calling; the update list takes it at the next
    // Update.
    EXPECT_EQ(mObstacles->GetPendingWakes(), (std::vector<uint32_t>{wall, busy}));
    mObstacles->Update(1.0f / 60.0f);
    EXPECT_TRUE(mObstacles->GetPendingWakes().empty());
    // The plain wall had nothing to do and is out of the list after a single step, while the flag
    // keeps the other one in.
    EXPECT_EQ(mObstacles->GetList(ObstacleListKey::Update), std::vector<uint32_t>{busy});
}

TEST_F(ObstacleManagerTest, GatheredObstaclesDrawWithTheirTextWhenVisible)
{
    ObstacleData& sign = AddObstacleData("Sign", false, false);
    // Set on the record before the spawns, because obstacles placed on the screen are in the
    // gathered list from creation, without a call to AddToList.
    sign.GetThingData()->mDef.mUseScreenLocation = true;
    Obstacle& shown = ObstacleOf(Spawn("Sign", Vector2(10, 10)));
    Obstacle& hidden = ObstacleOf(Spawn("Sign", Vector2(20, 10)));
    EXPECT_EQ(mObstacles->GetList(ObstacleListKey::Gathered), (std::vector<uint32_t>{shown.mHandle, hidden.mHandle}));
    shown.EnsureText();
    hidden.EnsureText();
    hidden.mVisible = false;
    GroupDrawMap groups;
    GroupDrawMap texts;
    GroupDrawMap models;
    mObstacles->GatherDrawables(&groups, &texts, &models);
    EXPECT_EQ(groups[kGroup], std::vector<IRenderComponent*>{&shown});
    // The hidden sign stays in the gathered list but yields neither itself nor its text. The text
    // entry is the obstacle, not a separate object.
    EXPECT_EQ(texts[kGroup], std::vector<IRenderComponent*>{&shown});
    EXPECT_TRUE(models[kGroup].empty());
}

TEST_F(ObstacleManagerTest, MissingDataCreatesNothing)
{
    test::AssertRecorder asserts;
    // Starting from 99 shows that the failed call writes 0 to the handle and does not merely leave
    // it alone.
    uint32_t handle = 99;
    EXPECT_EQ(mObstacles->Create(handle, HashGuid("Nothing"), Vector2(), {}, HashGuid(), true), 0u);
    EXPECT_EQ(handle, 0u);
    MapThing mapThing(GameDataType::Obstacle, HashGuid("Nothing"), Vector2(), kGroup, 5);
    EXPECT_EQ(mObstacles->CreateFromMapThing(handle, &mapThing, true), 0u);
    // The two ways of creating word their reports differently, so each message proves that its own
    // path noticed the missing record.
    EXPECT_TRUE(asserts.Saw("Missing ObstacleData with name Nothing"));
    EXPECT_TRUE(asserts.Saw("Missing ObstacleData for Nothing"));
    EXPECT_TRUE(mObstacles->GetList(ObstacleListKey::All).empty());
}

TEST_F(ObstacleManagerTest, FlippedMapsMirrorTheObstacleAndKeepTheRecord)
{
    ConfigOptions::FlipMapThings = true;
    mWorld->mMap.mThingsCentre = Vector2(1000, 0);
    MapThing mapThing(GameDataType::Obstacle, HashGuid("Wall"), Vector2(900, 300), kGroup, 8);
    mapThing.mDef.mAngle = 30.0f;
    mapThing.mDef.mSkewAngle = 10.0f;
    // Created twice, as a map change or the editor's replacement does: the second is flipped
    // from the same record as the first.
    for (int32_t pass = 0; pass < 2; ++pass)
    {
        uint32_t handle = 0;
        mObstacles->CreateFromMapThing(handle, &mapThing, false);
        const Obstacle& obstacle = ObstacleOf(handle);
        // The x is mirrored about the centre of the things: 2 * 1000 - 900 = 1100, and y stays.
        // Had the first pass written 1100 back to the record, the second would give 900.
        EXPECT_EQ(obstacle.mLocation, Vector2(1100, 300)) << pass;
        // The record holds degrees and the obstacle radians: 360 - 30 = 330 degrees, times pi /
        // 180, is about 5.76.
        EXPECT_NEAR(obstacle.GetAngle(), 330.0f * 0.017453292f, 1e-4f) << "a one-angle graphic mirrors to 360 - a";
        EXPECT_TRUE(obstacle.mBody->IsFlippedHorizontally()) << pass;
        mObstacles->QueueDestroy(handle);
        mObstacles->FlushDestroys();
    }
    // The option is static and would flip the maps of later tests if left on. The checks above are
    // EXPECTs, which do not leave the test on failure, so this line is still reached.
    ConfigOptions::FlipMapThings = false;
    EXPECT_EQ(mapThing.mDef.mAngle, 30.0f);
    EXPECT_EQ(mapThing.mDef.mSkewAngle, 10.0f);
    EXPECT_EQ(mapThing.mDef.mLocation, Vector2(900, 300));
}

TEST_F(ObstacleManagerTest, FiltersNeedEveryWordSomewhere)
{
    Obstacle& wall = ObstacleOf(Spawn("Wall", Vector2(10, 10)));
    wall.mGroupNames.push_back(HashGuid("Doors"));
    struct Case
    {
        std::vector<std::string> words;
        bool matches;
    };
    const std::string id = std::to_string(wall.mId);
    // No words match everything. The data name is compared in lower case and the words are not
    // converted, so wall matches and Wall does not, while a group name matches as written. Words
    // may be found in different fields, such as the start of the id and a group, but one word
    // found nowhere rejects the obstacle.
    const Case cases[] = {{{}, true},
                          {{"wall"}, true},
                          {{"Wall"}, false},
                          {{id.substr(0, 3), "Doors"}, true},
                          {{"wall", "Cellar"}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ThingMatchesFilter(c.words, &wall), c.matches) << testing::PrintToString(c.words);
    // A word may match inside a longer text, as ab does in xabx.
    EXPECT_TRUE(MatchesAllFilterWords({"ab", "cd"}, {"xabx", "cd"}));
    EXPECT_FALSE(MatchesAllFilterWords({"ab", "zz"}, {"xabx", "cd"}));
}

TEST_F(ObstacleManagerTest, CountByNamePutsTheMostCommonFirst)
{
    AddObstacleData("Crate", false, false);
    const uint32_t handles[] = {Spawn("Crate", Vector2()), Spawn("Wall", Vector2()), Spawn("Crate", Vector2())};
    const auto counts = CountByName(std::span<const uint32_t>(handles));
    ASSERT_EQ(counts.size(), 2u);
    // Each entry pairs the hash of a data name with its count, so the two crates come before the
    // one wall.
    EXPECT_EQ(counts[0], std::make_pair(HashGuid("Crate"), 2u));
    EXPECT_EQ(counts[1], std::make_pair(HashGuid("Wall"), 1u));
}

}  // namespace
}  // namespace vel
