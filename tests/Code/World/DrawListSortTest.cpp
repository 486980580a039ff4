/*
 * Checks how a draw list is put in order. BuildKey turns a component into a 64-bit key from its
 * sort mode, its kind and the order the scene graph gave its entity or its owner's; Sort does this
 * for the whole list, places secondary components between the others and sorts by key. The first
 * tests run the sort routines alone on made-up items and compare them with the standard stable
 * sort. The later ones number a few entities in a graph, read the orders back and work out the
 * expected keys from them.
 */
#include "Code/World/DrawListSort.h"

#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Light.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/ECS/EntityTestSupport.h"
#include "Support/AssertRecorder.h"
#include "Code/World/DrawListSortTestSupport.h"
#include "Code/Things/Animations/AnimationTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

namespace vel
{
namespace
{

using test::SortComponent;
// The key of a component whose entity, or whose owner's entity, the graph does not order.
constexpr uint64_t kUnplaced = DrawListSort::kUnplacedKey;

// Builds the expected key: order from bit 38 up, depth from bit 12, tie in the low 12 bits, so
// order decides first, then depth, then tie. An order of -1 becomes all ones in the top 26 bits
// and therefore sorts behind every small order instead of in front.
uint64_t Key(int64_t order, uint64_t depth, uint64_t tie)
{
    return (static_cast<uint64_t>(order) << 38) | ((depth & DrawListSort::kFieldMask) << 12) | (tie & 0xFFF);
}

class DrawListSortTest : public testing::Test
{
protected:
    // Adds the component to the list in call order, which is what stability is measured against.
    // The key is what the component holds before sorting, the depth its sort value.
    SortComponent* Make(uint32_t entity, SortMode mode, uint64_t key = 0, uint32_t depth = 0)
    {
        mOwned.push_back(std::make_unique<SortComponent>(entity, mode, key, depth));
        mList.push_back(mOwned.back().get());
        return mOwned.back().get();
    }

    // Owns the components through pointers, so that growth of the vector does not move them while
    // mList points at them. Tests also add their own objects to mList, which are not owned here.
    std::vector<std::unique_ptr<SortComponent>> mOwned;
    std::vector<IRenderComponent*> mList;
};

// Keys with many repeats, so that stability shows.
std::vector<SortItem> RandomItems(size_t count, uint32_t seed)
{
    // A fixed seed gives the same items on every run, so a failure can be repeated.
    std::mt19937_64 random(seed);
    std::vector<SortItem> items(count);
    for (size_t i = 0; i < count; ++i)
    {
        // 64 orders, 3 depths and 2 ties allow 384 different keys, so a list of 3000 items must
        // contain repeats.
        const uint64_t order = random() % 64;
        items[i].mKey = (order << 38) | ((random() % 3) << 12) | (random() % 2 == 0 ? 0 : 0xFFF);
        // Not a real component but a number that tells items with equal keys apart. It must never
        // be dereferenced; starting at 1 keeps it from being null.
        items[i].mComponent = reinterpret_cast<IRenderComponent*>(i + 1);
    }
    return items;
}

// Takes its items by value, so the caller's list keeps its unsorted order for the sorts under
// test.
std::vector<SortItem> StableReference(std::vector<SortItem> items)
{
    std::stable_sort(items.begin(), items.end(), [](const SortItem& a, const SortItem& b) { return a.mKey < b.mKey; });
    return items;
}

bool SameOrder(const std::vector<SortItem>& a, const std::vector<SortItem>& b)
{
    // Comparing the component as well as the key is what exposes an unstable sort: swapped items
    // with equal keys would otherwise pass.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SortItem& x, const SortItem& y) {
        return x.mKey == y.mKey && x.mComponent == y.mComponent;
    });
}

TEST(DrawListSortAlgorithms, EverySortIsStableAndAgreesWithStableSort)
{
    for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{17}, size_t{191}, size_t{192}, size_t{3000}})
    {
        const std::vector<SortItem> items = RandomItems(count, static_cast<uint32_t>(count));
        const std::vector<SortItem> expected = StableReference(items);
        std::vector<SortItem> buffer(count);

        std::vector<SortItem> radix = items;
        // The radix sort is called with at least one item, while the merge and insertion sorts are
        // also run on an empty list.
        if (count > 0)
            DrawListSort::RadixSort(radix.data(), buffer.data(), count);
        std::vector<SortItem> merge = items;
        DrawListSort::MergeSort(merge.data(), buffer.data(), count);
        std::vector<SortItem> insertion = items;
        DrawListSort::InsertionSort(insertion.data(), count);

        EXPECT_TRUE(SameOrder(radix, expected)) << count;
        EXPECT_TRUE(SameOrder(merge, expected)) << count;
        EXPECT_TRUE(SameOrder(insertion, expected)) << count;
    }
}

TEST(DrawListSortAlgorithms, RadixSkipsBytesAllItemsShareAndStillSortsTheOthers)
{
    std::vector<SortItem> items = RandomItems(500, 7);
    // Leaves just the second lowest byte free to differ and makes the other seven equal. That byte
    // takes six values, such as 0x0F or 0x20, over 500 items, so stability counts here too. The
    // result must end up in items however many passes were skipped.
    for (SortItem& item : items)
        item.mKey = (item.mKey & 0xFF00) | 0xAB000000000000CDull;
    const std::vector<SortItem> expected = StableReference(items);
    std::vector<SortItem> buffer(items.size());
    DrawListSort::RadixSort(items.data(), buffer.data(), items.size());
    EXPECT_TRUE(SameOrder(items, expected));
}

TEST_F(DrawListSortTest, WithoutGraphEveryComponentKeepsItsKeyAndEqualKeysKeepTheirOrder)
{
    // 10000 components need more scratch than a thread's allocator holds: the sort goes to the heap.
    const std::vector<SortItem> items = RandomItems(10000, 3);
    for (size_t i = 0; i < items.size(); ++i)
        Make(static_cast<uint32_t>(i + 1), SortMode::Isometric, items[i].mKey);
    std::vector<IRenderComponent*> before = mList;
    // The allocator's position must be the same afterwards: a sort that turns to the heap may not
    // leave scratch space reserved.
    const uint64_t offset = ThreadBumpAllocator::Current().mOffset;

    // Without a graph no keys are built, and the list is sorted by the keys the components already
    // hold.
    DrawListSort::Sort(mList, nullptr);

    std::stable_sort(before.begin(), before.end(),
                     [](const IRenderComponent* a, const IRenderComponent* b) { return a->mSortKey < b->mSortKey; });
    EXPECT_EQ(mList, before);
    EXPECT_EQ(ThreadBumpAllocator::Current().mOffset, offset);
}

TEST_F(DrawListSortTest, KeysFollowTheGraphBySortModeAndKind)
{
    IsometricSceneGraph graph(Rectangle(0, 0, 1000, 1000));
    SortComponent* back = Make(1, SortMode::Isometric);
    SortComponent* front = Make(2, SortMode::Isometric);
    // Its preset key of 5 must be replaced by the unplaced key, since it is isometric and the
    // graph is not told of it.
    SortComponent* outside = Make(3, SortMode::Isometric, 5);
    SortComponent* byId = Make(4, SortMode::Id, Key(1, 9, 9));
    Unit unit;
    unit.mEntity.mIndex = 5;
    unit.mEntity.mGeneration = 1;
    unit.mSortMode = SortMode::FromParent;
    unit.mSortValue = 33;
    mList.push_back(&unit);
    Projectile orphan;
    orphan.mSortMode = SortMode::FromParent;
    mList.push_back(&orphan);
    // The light reaches its owner through a handle, so the owner's entity lives.
    test::EntityScope entities;
    front->mEntity = entities.Create();
    Thing owner;
    owner.mEntity = front->mEntity;
    Light light;
    // The index is wider than the 12 bits of the tie, so the key keeps 0x234 of it.
    light.mEntity.mIndex = 0x1234;
    light.mSortMode = SortMode::FromParent;
    light.mSortValue = 7;
    light.mOwner = ThingHandle(&owner);
    mList.push_back(&light);
    // Which entity gets which order is left to the graph, so the orders are read back and not
    // assumed. The entities of outside and orphan are left out on purpose.
    test::NumberEntities(graph, {back->mEntity, front->mEntity, unit.mEntity});
    const int64_t backOrder = *graph.FindOrder(back->mEntity);
    const int64_t frontOrder = *graph.FindOrder(front->mEntity);
    const int64_t unitOrder = *graph.FindOrder(unit.mEntity);

    EXPECT_EQ(DrawListSort::BuildKey(*back, graph), Key(backOrder, 0, 0));
    EXPECT_EQ(DrawListSort::BuildKey(*outside, graph), kUnplaced);
    EXPECT_EQ(DrawListSort::BuildKey(*byId, graph), Key(1, 9, 9));
    // Without a parent the unit starts from 0 and takes its own order when the graph has it.
    EXPECT_EQ(DrawListSort::BuildKey(unit, graph), Key(unitOrder, 33, 1));
    EXPECT_EQ(DrawListSort::BuildKey(orphan, graph), kUnplaced);
    EXPECT_EQ(DrawListSort::BuildKey(light, graph), Key(frontOrder, 7, 0x234));
    // A light without an owner has no order to take over and keeps the key it holds.
    light.mOwner.Clear();
    light.mSortKey = 77;
    EXPECT_EQ(DrawListSort::BuildKey(light, graph), 77u);
}

TEST_F(DrawListSortTest, SecondaryIsPlacedJustBeforeTheFirstComponentOfSmallerDepth)
{
    IsometricSceneGraph graph(Rectangle(0, 0, 1000, 1000));
    SortComponent* a = Make(1, SortMode::Isometric, 0, 50);
    SortComponent* b = Make(2, SortMode::Isometric, 0, 10);
    SortComponent* c = Make(3, SortMode::Isometric, 0, 40);
    SortComponent* secondary = Make(4, SortMode::Secondary, 0, 30);
    // The secondary is not numbered; its place comes from the depths of the components that are.
    test::NumberEntities(graph, {a->mEntity, b->mEntity, c->mEntity});
    std::vector<SortComponent*> byOrder = {a, b, c};
    std::sort(byOrder.begin(), byOrder.end(),
              [&](auto* x, auto* y) { return *graph.FindOrder(x->mEntity) < *graph.FindOrder(y->mEntity); });

    DrawListSort::Sort(mList, &graph);

    // The first placed component (in draw order) with a depth below 30.
    const SortComponent* reference = *std::find_if(byOrder.begin(), byOrder.end(), [](auto* x) { return x->mSortValue < 30; });
    // Only b, with depth 10, lies below 30. If b has order 1, the secondary gets order 0 with
    // depth 30: behind the component placed at order 0, whose depth and tie are 0, and in front of
    // b.
    const int64_t order = *graph.FindOrder(reference->mEntity) - 1;
    EXPECT_EQ(secondary->mSortKey, Key(order, 30, 4));
    const auto at = std::find(mList.begin(), mList.end(), secondary);
    ASSERT_NE(at + 1, mList.end());
    if (order >= 0)
    {
        EXPECT_EQ(*(at + 1), reference);
    }
    EXPECT_TRUE(std::is_sorted(mList.begin(), mList.end(),
                               [](auto* x, auto* y) { return x->mSortKey < y->mSortKey; }));
}

TEST_F(DrawListSortTest, AnUnplacedComponentWithoutSmallerDepthOrAfterOrderZeroSortsLast)
{
    IsometricSceneGraph graph(Rectangle(0, 0, 1000, 1000));
    SortComponent* only = Make(1, SortMode::Isometric, 0, 5);
    SortComponent* deep = Make(2, SortMode::Secondary, 0, 1);
    SortComponent* shallow = Make(3, SortMode::Secondary, 0, 9);
    test::NumberEntities(graph, {only->mEntity});
    // The shallow case needs this: its reference has order 0, so one place earlier is -1.
    ASSERT_EQ(graph.FindOrder(only->mEntity), 0);

    DrawListSort::Sort(mList, &graph);

    // No depth below 1: order -1. Reference of order 0: order -1 too. Both behind the known one.
    EXPECT_EQ(deep->mSortKey, Key(-1, 1, 2));
    EXPECT_EQ(shallow->mSortKey, Key(-1, 9, 3));
    EXPECT_EQ(mList, (std::vector<IRenderComponent*>{only, deep, shallow}));
}

// An animation takes its owner's order with its own sort value as depth and a tie of 1, so it is
// drawn right after the owner. Behind its owner at order 1 it gets order 0 and depth 4, which is
// after the first component and before the owner.
TEST_F(DrawListSortTest, AnAnimationSortsWithItsOwnerAndOnePlaceBackWhenItDrawsBehindIt)
{
    IsometricSceneGraph graph(Rectangle(0, 0, 1000, 1000));
    SortComponent* a = Make(1, SortMode::Isometric);
    SortComponent* b = Make(2, SortMode::Isometric);
    test::NumberEntities(graph, {a->mEntity, b->mEntity});
    // first is drawn at order 0, second at order 1.
    const bool aFirst = *graph.FindOrder(a->mEntity) == 0;
    SortComponent* first = aFirst ? a : b;
    SortComponent* second = aFirst ? b : a;
    const int64_t secondOrder = *graph.FindOrder(second->mEntity);
    ASSERT_EQ(secondOrder, 1);
    Thing owner;
    owner.mEntity = second->mEntity;
    AnimationData data;
    test::TestAnimation animation(HashGuid("Glow"), Vector2());
    animation.mEntity.mIndex = 9;
    animation.mEntity.mGeneration = 1;
    animation.mSortMode = SortMode::FromParent;
    animation.mSortValue = 4;
    animation.pData = &data;

    struct Case
    {
        const char* mName;
        Thing* mOwner;
        bool mBehind;
        uint64_t mKey;
    };
    const Case cases[] = {
        {"with its owner", &owner, false, Key(secondOrder, 4, 1)},
        {"behind its owner", &owner, true, Key(secondOrder - 1, 4, 1)},
        {"without owner", nullptr, false, Key(0, 4, 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        animation.mOwner = c.mOwner;
        data.mDef.mDrawBehindOwner = c.mBehind;
        EXPECT_EQ(DrawListSort::BuildKey(animation, graph), c.mKey);
    }

    // An owner drawn first keeps its animation at order 0 rather than after everything.
    owner.mEntity = first->mEntity;
    animation.mOwner = &owner;
    EXPECT_EQ(DrawListSort::BuildKey(animation, graph), Key(0, 4, 1));
    // Gives the owner an index that was never numbered, so there is no order to inherit.
    owner.mEntity.mIndex = 77;
    EXPECT_EQ(DrawListSort::BuildKey(animation, graph), kUnplaced) << "an owner the graph lacks";
    owner.mEntity = Entity::Null();
}

// Obstacles attached to others, made by the obstacle manager in the world's entity manager.
class DrawListSortTreeTest : public DrawListSortTest
{
protected:
    // Both managers are shared by all tests in the process, so obstacles and grid entries left
    // behind would reach the next one.
    void TearDown() override
    {
        ObstacleManager::Instance()->Clear();
        DrawGridManager::Clear();
    }

    // Leaves the obstacle's handle with the caller, who needs it to attach the obstacle to
    // another.
    Obstacle* MakeObstacle(uint32_t& handle)
    {
        ObstacleManager* obstacles = ObstacleManager::Instance();
        Obstacle* obstacle = obstacles->GetObstacle(obstacles->CreateFromData(handle, &mData, Vector2(), {}, HashGuid(), false));
        mList.push_back(obstacle);
        return obstacle;
    }

    // Passed by address to each obstacle; TearDown clears the obstacles while this member still
    // lives.
    ObstacleData mData;
};

TEST_F(DrawListSortTreeTest, AttachedObstaclesFollowTheirRootInAttachmentOrder)
{
    IsometricSceneGraph graph(Rectangle(0, 0, 1000, 1000));
    uint32_t rootHandle = 0;
    uint32_t armHandle = 0;
    uint32_t handHandle = 0;
    // The list starts out of order, with the hand ahead of its root, so the expected result cannot
    // come from the input order.
    SortComponent* after = Make(1001, SortMode::Isometric);
    Obstacle* hand = MakeObstacle(handHandle);
    Obstacle* root = MakeObstacle(rootHandle);
    Obstacle* arm = MakeObstacle(armHandle);
    SortComponent* before = Make(1002, SortMode::Isometric);
    root->AddChild(armHandle);
    arm->AddChild(handHandle);
    // The indices run against the nesting: the hand hangs on the arm but has the smaller index. It
    // must come first, which shows that the index decides and not the depth of the tree.
    arm->mChildIndex = 2;
    hand->mChildIndex = 1;
    arm->mSortMode = SortMode::FromParent;
    hand->mSortMode = SortMode::FromParent;
    // Of the tree just the root is numbered, so arm and hand can get their order solely by
    // following the parent links up to it.
    test::NumberEntities(graph, {before->mEntity, root->mEntity, after->mEntity});
    if (*graph.FindOrder(before->mEntity) > *graph.FindOrder(after->mEntity))
        std::swap(before, after);

    DrawListSort::Sort(mList, &graph);

    // The root's order with the attachment index as tie: right after the root, by index.
    EXPECT_EQ(mList, (std::vector<IRenderComponent*>{before, root, hand, arm, after}));
    EXPECT_EQ(hand->mSortKey, Key(*graph.FindOrder(root->mEntity), 0, 1));

    // A tree whose root the graph does not order keeps its keys, as does an obstacle whose
    // parent link leads nowhere.
    IsometricSceneGraph empty(Rectangle(0, 0, 1000, 1000));
    arm->mSortKey = 55;
    EXPECT_EQ(DrawListSort::BuildKey(*arm, empty), 55u);
    // Cuts the link to the root. The graph still orders the root, but the arm can no longer reach
    // it and keeps its key.
    arm->mParentHandle = 0;
    arm->mSortKey = 66;
    EXPECT_EQ(DrawListSort::BuildKey(*arm, graph), 66u);
}

TEST_F(DrawListSortTest, AnUnhandledFromParentKindIsReportedAndKeepsItsKey)
{
    IsometricSceneGraph graph(Rectangle(0, 0, 1000, 1000));
    // The test component is none of the kinds that know a parent, such as units, lights or
    // obstacles. The key of 42 must survive, so that it still sorts by the key it had.
    SortComponent* odd = Make(1, SortMode::FromParent, 42);
    test::AssertRecorder recorder;
    EXPECT_EQ(DrawListSort::BuildKey(*odd, graph), 42u);
    EXPECT_TRUE(recorder.Saw("unhandled FromParent component type"));
}

}  // namespace
}  // namespace vel
