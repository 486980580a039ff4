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
// Lifecycle: the type-mask constructor leaves a thing disposed until its initialisation; the
// location constructors make a live one. Gameplay marks a thing dead (MarkDead, QueueRemoval,
// Tick); its manager then disposes of it (Dispose releases everything it holds in the world once)
// and later destroys or reuses it.
//
// Main thread only, except mPrepped, which draw preparation changes atomically.
#include "Code/DataStructures/GameDataType.h"
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/GrannyModel.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/TransitionHelper.h"
#include "Code/Helpers/Vector2.h"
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
struct Color;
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
    void UpdateSortKey() override;
    void PrepareDraw() override;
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
    // Applies the thing's data and map record again.
    virtual void ReloadData();

    // --- Identity and data ---
    virtual HashGuid GetName() const { return mName; }
    virtual GameDataType GetDataType() const { return GameDataType::Unknown; }
    // The cached debug name: the name and id.
    virtual const char* GetDebugName();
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

    // --- Location and attachment ---
    // With a live parent, the parent's location plus the attach offset; otherwise mLocation.
    Vector2 GetLocation() const;
    float GetZLocation() const;
    void SetZLocation(float z);
    virtual void SetLocation(Vector2 location);
    virtual void Teleport(Vector2 location) { SetLocation(location); }
    bool IsAttached() const { return mParent.Get() != nullptr; }
    // Leaves the parent, staying where the thing was drawn.
    virtual void Detach();
    // Brings the collision polygon and bounds in step with the location, angle and flips.
    void UpdateGeometry();
    // Re-files the thing in the draw systems; true when it is filed.
    virtual bool AddToDrawSystems();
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
    // The world rectangle the main animation draws into. Least form: animations have no bounds
    // yet, so it answers an empty rectangle, reported as "GetDrawRect <id>".
    virtual Rectangle GetDrawRect() const;
    // The draw rectangle; with `useMinZoom` (filing) it stays the same however the camera zooms.
    // Things scaled above 1 are not grown yet: scaling comes with the thing drawing.
    Rectangle GetVisibleRect(bool useMinZoom) const;
    // The visible flag is set, the data does not hide the thing, and it has something to draw (a
    // main animation or a text component).
    bool IsVisible() const;
    // Whether the draw grid files the thing: never in screen placement, else when visible. The
    // extents view's own visibility comes with the thing drawing.
    bool IsDrawGridVisible() const;
    // Queues a re-file in the draw grid; projectiles are never filed.
    void UpdateDrawGrid();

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

    // --- Main animation and visible extent ---
    // Sets the main animation by data name; a null name sets nothing. Least form: reported as
    // "SetAnimation <id> <name>", nothing changes and the answer is null.
    Animation* SetAnimation(HashGuid name, bool silent = false, bool silentWhenInvisible = false,
                            bool keepState = false, HashGuid model = HashGuid());
    // Back to the data's "Graphic". Least form: reported as "ResetToGraphic <id>".
    void ResetToGraphic();
    // Whether the main animation is shown mirrored because its angle faces left. Least form:
    // false, reported as "IsAnimationMirrored <id>".
    bool IsAnimationMirrored() const;

    // Calls of the least-form operations (see Debug/LeastForm.h): "ReloadData <id>",
    // "UpdateGeometry <id>", "AddToDrawSystems <id>", "UpdateSortKey <id>", ...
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
    std::string mDebugName;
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
