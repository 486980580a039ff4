#pragma once
// Thing: the game object of the world. Every unit, obstacle and projectile is a Thing: an id
// unique in the world, a name, a location and height, an optional definition record (ThingData)
// and map record (MapThing), optional components, a main animation with attached and spawned
// animations, an optional collision polygon, an embedded model instance, a parent link and a list
// of group names (the first is the draw group). Kinds are told apart by their Rtti masks: Thing
// 0x11, Obstacle 0x91, Unit 0x111, PlayerUnit 0x200111, Projectile 0x211 and its kinds.
//
// Ownership: a thing owns its components (the speech component is released to its owner instead),
// its interaction, its main animation (destroyed through its manager), its geometry and model
// instance. mData and mMapThing belong to the game-data and map stores. A thing may be copied or
// moved: copies share one set of components and animations and one teardown counter, every
// component's owner points at the newest copy, and only the destruction that brings the counter to
// zero tears the shared set down.
//
// Lifecycle: the type-mask constructor leaves a thing disposed until its initialisation (Init, which
// its manager calls each time the pooled thing is spawned); the location constructors make a live
// one. Gameplay marks a thing dead (MarkDead, QueueRemoval, Tick); its manager then disposes of it
// (Dispose releases everything it holds in the world once) and later destroys or reuses it.
//
// Main thread only, except mPrepped, which draw preparation changes atomically.
#include "Code/DataStructures/GameDataType.h"
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/GrannyModel.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/TransitionHelper.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector4.h"
#include "Code/Rendering/IRenderComponent.h"
#include "Code/Things/Polygon.h"
#include "Code/Things/ThingHandle.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vel
{

class Animation;
class BodyComponent;
class FlashComponent;
class IThingComponent;
class Interact;
class LifeComponent;
class Light;
class LightOccluderComponent;
class MagnetismComponent;
class MapThing;
class PhysicsComponent;
class PlayerNearbyComponent;
struct PropertyInfo;
class ShakeComponent;
class SpeechComponent;
class TextComponent;
class ThingData;
class TranslateComponent;
class VacuumComponent;
enum class ThingComponentType : uint8_t;

class Thing : public IRenderComponent
{
public:
    static constexpr uint32_t kType = 0x11;

    explicit Thing(uint32_t type = kType);
    // A live thing at the location; its data is applied by ReloadData.
    explicit Thing(Vector2 location);
    Thing(Vector2 location, ThingData* data, MapThing* mapThing);
    Thing(const Thing& other);
    Thing(Thing&& other) noexcept;
    Thing& operator=(const Thing& other);
    Thing& operator=(Thing&& other) noexcept;
    ~Thing() override;

    // --- Render component ---
    // The sort key: bits 38-63 the depth, bits 12-37 the bounds' x, each biased by kSortKeyBias and
    // kept to 26 bits; bits 0-11 zero.
    static constexpr int64_t kSortKeyBias = 0x1FFFFFF;
    static constexpr uint64_t kSortKeyFieldMask = (uint64_t{1} << 26) - 1;
    static uint64_t PackSortKey(int32_t depth, int32_t boundsX);
    // Nothing for an invisible thing without light. The depth is the id for sort mode Id, else the
    // geometry's sort y (also stored as mSortValue), else the bounds' bottom edge.
    void UpdateSortKey() override;
    // Copies the sort key to what is drawn with the thing (its light).
    void SyncRenderState();
    // Counts a preparation for the next Draw (atomically: the draw-gathering jobs prepare).
    void PrepareDraw() override;
    // Takes back one preparation; a Draw without one is reported.
    void FinishPrepare();
    // Least form: animations do not draw yet, so only the preparation is taken back.
    void Draw(float depth) override;
    // The first group name, or the thing's name when it has no group.
    HashGuid GetGroup() const override;

    // --- Step and lifetime ---
    // The per-step update of the unit and projectile managers: Update, and when that reports the
    // end, marks the thing dead and returns true; otherwise advances the model's two phases.
    bool Tick(float dt);
    // True when the thing has finished; the base never finishes.
    virtual bool Update(float dt);
    virtual void MarkDead();
    virtual void QueueRemoval();
    // Releases everything the thing holds in the world, once.
    void Dispose();
    // The world-side release; true when the thing was already disposed (nothing done). The base
    // releases the same whatever the flag says.
    virtual bool Dispose(bool fromPublicDispose);
    // --- Initialisation from data ---
    // Spawn-time set-up of a pooled thing: Defaults, the location, the data record, the map
    // record, physics, the angle (a negative angle keeps the one the records gave), the light
    // occluder and the data's main animation. Both records may be null.
    void Init(Vector2 location, float angle, ThingData* data, MapThing* mapThing);
    // Wipes every piece of runtime state back to its default; kinds extend it.
    virtual void Defaults();
    // Applies the data record: model, sort mode, body, interaction, light, ambient sound, shadow
    // animation and time modifier. Nothing for null.
    void InitThing(ThingData* data);
    // Applies the map record: id, groups, flips and the placement's body values. Null only sets
    // the id to -1.
    void InitMapThing(MapThing* mapThing);
    // The speech component when the data is speech capable; the physics component unless the grip
    // is at least kNoPhysicsGrip or the map thing is attached to another.
    void InitPhysics(ThingData* data, MapThing* mapThing);
    // Applies the thing's data and map record again. The values the records add to or multiply
    // into (height, colour, colour adjustment, angle, scale, skew, intensity) go back to the state
    // before the first application, so a reload changes nothing unless the records changed; the
    // interaction is kept.
    virtual void ReloadData();
    // Rebuilds the geometry, then places the thing at its stored location again.
    virtual void RefreshLocation();
    // A data file changed; key is the text of the changed data key. Rebuilds the geometry and
    // lets the animations and the model re-read their data; text boxes show their texts again when
    // the key concerns text.
    virtual void HotLoad(const char* key);

    // --- Animation, drawing and sound hooks ---
    // Sets the main animation by data name; the animation that results, null when none. A null
    // name sets nothing. Least form: the animation runtime is not built yet; reported as
    // "SetAnimation <id> <name>" and the main animation stays.
    Animation* SetAnimation(HashGuid name, bool silent = false, bool silentWhenInvisible = false,
                            bool keepState = false, HashGuid model = HashGuid());
    // Starts the data's ambient sound on the thing, at most `limit` channels of it.
    // Least form: reported as "StartAmbientSound <id> <limit>" when the data names a sound.
    void StartAmbientSound(int32_t limit);
    // The draw rectangle of the main animation and its chain. Without a main animation the thing
    // should not be drawn: reported, and the empty rectangle. Least form with an animation: the
    // animation bounds are not built, reported as "GetDrawRect <id>", the empty rectangle.
    virtual Rectangle GetDrawRect() const;
    // The parallax scale: mParallax times the map thing's ParallaxAmount.
    float GetScale() const;

    // --- Identity and data ---
    virtual HashGuid GetName() const { return mName; }
    virtual GameDataType GetDataType() const { return GameDataType::Unknown; }
    // The cached debug name: the name and id.
    virtual const char* GetDebugName() const;
    ThingData* GetData() const { return mData; }
    MapThing* GetMapThing() const { return mMapThing; }
    float GetTimeModifierFraction() const { return mTimeModifierFraction; }
    // The body colour's alpha / 255 (the body must exist).
    float GetAlpha() const;
    void SetAlpha(float alpha);
    // The thing's own reflected fields by exact name: "Visible", "AnimFreeze", "SuppressSounds"
    // (bool), "AttachOffsetZ", "ZLocation", "TimeModifierFraction", "ElapsedTimeMultiplier" and
    // "Parallax" (float). Other names belong to the kinds' own tables, which are not built yet:
    // they answer type None.
    PropertyInfo GetFieldByName(const char* name);
    // The interaction was created or changed: its useable entry is refreshed.
    void MarkUseableDirty();

    // --- Location ---
    // A thing is attached while its parent handle yields a thing (the parent's entity lives); a
    // dead parent detaches it implicitly and the offsets are then ignored.
    // With a live parent, the parent's location plus the attach offset; otherwise mLocation.
    Vector2 GetLocation() const;
    float GetZLocation() const;
    void SetZLocation(float z);
    // The location of a named point of the main animation; GetLocation without animation or name.
    // Least form with both: the animation's points are not built, so GetLocation too.
    Vector2 GetPointLocation(uint32_t pointName) const;
    // Stores the location, moves the geometry with it and keeps the bounds in step, then re-files.
    virtual void SetLocation(Vector2 location);
    virtual void Teleport(Vector2 location) { SetLocation(location); }
    void MoveBy(Vector2 delta);
    // Places the thing so that its data's draw offset (scaled by the body) lands on the point.
    void SetLocationByOrigin(Vector2 point);
    void RefreshSortAndDraw();
    // Where the thing is drawn for a location: the shake offset and the data's draw offset (scaled
    // by the body, and by parallax for flat meshes) added; screen-located things unchanged.
    virtual Vector2 GetOffsetLocation(Vector2 location, float parallaxFactor);
    Vector2 GetOffsetLocationOfSelf(float parallaxFactor);
    float GetDrawOffsetY() const;
    // The visible rectangle (at the most zoomed-out zoom) meets the camera's extended view.
    virtual bool IsOnScreen();
    bool IsInView();
    // Queues the thing's re-filing in the draw grid; projectiles are never there.
    void UpdateDrawGrid();
    float ScaleParallax(float factor);

    // --- Height ---
    // Nothing for 0; with validate, heights at or above PhysicsComponent::MAX_Z_LOCATION and
    // invalid heights are reported. Re-files the thing.
    virtual void OffsetZLocation(float delta, bool validate);
    bool IsAtRestHeight() const;

    // --- Angle ---
    // The body's angle; 0 without a body.
    float GetAngle() const;
    // Stores the wrapped angle in the body and the direction; rotates (RotateGeometry) or mirrors
    // (MirrorGeometry, when the facing half-plane changes) the geometry with it.
    virtual void SetAngle(float angle);
    // As SetAngle by a delta (the body wraps the angle it stores), leaving the bounds alone.
    void RotateBy(float delta);
    // The open interval of angles in which a thing faces left.
    static bool FacesLeft(float angle);

    // --- Attachment ---
    virtual void SetAttachOffset(Vector2 offset);
    // Follows the parent at the offset; the thing's id joins the parent's children.
    virtual void AttachTo(Thing* parent, Vector2 offset);
    bool IsAttached() const { return mParent.Get() != nullptr; }
    // Leaves the parent, staying where the thing was drawn.
    virtual void Detach();

    // --- Geometry and extents ---
    // Rebuilds the collision polygon and bounds about the location from the map thing's points,
    // the data's points or size, the main animation's bounds or a 2 by 2 square, then applies
    // skew, scales, flips and rotation.
    void UpdateGeometry();
    void RefreshGeometry() { UpdateGeometry(); }
    void SetScale(float scale, bool rebuild);
    void MultiplyScale(float factor, bool rebuild);
    // Moves the geometry so that its centre lies on the location.
    void SyncGeometryToLocation();
    void UpdateTallness();
    // A rectangle of the bounds' size centred on the location.
    Rectangle GetExtentsAt(Vector2 location) const;
    // The draw rectangle, grown for things scaled above 1 so the view cannot miss them (at the
    // camera's most zoomed-out zoom with `useMinZoom`, so that filing does not depend on the zoom).
    Rectangle GetVisibleRect(bool useMinZoom) const;
    // GetVisibleRect, for an obstacle united with its attached obstacles', recursively.
    Rectangle GetExtentsAtUnion(bool useMinZoom) const;
    // The area that decides which things the draw-order graph compares with this one: the bounds
    // when the thing uses them for sorting, else the visible rectangle united with its attached
    // obstacles'.
    Rectangle GetSortDrawArea() const;
    // Re-files the thing in the draw systems; true when it is filed.
    virtual bool AddToDrawSystems();

    // --- Physics hooks ---
    // Puts a thing with physics back into the physics system at the next step.
    virtual void WakePhysics(float unused);
    void RegisterPhysics();
    void ObeyGravity();
    // A force, velocity or bounce reached the physics component: the impulse effect (at most once
    // per cooldown) and the wake.
    void OnForce(float unused, bool silent, bool noFx);
    // Landing: the rest height, the touchdown graphic, effect and sound (only when not attached
    // and not moving up), death when the data asks, and the script trigger.
    virtual void OnTouchdown(float unused, float verticalSpeed);
    virtual bool IsLocationValid(Vector2 location) { return true; }
    virtual float GetExtraHeight() const { return 0.0f; }
    virtual void AddSpawnedAnimation(Animation* animation);
    // Fades the ambient sound out over 0.2 seconds.
    void StopAmbientSound();

    // --- Components ---
    // Appends the component unless listed; marks the thing's components changed either way.
    void AddComponent(IThingComponent* component);
    // Erases every entry of the component and marks the components changed; neither deletes it
    // nor clears the member.
    void RemoveComponent(IThingComponent* component);
    bool HasComponentOfType(ThingComponentType type) const;
    void DisableComponentsNamed(const std::string& name);
    void EnableComponentsNamed(const std::string& name);
    BodyComponent* EnsureBody();
    FlashComponent* EnsureFlash();
    ShakeComponent* EnsureShake();
    // The gravity comes from `data`, else from mData (one must exist).
    PhysicsComponent* EnsurePhysics(ThingData* data = nullptr);
    TextComponent* EnsureText();
    TranslateComponent* EnsureTranslate();
    PlayerNearbyComponent* EnsurePlayerNearby();
    // Gives the thing a light occluder when StopsLight holds for the records, removes it when not.
    void InitLightOccluder(ThingData* data, MapThing* mapThing);
    // Removes and deletes the flash component.
    void StopFlashing();
    // Resets every listed component, then deletes them all and releases the speech component.
    void ResetComponents();

    // --- Groups ---
    HashGuid GetLastGroup() const;
    bool IsInGroup(HashGuid name) const;
    bool IsInGroupNamed(const char* text) const;
    bool IsInAnyGroup(const std::vector<HashGuid>& names) const;
    // Appends an absent name (the first name always goes to the front); with `front` the name
    // becomes the draw group and the thing is re-filed.
    void AddToGroup(HashGuid name, bool front);
    void AddToGroups(const std::vector<HashGuid>& names);
    void RemoveFromGroup(HashGuid name);
    void SetGroups(const std::vector<HashGuid>& names);

    // --- Draw grid ---
    // The visible flag is set, the data does not hide the thing, and it has something to draw (a
    // main animation or a text component).
    bool IsVisible() const;
    // Whether the draw grid files the thing: never in screen placement, else when visible. The
    // extents view's own visibility comes with the thing drawing.
    bool IsDrawGridVisible() const;

    // --- Combat and display queries ---
    bool IsInvulnerable() const;
    bool IsTemporarilyInvulnerable() const;
    bool IsTargetable() const;
    bool GetLifeFlag() const;
    bool ShouldReflect(float angle, const Thing* source) const;
    bool AreForcesBlocked() const;
    bool CreatesShadows() const;
    bool StopsLight(const ThingData* data, const MapThing* mapThing) const;
    bool CausesOcclusion() const;
    bool DrawVfxOnTop() const;
    bool UsesBoundsForSortDrawArea() const;
    // Draws an outline of the main animation (with its child chain when withChain is set), with
    // the world or in the overlay list. Least form: reported as
    // "DrawHighlight <id> <argb in hex> <thickness> <threshold> <0 or 1> <0 or 1>".
    void DrawHighlight(Color colour, float thickness, float threshold, bool asOverlay, bool withChain) const;

    // --- Main animation state ---
    // Back to the data's "Graphic". Least form: reported as "ResetToGraphic <id>".
    void ResetToGraphic();
    // Whether the main animation is shown mirrored because its angle faces left. Least form:
    // false, reported as "IsAnimationMirrored <id>".
    bool IsAnimationMirrored() const;

    // At or above this grip a thing gets no physics.
    static constexpr float kNoPhysicsGrip = 99999.0f;

    // Calls of the least-form operations (see Debug/LeastForm.h): "SetAnimation <id> <name>",
    // "StartAmbientSound <id> <limit>", "AddToDrawSystems <id>", "GetDrawRect <id>",
    // "GetPointLocation <id>", "UpdateSortKey <id>", ...
    static LeastFormCallRecorder sCallRecorder;

    bool mVisible = true;
    bool mAnimFreeze = false;
    bool mSuppressSounds = false;
    bool mDisposed = true;
    int32_t mId = -1;
    HashGuid mName;
    float mAttachOffsetZ = 0.0f;
    float mZLocation = 0.0f;
    float mTallness = 0.0f;
    float mTimeModifierFraction = 1.0f;
    float mElapsedTimeMultiplier = 1.0f;
    float mSpawnTime = 0.0f;
    Vector2 mLocation;
    Vector2 mSpawnLocation;
    Rectangle mBounds;
    Vector2 mDirection;
    ThingData* mData = nullptr;
    BodyComponent* mBody = nullptr;
    LifeComponent* mLife = nullptr;
    PhysicsComponent* mPhysics = nullptr;
    VacuumComponent* mVacuum = nullptr;
    MagnetismComponent* mMagnetism = nullptr;
    LightOccluderComponent* mLightOccluder = nullptr;
    TranslateComponent* mTranslate = nullptr;
    PlayerNearbyComponent* mPlayerNearby = nullptr;
    FlashComponent* mFlash = nullptr;
    ShakeComponent* mShake = nullptr;
    TextComponent* mText = nullptr;
    SpeechComponent* mSpeech = nullptr;
    Interact* mInteract = nullptr;
    Animation* mAnimation = nullptr;
    ThingHandle mParent;
    LuaTable mScriptTable;
    std::vector<int32_t> mChildIds;
    std::vector<Animation*> mAttachedAnimsFront;
    std::vector<Animation*> mAttachedAnimsBack;
    std::optional<Polygon> mGeometry;
    Light* mLight = nullptr;
    Vector2 mAttachOffset;
    mutable std::string mDebugName;  // cache of GetDebugName
    Polygon mSweepPolygon;
    GrannyModel mGrannyModel;
    MapThing* mMapThing = nullptr;
    int32_t* mSharedCount = nullptr;
    std::atomic<int32_t> mPrepped{0};
    float mParallax = 1.0f;
    float mLastImpulsedFxTime = 0.0f;
    uint32_t mAmbientSoundId = 0;
    bool mDead = false;
    std::optional<TransitionHelper> mZTransition;
    std::optional<TransitionHelper> mParallaxTransition;
    std::vector<HashGuid> mGroupNames;
    std::vector<IThingComponent*> mComponents;
    std::vector<Animation*> mSpawnedAnimations;
    bool mUseScreenLocation = false;
    bool mValidateZTransition = true;
    bool mUse3DShadow = true;

private:
    // What the data and map records added to or multiplied into the thing the last time they were
    // applied, so that a reload first takes it back.
    struct AppliedRecords
    {
        bool mCaptured = false;
        float mZOffset = 0.0f;
        float mAngle = 0.0f;
        Color mBaseColor{0xFFFFFFFFu};
        Vector4 mBaseHsv;
        float mBaseScale = 1.0f;
        float mBaseSkewAngle = 0.0f;
        float mBaseSkewScale = 1.0f;
        float mBaseIntensity = 1.0f;
        uint8_t mBaseFlipFlags = 0;
    };
    // Makes sure of the body and, before the records' first application, remembers its values.
    void RememberBaseValues();
    // Takes back what the last application of the records did to the body and height.
    void UndoAppliedRecords();
    // The shadow animation of the data, when it applies.
    void AttachShadowAnimation(const ThingData* data);
    // The geometry source of UpdateGeometry's first step; true when it came from the animation.
    bool BuildBaseGeometry(Vector2 location);
    void ApplyGeometryTransforms(Vector2 location, bool fromAnimation);

    AppliedRecords mApplied;

    // The members a copy takes over from `other`; the vectors are copied or, with `swapVectors`,
    // swapped.
    void CopyMembers(Thing& other, bool swapVectors);
    // Points the owner of every present component at this thing.
    void AdoptComponents();
    // Gives up this thing's share of the teardown counter; the last share tears the set down.
    void DropShare();
    void TearDownSharedState();
    // Deletes every component still set, in the fixed order, and releases the speech component.
    void DeleteComponents();
    // Drops the thing's reference to its speech component (which frees itself once unused).
    void ReleaseSpeech();
    // The world's time; 0 without a world.
    static float CurrentWorldTime();
    void LeastFormCall(const char* operation) const;
    // The owner is going: spawned animations stop or detach, attached ones that die with their
    // owner stop.
    void ReleaseAnimationsBeforeDispose();
    // Marks the thing dead and lets go of what the world holds for it: the lock-on list, the
    // interaction, the ambient and following sounds and the main animation.
    void ReleaseWorldHold();
    void ReleaseInteract();
    void DestroyMainAnimation();
    void RetireLight();
    // The draw grid and the light system file the thing under its draw group.
    void RefileAfterDrawGroupChange();
};

}  // namespace vel
