#pragma once
// Animation: the abstract base of the five animation kinds (BookAnimation, SlideAnimation,
// ConstantAnimation, DatalessAnimation, ModelAnimation), one played animation of an animation
// manager with its entity. It is a render component: the type mask carries 0x1 (render
// component), 0x20 (animation) and one bit per kind, so an object is of kind T when all of T's bits
// are set (a slide animation is also a book animation).
//
// Life: a kind's pool constructs the object disposed (AnimationPool.h); Init (Defaults, Attach,
// InitFromData) sets it up for an entity the manager made, the manager updates and draws it, the
// owner detaches it before its own disposal (OnAttachedToPreDispose), and the pool's free runs
// Dispose (Cleanup), after which a later Init reuses the object in place. HotLoad rebuilds what the
// record gave it. Init, Attach, CopyState, Dispose and HotLoad belong to the main thread; Update
// runs on a worker, one animation per job; mPrepped is the one member changed atomically.
//
// Ownership: an animation owns its embedded body, its cached draw record, the storage of its list
// of created animations and, while mOwnsOwnerBody is set, a private copy of its owner's body
// (allocated 16-aligned through the tagged allocator). Everything else it points at is borrowed;
// its light is made by the light system and given back to it at Cleanup. Copies never share what
// an animation owns: a copy gets its own copy of a private owner body and no light, and a move
// takes both over and clears the source (see the copy constructors).
//
// The kinds' own drawing, paging, models and timing come later; until then the kinds share the
// least behaviour of AnimationLeastForm.cpp, and the record's set-up, the replay and the texture
// rectangle are stand-ins there too.
#include "Code/Debug/LeastForm.h"
#include "Code/ECS/Entity.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector3.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/IRenderComponent.h"
#include "Code/Rendering/TextureHandle.h"
#include "Code/Things/Components/BodyComponent.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class Animation;
class AnimationData;
class FlashState;
class Light;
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
    // The animation bits of the type mask; every kind's mask contains them.
    static constexpr uint32_t kType = 0x21;
    // The type mask of a model animation.
    static constexpr uint32_t kModelType = 0x80021;
    // mUpdateResult bits.
    static constexpr uint8_t kUpdateAlive = 2;
    static constexpr uint8_t kUpdateUpdated = 4;
    static constexpr uint8_t kUpdateLooped = 16;
    // mCachedDrawable's valid bit and its rebuild bit, in the mesh-cache word.
    static constexpr uint32_t kCachedDrawableValid = Drawable::kMeshCacheStatic;
    static constexpr uint32_t kCachedDrawableRebuild = Drawable::kMeshCacheRebuild;

    // The pools' storage copies and moves slot objects. A copy holds the same borrowed pointers,
    // entity and child chain as its source, its own copy of the body and of a private owner body,
    // the same list of created animations, and no light (only one object may give the light back).
    // A move takes the list, the private owner body and the light over and leaves the source
    // without them, so nothing is visited or released twice.
    Animation(const Animation& other);
    Animation(Animation&& other);
    Animation& operator=(const Animation& other);
    Animation& operator=(Animation&& other);
    // Frees a private owner body the object still holds; stops nothing (that is Dispose).
    ~Animation() override;

    // --- Virtual operations, in the order of the kinds' table ---
    // Animations keep the sort key they are given.
    void UpdateSortKey() override {}
    // Builds this frame's draw record and counts the preparation (atomically: the draw-gathering
    // jobs prepare).
    void PrepareDraw() override = 0;
    // The frame's work before drawing: takes back one preparation and submits the prepared record
    // at the draw depth.
    void Draw(float depth) override = 0;
    // mGroup; without one the owner's group (with the record's UseAttachedGroup), else the default
    // group.
    HashGuid GetGroup() const override;
    // The owner's render state while the record takes sorting from an owner, else its own.
    IsoBox GetIsoBox() const override;
    // First set-up of a pooled animation: Defaults, the record and location, Attach (with an owner),
    // the mute flag and group, then InitFromData with the spawner. An animation that is not disposed
    // is reported ("initializing an existing animation, dispose first"), released (its light and
    // private owner body) and set up all the same.
    virtual void Init(AnimationData* data, HashGuid group, Vector2 location, Thing* owner, bool muted,
                      Animation* spawner);
    // Called when the animation becomes the main animation of its thing; the model kind sets up there.
    virtual void OnAnimationSet() {}
    // The kind's per-step update (a worker job, one animation per job).
    virtual void Update(float dt) = 0;
    // The end-of-step work of the chain on the main thread; kChainFinished once the animation is no
    // longer alive.
    static constexpr int32_t kChainFinished = 1;
    virtual int32_t UpdateChain(float dt) = 0;
    // Stopped; else not while the record holds its last frame; else once the cycle's time is out.
    virtual bool IsFinished() const;
    // SetFrame to the other animation's frame; nothing for null.
    virtual void CopyFrame(const Animation* other);
    // Hands the prepared draw record of the index to the draw manager.
    virtual void SubmitDrawable(uint32_t index) = 0;
    // Outline drawing of the animation and its child chain; null when nothing is drawn.
    virtual Animation* DrawOutline(Color colour, float thickness, float value, int32_t noDepth);
    // The model kind's draw set-up and per-frame reset; other kinds do nothing.
    virtual void RenderModel(int32_t pass) {}
    virtual void ResetModelState() {}
    virtual TextureHandle GetTexture() const { return mTexture; }
    // The integer rectangle of the texture centred on the location; empty without texture data.
    virtual Rectangle GetDrawRect() const;
    // The record's name; the name the animation was made under without a record.
    virtual const char* GetName() const;
    // The named marker of the model kind's pose: its location and whether it lies behind the model;
    // false for other kinds.
    virtual bool GetMarkerLocation(HashGuid name, Vector2& location, bool& behind) const;
    // With includeChildren the child chain is coloured first. An empty name filter matches every
    // animation, else only one whose record has that name (the name it was created under without
    // a record); with keepAlpha the current alpha stays. Writes the body colour.
    virtual void SetColor(Color colour, HashGuid nameFilter, bool keepAlpha, bool includeChildren);
    // With the record's Mirror: whether the body angle (plus the owner's body angle; turned by pi
    // with MirrorInverted) lies strictly between pi/2 and 3pi/2.
    virtual bool IsMirrored() const;
    // A new start after a stop: the stop, halt and stop-looping flags clear.
    virtual void Restart();
    virtual void SetModelSpeed(float speed) {}
    // The texture InitFromData stores; the kinds compute it from the record.
    virtual TextureHandle GetBaseTexture() const { return mTexture; }
    // The scale drawn: the scale radius over the record's ScaleRadius while a radius is in force
    // (mScaleRadius >= 0 and ScaleRadius > 0), else the body scale, multiplied by that quotient with
    // MultiplicativeScaleRadius.
    virtual float GetDrawScale() const;
    // The kinds fetch their textures again.
    virtual void ReloadTexture() {}
    // The bounds of the animation drawn at the location and height.
    virtual Rectangle GetLocalBounds(Vector2 location, float zLocation, float scale) const = 0;
    virtual Rectangle GetScreenRect() const { return Rectangle(); }
    virtual float GetFacingAngle() const { return SnapAngle(GetAngle()); }
    // The release work of Dispose: the end sound and the fade of the animation's sound, the entity's
    // flash, wobble and shake, the light, the created animations, the owner's and the world's
    // references.
    virtual void Cleanup(bool disposing);
    // "Animation Name = <name>, Id = <id>, Type = <record type>" and, with an owner, ", <owner>".
    virtual std::string GetDebugText() const;
    virtual void DrawDebug() {}
    // The tip location of the child chain; (0,0) without child.
    virtual Vector2 GetTipLocation() const;
    virtual bool HasMarker(HashGuid name) const { return false; }
    // The location of a named point; the sprite kinds have none of their own, so every name gives
    // GetLocation.
    virtual Vector2 GetPointLocation(HashGuid pointName) const;
    virtual float GetTimeRemaining() const { return mTimeRemaining; }
    virtual int32_t GetFrame() const { return mFrame; }
    // Resets every runtime member to its state for a new life (mEntity is the pool's); kinds with
    // members of their own extend it. A light still held is reported ("Leaking light") and given
    // back to the light system; a private owner body is freed.
    virtual void Defaults();
    // The model kind loads its model from the record; the others do nothing.
    virtual void ApplyData(AnimationData* data) {}
    // Begins a new cycle.
    virtual void Replay(bool restart);

    // --- Life ---
    // Takes an id, marks the start, the base texture, sets up from the record, applies the owner's
    // inversion and makes the record's light.
    void InitFromData(Animation* spawner, bool spawnChildren);
    // Follows the owner: its body, its list of spawned animations, the record's Take settings, its
    // time multiplier and group.
    void Attach(Thing* owner);
    // Applies the record's owner settings that are Take: location, height, angle, scale, scale
    // vector and colour.
    void TakeFromOwner(Thing* owner);
    // The owner is about to be disposed: an animation whose record says "DieWithOwner" stops; any
    // other keeps what it had from the owner (the record's Maintain settings, group, sort) and
    // detaches. Without record or live entity: logged, nothing else.
    static void OnAttachedToPreDispose(Animation* animation);
    // Takes over from `from` (ChainTo, a thing's swap of animation, spawned projectiles) placement,
    // height, parallax, rotation, scale radius, play speed and time components, offset, a copy of
    // its owner body (with `withOwnerBody` and a TransferCopyBody record), body scale and flips and,
    // as the records ask, group, frame, children, angle and created animations' play speed.
    // Nothing for null.
    void CopyState(const Animation* from, bool withOwnerBody);
    // The pool's free: Cleanup, then the object counts as disposed until it is set up again. A
    // second call does nothing.
    void Dispose();
    bool IsDisposed() const { return mIsDisposed; }
    // The record file changed: the record is looked up again by name, the entity's components are
    // rebuilt in one transaction and the record set up again; along the child chain.
    void HotLoad(const char* key);
    // The first step of a kind's update: stops the animation, zeroes mUpdateResult and answers true
    // when the record says it dies with an owner that is dead, without an owner main animation of
    // the named record, or without a charge of the named weapon on the steered unit. Without owner:
    // false.
    bool CheckOwnerConditions();
    // SetInverted with the owner map thing's Invert.
    void ApplyOwnerInvert();
    // An inverted animation hangs its draw offset below instead of above: a change of the flag
    // mirrors the draw offset's y. Along the child chain.
    void SetInverted(bool inverted);
    // Takes back one preparation at submission; a submission without one is reported ("%s not
    // prepped for draw") and leaves the count at 0, so the next preparation still counts.
    void ConsumePrepared();
    // No further cycle is refused and the record loops (Loop or LoopFramesOnly).
    bool IsLooping() const;
    // Whether the animation's manager updates it even while it is not drawn.
    bool AlwaysUpdate() const;
    // Whether the animation has anything left to advance.
    bool NeedsUpdate() const;

    AnimationData* Data() const { return pData; }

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

    // Whether the animation's data names a visual effect to spawn.
    bool HasVisualFx() const;
    // True when the animation's model, or one of its attachment models, has a bone of that name.
    // Sprite animations have no bones: false.
    bool HasBone(HashGuid boneName) const;
    // The angle snapped to the nearest of the record's NumAngles directions (fewer than one counts
    // as one), and the step between directions in `step` when given. An angle just under 2 pi
    // snaps to the last direction.
    float SnapAngle(float angle, float* step = nullptr) const;
    // The animation's body colour with its owner's body colour applied.
    Color GetCurrentColor() const;
    // Applies the record's components to this animation: the spawner's, children and created
    // animations with `spawnChildren`.
    void SetUpFromData(AnimationData* data, Animation* spawner = nullptr, bool spawnChildren = false);
    // Lets go of the created animations through the whole created graph (at Cleanup).
    void StopCreatedAnims();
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

    void SetScale(float scale) { mBody.SetScale(scale); }
    void SetScaleRadius(float radius) { mScaleRadius = radius; }

    // Marks the animation finished, so that its manager disposes of it.
    // `hide` and `stopChainLooping` stay set until the object is set up again; Restart clears
    // only the stop. A unit whose input the record disabled (SetOwnerUnit) gets it back.
    static void Stop(Animation* animation, bool hide, bool stopChainLooping);
    // Sets the draw-dirty flag of the animation and its child chain.
    static void MarkDirty(Animation* animation);
    bool DiesWithOwner() const;
    // Adds to the animation's draw offset.
    static void AddOffset(Animation* animation, Vector2 offset);
    // Clears the flash-sync flag of the animation and of its child chain.
    static void ClearFlashSync(Animation* animation);
    // Sets the height of the animation, and of its child chain with `includeChildren`.
    static void SetZLocation(Animation* animation, float z, bool includeChildren);
    // Turns the animation's body angle by delta radians.
    static void AddAngle(Animation* animation, float delta);
    // While the record has no time-modifier fraction of its own (below 0), the entity takes none of
    // the world's slowing (TimeModifierFraction 0, ModifiedTime reset to 0); the child chain gets
    // the same call whatever this record says.
    static void ClearTimeModifier(Animation* animation);

    // The owner thing's body angle while it has an owner with a body, else the body angle.
    float GetAngle() const;
    // Sets the body angle of the animation and its child chain; the animations attached to them
    // have no chain of their own here, so the flag changes nothing.
    static void SetAngle(Animation* animation, float angle, bool alsoAttached);
    // Where the animation is in the world. Free or without record, it is mLocation. Attached, it
    // is mOffset from: a marker the record names (the owner's named point while the owner's main
    // animation is a sprite; the model's marker, which the model kind looks up), the firer's named
    // point for an animation on a projectile, the projectile's tip (its distance below the
    // projectile scaled by AttachedTipLocationScaleY), or else the owner's location while
    // LocationFromOwner is Maintain; with Take or Ignore it stays mLocation.
    Vector2 GetLocation() const;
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

    // --- What lights and the draw pass read and set ---
    float GetScale() const { return mBody.GetScale(); }
    Vector2 GetScale2D() const { return mBody.GetScaleXY(); }
    float GetParallax() const { return mParallax; }
    void SetLocation(Vector2 location) { mLocation = location; }
    void SetParallax(float parallax) { mParallax = parallax; }
    void SetZLocation(float z) { mZLocation = z; }
    // Spawn the data's effects for the elapsed time, or for the distance travelled.
    void UpdateTimeSpawner(float dt);
    void UpdateDistanceSpawner();
    // A finished animation's end: the data's end animation.
    void OnFinished();
    // A looping animation ends after its current run instead of starting another.
    void FinishCurrentRun() { mStopLooping = true; }
    // The angle, in degrees, the animation is drawn turned by (a turn on the spot plays rotated so
    // that it starts from the facing the body snapped away from).
    void SetAngleOffset(float degrees) { mDirectionChangeAngle = degrees; }
    float GetAngleOffset() const { return mDirectionChangeAngle; }
    float GetScaleRadius() const { return mScaleRadius; }
    // The time the animation has run in its current run, seconds.
    float GetTimeRun() const { return mTimeRun; }
    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    // --- The kinds' play: the end in the manager's post-update pass, and the set-up marker ---
    // Creates the record's CreateAnimationOnEnd animation where this one ended.
    void CreateAnimationOnEnd();
    // Until the creation steps set every animation up through its kind's set-up, one handed out
    // without it keeps the shared least time (AnimationLeastForm.cpp): true when they ran, with the
    // chain's result in `result` (a stopped one ends).
    bool RunTimeBeforeSetUp(float dt);
    bool FinishTimeBeforeSetUp(float dt, int32_t& result);
    // Set by a kind's set-up (Init; the dataless kind's InitAtLocation and InitOnThing); Defaults
    // clears it.
    bool mKindSetUp = false;

    // --- Members, in their layout order ---
    uint32_t mId = 0;  // from a process-wide counter, taken by every InitFromData
    bool mPlayBackwards = false;
    bool mHalted = false;  // held: not updated or outlined until Restart
    bool mMuted = false;   // start, loop and frame sounds are not played
    bool mStopped = false;
    bool mScreenSpace = false;  // the location is in screen pixels
    bool mStopLooping = false;
    bool mDrawDirty = true;     // the cached draw record must be rebuilt
    uint8_t mUpdateResult = 0;  // kUpdateAlive, kUpdateUpdated, kUpdateLooped
    // 0 drawn normally; 1 drawn by the light that uses it as its sprite; 2 the same with shadow.
    uint8_t mLightMode = 0;
    float mFraction = 0.0f;
    float mDrawParam = 0.0f;      // passed unchanged into every draw record
    float mTimeRemaining = 0.0f;  // seconds; negative once the cycle is over
    float mFramePosition = 0.0f;
    uint32_t mSoundChannel = 0;
    int32_t mFrame = 0;
    PreparedCount mPrepped;
    Vector2 mOrigin;
    Vector2 mDrawOffset;
    Vector2 mLocation;
    Vector2 mOffset;  // from the owner's location
    // The owner's body (borrowed) or, with mOwnsOwnerBody, a private copy.
    BodyComponent* mOwnerBody = nullptr;
    AnimationData* pData = nullptr;  // not owned
    Thing* mOwner = nullptr;
    // The id of the unit the animation steers (SetOwnerUnit); -1 for none. Kept as an id, so that a
    // unit that leaves the world before the animation is never reached through a stale pointer.
    int32_t mOwnerUnitId = -1;
    Animation* pChildAnimation = nullptr;  // next animation of the child chain, owned by the manager
    Vector3 mDrawPosition;                 // where the constant and dataless kinds last prepared a draw record
    uint32_t mDrawable = 0;                // this frame's draw record; 0 none
    TextureHandle mTexture;
    HashGuid mGroup;      // empty: the owner's group or the default group
    BodyComponent mBody;  // scale, angle, scale vector, colour, add colour, flips
    TextureData* mTextureData = nullptr;
    bool mAllowDrawCache = true;
    Drawable mCachedDrawable;
    // The animations this one spawned (its effects); see CreatedAnimation.
    std::vector<CreatedAnimation> mCreatedAnims;
    bool mInverted = false;
    bool mIsDisposed = true;  // the pool slot is free
    // While set, the effect spawners spawn nothing.
    bool mVfxBlocked = false;
    bool mStopHidden = false;
    bool mStopChainLooping = false;
    bool mOwnsOwnerBody = false;
    float mDirectionChangeAngle = 0.0f;  // degrees
    float mParallax = 0.0f;
    float mScaleRadius = -1.0f;  // -1: unset
    float mVfxIntervalTimer = 0.0f;
    float mVfxDistanceLeft = 0.0f;
    float mVfxLastZ = 0.0f;
    float mVfxRadialAngle = 0.0f;
    float mOffsetZ = 0.0f;
    float mZLocation = 0.0f;
    float mWobbleZ = 0.0f;
    Vector2 mShakeOffset;
    int32_t mVfxCap = 0;  // 0 or less: no limit
    int32_t mScriptSoundId = 0;
    int32_t mVfxSpawnCount = 0;
    int32_t mStartUpdate = 0;
    Vector2 mVfxLastLocation;
    Animation* mParentAnimation = nullptr;  // the animation whose pChildAnimation this one is
    Light* pLight = nullptr;
    HashGuid mChainedFrom;  // the record name of the animation this one replaced
    // Values the owner thing sets for the model kind.
    uint64_t mModelPoseValue = 0;
    int32_t mModelPoseIndex = -1;

    // --- What this engine adds ---
    // The name the animation was made under (its record's, or a texture's for the dataless kind).
    HashGuid mName;
    // The owner's entity when Attach took the owner: Cleanup tells the owner only while it lives, since
    // an owner may be freed before its animations (units are, when the world clears).
    Entity mOwnerEntity = Entity::Null();
    bool mFlashSync = true;
    float mDrawDepth = NAN;  // the depth of the last Draw
    // The light's extension of the draw record (its shadow map); 0 when none.
    uint32_t mDrawableExtIndex = 0;

protected:
    // A kind's animation under its own type mask; it counts as disposed until Init.
    explicit Animation(uint32_t type);

    // Until the kinds' own drawing and timing are built, every kind draws and times itself alike
    // (AnimationLeastForm.cpp): a draw record of mTexture at the location with the body's colour and
    // scale and the parallax; its submission at the depth; time that runs out after the record's
    // frames at 60 a second; the texture's empty rectangle at the location for bounds.
    void PrepareLeastDrawable();
    void SubmitLeastDrawable(uint32_t index, float depth);
    void RunLeastTime(float dt);
    int32_t FinishLeastTime(float dt);
    Rectangle LeastBoundsAt(Vector2 location) const;

private:
    // A private owner body: a copy of `source` for no owner thing, and its release (null: nothing).
    static BodyComponent* NewOwnerBodyCopy(const BodyComponent& source);
    static void DeleteOwnerBody(BodyComponent* body);
    // Frees a private owner body (mOwnsOwnerBody) and forgets the owner body.
    void ReleaseOwnerBody();
    // Gives a held light back to the light system.
    void ReleaseLight();
    // MarkStart: the world's update number at the start.
    void MarkStart();
    // Every member of `other` (and its render-component part) copied as it is, pointers included.
    void CopyMembers(const Animation& other);
    // The move: a member-wise copy that takes the created list, a private owner body and the light
    // over and clears them in `other`.
    void TakeMembers(Animation& other);
    // HotLoad of this animation alone.
    void HotLoadOne();

    float mTimeRun = 0.0f;
    // Update advanced the time since the last completing update.
    bool mAdvanced = false;
};

}  // namespace vel
