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
// Its set-up from the record, child chain, created animations, slide events and effect spawners
// are in AnimationSetUp.cpp, AnimationChildren.cpp and AnimationSpawners.cpp; the kinds draw, page
// and time themselves.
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
class AnimationManager;
class FlashState;
class Light;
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
    // Outlines the animation and its child chain in the colour: copies of their prepared draw
    // records drawn in the outline mode, the extension holding the threshold and the thickness
    // across a texel; with noDepth at depth 0. Nothing while halted; a link without texture reports
    // and ends the outline, one without atlas region ends it. This animation, or null when nothing
    // was drawn.
    virtual Animation* DrawOutline(Color colour, float thickness, float value, int32_t noDepth);
    // The model kind records its model (without its screen quad with `noScreenQuad`) and lets the
    // next preparation of the frame build again; other kinds do nothing.
    virtual void SubmitModel(bool noScreenQuad) {}
    virtual void ResetModelState() {}
    virtual TextureHandle GetTexture() const { return mTexture; }
    // The source size of the texture's atlas entry centred on mLocation (not on the composed
    // location); the empty rectangle without texture data.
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
    // (mScaleRadius >= 0 and ScaleRadius > 0), else the body's scale with its transition (times the
    // owner body's with ScaleFromOwner Maintain), multiplied by that quotient with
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
    // The start every sprite kind's Init shares: a disposed slot checked, the kind's defaults, the
    // record, the location, the name and the owner.
    void BeginInit(AnimationData* data, Vector2 location, Thing* owner);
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
    // GetActiveFlash for a draw that shows the flash: the flash's expired count becomes 0 while it
    // runs and counts up once it has expired, under the same lock as CanCacheDraw's.
    bool GetActiveFlashCountingIdle(FlashState& flash) const;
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

    // Whether the record of the animation or of one of its child chain names a visual effect.
    bool HasVisualFx() const;
    // The angle snapped to the nearest of the record's NumAngles directions (fewer than one counts
    // as one), and the step between directions in `step` when given. An angle just under 2 pi
    // snaps to the last direction.
    float SnapAngle(float angle, float* step = nullptr) const;
    // Applies the record's components to this animation: the spawner's, children and created
    // animations with `spawnChildren`.
    void SetUpFromData(AnimationData* data, Animation* spawner = nullptr, bool spawnChildren = false);
    // Unlinks and returns the direct child (its own chain stays with it); null without.
    Animation* DetachChild();
    // Appends the animation (with its chain) at the end of this chain; nothing for null.
    void AppendChild(Animation* animation);
    // The entity follows the thing's time multiplier (AttachedToTimeMultiplier, ModifiedTime reset
    // to 0), and so does every live created animation; the child chain is not visited.
    void AttachTimeModifier(Thing* source);
    // The live entries of mCreatedAnims, in order.
    std::vector<Animation*> GetLiveCreatedAnimations() const;
    // The height drawn: the height offset, own height, shift over the cycle and wobble, with the
    // last child's wobble (UseChildZWobble), the parent's height (OffsetFromParentZ) and the
    // owner's (LocationZFromOwner Maintain).
    float GetZLocation() const;

    // The body scale of the animation and its child chain.
    void SetScale(float scale);
    // Of the animation, its child chain and the live created animations of the records this record
    // creates (CreateAnimation, CreateAnimations).
    void SetScaleRadius(float radius);

    // Marks the animation finished, so that its manager disposes of it.
    // `hide` and `stopChainLooping` stay set until the object is set up again; Restart clears
    // only the stop. A unit whose input the record disabled (SetOwnerUnit) gets it back.
    static void Stop(Animation* animation, bool hide, bool stopChainLooping);
    // Sets the draw-dirty flag of the animation and its child chain.
    static void MarkDirty(Animation* animation);
    bool DiesWithOwner() const;
    // Adds to the animation's draw offset (not its chain's).
    static void AddDrawOffset(Animation* animation, Vector2 offset);
    // Sets the offset from the place the animation is attached at, along the child chain.
    void SetOffset(float x, float y);
    // Raises the height offset by dz (nothing for 0); with `propagate` every child and created
    // animation below is raised too, each once.
    void AddOffsetZ(float dz, bool propagate);
    // Multiplies the body scale, or one axis of the body scale vector, along the child chain.
    void MultiplyScale(float factor);
    void MultiplyScaleX(float factor);
    void MultiplyScaleY(float factor);
    // Clears the flash-sync flag of the animation and of its child chain.
    static void ClearFlashSync(Animation* animation);
    // Sets the height of the animation, and with `includeChildren` of its child chain and its live
    // created animations (not their chains). The entity's ZLocation follows through the command
    // buffer, so the height the systems copy back after their next run is the one set here.
    static void SetZLocation(Animation* animation, float z, bool includeChildren);
    // Turns the animation's body angle by delta radians.
    static void AddAngle(Animation* animation, float delta);
    // While the record has no time-modifier fraction of its own (below 0), the entity takes none of
    // the world's slowing (TimeModifierFraction 0, ModifiedTime reset to 0); the child chain gets
    // the same call whatever this record says.
    static void ClearTimeModifier(Animation* animation);

    // The owner thing's body angle while it has an owner with a body, else the body angle.
    float GetAngle() const;
    // Sets the body angle of the animation and its child chain; with `alsoCreated` the live
    // created animations of this animation (not of its children) get the same call, with their
    // own created animations in turn, each once.
    static void SetAngle(Animation* animation, float angle, bool alsoCreated);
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
    // The body's scale (no transition), times the owner body's with ScaleFromOwner Maintain and
    // adjusted to a scale radius in force; the tools show it.
    float GetScale() const;
    // mParallax, times the owner's parallax.
    float GetParallax() const;
    void SetLocation(Vector2 location) { mLocation = location; }
    // Sets mParallax (or adds to it) along the child chain.
    void SetParallax(float parallax, bool additive = false);
    void SetZLocation(float z) { mZLocation = z; }
    // A finished run's end: with the record's SetOwnerEndAngle the owner turns to the animation's
    // facing, and the record's CreateAnimationOnEnd is made for the owner where the animation is
    // (once per run). Called off the main thread it only notes the end, which CompleteEnd (or a
    // later call on the main thread) carries out.
    void OnFinished();
    // The manager's end of a finished animation, on the main thread: an end noted by an update job
    // is carried out; otherwise only the end animation is made (when nobody made it yet).
    void CompleteEnd();
    // A looping animation ends after its current run instead of starting another.
    void FinishCurrentRun() { mStopLooping = true; }
    // The angle, in degrees, the animation is drawn turned by (a turn on the spot plays rotated so
    // that it starts from the facing the body snapped away from).
    void SetAngleOffset(float degrees) { mDirectionChangeAngle = degrees; }
    float GetAngleOffset() const { return mDirectionChangeAngle; }
    float GetScaleRadius() const { return mScaleRadius; }

    // --- Draw placement, scale, colours, bounds and draw helpers ---
    // The owner body attached animations combine into theirs: mOwnerBody, else the owner's body;
    // null for none.
    const BodyComponent* GetOwnerBody() const;
    // The owner body's skew scale (1 without owner body) and skew angle (0 without).
    float GetOwnerSkewScale() const;
    float GetOwnerSkewAngle() const;
    // Where the sprite is placed for a location and scale: the location shaken (the shake of the
    // animation and its parents, and the owner's with UseAttachedShake and LocationFromOwner
    // Maintain), plus the draw offset (the parent's added with UseParentOffset, times the parallax
    // on a flat owner body) moved by the shift over the cycle, times the scale and the owner body's
    // scale.
    Vector2 GetDrawLocation(Vector2 location, float scale) const;
    // 0 for a record with several directions; else the entity's Rotation, less the body's angle
    // with UseOwnAngle and the owner body's with AngleFromOwner Maintain (with their transitions).
    float GetDrawRotation() const;
    // The body's scale vector with its transitions, times the owner body's (ScaleVectorFromOwner
    // Maintain), fitted to the owner's text boxes with AttachedTextScalarX/Y (no box makes it 0).
    Vector2 GetDrawScaleVector() const;
    // The share, at most 1, of the sprite's length laid from the location at the angle that a
    // projectile-stopping obstacle leaves uncut; 1 without owner, without ScaleXByObstacleCollision
    // or without texture.
    float GetObstacleScaleX(Vector2 location, float angle, float lengthScale) const;
    // The body's flip bits, the owner body's with UseAttachedSpriteEffects, and horizontal while
    // mirrored.
    uint8_t GetSpriteEffects() const;
    // The owner's screen-location flag, else the own one.
    bool IsScreenSpace() const;
    // The texture record of mTexture; null for an invalid handle. Looked up on every call (an index,
    // no lock), so the draw jobs that ask at once write nothing.
    const TextureData* GetTextureData() const;
    // The kind's bounds at GetLocation and GetZLocation.
    Rectangle GetBounds(float parallax) const;
    // The render-state box's screen rectangle with UseBoundsForSortDrawArea, else GetBounds at
    // GetParallax.
    Rectangle GetSortArea() const;
    // Whether the bounds of the animation or of one of its child chain, at this animation's
    // parallax, meet the camera's view grown by an eighth on each side (IsOnScreen) or the plain
    // view (IsInView).
    bool IsOnScreen() const;
    bool IsInView() const;
    // Moves the sound the animation started to its location (from screen space when drawn there).
    void UpdateSoundLocation() const;
    // Sets the screen-location flag of the animation and of its child chain, moving their sounds.
    static void SetUseScreenLocation(Animation* animation);
    // The colour drawn: the body's colour times its transitioned colour, times the owner body's
    // (only its alpha with MaintainAlphaOnly) with ColorFromOwner Maintain.
    Color GetDrawColor() const;
    // The body's add colour, plus the owner body's with ColorFromOwner Maintain.
    Vector4 GetDrawAddColor() const;
    // The deferred refill of an entity's TimeRemaining from its Duration (0 without); queued as a
    // command-buffer callback.
    static void ResetTimeRemaining(Entity entity);
    // For the GUI's animations: prepares (not the model kind) and draws at dt; a halted constant
    // animation without child reports and does nothing.
    void UpdateAndPrepare(float dt);
    // The draw record of this frame's preparation; null when none.
    Drawable* GetDrawable() const;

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

    // --- Set-up from the record, child chain, created and spawned animations ---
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
    // Creates the record's CreateAnimationOnEnd where the animation is, once per run (not while
    // the manager clears). Main thread only.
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

protected:
    // A kind's animation under its own type mask; it counts as disposed until Init.
    explicit Animation(uint32_t type);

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

    // This run's CreateAnimationOnEnd was made; Restart and pooling clear it.
    bool mEndAnimationCreated = false;
    // OnFinished ran on an update job; the main thread has yet to carry the end out.
    bool mFinishPending = false;
};

}  // namespace vel
