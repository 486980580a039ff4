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
// instance. mData and mMapThing belong to the game-data and map stores.
//
// Copies: a thing may be copied or moved. Copies share one set of components and animations, and
// every component names the newest copy as its owner. A copy that leaves the set (destroyed,
// assigned another set, or moved from) while others remain tears nothing down: its components'
// ownership and its registrations bound to them (the re-sort mark, the thing systems' lists, the
// entity map and the lock-on list) pass to the newest remaining copy, so none of them is left
// naming a freed thing. Only the last copy to leave tears the set down. A moved-from thing keeps
// nothing of the set; it is left as an empty thing of its own.
//
// Lifecycle: the type-mask constructor leaves a thing disposed until its initialisation (Init, which
// its manager calls each time the pooled thing is spawned); the location constructors make a live
// one. Gameplay marks a thing dead (MarkDead, QueueRemoval, Tick); its manager then disposes of it
// (Dispose releases everything it holds in the world once) and later destroys or reuses it.
//
// Main thread only, except mPrepped, which draw preparation changes atomically, and the debug
// name, which the draw pass's jobs may ask of one thing at once (a report's text): its cache is
// filled under a lock.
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
class AnimationData;
class BodyComponent;
class FlashComponent;
class FlashState;
class IThingComponent;
class Interact;
class LifeComponent;
class Light;
class LightSystem;
class LightOccluderComponent;
class MagnetismComponent;
class MapThing;
class PhysicsComponent;
class PlayerNearbyComponent;
struct PropertyInfo;
class ScriptActionArgs;
class ShakeComponent;
class SpeechComponent;
class TextComponent;
class ThingData;
class TranslateComponent;
class VacuumComponent;
class Value;
enum class ThingComponentType : uint8_t;
enum class ValueChangeType : uint8_t;
enum class ScriptActionType : int32_t;
enum class CollisionCheckType : uint8_t;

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
    // The things sharing this one's components, itself included.
    int32_t GetShareCount() const;

    // --- Render component ---
    // The sort key: bits 38-63 the depth, bits 12-37 the bounds' x, each biased by kSortKeyBias and
    // kept to 26 bits; bits 0-11 zero.
    static constexpr int64_t kSortKeyBias = 0x1FFFFFF;
    static constexpr uint64_t kSortKeyFieldMask = (uint64_t{1} << 26) - 1;
    static uint64_t PackSortKey(int32_t depth, int32_t boundsX);
    // Nothing for an invisible thing without light. The depth is the id for sort mode Id, else the
    // geometry's sort y (also stored as mSortValue, and the render state is recomputed from the
    // geometry with it), else the bounds' bottom edge.
    void UpdateSortKey() override;
    // Copies the sort key and render state to the main and attached animations, and the sort key
    // to the light.
    virtual void SyncRenderState();
    // Recomputes the render state (mIsoBox) from the collision polygon, scaled about its centre by
    // GetScale times the data's SortBoundsScale, over the height range that mTallness spans from
    // the thing's height (downwards for a negative tallness).
    void UpdateSortBounds();
    // Counts a preparation for the next Draw (atomically: the draw-gathering jobs prepare), then
    // prepares the unfinished back-attached animations, the main animation (given the thing's sort
    // key) and the unfinished front-attached ones.
    void PrepareDraw() override;
    // Takes back one preparation; a Draw without one is reported.
    void FinishPrepare();
    // FinishPrepare, then draws the unfinished back-attached animations, the main animation and
    // the unfinished front-attached ones at the depth, in that order.
    void Draw(float depth) override;
    // PrepareDraw, Draw and the id label, for a thing drawn outside the world's pass.
    void DrawStandalone(float depth);
    // The main animation's data is of type Model.
    bool IsModel() const override;
    // The debug view of the thing's extents while the option DrawExtents is on: location, height,
    // geometry, tallness and interaction.
    virtual void DrawDebug();
    // While the option DrawIds is on, the id centred on the location.
    void DrawIdLabel();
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
    // Runs a per-thing script action (the colour, scale, use and the like) on this thing with the
    // call's arguments.
    virtual void SetProperty(ScriptActionType action, ScriptActionArgs& args);

    // --- Main animation ---
    // Sets the main animation by data name (after the animation swaps); null for a null name and
    // when nothing was set. With `model` the thing's model is switched first: spawned animations
    // that follow a marker bone the new model lacks stop. A name without data is shown as a
    // texture of that name (a missing texture is reported, the animation still made). A new
    // animation gets the data's draw offset and re-files the thing.
    Animation* SetAnimation(HashGuid name, bool silent = false, bool silentWhenInvisible = false,
                            bool keepState = false, HashGuid model = HashGuid());
    // The same from a record. Null while mAnimFreeze is set and when the record refuses the current
    // animation (allowed and blocked predecessors, BlockNewOwnerAnims). The current animation of
    // the same name restarts (or stops, with CancelOnRestart) unless it is a stopped non-model one;
    // a Graft record is applied to it. Otherwise a new animation replaces it (with keepState taking
    // over its state, children and scale radius). A record that resolves to nothing or cannot be
    // made is logged and the main animation stays.
    Animation* SetAnimationFromData(AnimationData* data, bool silent, bool keepState, bool modelSwitched);
    // The new main animation is set; a model animation sets itself up.
    virtual void OnAnimationSet(Animation* animation);
    // Appends the animation unless listed, drawn by the thing ("OwnerDraw"); nothing for null.
    void AttachAnimationFront(Animation* animation);
    void AttachAnimationBack(Animation* animation);
    // Stops every attached animation of that list whose data name or replaced name is `name`;
    // nothing for an empty name.
    void StopBackAttachedAnimationsNamed(HashGuid name, bool flag);
    void StopFrontAttachedAnimationsNamed(HashGuid name, bool flag);
    // Removes every occurrence from the attached and spawned lists.
    virtual void RemoveAnimation(Animation* animation);
    // The main animation's data name; empty without animation.
    HashGuid GetAnimationName() const;
    // The main animation's data lets projectiles pass through the thing (OwnerHasNoCollision).
    bool IsAnimationFlagSet() const;
    // Whether the main animation is shown mirrored because its angle faces left; false without.
    bool IsAnimationMirrored() const;
    // Back to the data's "Graphic" (nothing without data).
    void ResetToGraphic();
    // ResetToGraphic when the main animation's data name is `name`; whether it did.
    bool ResetToGraphicIf(HashGuid name);
    // Stops the main animation's looping when `name` is empty or its data name.
    void StopMainAnimationLoop(HashGuid name);
    // Stores the two model values in the main animation.
    void SetAnimationDrawParams(uint64_t value, uint32_t value2);
    // The main animation's per-frame model reset, and its model recorded into the open model-sheet
    // batch.
    void ForwardModelReset();
    void PrepareModelDraw();
    // The main animation's bounds at the thing's location and height, unscaled; zero without.
    RectangleF GetAnimationScreenBounds() const;

    // --- Drawing ---
    // The draw rectangle of the main animation and its chain at the animation's location and
    // height, scaled by GetScale. Without a main animation the thing should not be drawn: logged,
    // reported, and the empty rectangle.
    virtual Rectangle GetDrawRect() const;
    // The parallax scale: mParallax times the map thing's ParallaxAmount.
    float GetScale() const;
    // The body colour's alpha and the body's scale are above 0 (no body: visible).
    bool IsBodyVisible() const;
    // IsBodyVisible, and the main animation's scale and current colour's alpha are above 0.
    bool HasVisibleColor() const;
    // For the editor: body scale / map scale, the main animation's body scale, map scale, the
    // product of the two scale transitions, the main animation's scale.
    struct ScaleInfo
    {
        float mBodyScale = 1.0f;
        float mAnimationBodyScale = 1.0f;
        float mMapScale = 1.0f;
        float mTransition = 1.0f;
        float mAnimationScale = 1.0f;
    };
    ScaleInfo GetScaleInfo() const;
    // The visibility changed: the thing is re-filed in the draw systems.
    virtual void OnVisibilityChanged();
    // Draws the main animation's outline (its child chain too with `withChain`); the outline's
    // result, null without a main animation.
    Animation* DrawHighlight(Color colour, float thickness, float threshold, bool asOverlay, bool withChain) const;
    // Draws the thing once in a flat colour (the colour at 80 %) for the editor's thumbnails. The
    // thing must have a main animation.
    void DrawThumbnail(Color colour);
    // Draws the thing once in the flat colour (the editor's tinted highlight). The thing must have
    // a main animation.
    void DrawTinted(Color colour);

    // --- Flash, shake and ambient sound ---
    // A flash of the colour pulsing at the speed, endless.
    void Flash(Color colour, float speed);
    // A flash for `duration` seconds; nothing unless the duration is above 0.
    void FlashFor(Color colour, float speed, float duration);
    void SetFlashRange(float minimum, float maximum);
    // A shake of the thing's drawn position; a negative axis angle (radians) shakes in every direction.
    void Shake(float speed, float amplitude, float duration, float axisAngle);
    // Starts the data's ambient sound on the thing, at most `limit` channels of it, stopping the
    // one playing; nothing without data or an ambient sound.
    void StartAmbientSound(int32_t limit);

    // --- Identity and data ---
    virtual HashGuid GetName() const { return mName; }
    virtual GameDataType GetDataType() const { return GameDataType::Unknown; }
    // The cached debug name: "Thing mId: <id>, Entity: <entity>, Name: <name>".
    virtual const char* GetDebugName() const;
    ThingData* GetData() const { return mData; }
    MapThing* GetMapThing() const { return mMapThing; }
    float GetTimeModifierFraction() const { return mTimeModifierFraction; }
    // The body colour's alpha / 255 (the body must exist).
    float GetAlpha() const;
    void SetAlpha(float alpha);
    // The thing's own reflected fields by exact name: "Visible", "AnimFreeze", "SuppressSounds"
    // (bool), "AttachOffsetZ", "ZLocation", "TimeModifierFraction", "ElapsedTimeMultiplier" and
    // "Parallax" (float). Other names go to the unit's or projectile's own table (obstacles have
    // none); whatever no table knows answers type None.
    PropertyInfo GetFieldByName(const char* name);
    // The interaction was created or changed: its useable entry is refreshed.
    void MarkUseableDirty();

    // --- Values changed by name (scripts, effects, the live editor) ---
    // Things have no enumeration-typed fields: always false, nothing written.
    bool SetEnumProperty(const char* name, const char* value);
    // Writes a key of the thing's data record (shared with every thing of its kind) and re-applies
    // what depends on it; "ParallaxAmount" goes to the map record instead when there is one, and
    // the thing then keeps its point on screen. The text "Default" (any case) stands for the value
    // of the record registered under the thing's data type and name. Unknown keys are reported.
    void SetDataValue(const char* name, const Value& value, ValueChangeType change);
    // Writes a key of the interaction's data, first giving the thing an interaction of its own
    // when it has none.
    void SetInteractProperty(const char* name, const Value& value, ValueChangeType change);
    // The model instance's texture (empty mesh name) or that of its child model of the mesh name
    // (nothing when it has none).
    void SetGrannyTexture(HashGuid texture, HashGuid meshName);
    // The model uses `model` wherever it names `replacedModel` as attachment; an empty model
    // changes nothing.
    void SetAlternateModelAttachment(HashGuid model, HashGuid replacedModel);
    // Non-finite results are reported and kept.
    void SetElapsedTimeMultiplier(float multiplier);
    void MultiplyElapsedTimeMultiplier(float factor);

    // --- Eased height and parallax ---
    // The per-step bodies of the world update events that eased "AdjustZLocation" and
    // "SetParallax" queue; nothing while the transition is not engaged.
    void AdvanceZTransition(float dt);
    void AdvanceParallaxTransition(float dt);
    // Stores the parallax, re-files the thing and refreshes its useable entry.
    void SetParallax(float parallax);

    // --- Location ---
    // A thing is attached while its parent handle yields a thing (the parent's entity lives); a
    // dead parent detaches it implicitly and the offsets are then ignored.
    // With a live parent, the parent's location plus the attach offset; otherwise mLocation.
    Vector2 GetLocation() const;
    float GetZLocation() const;
    void SetZLocation(float z);
    // The location of a named point of the main animation; GetLocation without animation or name.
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

    // Whether GetDrawRect, and so GetVisibleRect(false) while the thing is not drawn larger, stays
    // what it last answered until the thing is told otherwise: then the draw grid may keep the
    // rectangle (see GroupGrid.h). A kind that answers true calls ForgetDrawGridRect on every
    // change to what its draw rectangle is made of.
    virtual bool IsDrawRectSettled() const { return false; }
    // IsDrawRectSettled, and the thing is not drawn larger (which makes its visible rectangle
    // follow the camera).
    bool IsVisibleRectSettled() const;
    // The draw grid forgets the visible rectangle it kept; run by every writer of the scale
    // (parallax, map thing) and of a settled draw rectangle. Main thread.
    void ForgetDrawGridRect();
    // The light grid forgets the bounds it kept of the thing's light; run by every writer of the
    // location, height, angle, parallax and attachment, and before the light leaves the thing (see
    // Light::AreBoundsSettled). Any thread.
    void ForgetLightBounds();
    // A field was written by name (its height, parallax or attach offset): both grids forget what
    // they kept of the thing. Main thread.
    void OnFieldWrittenByName();
    // The area that decides which things the draw-order graph compares with this one: the screen
    // rectangle of the render state when the thing uses its bounds for sorting, else the visible
    // rectangle united with its attached obstacles'.
    Rectangle GetSortDrawArea() const;
    // Announces the thing to the world's sort system; false when it is not visible, true without
    // announcing for a screen-located thing.
    virtual bool AddToDrawSystems();

    // --- Spatial queries (ThingSpatialQueries.cpp) ---
    // Whether no projectile-stopping obstacle crosses the line between the points (the grid's
    // blocker search with ignore, requireInvulnerable, minimumHeight and width). Equal points see
    // each other whatever lies there. With stopShort above 0 a point nearer than stopShort is seen
    // without a search, and the line otherwise ends stopShort before `to`. A non-finite point is
    // reported and sees nothing.
    static bool HasLineOfSight(Vector2 from, Vector2 to, Thing* ignore, bool requireInvulnerable, float minimumHeight,
                               float width, float stopShort);
    // A thin line from mLocation (not GetLocation: an attached thing looks from its own stored
    // place), nothing ignored.
    bool HasLineOfSightTo(Vector2 point) const;
    // From mLocation to the target's GetLocation, the target ignored; false without a target, true
    // for the thing itself.
    bool HasLineOfSightToThing(Thing* target, bool requireInvulnerable, float minimumHeight, float width) const;
    // Whether the collision polygon, its centre placed at `from`, can move to `to` without meeting
    // a unit (checkUnits: those that block movement, and on a strict sweep those pathfinders prefer
    // to avoid) or a unit-stopping obstacle whose tallness reaches the thing's height
    // (checkObstacles). The thing itself and ignoreUnit never block; a thing without geometry
    // always passes. The placed polygon is kept in mSweepPolygon and reused while the start and
    // the geometry stay the same; the cell walk and the id set take no heap memory.
    bool SweepTest(Vector2 from, Vector2 to, Thing* ignoreUnit, bool checkUnits, bool checkObstacles);
    // A strict sweep: the thing is a unit whose movement avoids the units its pathfinders prefer
    // to avoid.
    bool IsSweepStrict() const;
    // Up to `tries` random places around GetLocation, try i between 32 and 32 i pixels away; the
    // thing moves to the first that MoveTo's placement test (the location tested for lying in an
    // obstacle) accepts. False when none does; the thing then stays.
    bool ScatterToFreeLocation(int32_t tries);
    // The farthest point toward `to` that a halving search of `steps` steps finds free under the
    // same placement test as ScatterToFreeLocation; `from` when none is, or when the points are equal.
    Vector2 FindFreePointToward(Vector2 from, Vector2 to, int32_t steps);
    // The first free point (placement test: the polygon placed there against obstacles) of, in order:
    // steps points from start toward target (target last), steps - 1 points from start toward
    // origin, and with sideAngle above 0 the two points as far from origin as target but turned by
    // +/- sideAngle, then steps - 1 points from each of those toward origin, alternating. (0, 0)
    // when none is free.
    Vector2 FindFreePointAlong(Vector2 start, Vector2 origin, Vector2 target, int32_t steps, float sideAngle);
    // How near a user must come to use the thing: 0 without an interaction, the interaction data's
    // Distance when above 0, else the bounds' width / 1.2 but at least 125.
    float GetUseDistance() const;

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
    // Whether the thing would fit at the destination under those checks; nothing moves.
    virtual bool MoveTo(Vector2 destination, CollisionCheckType obstacleCheck, CollisionCheckType unitCheck,
                        bool ignored, bool checkObstacles, bool checkUnits)
    {
        return true;
    }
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
    // Ends the flash (the animations' too) and deletes the flash component; the thing's systems
    // are re-evaluated either way.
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
    // (The draw and visible rectangles and the re-file are with the location operations above.)
    // The visible flag is set, the data does not hide the thing, and it has something to draw (a
    // main animation or a text component).
    bool IsVisible() const;
    // IsVisible, or, for the extents view, a visible-flagged thing with a main animation (lights
    // only with DrawLightsWithExtents).
    bool IsVisibleOrDebugVisible() const;
    // Whether the draw grid files the thing: never in screen placement, else IsVisibleOrDebugVisible.
    bool IsDrawGridVisible() const;
    // The data's CanBeOccluded (the thing must have data).
    bool CanBeOccluded() const;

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

    // At or above this grip a thing gets no physics.
    static constexpr float kNoPhysicsGrip = 99999.0f;
    // The channel cap of an ambient sound.
    static constexpr int32_t kAmbientSoundLimit = 46;

    // Sees the calls of the stand-ins of things and their kinds (see Debug/LeastForm.h).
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
    std::atomic<int32_t> mPrepped{0};
    float mParallax = 1.0f;
    float mLastImpulsedFxTime = 0.0f;
    int32_t mAmbientSoundId = 0;
    bool mDead = false;
    std::optional<TransitionHelper> mZTransition;
    std::optional<TransitionHelper> mParallaxTransition;
    std::vector<HashGuid> mGroupNames;
    std::vector<IThingComponent*> mComponents;
    std::vector<Animation*> mSpawnedAnimations;
    bool mUseScreenLocation = false;
    bool mValidateZTransition = true;
    bool mUse3DShadow = true;
    // The thing's two values a model's draw hands to the model executor ("TotalHeight" and
    // "StartHeight"); 0 unless something sets them.
    float mModelTotalHeight = 0.0f;
    float mModelStartHeight = 0.0f;
    // Some draw grid squares keep this thing's visible rectangle; cleared by ForgetDrawGridRect.
    bool mDrawGridKeepsRect = false;
    // The light system whose grids keep the bounds of mLight, set by the gather that kept them;
    // taken by ForgetLightBounds. The light is passed on as a key only: it may be deleted already.
    mutable std::atomic<LightSystem*> mLightBoundsKeptBy{nullptr};

protected:
    // A kind's copy: the thing's copy under the kind's own type mask.
    Thing(const Thing& other, uint32_t type);
    // mDebugName, built by `build` on the first ask after it was cleared. Safe for concurrent
    // callers while the thing itself does not change; the name is built outside the lock, so a
    // kind's name may hold another thing's.
    const char* KeepDebugName(std::string (*build)(const Thing& thing)) const;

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
    // The copies sharing this thing's set form a list from the oldest to the newest; both links
    // are null while the thing is alone. A copy joins at the newest end.
    Thing* mOlderCopy = nullptr;
    Thing* mNewerCopy = nullptr;

    // The members a copy takes over from `other`, its vectors excepted.
    void CopyMembers(const Thing& other);
    void CopyLists(const Thing& other);
    // Takes the vectors, leaving `other`'s empty.
    void TakeLists(Thing& other);
    // Joins the set of `other` as its newest copy (leaving this thing's place in it first when it is
    // already a member) and becomes the owner of its components. This thing must hold no other set.
    void JoinShareOf(const Thing& other);
    bool SharesWith(const Thing& other) const;
    Thing* NewestCopy() const;
    void Unlink();
    // Leaves the set: with copies remaining, ownership and registrations pass to the newest of
    // them; as the last, tears the set down.
    void LeaveShare();
    // The world's registrations of this thing that follow the components (re-sort mark, thing
    // systems, entity map, lock-on list) now name `heir`.
    void HandRegistrationsTo(Thing* heir);
    // After a move: drops every pointer into the set it left, so its own teardown touches nothing.
    void ForgetSharedState();
    // Points the owner of every present component at this thing.
    void AdoptComponents();
    // Every present component whose owner is `leaving` names this thing instead.
    void ClaimComponentsOf(const Thing* leaving);
    // Clears the component members and list without deleting or releasing anything.
    void ForgetComponents();
    void TearDownSharedState();
    // Deletes every component still set, in the fixed order, and releases the speech component.
    void DeleteComponents();
    // Drops the thing's reference to its speech component (which frees itself once unused).
    void ReleaseSpeech();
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
    // The flash component's flash restarted with the colour, active, pulsing at speed times pi.
    FlashState& StartFlash(Color colour, float speed);
    // A flash or shake began: the main animation and its chain redraw their parameters and leave
    // their flash sync.
    void MarkAnimationForFlash();
    // Stops the spawned animations that follow a marker bone the model lacks.
    void StopSpawnedAnimationsWithoutBone(HashGuid model);
    // What depends on a data key that SetDataValue wrote.
    void ApplyDataValue(const char* name);
    // The data's new model replaces the instance's; a main model animation of the old one ends.
    void SwitchGrannyModel(HashGuid model);
    // SetAnimation's fallback for a name without data: a data-less animation showing the texture.
    Animation* SetTextureAnimation(HashGuid texture, bool keepState);
    // The replacement takes over from the old main animation (with keepState: its name, state,
    // children and scale radius); the old one stops and is destroyed.
    void ReplaceOldAnimation(Animation* old, Animation* replacement, bool keepState, Animation* children,
                             bool withOwnerBody);
};

}  // namespace vel
