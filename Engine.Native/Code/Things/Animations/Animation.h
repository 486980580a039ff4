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
#include "Code/Rendering/IRenderComponent.h"
#include "Code/Rendering/TextureHandle.h"
#include "Code/Things/Components/BodyComponent.h"

#include <cmath>

namespace vel
{

class AnimationData;
class FlashState;
class Thing;

class Animation : public IRenderComponent
{
public:
    static constexpr uint32_t kType = 0x21;

    Animation(HashGuid name, Vector2 location) : IRenderComponent(kType), mName(name), mLocation(location) {}

    // True for an animation drawn from a 3D model; this form has sprite animations only.
    bool IsModel() const override { return false; }
    // The runtime orders animations by the keys it computes; this form keeps the key it was given.
    void UpdateSortKey() override {}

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
    // Sets the height of the animation, and of its child chain with `includeChildren`.
    static void SetZLocation(Animation* animation, float z, bool includeChildren);
    // Turns the animation's own angle by delta radians.
    static void AddAngle(Animation* animation, float delta);
    // The animation runs on world time alone, whatever slows its owner.
    static void ClearTimeModifier(Animation* animation);
    // A data file changed: the animation re-fetches its data by name.
    void HotLoad(const char* key);

    // The owner thing's body angle while it has an owner with a body, else the own angle.
    float GetAngle() const;
    // Sets the own angle (radians) and the body angle of the animation and its child chain; the
    // animations attached to them have no chain of their own here, so the flag changes nothing.
    static void SetAngle(Animation* animation, float angle, bool alsoAttached);
    // True when the animation's model, or one of its attachment models, has a bone of that name.
    // Sprite animations have no bones: false.
    bool HasBone(HashGuid boneName) const { return false; }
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

    // --- What lights and the draw pass read and set ---
    float GetScale() const { return mScale; }
    Vector2 GetScale2D() const { return mScale2D; }
    TextureHandle GetTexture() const { return mTexture; }
    float GetParallax() const { return mParallax; }
    float GetZLocation() const { return mZLocation; }
    void SetLocation(Vector2 location) { mLocation = location; }
    void SetParallax(float parallax) { mParallax = parallax; }
    void SetZLocation(float z) { mZLocation = z; }
    // Its own group, else its owner thing's, else "Default".
    HashGuid GetGroup() const override;
    // The drawable of the frame: preparing takes a Drawable of the frame and fills it with the
    // texture, place, colour, scale and parallax (frames come with the runtime); Draw submits it
    // at the depth, which it also keeps.
    void PrepareDraw() override;
    void Draw(float depth) override;
    // Spawn the data's effects for the elapsed time, or for the distance travelled.
    void UpdateTimeSpawner(float dt);
    void UpdateDistanceSpawner();
    static LeastFormCallRecorder sCallRecorder;

    HashGuid mName;
    Vector2 mLocation;
    float mAngle = 0.0f;  // own angle, radians
    float mScale = 1.0f;
    float mScaleRadius = -1.0f;  // -1: unset
    Color mColor{0xFFFFFFFFu};
    AnimationData* mData = nullptr;  // not owned
    Thing* mOwner = nullptr;
    // The thing whose time modifier slows the animation: its owner until cleared.
    Thing* mTimeModifierThing = nullptr;
    Animation* mChild = nullptr;  // next animation of the child chain, owned by the manager
    BodyComponent mBody;          // without owner
    bool mStopped = false;
    bool mRenderParamsDirty = false;
    bool mPlayBackwards = false;
    bool mFlashSync = true;
    Vector2 mOffset;
    int32_t mFrame = 0;  // the slide the animation shows
    HashGuid mGroup;     // empty: the owner's group
    TextureHandle mTexture;
    Vector2 mScale2D{1.0f, 1.0f};
    float mParallax = 1.0f;
    uint8_t mShadowMode = 0;  // set by a light: 2 when its owner casts shadows, else 1
    uint32_t mPrepareCount = 0;
    float mDrawDepth = NAN;  // the depth of the last Draw
    uint32_t mDrawableIndex = 0;  // the prepared Drawable of the frame; 0 when none
    // The light's extension of the drawable (its shadow map); 0 when none.
    uint32_t mDrawableExtIndex = 0;
    // Drawn by the light that owns it, never gathered as an animation of its own.
    bool mDrawnByLight = false;

    // Copied from the entity's components after each run of its manager's systems.
    float mTimeRemaining = 0.0f;
    float mFraction = 0.0f;
    float mZLocation = 0.0f;
    float mWobbleOffsetZ = 0.0f;
    Vector2 mShakeOffset;
    float mCurrentFrame = 0.0f;
};

}  // namespace vel
