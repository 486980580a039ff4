#pragma once
// AnimationManager: one per drawing layer (World, GUI, Launch, Debug), owning the animations of
// its layer. sManagers is null before Init and after Exit.
//
// Least form: the animation runtime is not built yet. A manager keeps the bare animations it is
// asked to create (see Animation.h) until Exit, in one list in place of its pools: each gets an
// entity of its layer's entity manager (World and Debug: 0, GUI: 1, Launch: 2) carrying its
// AnimHandle (pool type 0, the list position as pool index), and the entity is destroyed with the
// animation. DestroyAnimation destroys an animation and its child chain at once and leaves their
// list slots empty, so the handles of the others stay valid. Hot loads do nothing. Calls are reported through
// sCallRecorder (see Debug/LeastForm.h), prefixed with the layer name: "Debug CreateAnimationAtLocation
// FadingCircle 10 20", "World CreateAnimation <name> <owner id> <x> <y>", "World HotLoad <path>".
// Child chains are not made yet: CreateAnimation keeps no parent.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vel
{

class Animation;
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

    // Creates the named animation at a world location without owner and registers it.
    Animation* CreateAnimationAtLocation(HashGuid name, Vector2 location);
    // Creates the named animation owned by `owner` (may be null) at a location, as a child of
    // `parent` when given.
    Animation* CreateAnimation(HashGuid name, Thing* owner, Vector2 location, Animation* parent);
    // Creates the named animation on the thing: at its location, owned by it.
    Animation* CreateAnimationOnThing(HashGuid name, Thing* owner);
    // Destroys the animation and its child chain (their entities too); an animation this manager
    // does not hold is left alone.
    void DestroyAnimation(Animation* animation);
    // Lets every animation of the manager reload what came from the changed file.
    void HotLoad(const char* path);
    // One step of the manager's animations ("<layer> Update"; nothing to step yet).
    void Update(float dt);
    // Stops every animation of the manager and lets the world forget it ("<layer> RemoveAll").
    void RemoveAll();
    // RemoveAll, and the pools start over ("<layer> Reset").
    void Reset();
    // The animation at the index of the manager's pool of the type; null for a slot that does
    // not exist or was emptied.
    Animation* GetAnimation(uint32_t poolType, uint32_t poolIndex) const;

    AnimationLayer GetLayer() const { return mLayer; }
    const char* GetLayerName() const;
    // Slots of destroyed animations are null.
    const std::vector<std::unique_ptr<Animation>>& GetAnimations() const { return mAnimations; }

    static LeastFormCallRecorder sCallRecorder;
    // Active model-animation bones in this update; the application resets it every update.
    static uint32_t sActiveBoneCount;

    // Init makes the managers and Exit destroys them, through the tagged allocator.
    explicit AnimationManager(AnimationLayer layer);
    ~AnimationManager();
    AnimationManager(const AnimationManager&) = delete;
    AnimationManager& operator=(const AnimationManager&) = delete;

private:
    // Keeps a new bare animation with its data, owner and entity.
    Animation* Register(HashGuid name, Vector2 location, Thing* owner);

    AnimationLayer mLayer;
    std::vector<std::unique_ptr<Animation>> mAnimations;
};

}  // namespace vel
