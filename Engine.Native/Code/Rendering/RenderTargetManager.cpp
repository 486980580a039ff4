#include "Code/Rendering/RenderTargetManager.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/Log.h"

namespace vel
{
namespace
{

// The target's whole-texture handle named `name`. A target without a handle could never be
// released, so it goes at once.
TextureHandle MakeTargetHandle(RenderTarget2D* target, const char* name)
{
    if (!target)
        return TextureHandle();
    const TextureHandle handle = TextureHandleManager::CreateHandle(target, HashGuid(name));
    if (!handle.IsValid())
        ForgeRenderer::RemoveRenderTarget(target);
    return handle;
}

// How long releasing targets waits for the render thread to replay the frames recorded so far: a
// few frames' time, as at shut-down a render thread that has ended never will.
constexpr uint32_t kDrainWaitMs = 100;

// Frames the render thread has yet to replay may name the targets about to go, so they are waited
// out first. A render thread that does not drain in time is logged; the targets then go all the
// same, as the caller is tearing down. Frames left when the render thread has ended are never
// replayed, so they hold nothing.
void WaitForRenderThread()
{
    if (!RenderCommands::WaitUntilDrained(kDrainWaitMs) && !RenderCommands::HasReaderExited())
        VEL_LOG(kLogError, "The render thread has not drawn its frames: render targets released while in use");
}

void DestroyTarget(TextureHandle& handle)
{
    if (handle.IsValid())
    {
        ForgeRenderer::RemoveRenderTarget(static_cast<RenderTarget2D*>(handle.GetTexture()));
        TextureHandleManager::ReleaseHandle(handle);
    }
    handle = TextureHandle();
}

}  // namespace

bool RenderTargetManager::CreateRenderTarget(uint32_t width, uint32_t height, RenderTargetType type,
                                             uint32_t sampleCount, RenderTargetType resolveType)
{
    if (type == RenderTargetType::PREPROCESS)
        return CreatePreprocessTarget(width, height, sampleCount);
    if (!IsValidType(type) || mExists[Index(type)])
        return false;
    // A partner without a target resolves nowhere, as does one out of range.
    const bool resolves = IsValidType(resolveType) && mExists[Index(resolveType)];
    RenderTarget2D* resolveTarget = resolves ? GetRenderTarget(resolveType) : nullptr;
    RenderTarget2D* target = ForgeRenderer::CreateRenderTarget(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                                               type, sampleCount, resolveTarget);
    mRenderTargets[Index(type)] = MakeTargetHandle(target, ForgeRenderer::GetRenderTargetTypeName(type));
    RenderTargetInfo& info = mTargets[Index(type)];
    info.mWidth = width;
    info.mHeight = height;
    info.mSampleCount = sampleCount;
    info.mResolveType = resolves ? resolveType : RenderTargetType::NONE;
    mExists[Index(type)] = true;
    mRenderLocks[Index(type)] = false;
    return true;
}

bool RenderTargetManager::CreatePreprocessTarget(uint32_t width, uint32_t height, uint32_t sampleCount)
{
    if (mNumPreprocessTargets == s_PreprocessTargetCount)
    {
        VEL_REPORT("false", nullptr, "Ran out of preprocess targets!");
        return false;
    }
    RenderTarget2D* target = ForgeRenderer::CreateRenderTarget(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                                               RenderTargetType::PREPROCESS, sampleCount, nullptr);
    mPreprocessTargets[mNumPreprocessTargets] = MakeTargetHandle(target, "PREPROCESS");
    ++mNumPreprocessTargets;
    return true;
}

void RenderTargetManager::ReleaseRenderTargets()
{
    WaitForRenderThread();
    // The replay's depth copy draws with default targets taken from these.
    RenderCommands::SetDefaultTargets(nullptr, nullptr, nullptr);
    for (size_t type = 0; type < kTargetCount; ++type)
    {
        DestroyTarget(mRenderTargets[type]);
        mTargets[type] = RenderTargetInfo();
        mExists[type] = false;
        mRenderLocks[type] = false;
    }
}

void RenderTargetManager::ReleasePreprocessTargets()
{
    WaitForRenderThread();
    for (uint32_t index = 0; index < mNumPreprocessTargets; ++index)
        DestroyTarget(mPreprocessTargets[index]);
    mNumPreprocessTargets = 0;
}

TextureHandle RenderTargetManager::GetHandle(const RenderTarget2D* target) const
{
    if (!target)
    {
        VEL_REPORT("rt", nullptr);
        return TextureHandle();
    }
    const RenderTargetType type = target->GetRenderTargetType();
    if (!IsValidType(type))
    {
        VEL_REPORT("rtType >= 0 && rtType < RenderTargetType::MAX_TARGETS", nullptr);
        return TextureHandle();
    }
    VEL_CHECK(type != RenderTargetType::PREPROCESS, "rtType != RenderTargetType::PREPROCESS", nullptr,
              "GetHandle() does not support preprocessed target type");
    const TextureHandle handle = mRenderTargets[Index(type)];
    const ForgeTexture* texture = handle.GetTexture();
    if (!texture)
        VEL_REPORT("tex", nullptr);
    else
        VEL_CHECK(texture->GetTextureResource() == target->GetTextureResource(),
                  "tex->GetTextureResource() == rt->GetTextureResource()", nullptr);
    return handle;
}

TextureHandle RenderTargetManager::GetPreprocessHandle(uint32_t index) const
{
    if (index >= s_PreprocessTargetCount)
    {
        VEL_REPORT("index >= 0 && index < s_PreprocessTargetCount", nullptr);
        return TextureHandle();
    }
    VEL_CHECK(mPreprocessTargets[index].IsValid(), "mPreprocessTargets[index].IsValid()", nullptr);
    return mPreprocessTargets[index];
}

void RenderTargetManager::AcquireRenderTarget(RenderTarget2D*& out, RenderTargetType type)
{
    out = nullptr;
    if (!IsValidType(type))
    {
        VEL_REPORT("id >= 0 && id < RenderTargetType::MAX_TARGETS", nullptr);
        return;
    }
    VEL_CHECK(!mRenderLocks[Index(type)], "!mRenderLocks[id]", nullptr);
    VEL_CHECK(mExists[Index(type)], "mRenderTargets[id].IsValid()", nullptr);
    mRenderLocks[Index(type)] = true;
    out = GetRenderTarget(type);
    // Without a loaded renderer a recorded target has no GPU target to hand out.
    if (mExists[Index(type)])
        VEL_CHECK(out != nullptr || !ForgeRenderer::IsLoaded(), "out", nullptr);
}

void RenderTargetManager::AcquireRenderTarget(RenderTargetType type)
{
    RenderTarget2D* unused = nullptr;
    AcquireRenderTarget(unused, type);
}

void RenderTargetManager::ReleaseRenderTarget(RenderTargetType type)
{
    if (!IsValidType(type))
    {
        VEL_REPORT("id >= 0 && id < RenderTargetType::MAX_TARGETS", nullptr);
        return;
    }
    mRenderLocks[Index(type)] = false;
}

const RenderTargetInfo* RenderTargetManager::GetTarget(RenderTargetType type) const
{
    return IsValidType(type) && mExists[Index(type)] ? &mTargets[Index(type)] : nullptr;
}

RenderTarget2D* RenderTargetManager::GetRenderTarget(RenderTargetType type) const
{
    if (!IsValidType(type))
        return nullptr;
    return static_cast<RenderTarget2D*>(mRenderTargets[Index(type)].GetTexture());
}

bool RenderTargetManager::IsLocked(RenderTargetType type) const
{
    return IsValidType(type) && mRenderLocks[Index(type)];
}

uint32_t RenderTargetManager::GetTargetCount() const
{
    uint32_t count = 0;
    for (bool exists : mExists)
        count += exists ? 1 : 0;
    return count;
}

}  // namespace vel
