// The per-step update of a manager's animations and the gathering of the drawn ones.
#include "Code/Things/Animations/AnimationManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Thing.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <unordered_map>

namespace vel
{

namespace
{

// The inline data of one update range job.
struct AnimRangeJobData
{
    // A job covers the entries from mFirst up to, but not including, mFirst + mCount.
    AnimationManager* mManager = nullptr;
    uint64_t mFirst = 0;
    uint64_t mCount = 0;
    float mDt = 0.0f;
    // The largest count a job steps by itself; a larger one is split in two.
    uint64_t mGrain = 0;
    // Only the pointer travels with the job, so the text must outlive every job split from the
    // first one. Update passes a string literal, which does.
    const char* mName = nullptr;
};
// The struct is copied into the job's inline storage, so a field added here must still fit and
// must be copyable byte by byte.
static_assert(sizeof(AnimRangeJobData) <= Job::kDataSize);

// (record name, count), most frequent first, equal counts in ascending string-id order.
AnimationManager::NameCounts CountActiveByName(const std::vector<Animation*>& animations)
{
    std::unordered_map<HashGuid, int32_t, HashGuidHash> counts;
    for (const Animation* animation : animations)
        ++counts[animation->Data() != nullptr ? animation->Data()->mName : animation->mName];
    AnimationManager::NameCounts sorted(counts.begin(), counts.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first.GetId() < b.first.GetId();
    });
    return sorted;
}

bool ListHolds(const std::vector<Animation*>& list, const Animation* animation)
{
    return std::find(list.begin(), list.end(), animation) != list.end();
}

// Drawn on its own: a light's sprite is drawn by its light, and a hidden owner hides its animations.
bool IsDrawnOnItsOwn(const Animation& animation)
{
    return animation.mLightMode == 0 && (animation.mOwner == nullptr || animation.mOwner->mVisible);
}

}  // namespace

// Only prepares the root job for the range from 0 to count; the caller has to run it and wait for
// it. The data is a local here, so SetData must take a copy.
Job* AnimationManager::CreateUpdateJob(uint64_t count, float dt, uint64_t grain, const char* name)
{
    Job* job = JobSystem::CreateJob(&AnimationManager::UpdateAnimsJob, "%s", name);
    const AnimRangeJobData data{this, 0, count, dt, grain, name};
    JobSystem::SetData(job, &data, sizeof(data));
    return job;
}

// Halves the range until a piece fits the grain: with a count of 101 and a grain of 30 it becomes
// 50 and 51, then 25, 25, 25 and 26, which are stepped. The grain must be at least 1, since with 0
// a count of 1 would split into 0 and 1 without end.
void AnimationManager::UpdateAnimsJob(Job* job)
{
    const AnimRangeJobData data = *static_cast<const AnimRangeJobData*>(JobSystem::GetData(job));
    if (data.mCount <= data.mGrain)
    {
        data.mManager->UpdateAnimsRange(data.mFirst, data.mFirst + data.mCount, data.mDt);
        return;
    }
    const uint64_t half = data.mCount / 2;
    const auto first = static_cast<unsigned long long>(data.mFirst);
    const auto middle = static_cast<unsigned long long>(data.mFirst + half);
    const auto end = static_cast<unsigned long long>(data.mFirst + data.mCount);
    // Made as a child of this job so that the Wait on the root in Update also covers the halves; a
    // free-standing job could still be stepping animations when the pass after it starts.
    Job* low = JobSystem::CreateJobAsChild(job, &AnimationManager::UpdateAnimsJob, "%s %04llu-%04llu", data.mName,
                                           first, middle);
    const AnimRangeJobData lowData{data.mManager, data.mFirst, half, data.mDt, data.mGrain, data.mName};
    JobSystem::SetData(low, &lowData, sizeof(lowData));
    JobSystem::Run(low);
    Job* high = JobSystem::CreateJobAsChild(job, &AnimationManager::UpdateAnimsJob, "%s %04llu-%04llu", data.mName,
                                            middle, end);
    // The upper half takes what is left, so an odd count loses no entry.
    const AnimRangeJobData highData{data.mManager, data.mFirst + half, data.mCount - half,
                                    data.mDt,      data.mGrain,        data.mName};
    JobSystem::SetData(high, &highData, sizeof(highData));
    JobSystem::Run(high);
}

// Runs on several jobs at once. The ranges do not overlap, so each animation is stepped by one
// job, but the lists are shared: an Animation::Update that registered or destroyed an entry would
// change vectors the other jobs are reading.
void AnimationManager::UpdateAnimsRange(uint64_t first, uint64_t end, float dt)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "UpdateAnimsRange", __FILE__, __LINE__);
    for (uint64_t i = first; i < end; ++i)
    {
        if (mUpdateList[i] != 0)
            mAnimations[i]->Update(dt);
    }
}

// Works in two stages: jobs step the flagged animations in parallel, then one thread walks the
// list to finish ended ones, start their successors and destroy them. What touches the lists
// belongs in the second stage.
void AnimationManager::Update(float dt)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::AnimationManager::Update", __FILE__, __LINE__);
    mActiveCount = 0;
    mFrameSpawnCount = 0;
    mFrameSpawns.clear();

    VEL_CHECK(mUpdateList.size() == mAnimations.size(), "(mUpdateList.size() == mAnimations.size())", nullptr,
              "update list and animation list out of sync");
    // Both walks stop at the shorter list, so neither reads past the other.
    const uint64_t visited = std::min(mUpdateList.size(), mAnimations.size());
    Job* root = CreateUpdateJob(visited, dt, kUpdateGrain, "AnimUpdate");
    JobSystem::Run(root);
    // The pass below appends to the lists and rewrites the flags, so all range jobs must be done
    // first.
    JobSystem::Wait(root);

    {
        ProfileZone passZone;
        ProfileZone::Begin(passZone, "Post update animations", __FILE__, __LINE__);
        std::vector<Animation*> active;
        active.reserve(visited);
        // Ended entries are only marked during the walk; removing one at once would shift the
        // entries and make the index j and the two lists disagree.
        std::vector<uint8_t> ended(visited, 0);
        // A successor registers behind the visited entries, so entries are read by index.
        for (uint64_t j = 0; j < visited; ++j)
        {
            Animation* animation = mAnimations[j];
            // A stopped animation is visited even with its flag at 0, otherwise one that stopped
            // while out of view would never reach its end or its successor.
            if (mUpdateList[j] == 0 && !animation->mStopped)
            {
                VEL_CHECK(!animation->AlwaysUpdate() || animation->Data() == nullptr ||
                              animation->Data()->mDef.mHoldLastFrame,
                          "!animation->AlwaysUpdate() || animation->Data()->mDef.mHoldLastFrame", nullptr);
                continue;
            }
            ++mActiveCount;
            active.push_back(animation);
            if (animation->UpdateChain(dt) != Animation::kChainFinished)
            {
                // An animation that does not always update drops to 0 here, and
                // GatherAnimsToDrawRange sets it again only when it finds it visible. One that is
                // not gathered is therefore not stepped next time.
                mUpdateList[j] = animation->AlwaysUpdate() && animation->NeedsUpdate() ? 1 : 0;
                continue;
            }
            ended[j] = 1;
            ChainSuccessor(animation);
        }
        DestroyEnded(ended);

        // The product is cut to a whole number. For a budget of 400 and a multiplier of 1.5 the
        // limit is 600: 600 active animations pass and 601 are reported. Going over only reports;
        // no animation is stopped for it.
        const auto limit =
            static_cast<int32_t>(kActiveBudget * static_cast<float>(ConfigOptions::VfxManagerCapMultiplier));
        if (mActiveCount > limit)
        {
            const NameCounts counts = CountActiveByName(active);
            VEL_REPORT("false", nullptr, "Active Animation Budget Exceeded (%d / %d). Worst Offender: %s, (%d). ",
                       mActiveCount, limit, counts.front().first.c_str(), counts.front().second);
        }
    }
    PerfDash::AddToCounter(0, PerfCountId::AnimsUpdated, mActiveCount);
}

// Ends the animation and, if its record names one, starts the next in its place. No successor
// appears when the animation was stopped hidden or when creation is refused, for example with
// EnableVfx off; the ending animation is destroyed by DestroyEnded all the same.
void AnimationManager::ChainSuccessor(Animation* animation)
{
    animation->CompleteEnd();
    AnimationData* record = animation->Data();
    if (record == nullptr || record->mDef.mChainTo.empty() || animation->mStopHidden)
        return;
    Thing* owner = animation->mOwner;
    Animation* successor = nullptr;
    if (owner != nullptr)
    {
        successor = CreateAnimationOnThing(record->mDef.mChainTo, owner);
        // The successor joins the same attachment list as the animation it replaces, so it keeps
        // its place behind or in front of the owner. In neither list, it is not attached.
        if (successor != nullptr && ListHolds(owner->mAttachedAnimsBack, animation))
            owner->AttachAnimationBack(successor);
        else if (successor != nullptr && ListHolds(owner->mAttachedAnimsFront, animation))
            owner->AttachAnimationFront(successor);
    }
    else
    {
        successor = CreateAnimationAtLocation(record->mDef.mChainTo, animation->GetLocation());
    }
    if (successor == nullptr)
        return;
    // Reached only once the successor exists, so without one the children stay with the ending
    // animation. They are detached before the state is copied and appended after it.
    Animation* children = record->mDef.mTransferChildren ? animation->DetachChild() : nullptr;
    successor->mChainedFrom = record->mName;
    successor->CopyState(animation, true);
    successor->AppendChild(children);
    if (animation->mStopChainLooping)
        successor->mStopLooping = true;
}

// The ended entries move behind every other entry (the kept ones and those registered during the
// pass keep their order), and are then destroyed from the last, so each leaves from the end of the
// lists and moves nothing else.
void AnimationManager::DestroyEnded(const std::vector<uint8_t>& ended)
{
    const size_t total = mAnimations.size();
    std::vector<size_t> order;
    order.reserve(total);
    std::vector<Animation*> endedAnimations;
    for (size_t i = 0; i < total; ++i)
    {
        if (i < ended.size() && ended[i] != 0)
            endedAnimations.push_back(mAnimations[i]);
        else
            order.push_back(i);
    }
    if (endedAnimations.empty())
        return;
    // Ended indices are added in ascending order, the same order as endedAnimations, so walking
    // that list backwards below always meets the current last entry.
    for (size_t i = 0; i < ended.size(); ++i)
    {
        if (ended[i] != 0)
            order.push_back(i);
    }
    std::vector<Animation*> animations(total);
    std::vector<uint8_t> flags(total);
    std::vector<AnimHandle> handles(total);
    for (size_t p = 0; p < total; ++p)
    {
        animations[p] = mAnimations[order[p]];
        flags[p] = mUpdateList[order[p]];
        handles[p] = mListHandles[order[p]];
        // A handle finds its animation through this table, so the position has to change together
        // with the three lists; a stale one would lead to another animation.
        mListPositions[handles[p].GetType()][handles[p].GetIndex()] = static_cast<uint32_t>(p);
    }
    mAnimations.swap(animations);
    mUpdateList.swap(flags);
    mListHandles.swap(handles);
    World* world = World::Instance();
    for (auto it = endedAnimations.rbegin(); it != endedAnimations.rend(); ++it)
    {
        DestroyAnimation(*it);
        if (world != nullptr)
            world->RemoveRenderComponent(*it);
    }
}

// Decides for each entry whether it is drawn and whether the next Update steps it. Entries are
// only flagged, never added or removed, so indices hold for the whole walk. Without a world or
// group manager the flags stay as they were.
void AnimationManager::GatherAnimsToDrawRange(AnimationManager* manager, uint64_t first, uint64_t end,
                                              GroupDrawMap* drawMap)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::AnimationManager::GatherAnimsToDrawRange", __FILE__, __LINE__);
    World* world = World::Instance();
    const GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    if (manager == nullptr || groups == nullptr)
        return;
    VEL_CHECK(manager->mAnimations.size() == manager->mUpdateList.size(), "mAnimations.size() == mUpdateList.size()",
              nullptr);
    end = std::min<uint64_t>(end, std::min(manager->mAnimations.size(), manager->mUpdateList.size()));
    for (uint64_t i = first; i < end; ++i)
    {
        Animation* animation = manager->mAnimations[i];
        const bool always = animation->AlwaysUpdate();
        // A screen-space animation skips all the other tests, including group visibility and a
        // hidden owner. For the rest the bounds test comes last, after the simple flags have had
        // their chance to rule it out.
        const bool visible = animation->mScreenSpace || (groups->IsGroupVisible(animation->GetGroup()) &&
                                                         !(animation->mStopped && animation->mStopHidden) &&
                                                         IsDrawnOnItsOwn(*animation) && animation->IsOnScreen());
        // Null for an animation whose entity is gone, in which case only the manager's flag is
        // kept up and no component is touched.
        EntityManager* entities =
            EntityManager::IsAlive(animation->mEntity) ? EntityManager::ForEntity(animation->mEntity) : nullptr;
        if (visible)
        {
            const AnimationData* record = animation->Data();
            // A stopped animation stays drawn only until the successor it chains to replaces it.
            if (!animation->mStopped || (record != nullptr && !record->mDef.mChainTo.empty()))
                world->AddToDrawList(animation, drawMap);
            const bool needs = animation->NeedsUpdate();
            manager->mUpdateList[i] = needs ? 1 : 0;
            // Goes through the command buffer, so the component changes when the buffer is played
            // back and not during this walk. Animations that always update never have SkipUpdate
            // set or removed here.
            if (!always && needs && entities != nullptr)
                entities->mCommandBuffer.RemoveComponent(animation->mEntity, ComponentManager::SkipUpdate);
            // Atomic, so ranges gathered at the same time lose no count. Relaxed order is enough
            // because only the sum matters and no other data is read on the strength of it.
            manager->mDrawnCount.fetch_add(1, std::memory_order_relaxed);
        }
        else
        {
            // Out of view, only an animation that always updates goes on being stepped; any other
            // pauses until a later gather finds it visible.
            manager->mUpdateList[i] = always && animation->NeedsUpdate() ? 1 : 0;
            if (!always && entities != nullptr)
            {
                const uint8_t skip = 0;
                entities->mCommandBuffer.SetComponent(animation->mEntity, ComponentManager::SkipUpdate, &skip);
            }
        }
    }
}

// Call it after all gather ranges are done: the relaxed load does not wait for one that is still
// adding.
void AnimationManager::ReportDrawnCount() const
{
    PerfDash::AddToCounter(0, PerfCountId::AnimVfxDrawn,
                           static_cast<int32_t>(mDrawnCount.load(std::memory_order_relaxed)));
}

}  // namespace vel
