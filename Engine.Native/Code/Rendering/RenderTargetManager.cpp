#include "Code/Rendering/RenderTargetManager.h"

#include "Code/Debug/Assert.h"

namespace vel
{

bool RenderTargetManager::CreateRenderTarget(uint32_t width, uint32_t height, RenderTargetType type,
                                             uint32_t sampleCount, RenderTargetType resolveType)
{
    if (!IsValidType(type) || mExists[type])
        return false;
    RenderTargetInfo& target = mTargets[type];
    target.mWidth = width;
    target.mHeight = height;
    target.mSampleCount = sampleCount;
    // A partner without a target resolves nowhere, as does one out of range.
    target.mResolveType = IsValidType(resolveType) && mExists[resolveType] ? resolveType : NO_RESOLVE_TARGET;
    mExists[type] = true;
    mRenderLocks[type] = false;
    return true;
}

void RenderTargetManager::ReleaseRenderTargets()
{
    for (uint32_t type = 0; type < MAX_TARGETS; ++type)
    {
        mTargets[type] = RenderTargetInfo();
        mExists[type] = false;
        mRenderLocks[type] = false;
    }
}

void RenderTargetManager::AcquireRenderTarget(RenderTargetType type)
{
    if (!IsValidType(type))
    {
        VEL_REPORT("id >= 0 && id < RenderTargetType::MAX_TARGETS", nullptr);
        return;
    }
    VEL_CHECK(!mRenderLocks[type], "!mRenderLocks[id]", nullptr);
    VEL_CHECK(mExists[type], "mRenderTargets[id].IsValid()", nullptr);
    mRenderLocks[type] = true;
}

void RenderTargetManager::ReleaseRenderTarget(RenderTargetType type)
{
    if (!IsValidType(type))
    {
        VEL_REPORT("id >= 0 && id < RenderTargetType::MAX_TARGETS", nullptr);
        return;
    }
    mRenderLocks[type] = false;
}

const RenderTargetInfo* RenderTargetManager::GetTarget(RenderTargetType type) const
{
    return IsValidType(type) && mExists[type] ? &mTargets[type] : nullptr;
}

bool RenderTargetManager::IsLocked(RenderTargetType type) const
{
    return IsValidType(type) && mRenderLocks[type];
}

uint32_t RenderTargetManager::GetTargetCount() const
{
    uint32_t count = 0;
    for (bool exists : mExists)
        count += exists ? 1 : 0;
    return count;
}

}  // namespace vel
