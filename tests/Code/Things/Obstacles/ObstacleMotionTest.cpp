/*
 * Moves obstacles in each way they can move and checks where they and the obstacles attached to
 * them end up. Timed moves and physics velocity need steps of the manager's Update, while shifts,
 * teleports and placements act at once. The tree tests attach crates to each other and check that
 * positions and sort keys pass down from parent to child, even when a tree outgrows the fixed
 * storage of the walk. Expected positions are worked out from speed, time and distance, with a
 * small tolerance where float time adds up.
 */
#include "Code/Things/Obstacles/Obstacle.h"

#include "Code/Helpers/LuaTable.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Support/AssertRecorder.h"
#include "Support/LuaTestState.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <lua.hpp>

namespace vel
{
namespace
{

// 60 steps make one second, apart from float rounding.
constexpr float kStep = 1.0f / 60.0f;

// Provides three kinds of obstacle: "Wall" stops units and projectiles, "Crate" stops neither, and
// "Plank" blocks like the wall but is just 4 wide and 200 high, thin enough to be jumped over by
// one large push.
class ObstacleMotionTest : public test::WorldFixture
{
protected:
    void SetUp() override
    {
        test::WorldFixture::SetUp();
        AddObstacleData("Wall", true, true);
        AddObstacleData("Crate", false, false, 32.0f);
        AddObstacleData("Plank", true, true, 4.0f).GetThingData()->mDef.mSize = Vector2(4.0f, 200.0f);
        mLua = test::OpenLuaTestState();
    }

    void TearDown() override
    {
        // The world goes first, so that anything in it that still refers to Lua is released while
        // the state is open.
        test::WorldFixture::TearDown();
        test::CloseLuaTestState(mLua);
    }

    // Script arguments of a move: "Additive", "Angle", "Distance" as given.
    ScriptActionArgs MoveArgs(bool additive, float angle, float distance)
    {
        // The new table is left on top of the Lua stack, which is where LuaTable has to find it;
        // nothing may be pushed between these two lines.
        lua_newtable(mLua);
        const LuaTable table(mLua);
        table.SetBool("Additive", additive);
        table.SetDouble("Angle", angle);
        table.SetDouble("Distance", distance);
        return ScriptActionArgs(table);
    }

    void Step(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            mObstacles->Update(kStep);
    }

    // A root with two children, the first of which has a child of its own.
    void BuildTree(uint32_t& root, uint32_t& first, uint32_t& grandchild, uint32_t& second)
    {
        root = Spawn("Crate", Vector2(100, 100));
        first = Spawn("Crate", Vector2(200, 100));
        grandchild = Spawn("Crate", Vector2(300, 100));
        second = Spawn("Crate", Vector2(400, 100));
        ObstacleOf(root).AddChild(first);
        ObstacleOf(first).AddChild(grandchild);
        ObstacleOf(root).AddChild(second);
        // AddChild only links the obstacles. Refresh then lets each child work out again what
        // depends on having a parent, such as whether it blocks.
        for (uint32_t child : {first, grandchild, second})
            ObstacleOf(child).Refresh();
    }

    lua_State* mLua = nullptr;
};

TEST_F(ObstacleMotionTest, PhysicsPushesInSubStepsSoThinGeometryStopsAFastObstacle)
{
    Spawn("Plank", Vector2(200, 100));
    Obstacle& crate = ObstacleOf(Spawn("Crate", Vector2(150, 100)));
    crate.EnsurePhysics();
    // A push of no length meets nothing and reports no collision.
    EXPECT_FALSE(crate.ShiftWithCollision(Vector2(0, 0)));
    // One push of 100 would land past the plank; sub-steps of under 8 meet it.
    EXPECT_TRUE(crate.ShiftWithCollision(Vector2(100, 0)));
    EXPECT_LT(crate.GetLocation().x, 200.0f);

    // With nothing in the way the sub-steps add up to the full 20, and the result is false.
    Obstacle& free = ObstacleOf(Spawn("Crate", Vector2(1000, 1000)));
    EXPECT_FALSE(free.ShiftWithCollision(Vector2(20, 0)));
    EXPECT_NEAR(free.GetLocation().x, 1020.0f, 1e-3f);
}

TEST_F(ObstacleMotionTest, AMoveAtSpeedTakesItsDistanceOverSpeedAndThenLetsTheObstacleSleep)
{
    Obstacle& crate = ObstacleOf(Spawn("Crate", Vector2(100, 100)));
    ScriptActionArgs args;
    // A speed above 0 takes precedence over the duration of 10: 300 units at 100 per second last 3
    // seconds.
    crate.Move(Vector2(400, 100), nullptr, 10.0f, 100.0f, false, 0.0f, 0.0f, args, 1.0f);
    EXPECT_FALSE(crate.IsStopped());
    EXPECT_EQ(crate.GetMoveTarget(), Vector2(400, 100));
    // 90 steps are 1.5 seconds, so the crate has covered 150 of its 300 units.
    Step(90);
    EXPECT_NEAR(crate.GetLocation().x, 250.0f, 0.1f);
    // The test never calls Wake, so starting the move must have put the crate on the update list
    // by itself.
    EXPECT_EQ(mObstacles->GetList(ObstacleListKey::Update), std::vector<uint32_t>{crate.mHandle});
    Step(91);  // float time leaves a sliver of the 3 s after 180 steps
    EXPECT_NEAR(crate.GetLocation().x, 400.0f, 1e-3f);
    EXPECT_TRUE(crate.IsStopped());
    // An obstacle at rest gives its own location as its target, so a caller need not ask first
    // whether it moves.
    EXPECT_EQ(crate.GetMoveTarget(), crate.GetLocation());
    EXPECT_TRUE(mObstacles->GetList(ObstacleListKey::Update).empty());
}

TEST_F(ObstacleMotionTest, ASecondMoveRetargetsAndAnAdditiveOneAddsToTheEndPoints)
{
    Obstacle& crate = ObstacleOf(Spawn("Crate", Vector2(100, 100)));
    ScriptActionArgs plain;
    crate.Move(Vector2(300, 100), nullptr, 2.0f, 0.0f, false, 0.0f, 0.0f, plain, 1.0f);
    // About 0.52 of 2 seconds have passed, so the crate is near x 152 when it is sent elsewhere.
    Step(31);
    crate.Move(Vector2(100, 500), nullptr, 2.0f, 0.0f, false, 0.0f, 0.0f, plain, 1.0f);
    EXPECT_EQ(crate.GetMoveTarget(), Vector2(100, 500));
    // The second move starts where the crate is now. If it kept the first start of 100, the crate
    // would jump back.
    EXPECT_NEAR(crate.mMoveX.mStartValue, crate.GetLocation().x, 1e-3f);
    ScriptActionArgs upwards = MoveArgs(true, 90.0f, 50.0f);
    // While a move is running, the additive form ignores the destination (0, 0) and shifts the
    // target by angle and distance. An angle of 90 points up, towards smaller y, so (100, 500)
    // becomes (100, 450).
    crate.Move(Vector2(0, 0), nullptr, 2.0f, 0.0f, false, 0.0f, 0.0f, upwards, 1.0f);
    EXPECT_NEAR(crate.GetMoveTarget().x, 100.0f, 1e-3f);
    EXPECT_NEAR(crate.GetMoveTarget().y, 450.0f, 1e-3f);
    crate.Stop();
    EXPECT_TRUE(crate.IsStopped());

    // Not moving: an additive move starts a normal one to the destination.
    crate.Move(Vector2(700, 100), nullptr, 1.0f, 0.0f, false, 0.0f, 0.0f, upwards, 1.0f);
    // With no running move to add to, the destination is used as it is; the angle and distance of
    // the arguments play no part.
    EXPECT_EQ(crate.GetMoveTarget(), Vector2(700, 100));
}

TEST_F(ObstacleMotionTest, TreesMoveAsOneFromTheRootAndBySubtreeBelow)
{
    uint32_t root, first, grandchild, second;
    BuildTree(root, first, grandchild, second);
    // The root goes from (100, 100) to (150, 150), and the same offset of (50, 50) is added to
    // every obstacle below it.
    ObstacleOf(root).Teleport(Vector2(150, 150));
    EXPECT_EQ(ObstacleOf(grandchild).GetLocation(), Vector2(350, 150));
    EXPECT_EQ(ObstacleOf(second).GetLocation(), Vector2(450, 150));
    // A shift that starts further down moves that obstacle and what hangs below it, here the
    // grandchild. The parent and the sibling stay where they are.
    ObstacleOf(first).ShiftWithChildren(Vector2(0, 10));
    EXPECT_EQ(ObstacleOf(root).GetLocation(), Vector2(150, 150));
    EXPECT_EQ(ObstacleOf(first).GetLocation(), Vector2(250, 160));
    EXPECT_EQ(ObstacleOf(grandchild).GetLocation(), Vector2(350, 160));
    EXPECT_EQ(ObstacleOf(second).GetLocation(), Vector2(450, 150));
}

TEST_F(ObstacleMotionTest, SortKeysFollowTheDepthFirstOrderUnderTheRootsKey)
{
    uint32_t root, first, grandchild, second;
    BuildTree(root, first, grandchild, second);
    // A repeated handle is walked once.
    ObstacleOf(first).mChildren.push_back(grandchild);
    // The low 12 bits are cleared and then hold the place in the walk, so 0xABCDE777 gives the
    // root 0xABCDE000 and its tree the keys right after that.
    const uint64_t key = 0xABCDE000ull | 0x777;
    ObstacleOf(root).PropagateSortKey(key);
    const uint64_t base = key & ~uint64_t{0xFFF};
    EXPECT_EQ(ObstacleOf(root).mSortKey, base);
    EXPECT_EQ(ObstacleOf(first).mSortKey, base | 1);
    EXPECT_EQ(ObstacleOf(grandchild).mSortKey, base | 2);
    EXPECT_EQ(ObstacleOf(second).mSortKey, base | 3);
    // The index counts through the whole tree and not among siblings: this is the root's second
    // child, but it comes after the grandchild and gets 3.
    EXPECT_EQ(ObstacleOf(second).mChildIndex, 3u);
    EXPECT_EQ(ObstacleOf(first).mSortMode, SortMode::FromParent);
    // An attached obstacle never sorts its tree.
    ObstacleOf(first).PropagateSortKey(0);
    // The call is ignored because this obstacle has a parent. If it were carried out, key 0 would
    // tear the subtree away from the order of its root.
    EXPECT_EQ(ObstacleOf(grandchild).mSortKey, base | 2);
}

TEST_F(ObstacleMotionTest, ATreeBeyondTheFixedWalkStorageIsReportedAndWalkedWhole)
{
    // A chain of 140 obstacles outgrows the 128 visited buckets; a fan of 70 outgrows the stack.
    std::vector<uint32_t> chain;
    for (int32_t i = 0; i < 140; ++i)
        chain.push_back(Spawn("Crate", Vector2(10.0f + i, 2000)));
    std::vector<uint32_t> fan;
    const uint32_t hub = Spawn("Crate", Vector2(10, 2500));
    test::AssertRecorder asserts;
    for (size_t i = 1; i < chain.size(); ++i)
        ObstacleOf(chain[i - 1]).AddChild(chain[i]);
    for (int32_t i = 0; i < 70; ++i)
    {
        const uint32_t leaf = Spawn("Crate", Vector2(10.0f + i, 2700));
        // Written straight into the list, because AddChild would run into its attachment limit
        // before reaching 70 leaves.
        ObstacleOf(hub).mChildren.push_back(leaf);
        fan.push_back(leaf);
    }
    ObstacleOf(chain[0]).ShiftWithChildren(Vector2(0, 5));
    EXPECT_TRUE(asserts.Saw("FixedHashSet32 is full"));
    // A full set is reported, but the walk must go on. Exactly 5 was added to each y, so no
    // obstacle was left out and none was moved twice.
    for (uint32_t handle : chain)
        EXPECT_EQ(ObstacleOf(handle).GetLocation().y, 2005.0f);
    asserts.Clear();
    ObstacleOf(hub).ShiftWithChildren(Vector2(0, 5));
    EXPECT_TRUE(asserts.Saw("index out of bounds"));
    for (uint32_t handle : fan)
        EXPECT_EQ(ObstacleOf(handle).GetLocation().y, 2705.0f);
}

// The limit of 64 leaves room for 63 children. From then on the two forms differ: AddChild with an
// index refuses and leaves the new obstacle without a parent, while the plain form reports and
// attaches it all the same.
TEST_F(ObstacleMotionTest, TheAttachmentLimitRefusesOrReportsByForm)
{
    Obstacle& parent = ObstacleOf(Spawn("Crate", Vector2(100, 100)));
    for (int32_t i = 0; i < 62; ++i)
        parent.AddChild(Spawn("Crate", Vector2(100, 100)));
    parent.AddChild(Spawn("Crate", Vector2(100, 100)), 0);
    EXPECT_EQ(parent.mChildren.size(), 63u);
    {
        test::AssertRecorder asserts;
        const uint32_t refused = Spawn("Crate", Vector2(100, 100));
        parent.AddChild(refused, 0);
        EXPECT_TRUE(asserts.Saw("Obstacle attachment limit of 64 reached"));
        EXPECT_EQ(parent.mChildren.size(), 63u);
        EXPECT_EQ(ObstacleOf(refused).mParentHandle, Obstacle::kInvalidHandle);
    }
    test::AssertRecorder asserts;
    const uint32_t added = Spawn("Crate", Vector2(100, 100));
    parent.AddChild(added);
    EXPECT_TRUE(asserts.Saw("Obstacle attachment limit exceeded"));
    EXPECT_EQ(parent.mChildren.size(), 64u);
    EXPECT_EQ(ObstacleOf(added).mParentHandle, parent.mHandle);
}

TEST_F(ObstacleMotionTest, ADetachedObstacleBlocksAndSortsByItsDataAgain)
{
    const uint32_t parent = Spawn("Crate", Vector2(100, 100));
    const uint32_t wall = Spawn("Wall", Vector2(300, 100));
    ObstacleOf(parent).AddChild(wall);
    ObstacleOf(wall).Refresh();
    EXPECT_FALSE(ObstacleOf(wall).StopsUnits());
    // No sort walk has run in this test, so the index is set by hand. Otherwise it would already
    // be 0 and the reset could not be seen.
    ObstacleOf(wall).mChildIndex = 1;
    ObstacleOf(wall).DetachFromParent();
    // No Refresh is called here, so DetachFromParent has to bring back blocking and sort mode by
    // itself.
    EXPECT_TRUE(ObstacleOf(wall).StopsUnits());
    EXPECT_EQ(ObstacleOf(wall).mSortMode, SortMode::Isometric);
    EXPECT_EQ(ObstacleOf(wall).mChildIndex, 0u);
    EXPECT_TRUE(ObstacleOf(parent).mChildren.empty());
}

TEST_F(ObstacleMotionTest, PlacementFailsOnlyInsideWhatStopsUnits)
{
    Spawn("Wall", Vector2(500, 500));
    Spawn("Crate", Vector2(800, 500));
    SpawnUnit(AddUnitData("Imp"), Vector2(1100, 500));
    Obstacle& mover = ObstacleOf(Spawn("Crate", Vector2(100, 100)));
    // The place lies inside the wall, so the move is refused. The crate and the unit at the next
    // two places do not prevent one.
    EXPECT_FALSE(mover.MoveToDefault(Vector2(505, 505)));
    EXPECT_TRUE(mover.MoveToDefault(Vector2(805, 505)));
    EXPECT_TRUE(mover.MoveToDefault(Vector2(1100, 500)));
    EXPECT_TRUE(mover.MoveToDefault(Vector2(2000, 2000)));
    // IsAreaFree asks a different question: a unit makes an area taken, while the wall at (500,
    // 500) does not. The two checks can't stand in for each other.
    EXPECT_FALSE(Obstacle::IsAreaFree(Vector2(1100, 500)));
    EXPECT_TRUE(Obstacle::IsAreaFree(Vector2(500, 500)));
}

TEST_F(ObstacleMotionTest, PhysicsVelocityKeepsAnObstacleAwakeAndMovesItEachStep)
{
    Obstacle& crate = ObstacleOf(Spawn("Crate", Vector2(100, 100)));
    crate.EnsurePhysics();
    // The velocity is written directly into the component, so the crate has to be woken by hand.
    // At 60 units per second it covers 1 in each step, and 2 after two.
    crate.mPhysics->mVelocity = Vector2(60, 0);
    mObstacles->Wake(crate.mHandle);
    Step(2);
    EXPECT_NEAR(crate.GetLocation().x, 102.0f, 1e-3f);
    // An obstacle with velocity left must not fall asleep, or it would stop in mid-movement.
    EXPECT_EQ(mObstacles->GetList(ObstacleListKey::Update), std::vector<uint32_t>{crate.mHandle});
}

}  // namespace
}  // namespace vel
