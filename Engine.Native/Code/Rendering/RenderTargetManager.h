#pragma once
// The render targets by type, owned by the application, which recreates them all whenever the
// window size changes. Present so far: the bookkeeping of each type's target (its size, sample
// count and resolve partner) and its render lock; the GPU objects, their texture handles and the
// preprocess targets come with the renderer. Main thread only.
#include "Code/Rendering/RenderTargetType.h"

#include <cstddef>
#include <cstdint>

namespace vel
{

// What a created target was made with.
struct RenderTargetInfo
{
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mSampleCount = 0;
    // The target a multisampled target resolves into; RenderTargetType::NONE for none.
    RenderTargetType mResolveType = RenderTargetType::NONE;
};

class RenderTargetManager
{
public:
    // Creates the target of `type` unless it exists: true when it was created, false when one
    // existed already (the existing one stays as it was) or the type is out of range.
    bool CreateRenderTarget(uint32_t width, uint32_t height, RenderTargetType type, uint32_t sampleCount,
                            RenderTargetType resolveType);
    // Destroys every per-type target and clears every lock.
    void ReleaseRenderTargets();
    // ReleaseRenderTargets at application shut-down.
    void Exit() { ReleaseRenderTargets(); }
    // Marks the target as being drawn into; reports a second acquire or a type without target.
    void AcquireRenderTarget(RenderTargetType type);
    void ReleaseRenderTarget(RenderTargetType type);

    // The target of `type`, null when there is none.
    const RenderTargetInfo* GetTarget(RenderTargetType type) const;
    bool IsLocked(RenderTargetType type) const;
    uint32_t GetTargetCount() const;

private:
    static constexpr size_t kTargetCount = static_cast<size_t>(RenderTargetType::MAX_TARGETS);
    static bool IsValidType(RenderTargetType type) { return type < RenderTargetType::MAX_TARGETS; }
    static size_t Index(RenderTargetType type) { return static_cast<size_t>(type); }

    RenderTargetInfo mTargets[kTargetCount];
    bool mExists[kTargetCount] = {};
    bool mRenderLocks[kTargetCount] = {};
};

}  // namespace vel
