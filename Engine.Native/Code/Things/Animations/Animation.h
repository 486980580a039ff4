#pragma once
// Animation: one played animation of an animation manager, carrying its entity.
//
// Least form: the animation runtime is not built yet. An animation only keeps what it is told
// (name, location, draw offset, own angle, scale, scale radius, colour, data, owner, child, its
// body, the flash-sync flag); a hot load re-fetches its data by name; nothing
// plays or draws it. Its location is the one it was given or moved to. Stopping marks it stopped,
// marking dirty sets its render-parameters flag along its child chain, and an owner's disposal
// stops it (data "DieWithOwner") or detaches it. A flash goes to its entity's FlasherComponent;
// the effect spawners spawn nothing (reported through sCallRecorder, see Debug/LeastForm.h). The
// cached fields hold what the entity systems copy in after a run; the play-backwards flag and
// mFrame are copied out to the components at the post-update.
#include "Code/Debug/LeastForm.h"
#include "Code/ECS/Entity.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/Components/BodyComponent.h"

namespace vel
{

class AnimationData;
class FlashState;
class Thing;

class Animation
{
public:
    Animation(HashGuid name, Vector2 location) : mName(name), mLocation(location) {}

    // True for an animation drawn from a 3D model; this form has sprite animations only.
    bool IsModel() const { return false; }

    // Of the animation and its child chain.
    void SetScale(float scale) { mScale = scale; }
    void SetScaleRadius(float radius) { mScaleRadius = radius; }
    // An empty name filter matches every animation; without keepAlpha the colour's alpha replaces
    // the current one.
    void SetColor(Color colour, HashGuid nameFilter, bool keepAlpha, bool includeChildren);

    // Marks the animation finished, so that its manager disposes of it. The two flags concern
    // chained animations, which this form does not run.
    static void Stop(Animation* animation, bool chainFlagA, bool chainFlagB);
    // Sets the render-parameters-dirty flag of the animation and its child chain.
    static void MarkDirty(Animation* animation);
    // The owner is about to be destroyed: an animation whose data says "DieWithOwner" stops, any
    // other detaches from its owner and plays on.
    static void OnAttachedToPreDispose(Animation* animation);
    bool DiesWithOwner() const;
    // Adds to the animation's draw offset.
    static void AddOffset(Animation* animation, Vector2 offset);
    // Clears the flash-sync flag of the animation and of its child chain.
    static void ClearFlashSync(Animation* animation);
    // A data file changed: the animation re-fetches its data by name.
    void HotLoad(const char* key);

    // The owner thing's body angle while it has an owner with a body, else the own angle.
    float GetAngle() const;
    Vector2 GetLocation() const { return mLocation; }
    // The bounds of the animation and its chain drawn at the location. The frames are not built
    // here, so the bounds have no size: the empty rectangle at the location.
    Rectangle GetBoundsAt(Vector2 location, float zLocation, float scale) const;
    // Moves the animation and every animation of its child chain.
    void OffsetLocation(Vector2 offset);

    // Gives the entity a FlasherComponent (or updates its) with this animation and `flash`, made
    // active; nothing while the entity is not alive.
    void Flash(const FlashState& flash);
    // Resets the flash block of the FlasherComponent of the animation and of every animation of
    // its child chain to the default flash. Main thread, outside the entity systems' jobs.
    static void StopFlashing(Animation* animation);
    int32_t GetFrame() const { return mFrame; }
    // Spawn the data's effects for the elapsed time, or for the distance travelled.
    void UpdateTimeSpawner(float dt);
    void UpdateDistanceSpawner();
    static LeastFormCallRecorder sCallRecorder;

    Entity mEntity;
    HashGuid mName;
    Vector2 mLocation;
    float mAngle = 0.0f;  // own angle, radians
    float mScale = 1.0f;
    float mScaleRadius = -1.0f;  // -1: unset
    Color mColor{0xFFFFFFFFu};
    AnimationData* mData = nullptr;  // not owned
    Thing* mOwner = nullptr;
    Animation* mChild = nullptr;  // next animation of the child chain, owned by the manager
    BodyComponent mBody;          // without owner
    bool mStopped = false;
    bool mRenderParamsDirty = false;
    bool mPlayBackwards = false;
    bool mFlashSync = true;
    Vector2 mOffset;
    int32_t mFrame = 0;  // the slide the animation shows

    // Copied from the entity's components after each run of its manager's systems.
    float mTimeRemaining = 0.0f;
    float mFraction = 0.0f;
    float mZLocation = 0.0f;
    float mWobbleOffsetZ = 0.0f;
    Vector2 mShakeOffset;
    float mCurrentFrame = 0.0f;
};

}  // namespace vel
