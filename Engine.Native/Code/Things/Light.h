#pragma once
// Light: a light sprite drawn into the world's lighting, carried by a light animation and attached
// to an owner: a thing or an animation. A light has no place of its own; every query answers from
// its owner, and a light without one reports "Light must be attached to a either a Thing or an
// Animation" and answers a fallback (location (0, 0), parallax 1, group "Overlay").
//
// Lifetime: the LightSystem creates, binds (InitForThing, InitForAnimation), releases and deletes
// every light; Reset releases a bound light for re-binding. The light owns its light animation and
// destroys it in Release.
//
// Threads: GetBounds (and its extents cache) runs on one gather job at a time, PrepareDraw on one
// preparation job at a time; everything else on the main thread.
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Rendering/IRenderComponent.h"
#include "Code/Rendering/TextureHandle.h"
#include "Code/Things/ThingHandle.h"

#include <string>

namespace vel
{

class Animation;
class LightSystem;
struct TextureData;
class Thing;

class Light : public IRenderComponent
{
public:
    static constexpr uint32_t kType = 0x41;
    // Shadow modes written on the light animation.
    static constexpr uint8_t kShadowModeNoShadow = 1;
    static constexpr uint8_t kShadowModeShadow = 2;
    // The smallest positive normal float: no angle equals it, so the first extents always compute.
    static constexpr float kUncachedAngle = 1.17549435e-38f;
    // sin 60°: how far a unit of height lifts a point on screen.
    static constexpr float kHeightToScreen = 0.8660254f;

    Light();

    // --- Render component ---
    // Lights never compute a sort key.
    void UpdateSortKey() override {}
    void PrepareDraw() override;
    void Draw(float depth) override;
    HashGuid GetGroup() const override;
    // The owner's box; without owner a box of +-0.01 around the location at its height.
    IsoBox GetIsoBox() const override;

    // --- Binding ---
    void InitForThing(Animation* anim, Thing* thing, int32_t id);
    void InitForAnimation(Animation* anim, Animation* ownerAnimation, int32_t id);
    // Nothing for an unbound light; else Release and back to the constructed state.
    void Reset();
    // Leaves the world's registries and destroys the light animation.
    void Release();

    // --- Owner queries ---
    // The owner thing while its entity lives; else null.
    Thing* GetOwnerThing() const { return mOwner.Get(); }
    Vector2 GetLocation() const;
    float GetParallax() const;
    Vector2 GetOffsetLocation() const;
    float GetZLocation() const;
    RectangleF GetDrawBounds() const;
    int32_t GetSortY() const;
    bool OwnerCreatesShadows() const;
    std::string GetDebugName() const;

    // --- Bounds and drawing ---
    // The integer screen rectangle the light covers. With gatherZoom (filing and gathering) a
    // parallax above 1 grows it for the camera's most zoomed-out view, else for the current zoom.
    Rectangle GetBounds(bool gatherZoom);
    // GetBounds for the owner thing as GetOwnerThing gives it now, for a caller that resolved it.
    Rectangle GetBounds(const Thing* owner, bool gatherZoom);
    // The box around the light texture scaled and turned about `location`; the texture lookup and
    // the trigonometry run only when the angle or the scale changed.
    Rectangle ComputeExtents(Vector2 location, Vector2 scale, float angle);
    // Whether GetBounds(owner, true) stays what it answers now until the owner is told otherwise
    // (Thing::ForgetLightBounds), so that the light grid may keep it: a light of a system and its
    // owner's own light, the owner an obstacle placed on its own (no parent) at parallax 1 (so the
    // camera plays no part), and no owner animation. The writers of such an owner's location, height, angle, parallax and
    // attachment tell it; the light animation's scale and texture are set once, when the light is
    // made, and a writer that changes them calls the owner's ForgetLightBounds too.
    bool AreBoundsSettled(const Thing* owner) const;
    void PrepareDrawAt(Vector2 location);
    // The per-frame advance of a light that was drawn.
    void UpdateLightAnimation(float dt);

    float mIntensity = 1.0f;
    float mCachedAngle = kUncachedAngle;
    Vector2 mCachedScale;
    Vector2 mHalfExtents;
    ThingHandle mOwner;
    Animation* mAnim = nullptr;            // owned
    Animation* mOwnerAnimation = nullptr;  // not owned
    TextureHandle mTextureHandle;
    TextureData* mTextureData = nullptr;
    int32_t mId = -1;
    // The system that made the light, whose grids keep its bounds.
    LightSystem* mSystem = nullptr;

private:
    void SyncEntity();
    // The owner thing alive, or an owner animation; otherwise reports the missing owner.
    bool HasOwner() const;
};

}  // namespace vel
