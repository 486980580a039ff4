#pragma once
// The kinds of render target the engine keeps, one target per kind. Values are stable: they index
// the render-target manager's tables and name the targets in captures.
#include <cstdint>

namespace vel
{

enum RenderTargetType : uint32_t
{
    SWAPCHAIN = 0,
    BLOOM_TARGET1 = 1,
    BLOOM_TARGET2 = 2,
    FULLSCREEN_TARGET1 = 3,
    FULLSCREEN_TARGET2 = 4,
    PREPROCESS = 5,
    HALFSCREEN_1 = 6,
    HALFSCREEN_2 = 7,
    HALFSCREEN_DEPTH = 8,
    FULLSCREEN_TARGET3 = 9,
    BACKBUFFER = 10,
    BLOOM_TARGET3 = 11,
    FULLSCREEN_TARGET4 = 12,
    FULLSCREEN_DEPTH = 13,
    FULLSCREEN_DEPTH_2 = 14,
    FULLSCREEN_DEPTH_3 = 15,
    FULLSCREEN_DEPTH_4 = 16,
    FULLSCREEN_DEPTH_5 = 17,
    OCCLUSION_MAP = 18,
    SHADOW_MAP = 19,
    SHADOW_3D = 20,
    RENDER_3D = 21,
    RENDER_3D_2 = 22,
    RENDER_3D_3 = 23,
    RENDER_3D_UNRESOLVED = 24,
    RENDER_3D_UNRESOLVED_DEPTH = 25,
    RENDER_3D_MSAA = 26,
    RENDER_3D_MSAA_2 = 27,
    RENDER_3D_MSAA_3 = 28,
    SHADOW_3D_MSAA = 29,
    BLIT = 30,
    ANIMATION_DEBUG = 31,
    ASSET_SWATCH = 32,
    ASSET_SWATCH_DEPTH = 33,
    MAX_TARGETS = 34,
    // Names no target: a target created with it as its resolve partner resolves nowhere.
    NO_RESOLVE_TARGET = 35,
};

}  // namespace vel
