// The obstacle manager's step: wake, animate on the job system, push, move, react, retire, check
// the budgets, fade occluders, flush.
#include "Code/Things/Obstacles/ObstacleManager.h"

#include "Code/App.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/Containers/FixedStack.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/JobSystemParallelFor.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vel
{
namespace
{

constexpr const char* kUpdateOwner = "ObstacleManager";
constexpr const char* kAnimationJobName = "Obstacle Anim Update";
// The over-budget report waits for this long of consecutive steps over the budget.
constexpr float kActiveBudgetSeconds = 0.083333336f;
constexpr uint32_t kMaxScreenSpaceOccluders = 64;
constexpr float kDefaultStepMs = 1000.0f / 60.0f;

// Consecutive steps over the active-obstacle budget, across updates and maps.
uint32_t sActiveBudgetSteps = 0;

void InsertUpdateHandle(ObstacleManager::HandleList& list, uint32_t handle)
{
    const auto place = std::lower_bound(list.begin(), list.end(), handle);
    if (place == list.end() || *place != handle)
        list.insert(place, handle);
}

void EraseUpdateHandle(ObstacleManager::HandleList& list, uint32_t handle)
{
    const auto place = std::lower_bound(list.begin(), list.end(), handle);
    if (place != list.end() && *place == handle)
        list.erase(place);
}

bool IsInVisibleMapGroup(const Thing& thing)
{
    World* world = World::Instance();
    const GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    return groups != nullptr && groups->IsGroupVisible(thing.GetGroup());
}

bool AllowsMovementReaction(const Obstacle& obstacle)
{
    const MapThing* mapThing = obstacle.GetMapThing();
    return mapThing != nullptr && mapThing->mDef.mAllowMovementReaction;
}

bool IsCombatMapName(const std::string& name)
{
    return name.find("Combat") != std::string::npos || name.find("_Boss") != std::string::npos ||
           name.find("_MiniBoss") != std::string::npos;
}

float StepMilliseconds()
{
    return App::Exists() ? App::Instance()->mStepMs : kDefaultStepMs;
}

// The body of the animation jobs: the step's length travels in every job's copy.
struct AnimationJobBody
{
    float mDt;
    void operator()(Span<Obstacle*> piece) const
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Update Animations", __FILE__, __LINE__);
        for (Obstacle* obstacle : piece)
            obstacle->AdvanceAnimation(mDt);
    }
};

}  // namespace

void ObstacleManager::Update(float dt)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::ObstacleManager::Update", __FILE__, __LINE__);
    for (uint32_t handle : mPendingWakes)
        InsertUpdateHandle(mLists[static_cast<size_t>(ObstacleListKey::Update)], handle);
    const uint32_t spawnersUpdated = WakeVisibleAnimated();
    mPendingWakes.clear();

    ThreadBumpAllocator& scratch = ThreadBumpAllocator::Current();
    const uint64_t mark = scratch.mOffset;
    std::vector<Obstacle*> heapFallback;
    const Span<Obstacle*> obstacles = CollectStepObstacles(heapFallback);

    mUpdating = true;
    UpdateAnimations(obstacles, dt);
    UpdatePhysics(obstacles, dt);
    UpdateMovement(obstacles, dt);
    RaiseMovementReactions();
    {
        ProfileZone doneZone;
        ProfileZone::Begin(doneZone, "DoneUpdating", __FILE__, __LINE__);
        RetireObstacles(obstacles);
        CheckBudgets(obstacles);
        mUpdating = false;
        mScratchHandles.clear();
    }

    const OcclusionCounts occlusion = UpdateOcclusion();
    FlushDestroys();
    VEL_CHECK(occlusion.mScreenSpaceOccluders <= kMaxScreenSpaceOccluders, "numScreenspaceOccluders <= 64",
              kUpdateOwner, "WARNING: %d > 64 screenspace occluders, possible performance penalty",
              static_cast<int32_t>(occlusion.mScreenSpaceOccluders));
    PerfDash::AddToCounter(0, PerfCountId::SpawnersUpdated, static_cast<int32_t>(spawnersUpdated));
    PerfDash::AddToCounter(0, PerfCountId::CauseOcclusion, static_cast<int32_t>(occlusion.mOccluders));
    PerfDash::AddToCounter(0, PerfCountId::ObstaclesUpdated, static_cast<int32_t>(obstacles.Size()));
    scratch.Rewind(mark);
}

uint32_t ObstacleManager::WakeVisibleAnimated()
{
    const Rectangle view = Camera::Instance().GetViewRect();
    HandleList& updateList = mLists[static_cast<size_t>(ObstacleListKey::Update)];
    uint32_t counted = 0;
    for (uint32_t handle : mLists[static_cast<size_t>(ObstacleListKey::Animated)])
    {
        const Obstacle* obstacle = GetObstacle(handle);
        if (obstacle == nullptr || !IsInVisibleMapGroup(*obstacle))
            continue;
        if (!Rectangle::Intersects(view, obstacle->GetVisibleRect(false)))
            continue;
        InsertUpdateHandle(updateList, handle);
        ++counted;
    }
    return counted;
}

Span<Obstacle*> ObstacleManager::CollectStepObstacles(std::vector<Obstacle*>& heapFallback)
{
    const HandleList& updateList = mLists[static_cast<size_t>(ObstacleListKey::Update)];
    if (updateList.empty())
        return Span<Obstacle*>();
    auto* storage = static_cast<Obstacle**>(
        ThreadBumpAllocator::Current().Alloc(updateList.size() * sizeof(Obstacle*), alignof(Obstacle*)));
    if (storage == nullptr)
    {
        // Scratch memory is spent (already reported): the step goes on from the heap.
        heapFallback.resize(updateList.size());
        storage = heapFallback.data();
    }
    uint64_t count = 0;
    for (uint32_t handle : updateList)
    {
        if (Obstacle* obstacle = GetObstacle(handle))
            storage[count++] = obstacle;
    }
    return Span<Obstacle*>(storage, count);
}

void ObstacleManager::UpdateAnimations(Span<Obstacle*> obstacles, float dt)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::ObstacleManager::UpdateAnimations", __FILE__, __LINE__);
    if (obstacles.Size() > 0)
    {
        Job* root = JobSystem::ParallelForSpan(obstacles, AnimationJobBody{dt}, kAnimationJobGrain, kAnimationJobName);
        JobSystem::Run(root);
        JobSystem::Wait(root);
    }
    ProfileZone postZone;
    ProfileZone::Begin(postZone, "Post Update Animations", __FILE__, __LINE__);
    for (Obstacle* obstacle : obstacles)
        obstacle->PostUpdateAnimation(dt);
}

void ObstacleManager::UpdatePhysics(Span<Obstacle*> obstacles, float dt)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "UpdatePhysics", __FILE__, __LINE__);
    for (Obstacle* obstacle : obstacles)
        obstacle->UpdatePhysics(dt);
}

void ObstacleManager::UpdateMovement(Span<Obstacle*> obstacles, float dt)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "UpdateMovement", __FILE__, __LINE__);
    for (Obstacle* obstacle : obstacles)
        obstacle->UpdateMovement(dt);
}

void ObstacleManager::RaiseMovementReactions()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "CheckMovementReactions", __FILE__, __LINE__);
    Obstacle* storage[kMaxReactingObstacles];
    FixedStack<Obstacle*> toReact(storage, kMaxReactingObstacles);
    for (uint64_t k = 0; k < mNumMovementReactions; ++k)
    {
        Obstacle* reacting = GetObstacle(mMovementReactions[k]);
        VEL_CHECK(reacting != nullptr && AllowsMovementReaction(*reacting),
                  "reactingObstacle && reactingObstacle->GetMapThing() && "
                  "reactingObstacle->GetMapThing()->mDef.mAllowMovementReaction",
                  kUpdateOwner);
        if (reacting != nullptr)
            toReact.Push(reacting);
    }
    while (!toReact.IsEmpty())
    {
        Obstacle* obstacle = toReact.Pop();
        ScriptManager::OnMovementReaction(obstacle);
        const int32_t children = static_cast<int32_t>(obstacle->mChildren.size());
        VEL_CHECK(children + toReact.Count() < toReact.Capacity(), "children.size() + toReact.Count() < toReact.Size",
                  kUpdateOwner, "Too many attachments on obstacles with movement reactions: %d + %d < %d", children,
                  toReact.Count(), toReact.Capacity());
        for (auto child = obstacle->mChildren.rbegin(); child != obstacle->mChildren.rend(); ++child)
        {
            Obstacle* attached = GetObstacle(*child);
            if (attached != nullptr && AllowsMovementReaction(*attached))
                toReact.Push(attached);
        }
    }
    mNumMovementReactions = 0;
}

void ObstacleManager::RetireObstacles(Span<Obstacle*> obstacles)
{
    HandleList& updateList = mLists[static_cast<size_t>(ObstacleListKey::Update)];
    for (Obstacle* obstacle : obstacles)
    {
        if (obstacle->mDead)
            InsertUpdateHandle(mPendingDestroys, obstacle->mHandle);
        else if (obstacle->CanSleep())
            EraseUpdateHandle(updateList, obstacle->mHandle);
    }
}

void ObstacleManager::CheckBudgets(Span<Obstacle*> obstacles)
{
    World* world = World::Instance();
    if (world != nullptr && IsCombatMapName(world->mMap.GetName()))
    {
        uint32_t totalTriangleCount = 0;
        uint32_t totalBoneCount = 0;
        for (const Obstacle* obstacle : obstacles)
        {
            const ThingData* data = obstacle->GetData();
            if (data == nullptr || data->mDef.mGrannyModel.empty())
                continue;
            uint32_t triangles = 0;
            uint32_t bones = 0;
            Granny3D::GetModelCounts(data->mDef.mGrannyModel, triangles, bones);
            totalTriangleCount += triangles;
            totalBoneCount += bones;
        }
        VEL_CHECK(totalBoneCount <= kCombatMapMaxObstacleBoneCount, "totalBoneCount <= kCombatMapMaxObstacleBoneCount",
                  kUpdateOwner, "Combat Map Obstacle Bone Budget Exceeded (%d / %d)",
                  static_cast<int32_t>(totalBoneCount), static_cast<int32_t>(kCombatMapMaxObstacleBoneCount));
        VEL_CHECK(totalTriangleCount <= kCombatMapMaxObstacleTriangleCount,
                  "totalTriangleCount <= kCombatMapMaxObstacleTriangleCount", kUpdateOwner,
                  "Combat Map Obstacle Triangle Budget Exceeded (%d / %d)", static_cast<int32_t>(totalTriangleCount),
                  static_cast<int32_t>(kCombatMapMaxObstacleTriangleCount));
    }
    const uint32_t allowedSteps = static_cast<uint32_t>(ceilf(kActiveBudgetSeconds / (StepMilliseconds() * 0.001f)));
    if (obstacles.Size() > kMaxActiveObstacles && Camera::Instance().mDebugZoom >= 1.0f)
    {
        ++sActiveBudgetSteps;
        std::vector<Thing*> things(obstacles.begin(), obstacles.end());
        const auto ranked = CountByName(std::span<Thing* const>(things.data(), things.size()));
        if (sActiveBudgetSteps > allowedSteps)
        {
            sActiveBudgetSteps = 0;
            VEL_REPORT("false", kUpdateOwner, "Active Obstacle Budget Exceeded (%d / %d). Worst Offender: %s, (%d). ",
                       static_cast<int32_t>(obstacles.Size()), static_cast<int32_t>(kMaxActiveObstacles),
                       ranked.empty() ? "" : ranked.front().first.c_str(),
                       ranked.empty() ? 0 : static_cast<int32_t>(ranked.front().second));
        }
    }
    else
    {
        sActiveBudgetSteps = 0;
    }
}

}  // namespace vel
