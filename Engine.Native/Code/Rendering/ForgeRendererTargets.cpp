// The renderer's render targets: the types' names and formats, creating and removing targets, and
// the transition that lets a shader sample one.
#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Debug/Assert.h"
#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Gpu/GpuCommandBuffer.h"
#include "Platform/Gpu/GpuFormat.h"
#include "Platform/Os/Log.h"

namespace vel
{
namespace
{
// The swap chain's colour format, which most screen-sized targets share.
constexpr GpuImageFormat kSwapChainFormat = GpuImageFormat::B8G8R8A8_UNORM;
// Each target owns its memory.
constexpr uint32_t kOwnMemoryFlag = 1;

struct RenderTargetTypeInfo
{
    const char* mName;
    GpuImageFormat mFormat;  // Undefined: no format of its own (reported when asked for)
};

// Indexed directly by the value of RenderTargetType, so the rows must stay in the order of its
// enumerators. A new type needs its row at the same position.
constexpr RenderTargetTypeInfo kTypes[] = {
    {"SWAPCHAIN", GpuImageFormat::Undefined},
    {"BLOOM_TARGET1", kSwapChainFormat},
    {"BLOOM_TARGET2", kSwapChainFormat},
    {"FULLSCREEN_TARGET1", kSwapChainFormat},
    {"FULLSCREEN_TARGET2", kSwapChainFormat},
    {"PREPROCESS", kSwapChainFormat},
    {"HALFSCREEN_1", kSwapChainFormat},
    {"HALFSCREEN_2", kSwapChainFormat},
    {"HALFSCREEN_DEPTH", GpuImageFormat::D32_SFLOAT},
    {"FULLSCREEN_TARGET3", kSwapChainFormat},
    {"BACKBUFFER", kSwapChainFormat},
    {"BLOOM_TARGET3", kSwapChainFormat},
    {"FULLSCREEN_TARGET4", kSwapChainFormat},
    {"FULLSCREEN_DEPTH", GpuImageFormat::D32_SFLOAT},
    {"FULLSCREEN_DEPTH_2", GpuImageFormat::D32_SFLOAT},
    {"FULLSCREEN_DEPTH_3", GpuImageFormat::D32_SFLOAT},
    {"FULLSCREEN_DEPTH_4", GpuImageFormat::D32_SFLOAT},
    {"FULLSCREEN_DEPTH_5", GpuImageFormat::D32_SFLOAT},
    {"OCCLUSION_MAP", kSwapChainFormat},
    {"SHADOW_MAP", kSwapChainFormat},
    {"SHADOW_3D", GpuImageFormat::R16G16B16A16_SFLOAT},
    {"RENDER_3D", kSwapChainFormat},
    {"RENDER_3D_2", kSwapChainFormat},
    {"RENDER_3D_3", kSwapChainFormat},
    {"RENDER_3D_UNRESOLVED", GpuImageFormat::Undefined},
    {"RENDER_3D_UNRESOLVED_DEPTH", GpuImageFormat::D32_SFLOAT},
    {"RENDER_3D_MSAA", kSwapChainFormat},
    {"RENDER_3D_MSAA_2", kSwapChainFormat},
    {"RENDER_3D_MSAA_3", kSwapChainFormat},
    {"SHADOW_3D_MSAA", GpuImageFormat::R16G16B16A16_SFLOAT},
    {"BLIT", kSwapChainFormat},
    {"ANIMATION_DEBUG", kSwapChainFormat},
    {"ASSET_SWATCH", kSwapChainFormat},
    {"ASSET_SWATCH_DEPTH", GpuImageFormat::D32_SFLOAT},
    {"BLOOM_MASK", kSwapChainFormat},
    {"BLOOM_TILES", kSwapChainFormat},
};
// Catches a missing or surplus row, but not two rows in the wrong order: those would silently swap
// names and formats.
static_assert(sizeof(kTypes) / sizeof(kTypes[0]) == static_cast<size_t>(RenderTargetType::MAX_TARGETS));

// Guards each lookup in kTypes: MAX_TARGETS is the number of rows, so a type that passes is a
// valid index.
bool IsKnownType(RenderTargetType type)
{
    return type < RenderTargetType::MAX_TARGETS;
}

// Depth formats clear to the far plane, colour formats to opaque black.
GpuClearValue ClearValueFor(GpuImageFormat format)
{
    GpuClearValue clear;
    // A format without info takes the colour branch.
    const GpuFormatInfo* info = GetGpuFormatInfo(format);
    if (info && info->mDepth)
    {
        clear.mDepth = 1.0f;
        clear.mStencil = 0;
    }
    else
    {
        // Only alpha is written here; the other channels keep the values GpuClearValue starts
        // with.
        clear.mColor[3] = 1.0f;
    }
    return clear;
}

// The bytes that one target adds to the memory total and later takes from it. For 1920 x 1080 in
// B8G8R8A8_UNORM that is 1920 * 1080 * 4 = 8294400. A format without a known size counts as 0.
uint64_t TargetBytes(uint32_t width, uint32_t height, GpuImageFormat format)
{
    // Widening the first factor makes the whole product 64-bit; 65536 * 65536 would wrap to 0 in
    // 32 bits.
    return static_cast<uint64_t>(width) * height * ForgeRenderer::GetFormatByteSize(format);
}
}  // namespace

// The result is a string literal in either case, so callers may hold the pointer without copying
// the text.
const char* ForgeRenderer::GetRenderTargetTypeName(RenderTargetType type)
{
    return IsKnownType(type) ? kTypes[static_cast<size_t>(type)].mName : "INVALID_TARGET_NAME";
}

GpuImageFormat ForgeRenderer::GetRenderTargetFormat(RenderTargetType type)
{
    const GpuImageFormat format = IsKnownType(type) ? kTypes[static_cast<size_t>(type)].mFormat
                                                    : GpuImageFormat::Undefined;
    // SWAPCHAIN and RENDER_3D_UNRESOLVED have rows but no format, so they take the same road as an
    // unknown type: a report, then R8G8B8A8_UNORM. Callers therefore never receive Undefined.
    if (format != GpuImageFormat::Undefined)
        return format;
    VEL_REPORT("0", nullptr);
    return GpuImageFormat::R8G8B8A8_UNORM;
}

uint32_t ForgeRenderer::GetRenderTargetFlags(RenderTargetType type)
{
    return kOwnMemoryFlag;
}

uint32_t ForgeRenderer::GetFormatByteSize(GpuImageFormat format)
{
    switch (format)
    {
    case GpuImageFormat::R8_UNORM:
        return 1;
    case GpuImageFormat::R16_UNORM:
        return 2;
    case GpuImageFormat::R8G8B8A8_UNORM:
    case GpuImageFormat::B8G8R8A8_UNORM:
    case GpuImageFormat::R8G8B8A8_SRGB:
    case GpuImageFormat::R32_SFLOAT:
    case GpuImageFormat::D32_SFLOAT:
        return 4;
    case GpuImageFormat::R16G16B16A16_UNORM:
    case GpuImageFormat::R16G16B16A16_SFLOAT:
        return 8;
    case GpuImageFormat::R32G32B32A32_SFLOAT:
        return 16;
    default:
        // The 0 returned here makes TargetBytes 0 as well, so a target of such a format leaves the
        // memory total unchanged.
        VEL_REPORT("false", nullptr, "Missing size for Render Target Format");
        return 0;
    }
}

// Returns null after unloading, for a size that isn't positive, for an unknown type, when no
// target object can be had, or when the GPU layer makes no target. None of these leaves a change
// in the memory total or keeps a pool object.
RenderTarget2D* ForgeRenderer::CreateRenderTarget(int32_t width, int32_t height, RenderTargetType type,
                                                  uint32_t sampleCount, RenderTarget2D* resolveTarget)
{
    if (gUnloaded)
        return nullptr;
    VEL_ASSERT(width > 0);
    VEL_ASSERT(height > 0);
    VEL_CHECK(IsKnownType(type), "renderTargetType < RenderTargetType::MAX_TARGETS", nullptr);
    // The checks above report the bad argument; this test is what refuses it, before the casts to
    // unsigned below could turn a negative size into a huge one.
    if (width <= 0 || height <= 0 || !IsKnownType(type))
        return nullptr;
    // The pool object comes first, so an allocation that fails here has nothing to undo.
    RenderTarget2D* target = TextureHandleManager::AllocateRenderTarget2D();
    if (!target)
        return nullptr;
    GpuRenderTargetDesc desc;
    desc.mFlags = GetRenderTargetFlags(type);
    desc.mWidth = static_cast<uint32_t>(width);
    desc.mHeight = static_cast<uint32_t>(height);
    desc.mDepth = 1;
    desc.mArraySize = 1;
    desc.mSampleCount = sampleCount;
    desc.mSampleQuality = 0;
    desc.mFormat = GetRenderTargetFormat(type);
    // Taken from the format just chosen rather than from the type, so it also suits the fallback
    // format.
    desc.mClearValue = ClearValueFor(desc.mFormat);
    desc.mDescriptors = kGpuDescriptorTexture;
    desc.mName = GetRenderTargetTypeName(type);
    const uint64_t bytes = TargetBytes(desc.mWidth, desc.mHeight, desc.mFormat);
    // Counted before the GPU call, so the failure branch must subtract the same number.
    gRenderTargetMemory += bytes;
    GpuRenderTarget* renderTarget = nullptr;
    addRenderTarget(gRenderer, &desc, &renderTarget);
    VEL_CHECK(renderTarget != nullptr, "rt != nullptr", nullptr);
    if (!renderTarget)
    {
        gRenderTargetMemory -= bytes;
        TextureHandleManager::FreeRenderTarget2D(target);
        return nullptr;
    }
    // Bind sets only the GPU target, its texture and the type; name and size are filled in below.
    target->Bind(renderTarget, renderTarget->mTexture, type);
    target->mName = desc.mName;
    target->mWidth = desc.mWidth;
    target->mHeight = desc.mHeight;
    target->mDepth = 1;
    target->mMultisampled = false;
    // Sample counts of 0 and 1 are treated as single-sampled, and a resolve target passed with
    // them is ignored. From 2 on, the pointer is stored as given.
    if (sampleCount >= 2)
    {
        target->mMultisampled = true;
        VEL_CHECK(resolveTarget != nullptr, "resolveTarget", nullptr);
        target->mResolveTarget = resolveTarget;
    }
    return target;
}

// Undoes CreateRenderTarget: the memory total, the GPU target, then the pool object. After this
// call `target` belongs to the pool again and must not be used by the caller.
void ForgeRenderer::RemoveRenderTarget(RenderTarget2D* target)
{
    if (gExited || !target)
        return;
    VEL_ASSERT(!gUnloaded);
    // The swap-chain target's image belongs to the swap chain.
    VEL_CHECK(target->GetRenderTargetType() != RenderTargetType::SWAPCHAIN,
              "rt->GetRenderTargetType() != RenderTargetType::SWAPCHAIN", nullptr);
    if (target->GetRenderTargetType() == RenderTargetType::SWAPCHAIN)
        return;
    if (GpuRenderTarget* renderTarget = target->GetRenderTarget())
    {
        // Must come before removeRenderTarget, since the size and format are read from the GPU
        // target itself. The same formula as at creation keeps the total balanced.
        gRenderTargetMemory -= TargetBytes(renderTarget->mWidth, renderTarget->mHeight, renderTarget->mFormat);
        removeRenderTarget(gRenderer, renderTarget);
    }
    // Both pointers are cleared before the object goes back, because the pool's Reset expects a
    // detached texture. pTexture is written directly, as SetTextureResource reports a null.
    target->mRenderTarget = nullptr;
    target->pTexture = nullptr;
    TextureHandleManager::FreeRenderTarget2D(target);
}

// Accepts any texture, so callers needn't sort out render targets first: null and other kinds are
// ignored.
void ForgeRenderer::TransitionToShaderResource(GpuCmd* cmd, ForgeTexture* texture)
{
    if (!texture || texture->mTextureType != ForgeTextureType::RENDER_TARGET_2D)
        return;
    // The type tag tested above is what makes this downcast valid, as there is no runtime check.
    auto* target = static_cast<RenderTarget2D*>(texture);
    GpuRenderTarget* renderTarget = target->GetRenderTarget();
    // A target that shaders can already sample needs no second transition, so repeated calls
    // record nothing more.
    if (!renderTarget || !renderTarget->mTexture ||
        renderTarget->mTexture->mCurrentState == GpuResourceState::ShaderResource)
        return;
    VEL_CHECK(target->GetRenderTargetType() != RenderTargetType::SWAPCHAIN,
              "pRenderTarget2D->GetRenderTargetType() != RenderTargetType::SWAPCHAIN", nullptr);
    TransitionRenderTarget(cmd, renderTarget, GpuResourceState::ShaderResource);
}

uint64_t ForgeRenderer::GetRenderTargetMemoryUsed()
{
    // The sum of TargetBytes over the targets created and not yet removed.
    return gRenderTargetMemory.load();
}

}  // namespace vel
