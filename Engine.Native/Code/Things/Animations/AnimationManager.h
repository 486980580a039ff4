#pragma once
// AnimationManager: one per drawing layer (World, GUI, Launch, Debug), owning the animations of
// its layer. sManagers is null before Init and after Exit.
//
// A manager takes its animations from pools, one per animation kind (see AnimationPool.h), chosen
// by the record's AnimationType (ConstantNoUpdate shares the Constant pool; a model record takes the
// model pool; a name without record the book pool; Graft and Text records have none).
// Each animation gets an entity of its layer's entity manager (World and Debug: 0, GUI: 1,
// Launch: 2) carrying its AnimHandle. Until the per-step runtime comes, the manager also keeps
// every animation it made in one flat list of live animations; DestroyAnimation frees an animation
// and its child chain through their pools, destroys their entities and takes them out of the list
// in constant time each (the last entry moves into the gap), so the list never holds more than the
// animations alive and the pools never more slots than the most alive at once plus the reuse
// threshold.
//
// The animation runtime (playing, stepping and reloading animations, child chains, Random
// records) comes later; until then the creation steps and the per-step calls are stand-ins
// (AnimationManagerLeastForm.cpp).
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Rendering/TextureHandle.h"
#include "Code/Things/Animations/AnimHandle.h"
#include "Code/World/GroupDrawMap.h"

#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vel
{

class Animation;
class AnimationData;
class IAnimationPool;
class Thing;

enum class AnimationLayer : uint32_t
{
    World = 0,
    GUI = 1,
    Launch = 2,
    Debug = 3,
    Count = 4,
};

class AnimationManager
{
public:
    static AnimationManager* sManagers[static_cast<uint32_t>(AnimationLayer::Count)];

    // Creates the four managers in layer order.
    static void Init();
    // Destroys them and their animations.
    static void Exit();

    // Animation names replaced by others (the script's swaps): replaced name to replacement.
    static std::unordered_map<HashGuid, HashGuid, HashGuidHash> sSwapTable;
    // The name after following sSwapTable; a name without entry is returned unchanged.
    static HashGuid GetSwappedAnimation(HashGuid name);
    // The record after following sSwapTable; a replacement without record is reported ("Animation does
    // not exist: %s") and the last record found is kept. Null for null.
    static AnimationData* ResolveSwappedData(AnimationData* data);
    // The record a Random record picks for the location and owner; other records are themselves.
    // Null is reported ("data == null").
    static AnimationData* ResolveRandomData(AnimationData* data, Vector2 location, Thing* owner);

    // The common creation step: an animation of the (swap-resolved) record at the location for the
    // owner, muted or not, not registered. Null for a null record (reported "data == null").
    Animation* CreateFromData(AnimationData* data, Vector2 location, Thing* owner, bool muted, Animation* spawner);
    // A data-less animation showing the texture on the thing with the draw offset, not registered;
    // null for the empty name.
    Animation* NewDatalessAnimationOnThing(HashGuid textureName, Thing* owner, Vector2 drawOffset);

    // Creates the named animation at a world location without owner and registers it.
    Animation* CreateAnimationAtLocation(HashGuid name, Vector2 location);
    // Creates the named animation owned by `owner` (may be null) at a location, as a child of
    // `parent` when given.
    Animation* CreateAnimation(HashGuid name, Thing* owner, Vector2 location, Animation* parent);
    // Creates the animation of the named animation data for an owner thing or animation; null when
    // none is made, so that the caller falls back to a texture.
    Animation* CreateByName(HashGuid name, Thing* owner);
    Animation* CreateByName(HashGuid name, Animation* owner);
    // An animation that shows only the texture: at the owner's location with the owner, or at the
    // origin without one.
    Animation* CreateFromTextureForThing(HashGuid name, TextureHandle texture, Thing* owner);
    Animation* CreateFromTexture(HashGuid name, TextureHandle texture);
    // Creates the named animation on the thing: at its location, owned by it.
    Animation* CreateAnimationOnThing(HashGuid name, Thing* owner);
    // Destroys the animation and its child chain (their entities too): each is freed through its
    // pool and leaves the list. The chain ends at an animation this manager does not hold, which
    // is left alone.
    void DestroyAnimation(Animation* animation);
    // Lets every animation of the manager reload what came from the changed file.
    void HotLoad(const char* path);
    // One step of the manager's animations.
    void Update(float dt);
    // Stops every animation of the manager and lets the world forget it.
    void RemoveAll();
    // RemoveAll, and the pools start over.
    void Reset();
    // The slot at the index of the manager's pool of the type, in use or freed (a freed slot holds
    // a disposed animation); null for a type without pool or an index past the pool's slots.
    Animation* GetAnimation(uint32_t poolType, uint32_t poolIndex) const;
    // The pool of an AnimationType value; null for Random, Graft, Text and values past Model.
    IAnimationPool* GetPool(uint32_t poolType) const;

    // The live animations the manager holds.
    uint32_t GetAnimationCount() const;
    // Files each animation of positions [first, end) of the manager's list whose group is visible
    // and that is drawn on its own (not stopped, not a light's, its owner thing not hidden) into the
    // world's lists through World::AddToDrawList, counting it as gathered. Ranges of one manager
    // may be gathered on several threads at once.
    static void GatherAnimsToDrawRange(AnimationManager* manager, uint64_t first, uint64_t end, GroupDrawMap* drawMap);
    // Adds the gathered count to the dashboard's "Anim/Vfx Drawn" counter.
    void ReportGatherCount() const;
    std::atomic<uint32_t> mGatheredCount{0};

    AnimationLayer GetLayer() const { return mLayer; }
    const char* GetLayerName() const;
    // The live animations, in creation order until one is destroyed.
    const std::vector<Animation*>& GetAnimations() const { return mAnimations; }

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
    // Active model-animation bones in this update; the application resets it every update.
    static uint32_t sActiveBoneCount;

    // Init makes the managers and Exit destroys them, through the tagged allocator.
    explicit AnimationManager(AnimationLayer layer);
    ~AnimationManager();
    AnimationManager(const AnimationManager&) = delete;
    AnimationManager& operator=(const AnimationManager&) = delete;

private:
    static constexpr uint32_t kPoolTypeCount = 9;
    static constexpr uint32_t kOwnedPoolCount = 5;

    // Takes a new bare animation with its data (by default the record of its name), owner and
    // entity from the pool the record names and lists it; null when there is no pool, no entity or
    // no slot left (reported).
    Animation* Register(HashGuid name, Vector2 location, Thing* owner, AnimationData* data = nullptr);
    Animation* TakeFromPool(uint32_t poolType, HashGuid name, Vector2 location, Thing* owner, AnimationData* data);
    // Whether the animation is the one in the slot its entity's handle names in this manager.
    bool Holds(const Animation* animation, AnimHandle handle) const;
    void RemoveFromList(AnimHandle handle);

    AnimationLayer mLayer;
    IAnimationPool* mPoolsByType[kPoolTypeCount] = {};
    // Book, Model, Slide, Constant, Dataless.
    IAnimationPool* mOwnedPools[kOwnedPoolCount] = {};
    std::vector<Animation*> mAnimations;
    // The handle of each list entry, and the list position of each slot of each pool.
    std::vector<AnimHandle> mListHandles;
    std::vector<uint32_t> mListPositions[kPoolTypeCount];
};

}  // namespace vel
