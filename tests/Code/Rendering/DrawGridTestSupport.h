#pragma once
// Test support for the draw grid: obstacles whose draw rectangle a test sets (or that keep the one
// they were given, as settled obstacles do), filed on a map of
// 5 x 8 squares of 1024 (square index = column * 8 + row), and a fixture that restores the draw
// grid, the job system and the entities it made.
#include "Code/ECS/EntityTestSupport.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Things/Obstacles/Obstacle.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vel::test
{

class GridObstacle : public Obstacle
{
public:
    Rectangle GetDrawRect() const override { return mRect; }
    // Tests move mRect without telling anyone, so the draw grid never keeps it.
    bool IsDrawRectSettled() const override { return false; }
    Rectangle mRect;
};

class DrawGridFixture : public testing::Test
{
protected:
    static constexpr int32_t kRows = 8;
    const Rectangle kMapArea{0, 0, 4096, 4096};

    void SetUp() override
    {
        JobSystem::Initialize(mWorkers, mWorkers + 2);
        mEntities = std::make_unique<EntityScope>();
        DrawGridManager::Init(kMapArea);
    }

    void TearDown() override
    {
        DrawGridManager::Shutdown();
        mThings.clear();
        mSettled.clear();
        mEntities.reset();
        JobSystem::Cleanup();
    }

    static int32_t Square(int32_t column, int32_t row) { return column * kRows + row; }

    // A live, visible obstacle drawn at `rect` in `group`.
    GridObstacle& MakeThing(const Rectangle& rect, const char* group)
    {
        auto thing = std::make_unique<GridObstacle>();
        thing->mDisposed = false;
        thing->mId = static_cast<int32_t>(mThings.size()) + 1;
        thing->mEntity = mEntities->Create();
        thing->mRect = rect;
        thing->mGroupNames = {HashGuid(group)};
        thing->EnsureText();
        mThings.push_back(std::move(thing));
        return *mThings.back();
    }

    // Makes the thing and files it at once.
    GridObstacle& FileThing(const Rectangle& rect, const char* group)
    {
        GridObstacle& thing = MakeThing(rect, group);
        DrawGridManager::QueueRefile(ThingHandle(&thing));
        DrawGridManager::Update();
        return thing;
    }

    // An obstacle whose draw rectangle it computed once and keeps, filed at once: the draw grid
    // keeps its visible rectangle after its first gather.
    Obstacle& FileSettledThing(const Rectangle& rect, const char* group)
    {
        auto thing = std::make_unique<Obstacle>();
        thing->mDisposed = false;
        thing->mId = static_cast<int32_t>(mSettled.size()) + 1000;
        thing->mEntity = mEntities->Create();
        thing->mDrawRect = rect;
        thing->mStateFlags &= ~Obstacle::kDrawRectDirty;
        thing->mGroupNames = {HashGuid(group)};
        thing->EnsureText();
        mSettled.push_back(std::move(thing));
        DrawGridManager::QueueRefile(ThingHandle(mSettled.back().get()));
        DrawGridManager::Update();
        return *mSettled.back();
    }

    static bool IsInSquare(const char* group, int32_t square, Thing& thing)
    {
        const GroupGrid* grid = DrawGridManager::FindGroupGrid(HashGuid(group));
        const ThingSquare* set = grid != nullptr ? grid->GetSquare(square) : nullptr;
        return set != nullptr && set->Contains(ThingHandle(&thing));
    }

    // The squares of the group that hold the thing.
    static std::vector<int32_t> SquaresOf(const char* group, Thing& thing)
    {
        std::vector<int32_t> squares;
        for (int32_t square = 0; square < 5 * kRows; ++square)
        {
            if (IsInSquare(group, square, thing))
                squares.push_back(square);
        }
        return squares;
    }

    uint32_t mWorkers = 0;
    std::unique_ptr<EntityScope> mEntities;
    std::vector<std::unique_ptr<GridObstacle>> mThings;
    std::vector<std::unique_ptr<Obstacle>> mSettled;
};

}  // namespace vel::test
