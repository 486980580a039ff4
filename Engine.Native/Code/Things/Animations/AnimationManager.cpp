/*
 * Manages the animations of one layer, from taking them out of typed pools to listing, stopping
 * and destroying them. TakeFromPool gives an animation its entity and slot; Register then sorts
 * and lists it, or refuses it. mAnimations, mUpdateList and mListHandles run in parallel, and
 * mListPositions leads from a pool slot back to the list index, so removal needs no search. The
 * managers and the name swap table are static: Init creates one manager per layer, and Exit
 * deletes them.
 */
#include "Code/Things/Animations/AnimationManager.h"

#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/PerfDash.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/AnimHandle.h"
#include "Code/Things/Animations/AnimationPool.h"
#include "Code/Things/Animations/BookAnimation.h"
#include "Code/Things/Animations/ConstantAnimation.h"
#include "Code/Things/Animations/DatalessAnimation.h"
#include "Code/Things/Animations/ModelAnimation.h"
#include "Code/Things/Animations/SlideAnimation.h"
#include "Code/Things/Thing.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cmath>

namespace vel
{

AnimationManager* AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::Count)] = {};
uint32_t AnimationManager::sGeneration = 0;
std::unordered_map<HashGuid, HashGuid, HashGuidHash> AnimationManager::sSwapTable;

namespace
{

struct AnimationLayerSetting
{
    const char* mName;
    int32_t mBudget;
    // World and Debug share the world's entity manager.
    ManagerId mEntityManager;
    const char* mUpdatedStatName;
    const char* mDrawnStatName;
};

// The constructor indexes this by AnimationLayer without a bounds check, so the rows must keep the
// order of that enum.
constexpr AnimationLayerSetting kAnimationLayerSettings[] = {
    {"World", 600, ManagerId::World, "anim/world updated", "anim/world drawn"},
    {"GUI", 512, ManagerId::Gui, "anim/gui updated", "anim/gui drawn"},
    {"Launch", 64, ManagerId::Launch, "anim/launch updated", "anim/launch drawn"},
    {"Debug", 4096, ManagerId::World, "anim/debug updated", "anim/debug drawn"},
};

// Hops through Random records before a chain of them counts as a loop.
constexpr int32_t kRandomHopLimit = 32;
// The debug print category of the sound a Random record plays.
constexpr uint32_t kDebugPrintCategoryAnimationSound = 8;

// A list position of a pool slot whose animation is not listed.
constexpr uint32_t kUnlistedPosition = 0xFFFFFFFFu;

// The name an animation counts under in the by-name operations and histograms.
HashGuid RecordNameOf(const Animation& animation)
{
    return animation.pData != nullptr ? animation.pData->mName : animation.mName;
}

AnimationManager::NameCounts CountByRecordName(const std::vector<Animation*>& animations)
{
    std::unordered_map<HashGuid, int32_t, HashGuidHash> counts;
    for (const Animation* animation : animations)
        ++counts[RecordNameOf(*animation)];
    AnimationManager::NameCounts sorted(counts.begin(), counts.end());
    // The map has no fixed order, so ties go by id to make the listing repeatable: counts of 3, 7
    // and 7 come out as the two sevens, lower id first, then the 3. Register relies on the front
    // being the most frequent name.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first.GetId() < b.first.GetId();
    });
    return sorted;
}

// An owner matches only its own animations, a null owner only animations without owner.
bool MatchesOwnerAndName(const Animation& animation, Thing* owner, HashGuid name)
{
    // An empty name matches whatever the owner has.
    return animation.mOwner == owner && (name.empty() || RecordNameOf(animation) == name);
}

template <class T>
IAnimationPool* NewAnimationPool(AnimationLayer layer)
{
    using Pool = AnimationPool<T>;
    return VEL_NEW(Pool, T::kPoolType, static_cast<uint8_t>(layer));
}

// The handle on a live entity that has one. Slot 0 of the World manager's book pool has the zero
// handle, so the handle alone cannot tell that the entity has none.
bool ReadHandleOfEntity(Entity entity, AnimHandle& handle)
{
    EntityManager* entities =
        entity.IsNull() || !EntityManager::IsAlive(entity) ? nullptr : EntityManager::ForEntity(entity);
    const void* address =
        entities != nullptr ? entities->GetComponent(entity, ComponentManager::AnimHandle, nullptr) : nullptr;
    // On false the handle keeps the value the caller set up, so a caller that ignores the result
    // goes on with that value.
    if (address == nullptr)
        return false;
    handle = LoadComponentValue<AnimHandle>(address);
    return true;
}

}  // namespace

AnimationManager::AnimationManager(AnimationLayer layer) : mLayer(layer)
{
    const AnimationLayerSetting& setting = kAnimationLayerSettings[static_cast<uint32_t>(layer)];
    mLayerName = setting.mName;
    mAnimationBudget = setting.mBudget;
    mEntityManager = &EntityManager::GetManager(setting.mEntityManager);
    mUpdatedStatName = setting.mUpdatedStatName;
    mDrawnStatName = setting.mDrawnStatName;
    mOwnedPools[0] = NewAnimationPool<BookAnimation>(layer);
    mOwnedPools[1] = NewAnimationPool<ModelAnimation>(layer);
    mOwnedPools[2] = NewAnimationPool<SlideAnimation>(layer);
    mOwnedPools[3] = NewAnimationPool<ConstantAnimation>(layer);
    mOwnedPools[4] = NewAnimationPool<DatalessAnimation>(layer);
    // mOwnedPools holds each pool once and is the array to delete through. This one is a lookup by
    // type in which Constant and ConstantNoUpdate share a pool, so deleting through it would free
    // that pool twice.
    mPoolsByType[static_cast<uint32_t>(AnimationType::Book)] = mOwnedPools[0];
    mPoolsByType[static_cast<uint32_t>(AnimationType::Model)] = mOwnedPools[1];
    mPoolsByType[static_cast<uint32_t>(AnimationType::Slide)] = mOwnedPools[2];
    mPoolsByType[static_cast<uint32_t>(AnimationType::Constant)] = mOwnedPools[3];
    mPoolsByType[static_cast<uint32_t>(AnimationType::ConstantNoUpdate)] = mOwnedPools[3];
    mPoolsByType[static_cast<uint32_t>(AnimationType::Dataless)] = mOwnedPools[4];
}

AnimationManager::~AnimationManager()
{
    // Destroying an animation gives its slot back to a pool, so the list is cleared while the
    // pools still exist.
    Clear();
    for (IAnimationPool*& pool : mOwnedPools)
    {
        pool->Clear();
        VEL_DELETE(pool);
        pool = nullptr;
    }
}

void AnimationManager::Init()
{
    // Lets Init run again: the managers of an earlier Init are deleted, not lost.
    Exit();
    for (uint32_t i = 0; i < static_cast<uint32_t>(AnimationLayer::Count); ++i)
        sManagers[i] = VEL_NEW(AnimationManager, static_cast<AnimationLayer>(i));
}

void AnimationManager::Exit()
{
    // Advances on each call, even with no manager to delete; Init passes through here, so it
    // advances then too.
    ++sGeneration;
    for (AnimationManager*& manager : sManagers)
    {
        // The entry keeps its pointer while the destructor runs, so handles still find this
        // manager during its Clear.
        VEL_DELETE(manager);
        manager = nullptr;
    }
}

HashGuid AnimationManager::GetSwappedAnimation(HashGuid name)
{
    // Scripts may swap names into a cycle; a walk longer than the table has entries is one.
    for (size_t steps = 0;; ++steps)
    {
        const auto entry = sSwapTable.find(name);
        if (entry == sSwapTable.end())
            return name;
        // A path without a loop uses each entry at most once, so it is never cut short. With A to
        // B and B to A the table has 2 entries: steps 0, 1 and 2 hop on, and step 3 reports and
        // returns the name reached.
        if (steps > sSwapTable.size())
        {
            VEL_REPORT("steps <= sSwapTable.size()", nullptr, "Animation swap loop at %s", name.c_str());
            return name;
        }
        name = entry->second;
    }
}

// Follows the same swaps by record. Unlike the walk by name it answers null on a loop, and also
// null when a swap leads to a name without a record.
AnimationData* AnimationManager::ResolveSwappedData(AnimationData* data)
{
    for (size_t steps = 0; data != nullptr; ++steps)
    {
        const auto entry = sSwapTable.find(data->mName);
        if (entry == sSwapTable.end())
            return data;
        if (steps > sSwapTable.size())
        {
            VEL_REPORT("steps <= sSwapTable.size()", nullptr, "Animation swap loop at %s", data->mName.c_str());
            return nullptr;
        }
        data = GameDataManager::GetAnimationData(entry->second);
        VEL_CHECK(data != nullptr, "data", nullptr, "Animation does not exist: %s", entry->second.c_str());
    }
    return nullptr;
}

// Goes down from a Random record until it reaches a record of another type. Callers must expect
// null: it comes back for an empty list, an empty or unknown name that was drawn, a swap that
// fails, or a loop.
AnimationData* AnimationManager::ResolveRandomData(AnimationData* data, Vector2 location, Thing* owner)
{
    VEL_CHECK(data != nullptr, "data", nullptr, "data == null");
    data = ResolveSwappedData(data);
    // A Random record may list itself, or records that list it back: the hops are capped.
    for (int32_t hops = 0; data != nullptr && data->mDef.mType == AnimationType::Random; ++hops)
    {
        if (hops >= kRandomHopLimit)
        {
            VEL_REPORT("hops < kRandomHopLimit", nullptr, "Random animation loop at %s", data->mName.c_str());
            return nullptr;
        }
        SoundCue& sound = data->mDef.mSound;
        // Each Random record passed on the way plays its own sound, so nested ones can play
        // several in one call, on the owner if there is one and otherwise at the location.
        if (sound.IsValid())
        {
            if (owner != nullptr)
                sound.PlayOnThing(owner, nullptr, data->mDef.mSoundManagerCap);
            else
                sound.PlayAtPosition(location);
            DebugPrintf(kDebugPrintCategoryAnimationSound, "   |---> from Animation %s", data->mName.c_str());
        }
        const std::vector<HashGuid>& entries = data->mDef.mRandom;
        VEL_CHECK(!entries.empty(), "!data->mDef.mRandom.empty()", nullptr, "data.Random.empty()");
        if (entries.empty())
            return nullptr;
        // The draw is by index, so a name listed twice holds two places: in a, a, b it has two of
        // the three.
        const HashGuid chosen = entries[static_cast<size_t>(RandomInt(static_cast<int32_t>(entries.size())))];
        AnimationData* next = chosen.empty() ? nullptr : GameDataManager::GetAnimationData(chosen);
        if (next == nullptr)
            return nullptr;
        // The drawn record is swapped as well, and the swap may lead to another Random record,
        // which the loop then handles.
        data = ResolveSwappedData(next);
    }
    return data;
}

bool AnimationManager::IsNullAnimationName(HashGuid name)
{
    static const HashGuid sNullAnimationName("null");
    return name.empty() || name == sNullAnimationName;
}

AnimationManager* AnimationManager::ForEntity(Entity entity)
{
    // An entity without a handle leaves this default in place, and its manager index picks the
    // answer. The result is null while no managers exist.
    AnimHandle handle{};
    ReadHandleOfEntity(entity, handle);
    return sManagers[handle.GetManager()];
}

Animation* AnimationManager::TakeFromPool(uint32_t poolType)
{
    IAnimationPool* pool = GetPool(poolType);
    VEL_CHECK(pool != nullptr, "pool", nullptr, "pool == null");
    if (pool == nullptr)
        return nullptr;
    // The entity comes first because the pool allocates the slot for it. If the pool has none to
    // give, the entity is destroyed again, so a failure leaves nothing behind.
    const Entity entity = mEntityManager->CreateEntity();
    if (entity.IsNull())
        return nullptr;
    Animation* animation = pool->Allocate(entity);
    if (animation == nullptr)
    {
        mEntityManager->DestroyEntity(entity);
        return nullptr;
    }
    AnimHandle handle{};
    ReadHandleOfEntity(entity, handle);
    // Position entries grow with the slots in use: index 5 on an empty vector makes six, all
    // unlisted. A reused slot is reset as well, or Register would take the new animation for one
    // already listed.
    std::vector<uint32_t>& positions = mListPositions[handle.GetType()];
    if (positions.size() <= handle.GetIndex())
        positions.resize(handle.GetIndex() + 1u, kUnlistedPosition);
    positions[handle.GetIndex()] = kUnlistedPosition;
    return animation;
}

void AnimationManager::List(Animation* animation)
{
    AnimHandle handle{};
    ReadHandleOfEntity(animation->mEntity, handle);
    // Must be read before the push, while the size is still the index the new entry will get.
    mListPositions[handle.GetType()][handle.GetIndex()] = static_cast<uint32_t>(mAnimations.size());
    mAnimations.push_back(animation);
    // One that updates only while drawn waits for the first gather that draws it.
    mUpdateList.push_back(animation->AlwaysUpdate() ? 1 : 0);
    mListHandles.push_back(handle);
}

// False has two meanings. An animation that is null, not held by this manager or already listed is
// left alone, but one over the budget is destroyed with its chain, so a caller must not use it
// after false without knowing which case it met.
bool AnimationManager::Register(Animation* animation)
{
    VEL_SINGLE_THREAD_GUARD(mRegisterGuard);
    VEL_ASSERT(mAnimations.size() == mUpdateList.size());
    AnimHandle handle{};
    // The order matters: Holds confirms that type and index name a slot of this manager before
    // they index mListPositions.
    if (animation == nullptr || !ReadHandleOfEntity(animation->mEntity, handle) || !Holds(animation, handle) ||
        mListPositions[handle.GetType()][handle.GetIndex()] != kUnlistedPosition)
        return false;
    const int32_t limit = static_cast<int32_t>(static_cast<float>(mAnimationBudget) *
                                               static_cast<float>(ConfigOptions::VfxManagerCapMultiplier));
    // The new animation is not listed yet and the test is a strict one, so a limit of 600 still
    // lets the 601st in and refuses the 602nd. Passing it also means the list is not empty, which
    // counts.front() below needs.
    if (mAnimations.size() > static_cast<size_t>(std::max(limit, 0)))
    {
        const NameCounts counts = CountAnimationsByName();
        VEL_LOG(kLogInfo, "==== START DUMP ANIMATIONS ====");
        for (const auto& [name, count] : counts)
            VEL_RAWLOG(kLogInfo, "%s: %d\n", name.c_str(), count);
        VEL_LOG(kLogInfo, "==== END DUMP ANIMATIONS ====");
        VEL_REPORT("false", nullptr,
                   "Vfx Budget Exceeded (%d / %d). Worst Offender: %s, (%d). Adjust one or more VisualFxManagerCap "
                   "values.",
                   static_cast<int32_t>(mAnimations.size()), limit, counts.front().first.c_str(),
                   counts.front().second);
        DestroyChain(animation);
        return false;
    }
    SetSortFields(*animation);
    // Runs before List, so the walk does not meet the new animation; CancelOverCap allows for it
    // in its starting count.
    if (animation->pData != nullptr && animation->pData->mDef.mCancelOverCap)
        CancelOverCap();
    if (World* world = World::Instance())
        world->AddToSortScoreSystem(animation);
    List(animation);
    return true;
}

void AnimationManager::SetSortFields(Animation& animation)
{
    const AnimationData* data = animation.pData;
    const SortMode mode = data != nullptr ? data->mDef.mSortMode : SortMode::Isometric;
    // Takes the owner's three sort fields together so that both sort alike. This exit and the Id
    // one leave mIsoBox as it was.
    if (animation.mOwner != nullptr && data != nullptr && data->mDef.mSortFromOwner != OwnerInheritMode::Ignore &&
        mode != SortMode::FromParent)
    {
        animation.mSortKey = animation.mOwner->mSortKey;
        animation.mSortMode = animation.mOwner->mSortMode;
        animation.mSortValue = animation.mOwner->mSortValue;
        return;
    }
    if (mode == SortMode::Id)
    {
        // Only the low 12 bits are replaced, so the numbers repeat after 4096 animations sorted
        // this way.
        animation.mSortKey = (animation.mSortKey & ~uint64_t{0xFFF}) | (static_cast<uint32_t>(mSortCounter) & 0xFFFu);
        ++mSortCounter;
        animation.mSortValue = 0;
        animation.mSortMode = SortMode::Id;
        return;
    }
    const Vector2 location = animation.GetLocation();
    const int64_t x = static_cast<int64_t>(std::trunc(location.x));
    const int64_t y = static_cast<int64_t>(std::trunc(location.y));
    animation.mSortValue = static_cast<uint32_t>(y);
    animation.mSortMode = mode;
    // y fills bits 38 to 63, x bits 12 to 37, and the low 12 bits are 0, so keys compare by y
    // first and then by x. The added constant keeps negative coordinates below positive ones: y =
    // -1 gives 0x1FFFFFE and y = 0 gives 0x1FFFFFF. This holds from -33554431 to 33554432; beyond
    // that the mask wraps.
    animation.mSortKey = ((static_cast<uint64_t>(y + 0x1FFFFFF) & 0x3FFFFFFu) << 38) |
                         ((static_cast<uint64_t>(x + 0x1FFFFFF) & 0x3FFFFFFu) << 12);
    if (data != nullptr && data->mDef.mUseBoundsFromOwner)
    {
        // Without an owner there is no block to copy: the location's box stands.
        VEL_CHECK(animation.mOwner != nullptr, "animation->AttachedTo() != nullptr", nullptr,
                  "UseBoundsFromOwner requires having an owner!");
        if (animation.mOwner != nullptr)
        {
            animation.mIsoBox = animation.mOwner->GetIsoBox();
            return;
        }
    }
    animation.mIsoBox = IsoBox::FromScreenPoint(location, animation.GetZLocation());
}

// Stops at most one marked animation per call, to make room for the one being registered. The walk
// starts at the back of the list, which is only roughly the newest end, since RemoveFromList moves
// the last entry into gaps.
void AnimationManager::CancelOverCap()
{
    // Starts at 1 for the animation about to be listed. With a cap of 3, two marked entries pass
    // and raise this to 3, and the third from the back is stopped.
    int32_t counter = 1;
    for (auto it = mAnimations.rbegin(); it != mAnimations.rend(); ++it)
    {
        Animation* listed = *it;
        if (listed->pData == nullptr || !listed->pData->mDef.mCancelOverCap)
            continue;
        if (counter >= ConfigOptions::PermanentVfxCap)
        {
            // The return follows at once, so the iterator is not used again after Stop has run.
            Animation::Stop(listed, false, false);
            return;
        }
        ++counter;
    }
}

uint32_t AnimationManager::GetAnimationCount() const
{
    return static_cast<uint32_t>(mAnimations.size());
}

IAnimationPool* AnimationManager::GetPool(uint32_t poolType) const
{
    return poolType < kPoolTypeCount ? mPoolsByType[poolType] : nullptr;
}

Animation* AnimationManager::GetAnimation(uint32_t poolType, uint32_t poolIndex) const
{
    IAnimationPool* pool = GetPool(poolType);
    if (pool == nullptr || poolIndex >= pool->GetSlotCount())
        return nullptr;
    return pool->Get(poolIndex);
}

// Tells whether the handle leads to this very animation in this manager's pools. The animation
// must not be null: a lookup that finds nothing would match it, and IsDisposed would then be
// called through null.
bool AnimationManager::Holds(const Animation* animation, AnimHandle handle) const
{
    return handle.GetManager() == static_cast<uint32_t>(mLayer) &&
           GetAnimation(handle.GetType(), handle.GetIndex()) == animation && !animation->IsDisposed();
}

// Fills the gap with the last entry instead of shifting the rest: in a list of 5, removing
// position 1 moves entry 4 there. That changes the order, so a list index must not be kept across
// a removal.
void AnimationManager::RemoveFromList(AnimHandle handle)
{
    const uint32_t position = mListPositions[handle.GetType()][handle.GetIndex()];
    if (position == kUnlistedPosition)
        return;
    mListPositions[handle.GetType()][handle.GetIndex()] = kUnlistedPosition;
    const AnimHandle last = mListHandles.back();
    mAnimations[position] = mAnimations.back();
    mUpdateList[position] = mUpdateList.back();
    mListHandles[position] = last;
    // When the removed entry was itself the last, nothing moved, and writing here would mark its
    // slot as listed again.
    if (position + 1u != mAnimations.size())
        mListPositions[last.GetType()][last.GetIndex()] = position;
    mAnimations.pop_back();
    mUpdateList.pop_back();
    mListHandles.pop_back();
}

void AnimationManager::DestroyAnimation(Animation* animation)
{
    while (animation != nullptr)
    {
        const Entity entity = animation->mEntity;
        AnimHandle handle{};
        // An animation that is already disposed or belongs to another manager ends the walk here,
        // so a second destroy of the same one does nothing.
        if (!ReadHandleOfEntity(entity, handle) || !Holds(animation, handle))
            return;
        // Read before Free gives up the slot. The list entry goes first, and the entity last,
        // because Free is asked by entity.
        Animation* next = animation->pChildAnimation;
        RemoveFromList(handle);
        mPoolsByType[handle.GetType()]->Free(entity);
        if (EntityManager* entities = EntityManager::ForEntity(entity))
            entities->DestroyEntity(entity);
        animation = next;
    }
}

void AnimationManager::StopAnimations(HashGuid name, Thing* owner, bool preventChain)
{
    for (Animation* animation : mAnimations)
    {
        // An animation with a different record name is stopped too if it belongs to the same owner
        // and mChainedFrom holds the name.
        if (MatchesOwnerAndName(*animation, owner, name) ||
            (animation->mOwner == owner && animation->mChainedFrom == name))
            Animation::Stop(animation, preventChain, false);
    }
}

void AnimationManager::StopLoopingAnimations(HashGuid name, Thing* owner)
{
    for (Animation* animation : mAnimations)
    {
        if (MatchesOwnerAndName(*animation, owner, name))
            animation->mStopLooping = true;
    }
}

void AnimationManager::ColorAnimations(HashGuid name, HashGuid applyTo, Color colour)
{
    for (Animation* animation : mAnimations)
    {
        if (RecordNameOf(*animation) == name)
            animation->SetColor(colour, applyTo, false, true);
    }
}

void AnimationManager::SetGroupParallax(HashGuid group, float parallax, bool additive)
{
    for (Animation* animation : mAnimations)
    {
        if (animation->GetGroup() == group)
            animation->SetParallax(parallax, additive);
    }
}

void AnimationManager::Clear()
{
    mIsClearing = true;
    // Destroying takes an animation out of the list and the world (see Animation::Cleanup).
    const std::vector<Animation*> listed = mAnimations;
    for (Animation* animation : listed)
    {
        Animation::Stop(animation, false, false);
        DestroyChain(animation);
    }
    // Handles still listed after the loop lose their positions before the lists are emptied. A
    // stale position would make RemoveFromList index past the end and Register refuse the slot.
    for (const AnimHandle handle : mListHandles)
        mListPositions[handle.GetType()][handle.GetIndex()] = kUnlistedPosition;
    mAnimations.clear();
    mUpdateList.clear();
    mListHandles.clear();
    mFrameSpawns.clear();
    mFrameSpawnCount = 0;
    // The table is static, so clearing one layer drops the swaps for the other layers as well.
    sSwapTable = {};
    mIsClearing = false;
}

void AnimationManager::ClearAndTrim()
{
    // Trim comes after Clear, when the listed animations have been destroyed.
    Clear();
    for (IAnimationPool* pool : mOwnedPools)
        pool->Trim();
}

AnimationManager::NameCounts AnimationManager::CountAnimationsByName() const
{
    return CountByRecordName(mAnimations);
}

AnimationManager::NameCounts AnimationManager::CountFrameSpawnsByName() const
{
    return CountByRecordName(mFrameSpawns);
}

// Gives null when the layer has no manager or the pool has no such slot. The test for a disposed
// animation that Holds makes is not made here.
Animation* ResolveAnimHandle(AnimHandle handle)
{
    const AnimationManager* manager = AnimationManager::sManagers[handle.GetManager()];
    return manager != nullptr ? manager->GetAnimation(handle.GetType(), handle.GetIndex()) : nullptr;
}

}  // namespace vel
