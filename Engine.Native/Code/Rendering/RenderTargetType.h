#pragma once
// The engine's render targets by type. Each type has a name and a format (ForgeRenderer's
// GetRenderTargetTypeName and GetRenderTargetFormat); SWAPCHAIN stands for the swap chain's image
// and is never created as a target of its own.
#include <cstdint>

namespace vel
{

enum class RenderTargetType : uint8_t
{
    SWAPCHAIN = 0,
    BLOOM_TARGET1,
    BLOOM_TARGET2,
    FULLSCREEN_TARGET1,
    FULLSCREEN_TARGET2,
    PREPROCESS,
    HALFSCREEN_1,
    HALFSCREEN_2,
    HALFSCREEN_DEPTH,
    FULLSCREEN_TARGET3,
    BACKBUFFER,
    BLOOM_TARGET3,
    FULLSCREEN_TARGET4,
    FULLSCREEN_DEPTH,
    FULLSCREEN_DEPTH_2,
    FULLSCREEN_DEPTH_3,
    FULLSCREEN_DEPTH_4,
    FULLSCREEN_DEPTH_5,
    OCCLUSION_MAP,
    SHADOW_MAP,
    SHADOW_3D,
    RENDER_3D,
    RENDER_3D_2,
    RENDER_3D_3,
    RENDER_3D_UNRESOLVED,
    RENDER_3D_UNRESOLVED_DEPTH,
    RENDER_3D_MSAA,
    RENDER_3D_MSAA_2,
    RENDER_3D_MSAA_3,
    SHADOW_3D_MSAA,
    BLIT,
    ANIMATION_DEBUG,
    ASSET_SWATCH,
    ASSET_SWATCH_DEPTH,
    // The bloom's mask (a texel per 8 x 8 block of the image) and tiles (a texel per 32 x 32 tile).
    BLOOM_MASK,
    BLOOM_TILES,
    MAX_TARGETS = 36,
    // No target: a render-target object not bound to a target yet, or a target that resolves nowhere.
    NONE = 37,
};

}  // namespace vel
