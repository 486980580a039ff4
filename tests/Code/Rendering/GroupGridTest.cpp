#include "Code/Rendering/GroupGrid.h"

#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/SpatialHash32.h"
#include "Code/Helpers/Value.h"
#include "Code/Rendering/DrawGridTestSupport.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/World/Camera.h"
#include "Support/AssertRecorder.h"
#include "Code/Things/Animations/AnimationTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace vel
{
namespace
{

// What a gather hands on: the finds in order, the texts and models, and the counts.
struct Gathered
{
    std::vector<IRenderComponent*> mDrawn;
    std::vector<IRenderComponent*> mTexts;
    std::vector<IRenderComponent*> mModels;
    uint32_t mMapThings = 0;
    uint32_t mMaxInSquare = 0;

    bool operator==(const Gathered&) const = default;
};

// The gather as it would run reading every thing afresh: nothing kept in the squares is used.
Gathered GatherReadingEveryThing(const GroupGrid& grid, const Rectangle& view)
{
    const SpatialHash32& hash = *grid.mGeometry;
    const SpatialHash32::Cell first = hash.GetCell(static_cast<float>(view.x), static_cast<float>(view.y));
    const SpatialHash32::Cell last =
        hash.GetCell(static_cast<float>(view.x + view.width), static_cast<float>(view.y + view.height));
    const uint32_t rowMask = (1u << hash.mGridHeightShift) - 1;
    Gathered gathered;
    for (int32_t x = first.x; x <= last.x; ++x)
    {
        for (int32_t y = first.y; y <= last.y; ++y)
        {
            const Rectangle square(x * DrawGridManager::kSquareSize, y * DrawGridManager::kSquareSize,
                                   DrawGridManager::kSquareSize, DrawGridManager::kSquareSize);
            uint32_t count = 0;
            for (const auto& [handle, entry] : *grid.GetSquare(hash.GetSquareIndex(SpatialHash32::Cell{x, y})))
            {
                Thing* thing = handle.Get();
                const uint32_t firstSquare = entry.mArea >> 16;
                if (x != std::max(static_cast<int32_t>(firstSquare >> hash.mGridHeightShift), first.x) ||
                    y != std::max(static_cast<int32_t>(firstSquare & rowMask), first.y))
                    continue;
                if (!Rectangle::Contains(view, square) && !Rectangle::Intersects(view, thing->GetVisibleRect(false)))
                    continue;
                gathered.mDrawn.push_back(thing);
                ++count;
                gathered.mMapThings += thing->GetMapThing() != nullptr ? 1 : 0;
                if (thing->mText != nullptr)
                    gathered.mTexts.push_back(thing);
                if (thing->IsModel())
                    gathered.mModels.push_back(thing);
            }
            gathered.mMaxInSquare = std::max(gathered.mMaxInSquare, count);
        }
    }
    return gathered;
}

Gathered GatherKept(GroupGrid& grid, const Rectangle& view)
{
    const GatherResult result = grid.Gather(view);
    EXPECT_EQ(result.mDrawn, grid.mDrawn.size());
    return Gathered{grid.mDrawn, grid.mTexts, grid.mModels, result.mMapThings, result.mMaxInSquare};
}

// Obstacles drawn where their main animation stands, their draw rectangle cached by the obstacle
// until it is told of a change, as in the game.
class GroupGridTest : public test::DrawGridFixture
{
protected:
    void TearDown() override
    {
        Camera::Instance().mZoom = mSavedZoom;
        for (const auto& obstacle : mObstacles)
            obstacle->mAnimation = nullptr;
        mObstacles.clear();
        mAnimations.clear();
        test::DrawGridFixture::TearDown();
    }

    Obstacle& MakeObstacle(Vector2 at)
    {
        auto obstacle = std::make_unique<Obstacle>();
        obstacle->mDisposed = false;
        obstacle->mId = static_cast<int32_t>(mObstacles.size()) + 1;
        obstacle->mEntity = mEntities->Create();
        obstacle->mGroupNames = {HashGuid("A")};
        obstacle->MarkDrawRectDirty();
        mAnimations.push_back(std::make_unique<test::TestAnimation>(HashGuid("Prop"), at));
        obstacle->mAnimation = mAnimations.back().get();
        mAnimations.back()->mOwner = obstacle.get();
        mObstacles.push_back(std::move(obstacle));
        return *mObstacles.back();
    }

    const float mSavedZoom = Camera::Instance().mZoom;
    std::vector<std::unique_ptr<Animation>> mAnimations;
    std::vector<std::unique_ptr<Obstacle>> mObstacles;
    MapThing mPlaced;
};

// The walk a gather reads is the square's map in the map's order, with what the square keeps,
// through growth, removals that shift the map's entries back, and keeping while the walk is stale.
TEST(ThingSquareTest, TheWalkFollowsTheMapThroughEveryChange)
{
    ThingSquare square;
    std::vector<ThingHandle> handles;
    std::mt19937 random(5);
    std::uniform_int_distribution<int32_t> step(0, 3);
    const auto expectWalkIsMap = [&square]() {
        const std::vector<ThingSquare::Slot>& walk = square.Walk();
        ASSERT_EQ(walk.size(), static_cast<size_t>(std::distance(square.begin(), square.end())));
        size_t at = 0;
        for (const auto& [listed, entry] : square)
        {
            const ThingSquare::Slot& slot = walk[at++];
            EXPECT_EQ(slot.mEntity, listed.mEntity);
            EXPECT_EQ(slot.mFirstSquare, entry.mArea >> 16);
            EXPECT_EQ(slot.mKept, entry.mKept);
            EXPECT_EQ(slot.mVisibleRect, entry.mVisibleRect);
        }
    };
    for (uint32_t i = 1; i <= 300; ++i)
    {
        Entity entity;
        entity.mIndex = i * 37 % 1021;
        handles.emplace_back(nullptr, entity);
        square.Insert(handles.back(), i << 16 | i);
        const ThingHandle& some = handles[std::uniform_int_distribution<size_t>(0, handles.size() - 1)(random)];
        switch (step(random))
        {
        case 0:
            square.Erase(some);
            break;
        case 1:
            square.SetKept(some, ThingSquareEntry::kKept, Rectangle(static_cast<int32_t>(i), 0, 1, 1));
            break;
        case 2:
            expectWalkIsMap();
            // Kept while the walk is current: both hold it.
            square.SetKept(some, ThingSquareEntry::kKept | ThingSquareEntry::kText, Rectangle(0, 0, 2, 2));
            expectWalkIsMap();
            break;
        default:
            break;
        }
    }
    expectWalkIsMap();
}

TEST_F(GroupGridTest, KeptRectanglesAndKindsAnswerAsTheThingsDoAfterEveryChange)
{
    std::mt19937 random(23);
    std::uniform_real_distribution<float> place(-300.0f, 4400.0f);
    std::uniform_int_distribution<int32_t> corner(-500, 4000);
    std::uniform_int_distribution<int32_t> side(1, 3000);
    std::uniform_int_distribution<int32_t> change(0, 7);
    mPlaced.SetParallaxAmount(1.5f);
    for (int32_t i = 0; i < 60; ++i)
    {
        Obstacle& obstacle = MakeObstacle(Vector2(place(random), place(random)));
        if (i % 3 == 0)
            obstacle.EnsureText();
        if (i % 7 == 0)
            obstacle.InitMapThing(&mPlaced);
        DrawGridManager::QueueRefile(ThingHandle(&obstacle));
    }
    DrawGridManager::Update();
    GroupGrid& grid = *DrawGridManager::FindGroupGrid(HashGuid("A"));
    Camera& camera = Camera::Instance();

    std::uniform_int_distribution<size_t> pick(0, mObstacles.size() - 1);
    for (int32_t round = 0; round < 200; ++round)
    {
        Obstacle& obstacle = *mObstacles[pick(random)];
        switch (change(random))
        {
        case 0:  // a move the obstacle is told of
            obstacle.mAnimation->SetLocation(Vector2(place(random), place(random)));
            obstacle.OnChanged();
            break;
        case 1:  // a move it is not told of: its own cache keeps the old rectangle
            obstacle.mAnimation->SetLocation(Vector2(place(random), place(random)));
            break;
        case 2:
            obstacle.ScaleParallax(obstacle.mParallax > 1.0f ? 0.5f : 2.0f);
            break;
        case 3:  // the zoom moves the rectangles of things drawn larger
            camera.mZoom = camera.mZoom == 1.0f ? 2.0f : 1.0f;
            break;
        case 4:
            obstacle.EnsureText();
            break;
        case 5:
            obstacle.OnAnimationSet(obstacle.mAnimation);
            break;
        case 6:
            obstacle.InitMapThing(&mPlaced);
            break;
        default:
            DrawGridManager::Update();
            break;
        }
        for (int32_t i = 0; i < 3; ++i)
        {
            const Rectangle view(corner(random), corner(random), side(random), side(random));
            const Gathered kept = GatherKept(grid, view);
            EXPECT_EQ(kept, GatherReadingEveryThing(grid, view))
                << "round " << round << " view " << view.x << "," << view.y << " " << view.width << "x" << view.height;
        }
    }
    // The squares did keep rectangles, so the comparison above tested them.
    EXPECT_TRUE(std::any_of(mObstacles.begin(), mObstacles.end(),
                            [](const auto& obstacle) { return obstacle->mDrawGridKeepsRect; }));
}

TEST_F(GroupGridTest, AThingDrawnLargerOrUnsettledIsReadEachGatherAndAForgottenOneAgain)
{
    Obstacle& settled = MakeObstacle(Vector2(100.0f, 100.0f));
    Obstacle& larger = MakeObstacle(Vector2(200.0f, 100.0f));
    larger.ScaleParallax(2.0f);
    test::GridObstacle& unsettled = MakeThing(Rectangle(300, 100, 10, 10), "A");
    for (Thing* thing : std::initializer_list<Thing*>{&settled, &larger, &unsettled})
        DrawGridManager::QueueRefile(ThingHandle(thing));
    DrawGridManager::Update();
    GroupGrid& grid = *DrawGridManager::FindGroupGrid(HashGuid("A"));

    // The view covers the things' square in part, so each is judged by its rectangle.
    const Rectangle view(50, 50, 500, 500);
    grid.Gather(view);
    EXPECT_TRUE(settled.mDrawGridKeepsRect);
    EXPECT_FALSE(larger.mDrawGridKeepsRect);
    EXPECT_FALSE(unsettled.mDrawGridKeepsRect);

    // Told of a change, the squares forget the rectangle; the next gather reads it again.
    settled.mAnimation->SetLocation(Vector2(900.0f, 900.0f));
    settled.OnChanged();
    EXPECT_FALSE(settled.mDrawGridKeepsRect);
    EXPECT_EQ(grid.mSquares[0].Find(ThingHandle(&settled))->mKept, 0);
    grid.Gather(view);
    EXPECT_EQ(std::count(grid.mDrawn.begin(), grid.mDrawn.end(), &settled), 0);
    EXPECT_TRUE(settled.mDrawGridKeepsRect);
    EXPECT_EQ(grid.mSquares[0].Find(ThingHandle(&settled))->mVisibleRect, Rectangle(900, 900, 0, 0));

    // A script's write by name goes around the setters; the squares forget all the same.
    ASSERT_TRUE(
        ReflectionHelper::SetPropertyByName<Thing>(&settled, "Parallax", Value(2.0f), ValueChangeType::Absolute, true));
    EXPECT_FALSE(settled.mDrawGridKeepsRect);
    EXPECT_EQ(grid.mSquares[0].Find(ThingHandle(&settled))->mKept, 0);
}

// Squares found all alive skip the liveness reads until an entity dies: one that died since is
// reported again in every square that lists it, while other managers' deaths change nothing.
TEST_F(GroupGridTest, AThingWhoseEntityDiesAfterAGatherIsReportedInEachOfItsSquares)
{
    Obstacle& spanning = FileSettledThing(Rectangle(900, 100, 300, 10), "A");  // squares 0 and 8
    Obstacle& alone = FileSettledThing(Rectangle(100, 100, 10, 10), "A");      // square 0
    GroupGrid& grid = *DrawGridManager::FindGroupGrid(HashGuid("A"));
    const Rectangle view(0, 0, 2048, 500);
    for (int32_t gather = 0; gather < 2; ++gather)
        EXPECT_EQ(grid.Gather(view).mDrawn, 2u);

    test::EntityScope gui(ManagerId::Gui);
    gui.Manager().DestroyEntity(gui.Create());
    EXPECT_EQ(grid.Gather(view).mDrawn, 2u);

    mEntities->Manager().DestroyEntity(spanning.mEntity);
    for (int32_t gather = 0; gather < 2; ++gather)
    {
        test::AssertRecorder recorder;
        EXPECT_EQ(grid.Gather(view).mDrawn, 1u);
        EXPECT_EQ(grid.mDrawn, std::vector<IRenderComponent*>{&alone});
        EXPECT_EQ(recorder.Count(), 2u);
        EXPECT_TRUE(recorder.Saw("Invalid ThingHandle"));
    }
}

}  // namespace
}  // namespace vel
