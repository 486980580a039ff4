#pragma once
// The light shadow maps. Every frame the world's draw pass hands RenderShadowMaps the lights that
// cast shadows and the Drawables of the occluders; for each light the occluders, seen by a camera
// centred on the light's rectangle, are drawn into the occlusion target, which the "ShadowMap"
// effect reduces into one of kMaxShadowMaps one-row maps (a column is shadowed when anything in
// it is covered). A light's drawable then finds its map by the light's id (GetShadowMap).
//
// Lights get maps in the order of their ids: with more than kMaxShadowMaps lights in a frame the
// ones with the smallest ids get maps and the others get none. The light index lives from one
// RenderShadowMaps to the next.
//
// Threads: main thread; GetShadowMap may also run on the draw pass's preparation jobs, which never
// overlap RenderShadowMaps.
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vel
{

class RenderTarget2D;

class ShadowMapComponent
{
public:
    static constexpr uint32_t kMaxShadowMaps = 32;

    // A shadow-casting light as the draw pass hands it over: its id and its rectangle in world
    // units.
    struct LightRecord
    {
        int32_t mId = 0;
        Rectangle mRectangle;
    };

    ShadowMapComponent() = default;
    ~ShadowMapComponent();
    ShadowMapComponent(const ShadowMapComponent&) = delete;
    ShadowMapComponent& operator=(const ShadowMapComponent&) = delete;

    // Takes effect at the next CreateRenderTargets.
    void SetSize(float width, float height);
    Vector2 GetSize() const { return mSize; }
    // (512, 256).
    static Vector2 GetDefaultSize();
    // (Re)creates the occlusion target (the size) and the shadow maps (the size's width x 1),
    // releasing the existing ones first. Without a loaded renderer the targets stay null.
    void CreateRenderTargets();
    // Records the frame's shadow maps: the occluders drawn with `occluderEffect` for each light.
    // No lights record nothing. The camera is set back to the camera's location and zoom at the end.
    void RenderShadowMaps(uint32_t occluderEffect, const LightRecord* lights, uint32_t lightCount,
                          const uint32_t* occluders, uint32_t occluderCount);
    // The shadow map rendered this frame for the light id: false (out left alone) while there is
    // none.
    bool GetShadowMap(int32_t lightId, RenderTarget2D*& shadowMap) const;
    RenderTarget2D* GetOcclusionTarget() const { return mOcclusionTarget; }
    // The shadow map of a slot; null past the last or before CreateRenderTargets.
    RenderTarget2D* GetShadowMapTarget(uint32_t slot) const
    {
        return slot < kMaxShadowMaps ? mShadowMaps[slot] : nullptr;
    }
    // Gives the targets back to the renderer (the destructor does it too, while the renderer is
    // loaded).
    void ReleaseRenderTargets();

private:
    void RenderLight(uint32_t occluderEffect, const LightRecord& light, uint32_t slot, const uint32_t* occluders,
                     uint32_t occluderCount);

    Vector2 mSize;
    RenderTarget2D* mOcclusionTarget = nullptr;
    RenderTarget2D* mShadowMaps[kMaxShadowMaps] = {};
    std::unordered_map<int32_t, int32_t> mLightIndex;
    // The lights of the render being recorded, sorted by id; kept to reuse its storage.
    std::vector<LightRecord> mSortedLights;
};

}  // namespace vel
