/*
 * Owns the lights and carries them from creation to drawing and deletion. New or changed lights
 * wait in sets until Update files them in one LightGrid per group; lights that are not gridded
 * stay in mUngridded and skip the view test. BeginGathering prepares the jobs that fill the draw
 * lists, EndGathering notes which lights were drawn, and UpdateAnimations advances just those.
 * Removal is deferred to CleanupLights, which clears a light from the pending sets and grids
 * before deleting it. Where both are held, mDeleteLock is taken before mUpdateLock.
 */
#include "Code/Things/Systems/LightSystem.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Light.h"
#include "Code/Things/Thing.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <algorithm>

namespace vel
{

namespace
{

AnimationManager* WorldAnimations()
{
    return AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
}

// Without a world or group manager every group counts as hidden, so nothing is gathered.
bool IsGroupVisible(HashGuid group)
{
    const World* world = World::Instance();
    const GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    return groups != nullptr && groups->IsGroupVisible(group);
}

void AddToSortScores(Light* light)
{
    if (World* world = World::Instance())
        world->AddToSortScoreSystem(light);
}

}  // namespace

LightSystem::LightSystem()
{
    mUpdateLock.Init(Mutex::kDefaultSpinCount, "LightSystem update");
    mDeleteLock.Init(Mutex::kDefaultSpinCount, "LightSystem delete");
    mAnimateLock.Init(Mutex::kDefaultSpinCount, "LightSystem animate");
    mBrightnessTransition = TransitionHelper();
}

LightSystem::~LightSystem() = default;

// Fallback for names that yield no animation: a still sprite without animation data, bound to the
// owner if there is one. With no animation manager the result is null, and the grid gather and
// EndGathering pass over a light without an animation.
Animation* LightSystem::CreateTextureAnimation(HashGuid name, Thing* owner)
{
    const TextureHandle texture =
        GameAssetManager::sInstance != nullptr ? GameAssetManager::sInstance->GetTexture(name, "LightSystem") : TextureHandle();
    VEL_CHECK(texture.IsValid(), "AssetManager::GetTexture( name, \"LightSystem\" ).IsValid()", nullptr,
              "Missing AnimationData or Texture: %s", name.c_str());
    AnimationManager* animations = WorldAnimations();
    if (animations == nullptr)
        return nullptr;
    return owner != nullptr ? animations->NewDatalessAnimationOnThing(name, owner, Vector2())
                            : animations->NewDatalessAnimation(name, Vector2(), Vector2());
}

// A gridded light only enters the queue here and reaches its grid in the next Update. The two
// paths lock separately because QueueUpdate takes mUpdateLock itself.
void LightSystem::Register(Light* light, bool gridded)
{
    light->mSystem = this;
    if (gridded)
    {
        QueueUpdate(light);
        return;
    }
    MutexLock lock(mUpdateLock);
    mUngridded.insert(light);
}

// Tries a real animation first, then the texture fallback. An animated light is always gridded,
// while a texture light is gridded only when its owner is an obstacle; otherwise it is offered for
// drawing wherever the camera is.
Light* LightSystem::AddLight(HashGuid name, Thing* owner)
{
    auto* light = new Light();
    AnimationManager* animations = WorldAnimations();
    Animation* animation = animations != nullptr ? animations->NewAnimationQuiet(
                                                       name, owner != nullptr ? owner->GetLocation() : Vector2(), owner, false)
                                                 : nullptr;
    if (animation != nullptr)
    {
        light->InitForThing(animation, owner, static_cast<int32_t>(mNextLightId++));
        Register(light, true);
        return light;
    }
    light->InitForThing(CreateTextureAnimation(name, owner), owner, static_cast<int32_t>(mNextLightId++));
    Register(light, owner != nullptr && owner->GetDataType() == GameDataType::Obstacle);
    return light;
}

Light* LightSystem::AddLight(HashGuid name, Animation* owner)
{
    auto* light = new Light();
    AnimationManager* animations = WorldAnimations();
    // The light's sprite is drawn by the light, not as an animation of the owner's.
    Animation* animation = animations != nullptr && owner != nullptr
                               ? animations->NewAnimationQuiet(name, owner->GetLocation(), nullptr, false)
                               : nullptr;
    if (animation != nullptr)
    {
        light->InitForAnimation(animation, owner, static_cast<int32_t>(mNextLightId++));
        Register(light, true);
        return light;
    }
    // The sprite is made without an owner thing, and the light goes to mUngridded.
    light->InitForAnimation(CreateTextureAnimation(name, nullptr), owner, static_cast<int32_t>(mNextLightId++));
    Register(light, false);
    return light;
}

void LightSystem::QueueUpdate(Light* light)
{
    // Update walks the pending sets and empties them at its end, so nothing may be queued from
    // inside it.
    VEL_ASSERT(!mInUpdate);
    {
        MutexLock lock(mUpdateLock);
        mToUpdate.insert(light);
    }
    AddToSortScores(light);
}

// For a light whose group may have changed. The grid it was filed under can no longer be found
// from the light, so Update takes it out of every grid before filing it again.
void LightSystem::MarkOwnerDirty(Light* light)
{
    VEL_ASSERT(!mInUpdate);
    {
        MutexLock lock(mUpdateLock);
        mGroupChanged.insert(light);
    }
    AddToSortScores(light);
}

void LightSystem::ForgetKeptBounds(Light* light)
{
    MutexLock lock(mUpdateLock);
    mBoundsForgotten.insert(light);
}

void LightSystem::RemoveLight(Light* light)
{
    if (light == nullptr)
        return;
    MutexLock lock(mDeleteLock);
    // Being a set, mToDelete holds a light removed twice only once, so it is deleted once. The
    // light stays allocated until CleanupLights runs.
    mToDelete.insert(light);
}

void LightSystem::RemoveFromEveryGrid(Light* light)
{
    for (auto it = mGrids.begin(); it != mGrids.end(); ++it)
        it.value().Remove(light);
}

void LightSystem::CleanupLights()
{
    {
        MutexLock deleteLock(mDeleteLock);
        if (!mToDelete.empty())
        {
            MutexLock updateLock(mUpdateLock);
            // Each pending set must lose the pointer before the delete below. Update, for one,
            // would otherwise ask a freed light for its group.
            for (Light* light : mToDelete)
                mBoundsForgotten.erase(light);
            for (Light* light : mToDelete)
            {
                if (mToUpdate.empty())
                    break;
                mToUpdate.erase(light);
            }
            for (Light* light : mToDelete)
            {
                // A light whose group changed may be filed under its old group, which is unknown.
                if (mGroupChanged.erase(light) != 0)
                {
                    RemoveFromEveryGrid(light);
                }
                else
                {
                    // GetGroup needs a living light, so this loop has to finish with the grids
                    // before the next one deletes anything.
                    const auto grid = mGrids.find(light->GetGroup());
                    if (grid != mGrids.end())
                        grid.value().Remove(light);
                }
                mUngridded.erase(light);
            }
            for (Light* light : mToDelete)
            {
                if (World* world = World::Instance())
                    world->RemoveRenderComponent(light);
                light->Release();
                delete light;
            }
            mToDelete.clear();
        }
    }
    MutexLock animateLock(mAnimateLock);
    // The whole set is dropped, as it may hold pointers just deleted. UpdateAnimations therefore
    // has to run after EndGathering and before the next Update, or the drawn lights miss their
    // advance.
    mToAnimate.clear();
}

void LightSystem::Update(float dt)
{
    // While suspended, queued lights are not filed and removed lights are not deleted; both keep
    // waiting.
    if (mSuspended)
        return;
    mInUpdate = true;
    // A duration of 0 means no transition is running, and a remaining time below 0 means it has
    // ended. The last value is read before the reset, so mBrightness keeps it.
    if (mBrightnessTransition.mDuration != 0.0f && mBrightnessTransition.mRemaining >= 0.0f)
    {
        mBrightnessTransition.Update(dt);
        mBrightness = mBrightnessTransition.GetValue();
        if (mBrightnessTransition.mDuration == 0.0f || mBrightnessTransition.mRemaining < 0.0f)
            mBrightnessTransition = TransitionHelper();
    }
    // The rate is per unit of dt: a rate of 2 and a dt of 0.25 pass a step of 0.5. A rate of 0
    // leaves the colour where it is.
    if (mColorFadeRate > 0.0f && !(mAmbientColor == mAmbientTarget))
        mAmbientColor = Color::MoveTowards(mAmbientColor, mAmbientTarget, mColorFadeRate * dt);

    // Must come before the lock below, since it takes mUpdateLock itself, and before filing, so
    // that no removed light is put into a grid.
    CleanupLights();

    MutexLock lock(mUpdateLock);
    for (Light* light : mGroupChanged)
    {
        RemoveFromEveryGrid(light);
        // Joining mToUpdate lets the loop below file the light under its present group.
        mToUpdate.insert(light);
    }
    mGroupChanged.clear();
    for (Light* light : mToUpdate)
    {
        const HashGuid group = light->GetGroup();
        auto grid = mGrids.find(group);
        if (grid == mGrids.end())
        {
            grid = mGrids.emplace(group, LightGrid()).first;
            // Grids are made when a group gets its first light, and all share the one geometry
            // held by the system.
            grid.value().Init(&mGridGeometry);
        }
        grid.value().Insert(light);
    }
    mToUpdate.clear();
    mInUpdate = false;
}

void LightSystem::UpdateAnimations(float dt)
{
    MutexLock lock(mAnimateLock);
    // Taken before the set is emptied, so the count of the last advance can still be read
    // afterwards.
    mAnimatedCount = static_cast<uint32_t>(mToAnimate.size());
    for (Light* light : mToAnimate)
    {
        VEL_CHECK(light != nullptr, "light", nullptr);
        if (light != nullptr)
            light->UpdateLightAnimation(dt);
    }
    mToAnimate.clear();
}

LightGatherEntry* LightSystem::TakeGatherEntries(size_t count)
{
    void* block = nullptr;
    if (App* app = App::Exists() ? App::Instance() : nullptr)
        block = app->mFrameAllocator.Alloc(count * sizeof(LightGatherEntry), alignof(LightGatherEntry));
    if (block == nullptr)
    {
        // Out of frame scratch: the entries live in the system until the next pass.
        mEntryFallback.assign(count, LightGatherEntry());
        return mEntryFallback.data();
    }
    auto* entries = static_cast<LightGatherEntry*>(block);
    // The allocator returns raw memory, so each entry has to be constructed before it is assigned
    // to or sorted.
    for (size_t i = 0; i < count; ++i)
        new (&entries[i]) LightGatherEntry();
    return entries;
}

// Returns a root job that has not been started. Until its children finish, no grid or draw list
// may be added, removed or refiled, because the entries point straight at them.
Job* LightSystem::BeginGathering(GroupDrawMap& drawMap)
{
    // The groups stay in the map and only their lists are emptied, so a group hidden since the
    // last pass leaves an empty list, not old lights.
    for (auto& [group, list] : drawMap)
        list.clear();

    {
        // Lights of loading threads join mUngridded meanwhile. The drawn ones are marked for the
        // animation advance by EndGathering, with the gathered ones.
        MutexLock lock(mUpdateLock);
        // Has to happen before any gather job runs, as the jobs trust kept bounds without asking
        // the light.
        for (Light* light : mBoundsForgotten)
        {
            for (auto it = mGrids.begin(); it != mGrids.end(); ++it)
                it.value().ForgetBounds(light);
        }
        mBoundsForgotten.clear();
        for (Light* light : mUngridded)
        {
            const HashGuid group = light->GetGroup();
            if (!IsGroupVisible(group))
                continue;
            const Thing* owner = light->GetOwnerThing();
            if (owner != nullptr && !owner->mVisible)
                continue;
            drawMap[group].push_back(light);
        }
    }

    // Sized for every grid; hidden groups are skipped below, so only the first count entries are
    // filled and used.
    LightGatherEntry* entries = TakeGatherEntries(mGrids.size());
    size_t count = 0;
    for (auto it = mGrids.begin(); it != mGrids.end(); ++it)
    {
        if (!IsGroupVisible(it->first))
            continue;
        LightGatherEntry& entry = entries[count++];
        entry.mLightCount = it->second.GetLightCount();
        entry.mGroup = it->first;
        entry.mGrid = &it.value();
        entry.mDrawList = &drawMap[it->first];
    }

    // Largest groups first, so the longest job is not the last to start: 5, 40 and 12 lights run
    // as 40, 12, 5.
    std::sort(entries, entries + count,
              [](const LightGatherEntry& a, const LightGatherEntry& b) { return a.mLightCount > b.mLightCount; });
    // The root starts its children when it runs: the caller makes it a child of its own root first.
    Job* root = JobSystem::CreateJob(&LightGatherRootJob, "Light Gather Root");
    const LightGatherRootData data{entries, count};
    JobSystem::SetData(root, &data, sizeof(data));
    return root;
}

// Call this once the gather jobs have finished, since it reads the lists they append to. The cast
// relies on the map holding nothing but lights.
void LightSystem::EndGathering(GroupDrawMap& drawMap)
{
    MutexLock lock(mAnimateLock);
    for (const auto& [group, list] : drawMap)
    {
        for (IRenderComponent* component : list)
        {
            VEL_CHECK(component != nullptr, "irc", nullptr);
            auto* light = static_cast<Light*>(component);
            if (light != nullptr && light->mAnim != nullptr)
                mToAnimate.insert(light);
        }
    }
}

void LightSystem::SetBrightness(float value)
{
    mBrightnessTransition = TransitionHelper();
    // Starting from the current brightness means a call in the middle of a transition continues
    // from there without a jump.
    mBrightnessTransition.Start(mBrightness, value, 1.0f, 0.0f);
}

void LightSystem::InitForMap(const Rectangle& mapArea)
{
    // The geometry is rebuilt in place, and the old grids, sized for the previous map, are dropped
    // with their ranges.
    mGridGeometry.Init(mapArea, 0);
    mGrids.clear();
    VEL_CHECK(mToDelete.empty(), "mToDelete.empty()", nullptr, "not all lights deleted, call cleanup first");
    // This forgets the pointers without deleting the lights, so CleanupLights must have run
    // before.
    mToDelete.clear();
    VEL_CHECK(mToUpdate.empty() && mGroupChanged.empty(), "mToUpdate.empty() && mGroupChanged.empty()", nullptr,
              "lights with pending updates, call cleanup first");
    MutexLock lock(mUpdateLock);
    mToUpdate.clear();
    mGroupChanged.clear();
    mBoundsForgotten.clear();
}

void LightSystem::ResetDefaults()
{
    mBrightness = kDefaultBrightness;
    mBrightnessTransition = TransitionHelper();
    mNextLightId = 1;
    mAmbientTarget = kDefaultAmbient;
    // Setting colour and target alike leaves Update nothing to fade.
    mAmbientColor = kDefaultAmbient;
    mColorFadeRate = kDefaultColorFadeRate;
}

void LightSystem::ResetAll()
{
    ResetDefaults();
    {
        MutexLock deleteLock(mDeleteLock);
        MutexLock updateLock(mUpdateLock);
        // A light in both sets enters mToDelete once. The locks are released at the end of this
        // block because CleanupLights takes them again.
        mToDelete.insert(mToUpdate.begin(), mToUpdate.end());
        mToDelete.insert(mUngridded.begin(), mUngridded.end());
        mToUpdate.clear();
        mUngridded.clear();
    }
    for (auto it = mGrids.begin(); it != mGrids.end(); ++it)
        it.value().Clear();
    CleanupLights();
    MutexLock updateLock(mUpdateLock);
    mUngridded.clear();
    mToUpdate.clear();
    mBoundsForgotten.clear();
}

// Lights queued for the first time are not counted until Update files them. Three ungridded lights
// and grids of 10 and 4 give 17.
size_t LightSystem::GetLightCount() const
{
    MutexLock lock(mUpdateLock);
    size_t count = mUngridded.size();
    for (const auto& [group, grid] : mGrids)
        count += grid.GetLightCount();
    return count;
}

// Covers the ungridded lights, which Register does not hand to the sort scores; gridded ones are
// handed over whenever they are queued.
void LightSystem::RefreshSortScores()
{
    MutexLock lock(mUpdateLock);
    for (Light* light : mUngridded)
        AddToSortScores(light);
}

}  // namespace vel
