/*
 * Turns the frame's shadow-casting lights into one-row shadow maps and remembers which light got
 * which. Lights are sorted by id and a light's rank becomes its slot; for each slot the occluders
 * go into the one shared occlusion target, which is then squashed into that slot's map and cleared
 * again. SetSize comes first, then CreateRenderTargets, then one RenderShadowMaps per frame.
 * GetShadowMap answers from the light index, which every render rebuilds.
 */
#include "Code/Rendering/ShadowMapComponent.h"

#include "Code/Helpers/Color.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderTargetType.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/World/Camera.h"

#include <algorithm>
#include <cmath>

namespace vel
{
namespace
{

constexpr Vector2 kShadowMapDefaultSize{512.0f, 256.0f};
constexpr uint8_t kShadowMapOpaqueBlendState = 5;
constexpr uint8_t kShadowMapDepthState = 1;
const Color kShadowMapClearColor(0, 0, 0, 255);
const Color kShadowMapWhite(255, 255, 255, 255);
// Draw2D's "whole texture" source.
const Rectangle kShadowMapWholeSource(0, 0, -1, -1);

}  // namespace

ShadowMapComponent::~ShadowMapComponent()
{
    ReleaseRenderTargets();
}

void ShadowMapComponent::SetSize(float width, float height)
{
    mSize = Vector2(width, height);
}

Vector2 ShadowMapComponent::GetDefaultSize()
{
    return kShadowMapDefaultSize;
}

void ShadowMapComponent::ReleaseRenderTargets()
{
    ForgeRenderer::RemoveRenderTarget(mOcclusionTarget);
    // Nulled so that the getters give null and not a target already handed back.
    mOcclusionTarget = nullptr;
    for (RenderTarget2D*& target : mShadowMaps)
    {
        ForgeRenderer::RemoveRenderTarget(target);
        target = nullptr;
    }
}

void ShadowMapComponent::CreateRenderTargets()
{
    ReleaseRenderTargets();
    const int32_t width = static_cast<int32_t>(mSize.x);
    const int32_t height = static_cast<int32_t>(mSize.y);
    mOcclusionTarget = ForgeRenderer::CreateRenderTarget(width, height, RenderTargetType::OCCLUSION_MAP, 1, nullptr);
    // The maps are as wide as the occlusion target, so each of its columns ends in one texel: 512
    // x 256 gives maps of 512 x 1.
    for (RenderTarget2D*& target : mShadowMaps)
        target = ForgeRenderer::CreateRenderTarget(width, 1, RenderTargetType::SHADOW_MAP, 1, nullptr);
}

void ShadowMapComponent::RenderShadowMaps(uint32_t occluderEffect, const LightRecord* lights, uint32_t lightCount,
                                          const uint32_t* occluders, uint32_t occluderCount)
{
    // Cleared before the early return, so that a frame without lights leaves no light of the
    // previous frame to be found.
    mLightIndex.clear();
    if (lightCount == 0 || lights == nullptr)
        return;
    mSortedLights.assign(lights, lights + lightCount);
    // Ids 9, 3, 5 get slots 2, 0, 1. Equal ids stay in the order they were handed over.
    std::stable_sort(mSortedLights.begin(), mSortedLights.end(),
                     [](const LightRecord& a, const LightRecord& b) { return a.mId < b.mId; });
    // Past the last map the lights with the larger ids go without shadows.
    if (mSortedLights.size() > kMaxShadowMaps)
        mSortedLights.resize(kMaxShadowMaps);

    // The occluders are not part of the depth pre-pass.
    const bool inZPass = DrawManager::IsInZPass();
    if (inZPass)
        DrawManager::MarkZPass(false);
    for (uint32_t slot = 0; slot < mSortedLights.size(); ++slot)
        RenderLight(occluderEffect, mSortedLights[slot], slot, occluders, occluderCount);
    if (inZPass)
        DrawManager::MarkZPass(true);

    const Camera& camera = Camera::Instance();
    DrawManager::SetCameraPosition(camera.GetLocation(), camera.GetZoom());
}

void ShadowMapComponent::RenderLight(uint32_t occluderEffect, const LightRecord& light, uint32_t slot,
                                     const uint32_t* occluders, uint32_t occluderCount)
{
    static const Matrix4 sShadowMapIdentityView = Matrix4::Identity();
    const int32_t width = static_cast<int32_t>(mSize.x);
    const int32_t height = static_cast<int32_t>(mSize.y);
    const Rectangle& rect = light.mRectangle;

    DrawManager::SetRenderTarget(mOcclusionTarget, nullptr, nullptr);
    DrawManager::SetViewport(Rectangle(0, 0, width, height));
    // Zoom 1 leaves the fitting to the view matrix below. The halves are integers: x 10 with width
    // 5 gives the centre 12.
    DrawManager::SetCameraPosition(
        Vector2(static_cast<float>(rect.x + rect.width / 2), static_cast<float>(rect.y + rect.height / 2)), 1.0f);
    // A light without extent would scale by infinity; it is drawn at the occlusion target's scale.
    const float scaleX = rect.width > 0 ? mSize.x / static_cast<float>(rect.width) : 1.0f;
    const float scaleY = rect.height > 0 ? mSize.y / static_cast<float>(rect.height) : 1.0f;
    // Stretches the light's rectangle over the whole target, each axis by itself: at 512 x 256 a
    // light of 1024 x 128 is scaled by 0.5 and 2.
    const Matrix4 lightView = Matrix4::Scale(scaleX, scaleY, 1.0f);
    DrawManager::Begin(occluderEffect, kShadowMapOpaqueBlendState, kShadowMapDepthState, 0, nullptr, &lightView);
    for (uint32_t i = 0; i < occluderCount; ++i)
        DrawManager::SubmitDrawable(occluders[i]);
    DrawManager::End();

    DrawManager::SetRenderTarget(mShadowMaps[slot], nullptr, nullptr);
    DrawManager::SetViewport(Rectangle(0, 0, width, 1));
    DrawManager::Clear(kShadowMapClearColor, true, false, false);
    // This pass covers the map in its own pixels, so the light's scale must not apply: hence the
    // identity view.
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::ShadowMap), kShadowMapOpaqueBlendState,
                       kShadowMapDepthState, 0, nullptr, &sShadowMapIdentityView);
    // Without an occlusion target the map keeps its clear colour.
    if (mOcclusionTarget)
        DrawManager::Draw2D(mOcclusionTarget, Rectangle(0, 0, width, 1), kShadowMapWhite, kShadowMapWholeSource);
    DrawManager::End();
    // Two lights with the same id use up a slot each, and the index keeps the later one.
    mLightIndex[light.mId] = static_cast<int32_t>(slot);

    // The target is shared and the next light draws its occluders without clearing first, so it is
    // emptied here, once the map has been made from it.
    DrawManager::SetRenderTarget(mOcclusionTarget, nullptr, nullptr);
    DrawManager::SetViewport(Rectangle(0, 0, width, height));
    DrawManager::Clear(kShadowMapClearColor, true, false, false);
}

bool ShadowMapComponent::GetShadowMap(int32_t lightId, RenderTarget2D*& shadowMap) const
{
    // A lookup with find adds no entry, which matters as preparation jobs may call this too.
    const auto found = mLightIndex.find(lightId);
    if (found == mLightIndex.end())
        return false;
    shadowMap = mShadowMaps[found->second];
    return true;
}

}  // namespace vel
