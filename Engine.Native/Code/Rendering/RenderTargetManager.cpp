#include "Code/Rendering/RenderTargetManager.h"

#include "Code/Debug/Assert.h"

namespace vel
{

bool RenderTargetManager::CreateRenderTarget(uint32_t width, uint32_t height, RenderTargetType type,
                                             uint32_t sampleCount, RenderTargetType resolveType)
{
    if (!IsValidType(type) || mExists[Index(type)])
        return false;
    RenderTargetInfo& target = mTargets[Index(type)];
    target.mWidth = width;
    target.mHeight = height;
    target.mSampleCount = sampleCount;
    // A partner without a target resolves nowhere, as does one out of range.
    target.mResolveType = IsValidType(resolveType) && mExists[Index(resolveType)] ? resolveType : RenderTargetType::NONE;
    mExists[Index(type)] = true;
    mRenderLocks[Index(type)] = false;
    return true;
}

void RenderTargetManager::ReleaseRenderTargets()
{
    for (size_t type = 0; type < kTargetCount; ++type)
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
    VEL_CHECK(!mRenderLocks[Index(type)], "!mRenderLocks[id]", nullptr);
    VEL_CHECK(mExists[Index(type)], "mRenderTargets[id].IsValid()", nullptr);
    mRenderLocks[Index(type)] = true;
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
