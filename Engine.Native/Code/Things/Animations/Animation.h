#pragma once
// Animation: one played animation of an animation manager, carrying its entity. It is a render
// component (kind 0x21): its owner thing hands it the sort key and render state it sorts by.
//
// An animation keeps what it is told (name, location, draw offset, own angle, scale, scale radius,
// colour, data, owner, child chain, its body, the flash-sync flag, the name it replaced, its draw
// group); a hot load re-fetches its data by name, and drawing counts preparations against
// submissions. Its kind's pool hands it out and takes it back (AnimationPool.h): Defaults sets a
// reused object up afresh and Dispose lets it go. Its location follows its owner by its record's
// rules (GetLocation); its frames, shifts over the cycle, durations, freezes, flashes, angle
// snapping, mirroring and draw scale follow its record and its entity's components. A restart
// clears the stop; a copy of state takes over placement, frame and colour. Marking dirty sets its
// render-parameters flag along its child chain, and an owner's disposal stops it (data
// "DieWithOwner") or detaches it. The cached fields hold what the entity systems copy in after a
// run; the play-backwards flag and mFrame are copied out to the components at the post-update.
//
// Its set-up from the record, child chain, created animations, slide events and effect spawners
// are in AnimationSetUp.cpp, AnimationChildren.cpp and AnimationSpawners.cpp. The rest of the
// animation runtime (playing frames, models, outlines, bounds) comes later; until then those
// operations are stand-ins (AnimationLeastForm.cpp).
#include "Code/Debug/LeastForm.h"
#include "Code/ECS/Entity.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Rendering/IRenderComponent.h"
#include "Code/Rendering/TextureHandle.h"
#include "Code/Things/Components/BodyComponent.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vel
{

class Animation;
class AnimationData;
class AnimationManager;
class FlashState;
struct SlideData;
struct TextureData;
class Thing;
class Unit;

// An animation another one spawned, with the entity it had then: the slot may since have been
// freed and handed out again, so an entry counts only while that entity is alive and still the
// animation's own.
struct CreatedAnimation
{
    Animation* mAnimation = nullptr;
    Entity mEntity;
};

// The count of preparations not yet drawn. The draw-gathering jobs change it atomically; a copy of
// an animation carries the value over.
class PreparedCount : public std::atomic<int32_t>
{
public:
    PreparedCount() : std::atomic<int32_t>(0) {}
    PreparedCount(const PreparedCount& other) : std::atomic<int32_t>(other.load(std::memory_order_relaxed)) {}
    PreparedCount& operator=(const PreparedCount& other)
    {
        store(other.load(std::memory_order_relaxed), std::memory_order_relaxed);
        return *this;
    }
};

class Animation : public IRenderComponent
{
public:
    static constexpr uint32_t kType = 0x21;
    // The type mask of a model animation.
    static constexpr uint32_t kModelType = 0x80021;

    Animation(HashGuid name, Vector2 location) : IRenderComponent(kType), mName(name), mLocation(location) {}
    // The pools' storage copies and moves slot objects. A copy holds the same borrowed pointers,
    // entity and child chain as its source, its own copy of the body and the same list of created
    // animations; a move takes that list over and leaves the source's empty, so the created
    // animations are never visited twice.
    Animation(const Animation& other) = default;
    Animation(Animation&& other);
    Animation& operator=(const Animation& other) = default;
    Animation& operator=(Animation&& other);
    ~Animation() override = default;

    // --- Render component ---
    // True for an animation drawn from a 3D model.
    bool IsModel() const override;
    // Animations keep the sort key they are given.
    void UpdateSortKey() override {}
    // Counts a preparation for the next Draw (atomically: the draw-gathering jobs prepare) and
    // takes a Drawable of the frame, filled with the texture, place, colour, scale and parallax
    // (frames come with the runtime).
    void PrepareDraw() override;
    // Takes back one preparation ("%s not prepped for draw" without one), keeps the depth and
    // submits the prepared Drawable at it.
    void Draw(float depth) override;
    // mGroup; without one the owner's group, else the default group.
    HashGuid GetGroup() const override;

    // --- Frames and shifts over the cycle ---
    // Wraps the position once into the record's [StartFrame, EndFrame] (so a position more than a
    // range outside stays outside), keeps it and its whole frame, and queues the entity's AnimFrame
    // when it has one: through the command buffer, so an update job may call it.
    void SetFrame(float framePosition);
    // Moves every animation of the chain by `frames` modulo its own record's frame count.
    void AddFrames(int32_t frames);
    // SetFrame at FractionToFrame; with `writeTarget`, an active DataPlaySpeed aims at that frame.
    void SetFrameFromFraction(float fraction, bool writeTarget);
    // While DataPlaySpeed is active: eases from the current position to the frame of the fraction
    // over `timeValue` with the two ease values.
    void SetFrameTarget(float fraction, float timeValue, float firstEase, float secondEase);
    // StartFrame + fraction * the frame count (EndFrame - StartFrame + 1 while EndFrame > 0, else
    // NumFrames), clamped into [StartFrame, EndFrame].
    float FractionToFrame(float fraction) const;
    // The record's offsets over the cycle at mFraction (X and Y add the parent's with
    // UseParentOffset); 0 where start and end agree.
    float GetShiftOffsetX() const;
    float GetShiftOffsetY() const;
    float GetShiftOffsetZ() const;
    // From start to end at t with the record's easing; with pingPong the second half runs back.
    float EvaluateShift(float start, float end, bool pingPong, float t) const;
    // mShakeOffset of the animation and of every animation up its parents.
    Vector2 GetTotalShakeOffset() const;
    // The record's AddColor; or, with UseAttachedFlasher or UseAttachedAddColor, the owner's.
    bool UsesAddColor() const;
    // The owner's sort value while the record takes sorting from the owner, else the own one.
    uint32_t GetSortValue() const;
    // Sets the scale between the record's ScaleMin and ScaleMax at t (clamped into [0, 1], NaN
    // counting as 0), and passes t down the chain; a record without ScaleMax (0 or less) ignores the
    // call and passes nothing on.
    void SetScaleFraction(float t);
    // mWobbleZ of the last animation of the child chain; 0 without a child.
    float GetLastChildWobble() const;
    bool IsActive() const { return !mHalted; }
    // The flash drawn: the first active flash among the FlasherComponents of the animation and its
    // parents, else, with the record's UseAttachedFlasher, the owner thing's active flash. Copied
    // into `flash` (component values sit unaligned in their chunks); false without one.
    bool GetActiveFlash(FlashState& flash) const;
    // Whether a kind may draw its cached draw record again: not while editing or while the cache
    // is not allowed, not for a Constant record, not while a timed flash runs (its expired count is
    // zeroed; an expired one counts up), and then as the owner's record (and a live parent's)
    // allows. The count is shared by every animation of a chain and changes under a lock of its
    // own, so the children of one chain may be prepared on several draw jobs at once.
    bool CanCacheDraw() const;

    // The first step of a kind's update: stops the animation (and answers true) when its record
    // says it dies with an owner that is dead, or without an owner main animation of the named
    // record. Without owner: false.
    bool CheckOwnerConditions();

    // --- Timing ---
    // Playing backwards: at or before StartFrame; else at or past EndFrame.
    bool IsAtEndFrame() const;
    // Writes Duration and TimeRemaining (and mTimeRemaining) on the animation and its child chain.
    void SetDuration(float seconds);
    // The Duration component while it is above 0, else the record's frames at 60 a second.
    float GetDuration() const;
    // Stops and restarts the entity's clock (TimeFreeze), along the child chain.
    void Freeze();
    void Unfreeze();
    // The record's Ambient while it is not below 0, else the owner body's while that is not,
    // else 1.
    float GetAmbient() const;
    // The owner body's mesh type while its ambient is set (not below 0), else Vertical.
    MeshType GetMeshType() const;
    // The owner body's intensity; 1 without an owner body.
    float GetOwnerIntensity() const;
    // Pause and resume the effect spawners along the child chain; resuming with `resetCount` lets
    // the spawn cap count from 0 again.
    void BlockVfx();
    void UnblockVfx(bool resetCount);

    // The animation steers the unit (null: none), and so does its child chain. With the record's
    // DisableOwnerInput the unit's input is disabled (again at every call). Only a change of unit
    // then snaps it to its body angle (SnapOwnerToCurrentAngle) and cancels the charges of all its
    // weapons (CancelWeaponCharges).
    void SetOwnerUnit(Unit* unit);
    // The steered unit while it is still in the world; null once it has gone.
    Unit* GetOwnerUnit() const;

    // --- Pooled life (see AnimationPool.h) ---
    // Resets every runtime member to the state of a new object, so that a pooled slot starts over
    // in place; kinds with members of their own extend it. Leaves mEntity to the pool.
    virtual void Defaults();
    // The pool's free: Cleanup, then the object counts as disposed until it is set up again. A
    // second call does nothing.
    void Dispose();
    // What a disposed animation lets go of: the world's references to it, its entity and owner.
    void Cleanup(bool disposing);
    bool IsDisposed() const { return mIsDisposed; }

    AnimationData* Data() const { return mData; }
    // Called when the animation becomes its thing's main animation; the model kind sets up there.
    virtual void OnAnimationSet() {}
    // Stopped; the time of a cycle does not run in this form.
    bool IsFinished() const { return mStopped; }
    // Whether the animation has frames or effects to advance each step.
    bool NeedsUpdate() const;
    // Whether the animation's data names a visual effect to spawn.
    bool HasVisualFx() const;
    // Outline drawing of the animation and its child chain; null when nothing is drawn.
    Animation* DrawOutline(Color colour, float thickness, float value, int32_t noDepth);
    // The model kind's draw set-up and per-frame reset; other kinds do nothing.
    void RenderModel(int32_t pass);
    void ResetModelState();
    // The named marker of the model kind's pose: its location and whether it lies behind the model;
    // false for other kinds.
    bool GetMarkerLocation(HashGuid name, Vector2& location, bool& behind) const;
    // With the record's Mirror: whether the body angle (plus the owner's body angle; turned by pi
    // with MirrorInverted) lies strictly between pi/2 and 3pi/2.
    bool IsMirrored() const;
    // The scale drawn: the scale radius over the record's ScaleRadius while a radius is in force
    // (mScaleRadius >= 0 and ScaleRadius > 0), else mScale, multiplied by that quotient with
    // MultiplicativeScaleRadius.
    float GetDrawScale() const;
    // The angle snapped to the nearest of the record's NumAngles directions (fewer than one counts
    // as one), and the step between directions in `step` when given. An angle just under 2 pi
    // snaps to the last direction.
    float SnapAngle(float angle, float* step = nullptr) const;
    float GetFacingAngle() const { return SnapAngle(GetAngle()); }
    // The animation's colour with its owner's body colour applied.
    Color GetCurrentColor() const;
    // A new start after a stop: the stop, halt and stop-looping flags clear.
    void Restart();
    // Turns the record into the animation's runtime state: its entity's components (added in one
    // transaction), the random draws of this instance (on the calling thread's generator), body,
    // flash, origin and offsets, and with `spawnChildren` its child and created animations and the
    // cancel of a named one; then the start sound and the owner's facing. Nothing for null.
    void SetUpFromData(AnimationData* data, Animation* spawner, bool spawnChildren);
    // Takes over placement, height, angle, frame, colour and scale of `from`; nothing for null.
    // `withOwnerBody` concerns the private owner body, which this form does not keep.
    void CopyState(const Animation* from, bool withOwnerBody);
    // Unlinks and returns the direct child (its own chain stays with it); null without.
    Animation* DetachChild();
    // Appends the animation (with its chain) at the end of this chain; nothing for null.
    void AppendChild(Animation* animation);
    // The entity follows the thing's time multiplier (AttachedToTimeMultiplier, ModifiedTime reset
    // to 0), and so does every live created animation; the child chain is not visited.
    void AttachTimeModifier(Thing* source);
    // The live entries of mCreatedAnims, in order.
    std::vector<Animation*> GetLiveCreatedAnimations() const;
    float GetZLocation() const { return mZLocation; }

    // Of the animation and its child chain.
    void SetScale(float scale) { mScale = scale; }
    void SetScaleRadius(float radius) { mScaleRadius = radius; }
    // With includeChildren the child chain is coloured first. An empty name filter matches every
    // animation, else only one whose record has that name (the name it was created under without
    // a record); with keepAlpha the current alpha stays.
    void SetColor(Color colour, HashGuid nameFilter, bool keepAlpha, bool includeChildren);

    // Marks the animation finished, so that its manager disposes of it.
    // `hide` and `stopChainLooping` stay set until the object is set up again; Restart clears
    // only the stop. A unit whose input the record disabled (SetOwnerUnit) gets it back.
    static void Stop(Animation* animation, bool hide, bool stopChainLooping);
    // Sets the render-parameters-dirty flag of the animation and its child chain.
    static void MarkDirty(Animation* animation);
    // The owner is about to be destroyed: an animation whose data says "DieWithOwner" stops, any
    // other detaches from its owner and plays on.
    static void OnAttachedToPreDispose(Animation* animation);
    bool DiesWithOwner() const;
    // Adds to the animation's draw offset.
    static void AddOffset(Animation* animation, Vector2 offset);
    // An inverted animation hangs its draw offset below instead of above: a change of the flag
    // mirrors the offset's y. Along the child chain.
    void SetInverted(bool inverted);
    // Clears the flash-sync flag of the animation and of its child chain.
    static void ClearFlashSync(Animation* animation);
    // Sets the height of the animation, and of its child chain with `includeChildren`.
    static void SetZLocation(Animation* animation, float z, bool includeChildren);
    // Turns the animation's own angle by delta radians.
    static void AddAngle(Animation* animation, float delta);
    // While the record has no time-modifier fraction of its own (below 0), the entity takes none of
    // the world's slowing (TimeModifierFraction 0, ModifiedTime reset to 0); the child chain gets
    // the same call whatever this record says.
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
    bool HasBone(HashGuid boneName) const;
    // Where the animation is in the world. Free or without record, it is mLocation. Attached, it
    // is mOffset from: a marker the record names (the owner's named point while the owner's main
    // animation is a sprite; the model's marker, which the model kind looks up), the firer's named
    // point for an animation on a projectile, the projectile's tip (its distance below the
    // projectile scaled by AttachedTipLocationScaleY), or else the owner's location while
    // LocationFromOwner is Maintain; with Take or Ignore it stays mLocation.
    Vector2 GetLocation() const;
    // The location of a named point; the sprite kinds have none of their own, so every name gives
    // GetLocation.
    virtual Vector2 GetPointLocation(HashGuid pointName) const;
    // The bounds of the animation drawn at the location and height.
    Rectangle GetLocalBounds(Vector2 location, float zLocation, float scale) const;
    // The bounds of the animation and every animation of its child chain at the location, united.
    Rectangle GetChainBounds(Vector2 location, float zLocation, float parallax) const;
    // Moves the animation and every animation of its child chain.
    void OffsetLocation(Vector2 offset);

    // Gives the entity a FlasherComponent (or updates its) with this animation and `flash`, made
    // active; nothing while the entity is not alive.
    void Flash(const FlashState& flash);
    // Starts a flash of the colour: pulsing at `rate` between `minimum` and `maximum` for
    // `duration` seconds (FLT_MAX: endless), through SetFlash.
    void Flash(Color colour, float rate, float minimum, float maximum, float duration, bool oneShot);
    // Makes the entity's FlasherComponent (added when missing) this animation's, with a copy of the
    // state that starts its run afresh (CopyFlashState). Without entity: reported ("Null entity").
    void SetFlash(const FlashState& state);
    // Re-times the flash of the animation and of its child chain, starting one where none is
    // active; the minimum and maximum change only on this animation and only when both are 0 or
    // more, so the children keep their own.
    void UpdateFlash(Color colour, float rate, float duration, float minimum, float maximum);
    // The entity has a FlasherComponent (StopFlashing resets it but leaves it).
    bool HasFlasher() const;
    // Resets the flash block of the FlasherComponent of the animation and of every animation of
    // its child chain to the default flash. Main thread, outside the entity systems' jobs.
    static void StopFlashing(Animation* animation);
    // Clears the screen-location flag of the animation and of every animation of its child chain.
    static void ClearUseScreenLocation(Animation* animation);
    int32_t GetFrame() const { return mFrame; }

    // --- What lights and the draw pass read and set ---
    float GetScale() const { return mScale; }
    Vector2 GetScale2D() const { return mScale2D; }
    TextureHandle GetTexture() const { return mTexture; }
    float GetParallax() const { return mParallax; }
    void SetLocation(Vector2 location) { mLocation = location; }
    void SetParallax(float parallax) { mParallax = parallax; }
    void SetZLocation(float z) { mZLocation = z; }
    // The animation's own time for one step (its owner's update jobs run it, one thread per
    // animation) and, once every job of the step is done, its completing update on the main
    // thread, which answers kChainFinished when the animation ran out in that step. Time advances
    // once a step: the completing update advances it only when no Update did since the last one.
    static constexpr int32_t kChainFinished = 1;
    void Update(float dt);
    int32_t UpdateChain(float dt);
    // A finished animation's end: the data's end animation.
    void OnFinished();
    // A looping animation ends after its current run instead of starting another.
    void FinishCurrentRun() { mStopLooping = true; }
    // The angle, in degrees, the animation is drawn turned by (a turn on the spot plays rotated so
    // that it starts from the facing the body snapped away from).
    void SetAngleOffset(float degrees) { mAngleOffset = degrees; }
    float GetAngleOffset() const { return mAngleOffset; }
    float GetScaleRadius() const { return mScaleRadius; }
    // The time the animation has run in its current run, seconds.
    float GetTimeRun() const { return mTimeRun; }
    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    HashGuid mName;
    Vector2 mLocation;
    float mAngle = 0.0f;  // own angle, radians
    float mScale = 1.0f;
    float mScaleRadius = -1.0f;  // -1: unset
    Color mColor{0xFFFFFFFFu};
    AnimationData* mData = nullptr;  // not owned
    Thing* mOwner = nullptr;
    // The id of the unit the animation steers (SetOwnerUnit); -1 for none. Kept as an id, so that a
    // unit that leaves the world before the animation is never reached through a stale pointer.
    int32_t mOwnerUnitId = -1;
    Animation* mChild = nullptr;  // next animation of the child chain, owned by the manager
    Animation* mParentAnimation = nullptr;  // the animation whose mChild this one is
    BodyComponent mBody;          // without owner
    bool mStopped = false;
    bool mStopLooping = false;
    bool mStopHidden = false;
    bool mStopChainLooping = false;
    // While set, the effect spawners spawn nothing; the count caps their spawns.
    bool mVfxBlocked = false;
    int32_t mVfxSpawnCount = 0;
    bool mAllowDrawCache = true;
    bool mHalted = false;
    bool mRenderParamsDirty = false;
    bool mPlayBackwards = false;
    bool mFlashSync = true;
    Vector2 mOffset;
    bool mInverted = false;
    int32_t mFrame = 0;  // the slide the animation shows
    HashGuid mChainedFrom;  // the data name of the animation this one replaced
    HashGuid mGroup;        // empty: the owner's group or the default group
    TextureHandle mTexture;
    Vector2 mScale2D{1.0f, 1.0f};
    float mParallax = 1.0f;
    uint8_t mShadowMode = 0;  // set by a light: 2 when its owner casts shadows, else 1
    float mDrawDepth = NAN;  // the depth of the last Draw
    uint32_t mDrawableIndex = 0;  // the prepared Drawable of the frame; 0 when none
    // The light's extension of the drawable (its shadow map); 0 when none.
    uint32_t mDrawableExtIndex = 0;
    // Drawn by the light that owns it, never gathered as an animation of its own.
    bool mDrawnByLight = false;
    // Values the owner thing sets for the model kind.
    uint64_t mModelPoseValue = 0;
    int32_t mModelPoseIndex = -1;
    PreparedCount mPrepped;
    // The animations this one spawned (its effects); see CreatedAnimation.
    std::vector<CreatedAnimation> mCreatedAnims;

    // Copied from the entity's components after each run of its manager's systems.
    float mTimeRemaining = 0.0f;
    float mFraction = 0.0f;
    float mZLocation = 0.0f;
    float mWobbleZ = 0.0f;
    Vector2 mShakeOffset;
    float mFramePosition = 0.0f;

    // --- Set-up from the record, child chain, created and spawned animations ---
    // A new cycle of a looping animation, or a restart: the timer starts over (queued, so that an
    // update job may call it) unless a loop of frames only; with ReRandomizeOnLoop the duration,
    // play speed, scale, random offset and start frame are drawn again; with ReplaySoundOnLoop the
    // sound plays again.
    virtual void Replay(bool restart);
    // With the record's SnapOwnerToAvailableAngle (or SetOwnerEndAngle): the owner turns to the
    // animation's facing as drawn on screen.
    void SnapOwnerToAvailableAngle();
    void ApplyOwnerEndAngle();
    // The manager that holds this animation (by its entity's handle).
    AnimationManager* GetManager() const;
    // Creates the named animation (not registered) and appends it at the end of the child chain;
    // with an owner, a DrawBehindOwner record goes to the owner's back list instead. Null when
    // nothing was linked.
    Animation* AddChildAnimation(HashGuid name);
    // Destroys the finished direct child (with its chain, unless its record hands it on with
    // TransferChildren) and links the child's ChainTo animation in its place.
    void ReplaceFinishedChild();
    // One step of the direct child; the parent's job runs it.
    void UpdateChild(float dt);
    // Creates the record's CreateAnimationOnEnd where the animation is (not while the manager
    // clears).
    void CreateAnimationOnEnd();
    // Lets go of the created animations through the whole created graph; with the record's
    // GrannyDieWithOwnerAnimation the ones on model markers stop at once. A loop in the graph is
    // reported once per revisit and not followed.
    void StopCreatedAnims();
    // The events of one slide entry reached on its frame: its sound (into `soundChannel` when
    // given), the owner's footsteps, its visual effect (under the record's manager cap) and the
    // owner unit's disable. With `skipAfterStart` a TransferFrameFromThis record plays nothing in
    // the update it started.
    void ProcessSlideEvents(const SlideData& entry, uint32_t* soundChannel, bool skipAfterStart);
    // The effect spawners' steps, run by the spawner systems on the main thread: spawn the
    // record's VisualFx by time or along the distance moved, within the animation's cap, the
    // record's per-call cap and the manager's caps (all but the first scaled by
    // VfxManagerCapMultiplier). A jump of more than kVfxJumpDistance spawns nothing.
    static constexpr float kVfxJumpDistance = 800.0f;
    void SpawnVfxByTime(float dt);
    void SpawnVfxByDistance();
    // Whether one more effect may spawn in this call after `count`.
    bool CanSpawnVfx(int32_t count);
    int32_t SpawnVfxTimed(float dt, float angle, bool afterDistance);
    int32_t SpawnVfxAlongPath(float angle, float distance, float z, bool afterDistance);
    // Hands the spawner's height, scale, angle, bounds, speed, time modifier and frame to `spawned`.
    void InitSpawnedVfx(Animation* spawned, float angle, bool afterDistance);
    // The entity's TimeRemaining becomes its Duration (0 without one); queued on the command buffer.
    static void ResetTimeRemaining(Entity entity);

    bool mMuted = false;
    bool mScreenSpace = false;
    uint32_t mSoundChannel = 0;
    Vector2 mOrigin;
    Vector2 mDrawOffset;
    float mOffsetZ = 0.0f;
    const TextureData* mTextureData = nullptr;
    int32_t mStartUpdate = 0;
    float mVfxIntervalTimer = 0.0f;
    float mVfxDistanceLeft = 0.0f;
    float mVfxLastZ = 0.0f;
    float mVfxRadialAngle = 0.0f;
    int32_t mVfxCap = 0;
    Vector2 mVfxLastLocation;

protected:
    // A kind's animation under its own type mask.
    Animation(HashGuid name, Vector2 location, uint32_t type) : IRenderComponent(type), mName(name), mLocation(location)
    {
    }

private:
    // A new or freed object: set up again before use.
    bool mIsDisposed = true;
    float mTimeRun = 0.0f;
    // Update advanced the time since the last completing update.
    bool mAdvanced = false;
    float mAngleOffset = 0.0f;
};

}  // namespace vel
