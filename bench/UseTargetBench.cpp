// The player's use-target and cursor-target searches beside Box2D's broad phase over the same
// boxes: 2,000 useable, targetable units (32-pixel squares, reach 60, selection radius 40) at seeded
// places on an 8192-pixel map, every other one answering only at the cursor. Each search walks a
// fixed seeded list of 4096 points:
// - NearPoint: Player::FindUseTarget with only its near-point part (the useables' grid cells at the
//   point, then each candidate's reach and the choice between candidates);
// - AtCursor: FindUseTarget with only its cursor part, the keyboard/mouse player's cursor put on a
//   screen point of the view (the grid cells of the screen and world points);
// - TargetAt: Player::FindTargetAt at the point (every targetable's selection circle, the nearest);
// - Box2D*: b2World::QueryAABB of the same reach around the same world point, each fixture's unit
//   passed through the same filter (useable by the hero, cursor-only or not as the search asks,
//   within reach of its use location; for the target a live targetable within its radius), the
//   nearest kept.
// The "found" counters show both sides answer the same share of the points. Ratios of one run go
// in the closing notes. Run pinned: taskset -c 9,10 build/optimized/bench/UseTargetBench
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/Camera.h"
#include "Code/World/GridManager.h"
#include "Code/World/GroupManager.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"
#include "Support/BenchEntities.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace vel
{
namespace
{

constexpr int32_t kUseables = 2000;
constexpr int32_t kUseMapSide = 8192;
constexpr int32_t kUseQueries = 4096;
constexpr float kUseableHalfSide = 16.0f;
constexpr float kUseReach = 60.0f;
constexpr float kSelectionRadius = 40.0f;
constexpr float kUsePixelsPerMetre = 32.0f;
constexpr int32_t kViewWidth = 1920;
constexpr int32_t kViewHeight = 1080;

b2Vec2 Metres(Vector2 point)
{
    return b2Vec2(point.x / kUsePixelsPerMetre, point.y / kUsePixelsPerMetre);
}

b2AABB BoxAround(Vector2 point, float halfSide)
{
    b2AABB box;
    box.lowerBound = Metres(point - Vector2(halfSide, halfSide));
    box.upperBound = Metres(point + Vector2(halfSide, halfSide));
    return box;
}

float DistanceSquaredBetween(Vector2 a, Vector2 b)
{
    return Vector2LengthSquared(a - b);
}

UnitData* AddBenchUnitData(const char* name)
{
    UnitData* data = VEL_NEW(UnitData);
    data->mName = HashGuid(name);
    ThingData::Def& thing = data->GetThingData()->mDef;
    thing.mSize = Vector2(2.0f * kUseableHalfSide, 2.0f * kUseableHalfSide);
    thing.mGraphic = HashGuid("BenchStill");
    thing.mSelectionRadius = kSelectionRadius;
    GameDataManager::sUnitDataMap[data->mName] = data;
    return data;
}

// The world of useables, player 0 steering the hero on the keyboard/mouse controller, the same
// squares as static Box2D bodies, and the query points. Made once for every benchmark.
class UseField
{
public:
    UseField() : mBoxWorld(b2Vec2(0.0f, 0.0f))
    {
        JobSystem::Initialize(1, 3);
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        entities.GetSystemsManager()->Initialize();
        AnimationManager::Init();
        World::Init();
        World::Instance()->Init(entities);
        World::Instance()->Clear(true);
        const Rectangle map(0, 0, kUseMapSide, kUseMapSide);
        GridManager::Init(map);
        UseableManager::Init(map);
        // The units have no script tables.
        LiveEditor::INITIALIZED = true;
        const HashGuid group("BenchUseables");
        World::Instance()->GetGroupManager()->GetOrCreateGroup(group);
        AnimationData* still = VEL_NEW(AnimationData);
        still->mName = HashGuid("BenchStill");
        still->mDef.mNumFrames = 1;
        still->mDef.mLoop = true;
        GameDataManager::sAnimationDataMap[still->mName] = still;
        const UnitData* useable = AddBenchUnitData("BenchUseable");
        const UnitData* hero = AddBenchUnitData("BenchHero");

        std::mt19937 random(29);
        std::uniform_real_distribution<float> place(100.0f, static_cast<float>(kUseMapSide) - 100.0f);
        const Vector2 centre(0.5f * static_cast<float>(kUseMapSide), 0.5f * static_cast<float>(kUseMapSide));
        mHero = UnitManager::CreateEnemyUnitByName(hero->mName, centre, {}, group, false, nullptr);
        for (int32_t i = 0; i < kUseables; ++i)
        {
            const Vector2 location(place(random), place(random));
            Unit* unit = UnitManager::CreateEnemyUnitByName(useable->mName, location, {}, group, false, nullptr);
            InteractData& data = mInteractData.emplace_back();
            data.mDistance = kUseReach;
            data.mCursorOnly = i % 2 == 1;
            unit->mInteract = VEL_NEW(Interact, unit, &data);
            UseableManager::MarkDirty(unit);

            b2BodyDef body;
            body.position = Metres(location);
            b2PolygonShape square;
            square.SetAsBox(kUseableHalfSide / kUsePixelsPerMetre, kUseableHalfSide / kUsePixelsPerMetre);
            b2FixtureDef fixture;
            fixture.shape = &square;
            fixture.userData.pointer = reinterpret_cast<uintptr_t>(unit);
            mBoxWorld.CreateBody(&body)->CreateFixture(&fixture);
        }
        World::Instance()->mUnitManager->Update(0.0f);
        GridManager::Update();
        UseableManager::Update();
        JobSystem::Cleanup();

        PlayerManager& players = PlayerManager::Instance();
        mPlayer = players.AddPlayer(0);
        players.AssignController(mPlayer, InputHandler::MousePlayerIndex);
        mPlayer->mActiveUnit = mHero;
        mCursor = CursorManager::GetCursor(InputHandler::MousePlayerIndex);

        Camera& camera = Camera::Instance();
        camera.SetViewportSize(kViewWidth, kViewHeight);
        camera.SetLocation(centre);
        std::uniform_real_distribution<float> screenX(0.0f, static_cast<float>(kViewWidth));
        std::uniform_real_distribution<float> screenY(0.0f, static_cast<float>(kViewHeight));
        for (int32_t i = 0; i < kUseQueries; ++i)
        {
            mPoints.emplace_back(place(random), place(random));
            const Vector2 screen(screenX(random), screenY(random));
            mScreenPoints.push_back(screen);
            mScreenWorldPoints.push_back(camera.ScreenToWorld(screen));
        }
    }

    // The world goes before the pools it drew from.
    ~UseField()
    {
        PlayerManager::Instance().ShutDown();
        World::Exit();
        AnimationManager::Exit();
        ClearBenchEntities();
        GameDataManager::Release();
        LiveEditor::INITIALIZED = false;
    }
    UseField(const UseField&) = delete;
    UseField& operator=(const UseField&) = delete;

    std::deque<InteractData> mInteractData;  // outlives the units, which release their interactions
    b2World mBoxWorld;
    Unit* mHero = nullptr;
    Player* mPlayer = nullptr;
    PlayerCursor* mCursor = nullptr;
    std::vector<Vector2> mPoints;
    std::vector<Vector2> mScreenPoints;
    std::vector<Vector2> mScreenWorldPoints;
};

UseField& GetUseField()
{
    static UseField sField;
    return sField;
}

// --- Ours ---

void BM_NearPoint(benchmark::State& state)
{
    UseField& field = GetUseField();
    UseTargetQuery query;
    query.mNearPoint = true;
    size_t next = 0;
    int64_t found = 0;
    for (auto _ : state)
    {
        const Vector2 point = field.mPoints[next++ % field.mPoints.size()];
        found += field.mPlayer->FindUseTarget(field.mHero, point, query) != nullptr ? 1 : 0;
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_AtCursor(benchmark::State& state)
{
    UseField& field = GetUseField();
    UseTargetQuery query;
    query.mAtCursor = true;
    size_t next = 0;
    int64_t found = 0;
    for (auto _ : state)
    {
        field.mCursor->mPosition = field.mScreenPoints[next++ % field.mScreenPoints.size()];
        found += field.mPlayer->FindUseTarget(field.mHero, Vector2(), query) != nullptr ? 1 : 0;
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_TargetAt(benchmark::State& state)
{
    UseField& field = GetUseField();
    size_t next = 0;
    int64_t found = 0;
    for (auto _ : state)
    {
        const Vector2 point = field.mPoints[next++ % field.mPoints.size()];
        found += field.mPlayer->FindTargetAt(point) != nullptr ? 1 : 0;
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// --- Box2D ---

// Keeps the nearest unit that passes the search's filter.
class NearestUnit : public b2QueryCallback
{
public:
    enum class Kind
    {
        UseNearPoint,
        UseAtCursor,
        Target,
    };

    NearestUnit(Kind kind, Unit* hero) : mKind(kind), mHero(hero) {}

    bool ReportFixture(b2Fixture* fixture) override
    {
        Unit* unit = reinterpret_cast<Unit*>(fixture->GetUserData().pointer);
        float reach = 0.0f;
        Vector2 from;
        if (mKind == Kind::Target)
        {
            if (unit->mDead || !unit->IsTargetable() || unit->IsInvulnerable() || unit == mHero)
                return true;
            reach = unit->mData->mDef.mSelectionRadius;
            from = unit->GetLocation();
        }
        else
        {
            const Interact* interact = unit->mInteract;
            if (interact == nullptr || interact->mData->mCursorOnly != (mKind == Kind::UseAtCursor) ||
                !interact->CanBeUsedBy(mHero))
                return true;
            reach = unit->GetUseDistance();
            from = interact->GetUseLocation(false);
        }
        const float distanceSquared = DistanceSquaredBetween(from, mPoint);
        if (distanceSquared < reach * reach && (mNearest == nullptr || distanceSquared < mNearestDistance))
        {
            mNearest = unit;
            mNearestDistance = distanceSquared;
        }
        return true;
    }

    const Unit* Find(const b2World& world, Vector2 point, float reach)
    {
        mPoint = point;
        mNearest = nullptr;
        world.QueryAABB(this, BoxAround(point, reach));
        return mNearest;
    }

private:
    Kind mKind;
    Unit* mHero;
    Vector2 mPoint;
    const Unit* mNearest = nullptr;
    float mNearestDistance = 0.0f;
};

void RunBox2D(benchmark::State& state, NearestUnit::Kind kind, const std::vector<Vector2>& points, float reach)
{
    UseField& field = GetUseField();
    NearestUnit search(kind, field.mHero);
    size_t next = 0;
    int64_t found = 0;
    for (auto _ : state)
    {
        const Vector2 point = points[next++ % points.size()];
        found += search.Find(field.mBoxWorld, point, reach) != nullptr ? 1 : 0;
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_Box2DNearPoint(benchmark::State& state)
{
    RunBox2D(state, NearestUnit::Kind::UseNearPoint, GetUseField().mPoints, kUseReach);
}

void BM_Box2DAtCursor(benchmark::State& state)
{
    RunBox2D(state, NearestUnit::Kind::UseAtCursor, GetUseField().mScreenWorldPoints, kUseReach);
}

void BM_Box2DTargetAt(benchmark::State& state)
{
    RunBox2D(state, NearestUnit::Kind::Target, GetUseField().mPoints, kSelectionRadius);
}

BENCHMARK(BM_NearPoint);
BENCHMARK(BM_Box2DNearPoint);
BENCHMARK(BM_AtCursor);
BENCHMARK(BM_Box2DAtCursor);
BENCHMARK(BM_TargetAt);
BENCHMARK(BM_Box2DTargetAt);

}  // namespace
}  // namespace vel
