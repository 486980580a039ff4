/*
 * Builds the world's list of drawables for a frame and prepares it for drawing. World::Draw fixes
 * the order: gathering fills lists kept per map group, assembly joins those of the visible groups
 * into one draw list, and preparation runs over that list before model sheets and layers are
 * drawn. Gathering and preparation spread their work over jobs, but each waits for its jobs before
 * returning, so the next step reads finished lists. The per-group lists live in the world and are
 * emptied, not destroyed, at the start of a gather.
 */
#include "Code/World/World.h"

#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Helpers/JobSystemParallelFor.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/IRenderComponent.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Systems/LightSystem.h"
#include "Code/Things/Systems/SortScoreSystem.h"
#include "Code/Things/ThingManager.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"

#include <algorithm>
#include <cmath>

namespace vel
{

namespace
{

// The pre-process render targets a pre-baked view is cut into.
constexpr int32_t kPrebakeTargets = 64;
// A view this much larger on its left and top still counts as covered.
constexpr float kPrebakeMargin = 0.1f;
// Preparation takes at least this many drawables per job.
constexpr uint64_t kMinPrepareGrain = 20;
// Animation gathering takes at least this many animations per job.
constexpr uint64_t kMinAnimGatherGrain = 50;

// The layer's value is the index into the manager table. The entry can be null, so callers check
// the result before use.
AnimationManager* AnimationsOf(AnimationLayer layer)
{
    return AnimationManager::sManagers[static_cast<uint32_t>(layer)];
}

// The body of the animation gathers: a range of one manager's list into the world's animation lists.
struct AnimGatherBody
{
    // Not owned; the gathers of all layers write to this same map, so it must outlive the wait on
    // the root job.
    GroupDrawMap* mDrawMap;
    void operator()(AnimationManager* manager, uint64_t begin, uint64_t end) const
    {
        AnimationManager::GatherAnimsToDrawRange(manager, begin, end, mDrawMap);
    }
};

// Starts a parallel gather over the first `count` animations of the manager as a child of root.
void StartAnimGather(Job* root, AnimationManager* manager, uint64_t count, GroupDrawMap* drawMap, const char* name)
{
    Job* gather = JobSystem::ParallelFor(manager, count, AnimGatherBody{drawMap}, kMinAnimGatherGrain, name);
    // Attached before it is started, so the root cannot count as finished while this gather is
    // still working.
    JobSystem::AddChild(root, gather);
    JobSystem::Run(gather);
}

// Keeps the map's entries and the vectors' capacity, so later frames can refill them without
// allocating. A group that once had drawables therefore keeps an entry, and an entry found in the
// map may be empty.
void EmptyLists(GroupDrawMap& lists)
{
    for (auto& [group, list] : lists)
        list.clear();
}

// Handles items from `begin` up to but not including `end`. Ranges run on several workers at once,
// so one component's PrepareDraw may overlap in time with another's.
void PrepareRange(IRenderComponent** items, uint64_t begin, uint64_t end)
{
    for (uint64_t i = begin; i < end; ++i)
        items[i]->PrepareDraw();
}

}  // namespace

RenderTarget2D* World::Draw(RenderTarget2D* backBuffer, RenderTarget2D* fullscreenTarget1,
                            RenderTarget2D* fullscreenTarget2, RenderTarget2D* fullscreenTarget4,
                            RenderTarget2D* fullscreenDepth)
{
    mDrawEffect = DrawManager::sWorldEffect;
    GatherDrawables();
    AssembleDrawList();
    PrepareDrawList();
    DrawModelSheets();
    return DrawLayers(backBuffer, fullscreenTarget1, fullscreenTarget2, fullscreenTarget4, fullscreenDepth);
}

// Works out how many light groups fit into the pre-bake targets, then picks that many. For a clamp
// rectangle of 2000 by 1000 and a tile of 1000 by 500, the margin gives 2200 by 1100 and two more
// tiles per axis give 4200 by 2100. That is 17.64 tile areas, rounded up to 18, and 64 / 18 leaves
// room for 3 groups.
void World::UpdatePrebakeGroups()
{
    const Camera& camera = Camera::Instance();
    const Vector2 tile = camera.GetViewSize(mPrebakeScale);
    const float tileArea = tile.x * tile.y;
    Rectangle rect = camera.GetClampRect();
    // The origin is moved by a share of the original size, so both shifts must come before width
    // and height are enlarged.
    rect.x -= static_cast<int32_t>(static_cast<float>(rect.width) * kPrebakeMargin);
    rect.y -= static_cast<int32_t>(static_cast<float>(rect.height) * kPrebakeMargin);
    rect.height += static_cast<int32_t>(static_cast<float>(rect.height) * kPrebakeMargin);
    rect.width += static_cast<int32_t>(static_cast<float>(rect.width) * kPrebakeMargin);
    rect.width += static_cast<int32_t>(std::ceil(tile.x * 2.0f));
    rect.height += static_cast<int32_t>(std::ceil(tile.y * 2.0f));
    const int32_t tiles = tileArea > 0.0f
                              ? static_cast<int32_t>(std::ceil(static_cast<float>(rect.width * rect.height) / tileArea))
                              : 0;
    // A view without size fits nothing rather than dividing by zero.
    mMaxPrebakeGroups = tiles > 0 ? kPrebakeTargets / tiles : 0;

    mPrebakeGroups.clear();
    if (mGroupManager == nullptr)
        return;
    for (const MapThingGroup& group : mGroupManager->GetGroups())
    {
        // Tested before each addition, so a maximum of 0 picks nothing. When there are more light
        // groups than room, the earlier ones in the manager's order win.
        if (static_cast<int32_t>(mPrebakeGroups.size()) >= mMaxPrebakeGroups)
            break;
        if (group.IsVisible() && group.IsLightGroup())
            mPrebakeGroups.push_back(group.GetName());
    }
}

void World::GatherDrawables()
{
    mDrawList.clear();
    EmptyLists(mGroupDrawLists);
    EmptyLists(mTextDrawLists);
    EmptyLists(mModelDrawLists);
    // Lights deleted since the last pass must never be walked, whether or not lights are drawn.
    EmptyLists(mLightDrawLists);

    // These managers fill the lists directly on this thread, before any job that writes to the
    // same lists has been started.
    for (ThingManager* manager : mThingManagers)
        manager->GatherDrawables(&mGroupDrawLists, &mTextDrawLists, &mModelDrawLists);
    // A paused or stopped world skips just the grid's update; the gather below still runs, so its
    // things are still drawn.
    if (mIsRunning && !IsPaused())
        DrawGridManager::Update();
    if (ConfigOptions::EditingMode)
        UpdatePrebakeGroups();

    // The root does no work itself; it gives all gathers one parent, so a single wait covers them.
    Job* root = JobSystem::CreateJob(&JobSystem::EmptyJob, "Draw Root");
    App* app = App::Exists() ? App::Instance() : nullptr;
    // Marks the frame allocator so that what is taken from it during the gather can be released
    // together at the end.
    const uint64_t frameMark = app != nullptr ? app->mFrameAllocator.GetOffset() : 0;

    Job* grid = DrawGridManager::GatherThingsToDraw(mGroupDrawLists, mTextDrawLists, mModelDrawLists);
    JobSystem::AddChild(root, grid);
    JobSystem::Run(grid);

    AnimationManager* worldAnims = AnimationsOf(AnimationLayer::World);
    AnimationManager* guiAnims = AnimationsOf(AnimationLayer::GUI);
    AnimationManager* debugAnims = AnimationsOf(AnimationLayer::Debug);
    const uint64_t worldAnimCount = worldAnims != nullptr ? worldAnims->GetAnimations().size() : 0;
    for (AnimationManager* manager : {worldAnims, guiAnims})
    {
        // Reset before the gathers start, since the counts are reported once they have finished.
        if (manager != nullptr)
            manager->mDrawnCount = 0;
    }

    LightSystem* lights = app != nullptr ? &app->mLightSystem : nullptr;
    if (ConfigOptions::DrawLights && lights != nullptr)
    {
        Job* lightRoot = lights->BeginGathering(mLightDrawLists);
        JobSystem::AddChild(root, lightRoot);
        JobSystem::Run(lightRoot);
    }
    // Must come before the first animation gather is started, because a running gather may already
    // be adding to these lists.
    EmptyLists(mAnimationDrawLists);

    if (guiAnims != nullptr && !guiAnims->GetAnimations().empty())
        StartAnimGather(root, guiAnims, guiAnims->GetAnimations().size(), &mAnimationDrawLists, "GUI Anim Gather");
    if (worldAnims != nullptr)
        StartAnimGather(root, worldAnims, worldAnimCount, &mAnimationDrawLists, "World Anim Gather");
    if (debugAnims != nullptr)
        StartAnimGather(root, debugAnims, debugAnims->GetAnimations().size(), &mAnimationDrawLists,
                        "Debug Anim Gather");

    if (mSortScoreSystem != nullptr)
    {
        Job* sort = mSortScoreSystem->SortSetup();
        JobSystem::AddChild(root, sort);
        JobSystem::Run(sort);
    }

    // Started last, when all children are attached. Nothing below the wait may move above it: the
    // counts, the light lists and the allocator rewind all rely on finished jobs.
    JobSystem::Run(root);
    JobSystem::Wait(root);

    for (AnimationManager* manager : {worldAnims, guiAnims})
    {
        if (manager != nullptr)
            manager->ReportDrawnCount();
    }
    if (lights != nullptr)
        lights->EndGathering(mLightDrawLists);
    if (app != nullptr)
        app->mFrameAllocator.Rewind(frameMark);
}

// For visible groups A and B the order is things of A, things of B, then animations and lights of
// A, then those of B. Without a group manager the draw list stays empty.
void World::AssembleDrawList()
{
    if (mGroupManager == nullptr)
        return;
    const std::vector<MapThingGroup>& groups = mGroupManager->GetGroups();
    // This pass has to finish before the next one, which appends to the same group lists; read
    // afterwards, they would put animations and lights into the draw list twice.
    for (const MapThingGroup& group : groups)
    {
        if (!group.IsVisible())
            continue;
        const auto things = mGroupDrawLists.find(group.GetName());
        if (things != mGroupDrawLists.end())
            mDrawList.insert(mDrawList.end(), things->second.begin(), things->second.end());
    }
    for (const MapThingGroup& group : groups)
    {
        if (!group.IsVisible())
            continue;
        // Creates an empty list for a visible group that has no things, so its animations and
        // lights still have a list to join.
        std::vector<IRenderComponent*>& own = mGroupDrawLists[group.GetName()];
        for (GroupDrawMap* lists : {&mAnimationDrawLists, &mLightDrawLists})
        {
            const auto found = lists->find(group.GetName());
            if (found == lists->end() || found->second.empty())
                continue;
            mDrawList.insert(mDrawList.end(), found->second.begin(), found->second.end());
            own.insert(own.end(), found->second.begin(), found->second.end());
        }
    }
}

void World::PrepareDrawList()
{
    // Counts at least one worker, so the division below cannot be by zero.
    const uint64_t workers = std::max<uint32_t>(JobSystem::GetWorkerCount(), 1u);
    uint64_t grain = mDrawList.size() / workers;
    // With 8 workers, 1000 drawables give ranges of 125, while 100 drawables would give 12 and are
    // raised to 20, which keeps jobs from becoming too small to pay off.
    if (grain <= kMinPrepareGrain)
        grain = kMinPrepareGrain;
    Job* prepare = JobSystem::ParallelFor(mDrawList.data(), mDrawList.size(), &PrepareRange, grain, "PrepLayer");
    JobSystem::Run(prepare);
    JobSystem::Wait(prepare);
}

}  // namespace vel
