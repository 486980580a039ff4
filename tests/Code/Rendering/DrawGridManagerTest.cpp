/*
 * Exercises the grid that files things by group and by the squares their rectangles cover, from
 * queued changes to the lists a gather hands to drawing. Re-file and removal requests wait until
 * Update applies them, while Remove acts at once, so the tests call Update before they look at the
 * result of a queued change. Gathers are checked on one group's grid, against a slower reference
 * walk, and as jobs over the visible groups. Squares are 1024 units on a side, which explains most
 * of the coordinates chosen here.
 */
#include "Code/Rendering/DrawGridManager.h"

#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Helpers/ScratchArray.h"
#include "Code/Helpers/SpatialHash32.h"
#include "Code/Rendering/DrawGridTestSupport.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

namespace vel
{
namespace
{
using Squares = std::vector<int32_t>;

class DrawGridManagerTest : public test::DrawGridFixture
{
};

TEST_F(DrawGridManagerTest, ThingsAreFiledInEverySquareTheyCoverAndMovedOnlyWhenTheirSquaresChange)
{
    Thing& small = FileThing(Rectangle(100, 100, 50, 50), "Props");
    Thing& wide = FileThing(Rectangle(1000, 1000, 100, 100), "Props");
    Thing& other = FileThing(Rectangle(100, 100, 50, 50), "Walls");
    EXPECT_EQ(SquaresOf("Props", small), Squares{Square(0, 0)});
    // From 1000 to 1100 the rectangle crosses the border at 1024 on both axes, hence two columns
    // by two rows.
    EXPECT_EQ(SquaresOf("Props", wide), (Squares{Square(0, 0), Square(0, 1), Square(1, 0), Square(1, 1)}));
    EXPECT_EQ(SquaresOf("Walls", other), Squares{Square(0, 0)});
    // The rectangle of other equals that of small, but each group has its own grid, so neither
    // shows up in the other's squares.
    EXPECT_TRUE(SquaresOf("Props", other).empty());
    EXPECT_EQ(DrawGridManager::GetGroupGridCount(), 2u);
    uint32_t packed = 0;
    ASSERT_TRUE(DrawGridManager::FindGroupGrid(HashGuid("Props"))->FindArea(ThingHandle(&wide), packed));
    // The filed area is packed into one word, with the index of its first square in the upper 16
    // bits and that of its last in the lower 16.
    EXPECT_EQ(packed, static_cast<uint32_t>(Square(0, 0) << 16 | Square(1, 1)));

    // Within the same squares nothing moves; across them the old squares are emptied.
    static_cast<test::GridObstacle&>(wide).mRect = Rectangle(1010, 990, 100, 100);
    // The new rectangle runs from 1010 to 1110 and from 990 to 1090, so it still crosses 1024 on
    // both axes. Changing the rectangle files nothing by itself; the thing has to be queued.
    DrawGridManager::QueueRefile(ThingHandle(&wide));
    // Queuing twice must do no harm: a single Update clears the request and leaves the thing once
    // in each square.
    DrawGridManager::QueueRefile(ThingHandle(&wide));
    EXPECT_TRUE(DrawGridManager::IsRefilePending(ThingHandle(&wide)));
    DrawGridManager::Update();
    EXPECT_FALSE(DrawGridManager::IsRefilePending(ThingHandle(&wide)));
    EXPECT_EQ(SquaresOf("Props", wide), (Squares{Square(0, 0), Square(0, 1), Square(1, 0), Square(1, 1)}));
    static_cast<test::GridObstacle&>(wide).mRect = Rectangle(3000, 5000, 10, 10);
    DrawGridManager::QueueRefile(ThingHandle(&wide));
    DrawGridManager::Update();
    // 3000 / 1024 is 2.9 and 5000 / 1024 is 4.9, and 10 more units cross no border, so one square
    // is left.
    EXPECT_EQ(SquaresOf("Props", wide), Squares{Square(2, 4)});
}

TEST_F(DrawGridManagerTest, GroupChangesRefileUnderTheNewGroupAndRemovalWinsOverTheQueue)
{
    Thing& mover = FileThing(Rectangle(100, 100, 10, 10), "A");
    Thing& leaver = FileThing(Rectangle(100, 100, 10, 10), "A");

    // Queued for removal: out of every group, filed under the group it has now, in one update.
    mover.mGroupNames = {HashGuid("B")};
    // The thing now names only B while its squares are still in A. A removal that went by its
    // current groups alone would leave it behind in A.
    DrawGridManager::QueueRemove(ThingHandle(&mover));
    EXPECT_TRUE(DrawGridManager::IsRemovalPending(ThingHandle(&mover)));
    DrawGridManager::Update();
    EXPECT_TRUE(SquaresOf("A", mover).empty());
    EXPECT_EQ(SquaresOf("B", mover), Squares{Square(0, 0)});

    // Removed while queued: out of every group and not filed again.
    leaver.mGroupNames = {HashGuid("B")};
    DrawGridManager::QueueRemove(ThingHandle(&leaver));
    DrawGridManager::QueueRefile(ThingHandle(&leaver));
    // Both queues hold the thing at this point. Remove has to cancel those requests too, or the
    // Update that follows would file it under B.
    DrawGridManager::Remove(ThingHandle(&leaver));
    DrawGridManager::Update();
    EXPECT_TRUE(SquaresOf("A", leaver).empty());
    EXPECT_TRUE(SquaresOf("B", leaver).empty());

    // Removed unqueued: out of its own group at once.
    DrawGridManager::Remove(ThingHandle(&mover));
    EXPECT_TRUE(SquaresOf("B", mover).empty());
}

TEST_F(DrawGridManagerTest, ScreenPlacedHiddenGoneAndForeignThingsAreHandledAsTheQueueRules)
{
    Thing& screen = FileThing(Rectangle(100, 100, 10, 10), "A");
    screen.mUseScreenLocation = true;
    DrawGridManager::QueueRemove(ThingHandle(&screen));
    // The request is declined although the thing is still filed under A, so a screen-placed thing
    // can't be taken out this way.
    EXPECT_FALSE(DrawGridManager::IsRemovalPending(ThingHandle(&screen)));
    // A re-file takes it out: it no longer belongs in the grid.
    DrawGridManager::QueueRefile(ThingHandle(&screen));
    DrawGridManager::Update();
    EXPECT_TRUE(SquaresOf("A", screen).empty());

    // MakeThing, unlike FileThing, leaves the thing out of the grid.
    Thing& hidden = MakeThing(Rectangle(100, 100, 10, 10), "A");
    hidden.mVisible = false;
    DrawGridManager::QueueRemove(ThingHandle(&hidden));
    EXPECT_FALSE(DrawGridManager::IsRemovalPending(ThingHandle(&hidden)));

    // A handle whose entity is gone: the queue only logs, the update skips it.
    Entity stale;
    stale.mIndex = 30000;
    stale.mGeneration = 9;
    // Pairs a pointer to a live object with an entity that doesn't exist, so the handle has to be
    // judged by its entity and not by its pointer.
    const ThingHandle gone(&hidden, stale);
    DrawGridManager::QueueRemove(gone);
    EXPECT_FALSE(DrawGridManager::IsRemovalPending(gone));
    DrawGridManager::QueueRefile(gone);
    DrawGridManager::Update();
    // Nothing is left in A: the screen thing was taken out, the hidden one was never filed and the
    // stale handle was skipped.
    EXPECT_EQ(DrawGridManager::FindGroupGrid(HashGuid("A"))->GetThingCount(), 0u);

    // A plain thing is reported and queued all the same.
    Thing plain;
    plain.mDisposed = false;
    plain.mName = HashGuid("Lamp");
    // The entity is real, so unlike the stale handle above this one gets as far as the type check.
    plain.mEntity = mEntities->Create();
    test::AssertRecorder recorder;
    DrawGridManager::QueueRefile(ThingHandle(&plain));
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "Unknown type 17 in draw grid, Lamp");
    // The report is only a notice: the request still goes into the queue.
    EXPECT_TRUE(DrawGridManager::IsRefilePending(ThingHandle(&plain)));
}

TEST_F(DrawGridManagerTest, ClearEmptiesTheQueuesAndTheGridsUntilTheNextInit)
{
    Thing& filed = FileThing(Rectangle(100, 100, 10, 10), "A");
    Thing& queued = MakeThing(Rectangle(100, 100, 10, 10), "A");
    DrawGridManager::QueueRefile(ThingHandle(&queued));
    DrawGridManager::Clear();
    EXPECT_FALSE(DrawGridManager::IsRefilePending(ThingHandle(&queued)));
    EXPECT_TRUE(SquaresOf("A", filed).empty());

    // After Clear a re-file request has no effect, even for a thing that was filed before; the
    // grid needs Init first.
    DrawGridManager::QueueRefile(ThingHandle(&filed));
    DrawGridManager::Update();
    EXPECT_TRUE(SquaresOf("A", filed).empty());

    DrawGridManager::Init(kMapArea);
    // Init starts without any group grids. The one for A comes back when the next Update files a
    // thing under it.
    EXPECT_EQ(DrawGridManager::GetGroupGridCount(), 0u);
    DrawGridManager::QueueRefile(ThingHandle(&filed));
    DrawGridManager::Update();
    EXPECT_EQ(SquaresOf("A", filed), Squares{Square(0, 0)});
}

std::vector<IRenderComponent*> Sorted(std::vector<IRenderComponent*> list)
{
    // Puts a copy in address order so that lists compare regardless of gather order. Duplicates
    // are kept, so a thing gathered twice still fails the comparison.
    std::sort(list.begin(), list.end());
    return list;
}

TEST_F(DrawGridManagerTest, AGatherTakesEachVisibleThingOnceAndCountsItInItsFirstSquare)
{
    // The view covers squares (0,0) and (1,0) wholly and reaches into (0,1) and (1,1) by 100.
    const Rectangle view(0, 0, 2048, 1124);
    Thing& spanning = FileThing(Rectangle(900, 900, 300, 300), "A");  // squares (0,0) to (1,1)
    Thing& inside = FileThing(Rectangle(1500, 500, 10, 10), "A");     // (1,0)
    Thing& touching = FileThing(Rectangle(300, 1124, 10, 10), "A");   // (0,1), top edge on the view's
    Thing& below = FileThing(Rectangle(300, 1200, 10, 10), "A");      // (0,1), out of view
    Thing& far = FileThing(Rectangle(3500, 3500, 10, 10), "A");       // (3,3), never looked at
    MapThing placed;
    // Linked after filing, which is enough, because map things are counted during the gather.
    inside.mMapThing = &placed;

    GroupGrid& grid = *DrawGridManager::FindGroupGrid(HashGuid("A"));
    // Were spanning counted in every square it covers, (1,0) would reach 2 together with inside,
    // and (0,1) would reach 2 together with touching. Counting it in (0,0) alone keeps the largest
    // count at 1.
    const GatherResult result = grid.Gather(view);
    EXPECT_EQ(Sorted(grid.mDrawn), Sorted({&spanning, &inside, &touching}));
    EXPECT_EQ(Sorted(grid.mTexts), Sorted(grid.mDrawn));
    EXPECT_TRUE(grid.mModels.empty());
    EXPECT_EQ(result.mDrawn, 3u);
    EXPECT_EQ(result.mMapThings, 1u);
    // Square (0,0) counts the spanning thing; (0,1), (1,0) and (1,1) count one each at most.
    EXPECT_EQ(result.mMaxInSquare, 1u);
    // This one shares square (0,1) with touching, but the view covers that square only partly, so
    // things there are tested by their own rectangles.
    EXPECT_FALSE(std::count(grid.mDrawn.begin(), grid.mDrawn.end(), &below));
    EXPECT_FALSE(std::count(grid.mDrawn.begin(), grid.mDrawn.end(), &far));

    // A thing whose entity went is reported each gather and skipped.
    Entity stale;
    stale.mIndex = 30001;
    stale.mGeneration = 9;
    const ThingHandle gone(&far, stale);
    // Put straight into the square, because Update skips a handle whose entity is gone and would
    // never file it.
    grid.mSquares[static_cast<uint64_t>(Square(0, 0))].Insert(gone, 0);
    test::AssertRecorder recorder;
    EXPECT_EQ(grid.Gather(view).mDrawn, 3u);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "false");
    EXPECT_TRUE(recorder.Saw("Invalid ThingHandle"));
}

// The gather as a walk that remembers every entity it judged: the things it takes, in order, and
// the most taken in one square.
std::pair<std::vector<IRenderComponent*>, uint32_t> GatherWithSeenSet(const GroupGrid& grid, const Rectangle& view)
{
    // The cells are used without a range check, so this walk relies on GetCell to keep views that
    // reach past the map within the grid.
    const SpatialHash32& hash = *grid.mGeometry;
    const SpatialHash32::Cell first = hash.GetCell(static_cast<float>(view.x), static_cast<float>(view.y));
    const SpatialHash32::Cell last =
        hash.GetCell(static_cast<float>(view.x + view.width), static_cast<float>(view.y + view.height));
    std::set<uint32_t> seen;
    std::vector<IRenderComponent*> taken;
    uint32_t most = 0;
    for (int32_t x = first.x; x <= last.x; ++x)
    {
        for (int32_t y = first.y; y <= last.y; ++y)
        {
            const Rectangle square(x * DrawGridManager::kSquareSize, y * DrawGridManager::kSquareSize,
                                   DrawGridManager::kSquareSize, DrawGridManager::kSquareSize);
            uint32_t count = 0;
            for (const auto& entry : *grid.GetSquare(hash.GetSquareIndex(SpatialHash32::Cell{x, y})))
            {
                Thing* thing = entry.first.Get();
                // An entity is remembered when first met, whether it is taken or not. Later
                // squares neither take it nor count it, so it adds only to the first of its
                // squares that the view reaches.
                if (!seen.insert(entry.first.mEntity.ToWord()).second)
                    continue;
                // A square wholly inside the view gives up all its things untested; elsewhere each
                // thing's own rectangle decides.
                if (Rectangle::Contains(view, square) || Rectangle::Intersects(view, thing->GetVisibleRect(false)))
                {
                    taken.push_back(thing);
                    ++count;
                }
            }
            most = std::max(most, count);
        }
    }
    return {taken, most};
}

TEST_F(DrawGridManagerTest, AThingIsJudgedInTheFirstOfItsSquaresTheViewReachesAsASeenSetWould)
{
    // The fixed seed repeats the same things and views on each run, so a failing view can be
    // reproduced.
    std::mt19937 random(5);
    std::uniform_int_distribution<int32_t> position(-200, 4000);
    // A side of up to 2500 can reach over four squares, and positions from -200 let some things
    // start off the map.
    std::uniform_int_distribution<int32_t> size(1, 2500);
    for (int32_t i = 0; i < 80; ++i)
        MakeThing(Rectangle(position(random), position(random), size(random), size(random)), "A");
    for (const auto& thing : mThings)
        DrawGridManager::QueueRefile(ThingHandle(thing.get()));
    DrawGridManager::Update();
    GroupGrid& grid = *DrawGridManager::FindGroupGrid(HashGuid("A"));

    // Views that start inside things' areas, cover squares wholly, reach past the map or see one
    // square only.
    std::vector<Rectangle> views = {Rectangle(1100, 1100, 1500, 1500), Rectangle(2100, 100, 500, 500),
                                    Rectangle(1024, 0, 2048, 4096), Rectangle(-500, 3000, 6000, 3000)};
    for (int32_t i = 0; i < 30; ++i)
        views.emplace_back(position(random), position(random), size(random), size(random));
    // The view at (1100, 1100) starts in square (1,1). A thing filed from (0,0) to (2,2) must be
    // judged there, because its own first square is never visited.
    for (const Rectangle& view : views)
    {
        const GatherResult result = grid.Gather(view);
        const auto [expected, most] = GatherWithSeenSet(grid, view);
        // Compared unsorted on purpose: the gather must also match the walk's order, column by
        // column and down each column.
        EXPECT_EQ(grid.mDrawn, expected) << view.x << "," << view.y << " " << view.width << "x" << view.height;
        EXPECT_EQ(result.mDrawn, expected.size());
        EXPECT_EQ(result.mMaxInSquare, most) << view.x << "," << view.y;
    }
}

TEST_F(DrawGridManagerTest, AGatherNeedsNoScratchMemory)
{
    Thing& a = FileThing(Rectangle(100, 100, 10, 10), "A");
    Thing& b = FileThing(Rectangle(200, 100, 10, 10), "A");
    GroupGrid& grid = *DrawGridManager::FindGroupGrid(HashGuid("A"));

    ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
    ScratchScope scope(allocator);
    // Uses up this thread's scratch memory except for 64 bytes. Gather is called directly, so it
    // runs on the same thread and would have to ask this allocator; the scope gives the memory
    // back at the end.
    ASSERT_NE(allocator.Alloc(allocator.GetCapacity() - allocator.mOffset - 64, 4), nullptr);
    test::AssertRecorder recorder;
    const GatherResult result = grid.Gather(Rectangle(0, 0, 1000, 1000));
    EXPECT_EQ(recorder.Count(), 0u);
    EXPECT_EQ(result.mDrawn, 2u);
    EXPECT_EQ(Sorted(grid.mDrawn), Sorted({&a, &b}));
}

TEST_F(DrawGridManagerTest, WithoutVisibleGroupsTheRootComesBackAndTheTotalsFollowTheRules)
{
    GroupDrawMap drawLists;
    GroupDrawMap textLists;
    GroupDrawMap modelLists;
    Job* empty = DrawGridManager::GatherThingsToDraw(drawLists, textLists, modelLists);
    EXPECT_STREQ(JobSystem::GetJobName(empty), "GatherThingsToDraw Root");
    // The root is handed back unstarted even when there is nothing to gather, so the caller still
    // has to run it and wait for it.
    JobSystem::Run(empty);
    JobSystem::Wait(empty);

    FileThing(Rectangle(100, 100, 10, 10), "A");
    Job* none = DrawGridManager::GatherThingsToDraw(drawLists, textLists, modelLists);
    EXPECT_STREQ(JobSystem::GetJobName(none), "GatherThingsToDraw Root");
    JobSystem::Run(none);
    JobSystem::Wait(none);
    // A thing is filed under A, but no visible group leads to it, so both totals are zero and no
    // list is made.
    EXPECT_EQ(DrawGridManager::GetDrawnThings(), 0u);
    EXPECT_EQ(DrawGridManager::GetDrawnMapThings(), 0u);
    EXPECT_TRUE(drawLists.empty());
}

TEST_F(DrawGridManagerTest, VisibleGroupsGatherEachThingInViewOnceIntoTheWorldsLists)
{
    World world;
    world.mGroupManager = VEL_NEW(GroupManager);
    world.mGroupManager->GetOrCreateGroup(HashGuid("A"));
    world.mGroupManager->GetOrCreateGroup(HashGuid("B"));
    world.mGroupManager->GetOrCreateGroup(HashGuid("Hidden"))->SetVisible(false);
    Camera& camera = Camera::Instance();
    // The camera is shared, so its view is saved here and put back at the end of the test.
    const Rectangle savedView = camera.mViewRect;
    camera.mViewRect = Rectangle(0, 0, 1500, 1500);

    // One thing spans four squares: it is still gathered once.
    Thing& wide = FileThing(Rectangle(1000, 1000, 100, 100), "A");
    Thing& near = FileThing(Rectangle(10, 10, 10, 10), "A");
    FileThing(Rectangle(3000, 3000, 10, 10), "A");  // out of view
    Thing& other = FileThing(Rectangle(20, 20, 10, 10), "B");
    FileThing(Rectangle(20, 20, 10, 10), "Hidden");

    Job* job = DrawGridManager::GatherThingsToDraw(world.mGroupDrawLists, world.mTextDrawLists, world.mModelDrawLists);
    // With visible groups to gather, a different job comes back than the bare root of the empty
    // case. The caller treats both alike.
    EXPECT_STREQ(JobSystem::GetJobName(job), "DrawGrid wrapperJob");
    JobSystem::Run(job);
    // The jobs fill the world's lists and the totals, so neither may be read before this returns.
    JobSystem::Wait(job);
    EXPECT_EQ(Sorted(world.mGroupDrawLists[HashGuid("A")]), Sorted({&wide, &near}));
    EXPECT_EQ(world.mGroupDrawLists[HashGuid("B")], (std::vector<IRenderComponent*>{&other}));
    // A hidden group gets no list at all, not even an empty one, although its thing lies in view.
    EXPECT_FALSE(world.mGroupDrawLists.contains(HashGuid("Hidden")));
    // The total runs over all visible groups: wide and near from A, and other from B.
    EXPECT_EQ(DrawGridManager::GetDrawnThings(), 3u);
    camera.mViewRect = savedView;
}

}  // namespace
}  // namespace vel
