#pragma once
// The render targets by type, owned by the application, which recreates them all whenever the
// window size changes, and up to kPreprocessTargetCount preprocess targets. Each per-type target is
// a RenderTarget2D of the renderer with a whole-texture handle named by its type
// ("BLOOM_TARGET1", ...; "PREPROCESS" for every preprocess target), so drawing code samples it like
// any texture. A render lock per type marks the target as drawn into by one step between acquire
// and release; the locks are flags for the recording code and never wait.
//
// The manager also keeps what each type was made with (size, samples, resolve partner): while the
// renderer is not loaded no GPU target can be made, the handle stays invalid and only that record
// shows the target, so the resize path behaves alike with and without a renderer.
//
// Misuse is reported and the call goes on as far as it can: a second acquire still hands out the
// target, an acquire of a type without target sets its lock and hands out null, an out-of-range
// type or index touches nothing. Main thread only (the releases wait for the render thread).
#include "Code/Rendering/RenderTargetType.h"
#include "Code/Rendering/TextureHandle.h"

#include <cstddef>
#include <cstdint>

namespace vel
{

class RenderTarget2D;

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
    static constexpr uint32_t s_PreprocessTargetCount = 64;

    RenderTargetManager() = default;
    RenderTargetManager(const RenderTargetManager&) = delete;
    RenderTargetManager& operator=(const RenderTargetManager&) = delete;

    // Creates the target of `type` unless it exists: true when it was created, false when one
    // existed already (the existing one stays as it was), the type is out of range or the
    // preprocess targets are used up. A resolve type without a target (NONE) resolves nowhere.
    bool CreateRenderTarget(uint32_t width, uint32_t height, RenderTargetType type, uint32_t sampleCount,
                            RenderTargetType resolveType);
    // Destroys every per-type target and clears every lock; the replay's default targets go too.
    // Both releases first wait (a bounded time, logged when it runs out) until the render thread
    // has replayed every recorded frame, so no frame still being drawn names a target that went.
    void ReleaseRenderTargets();
    // Destroys every preprocess target (the world's shut-down).
    void ReleasePreprocessTargets();
    // ReleaseRenderTargets at application shut-down; destroying the manager does nothing further.
    void Exit() { ReleaseRenderTargets(); }

    // The handle of a per-type target; the invalid handle after a report for a target the manager
    // does not hold.
    TextureHandle GetHandle(const RenderTarget2D* target) const;
    TextureHandle GetPreprocessHandle(uint32_t index) const;
    // Takes the target of `type` for drawing into it and sets its lock; `out` receives it (null
    // after a report when there is none).
    void AcquireRenderTarget(RenderTarget2D*& out, RenderTargetType type);
    // The same for a caller that only marks the target as in use.
    void AcquireRenderTarget(RenderTargetType type);
    void ReleaseRenderTarget(RenderTargetType type);

    // The record of `type`, null when there is none.
    const RenderTargetInfo* GetTarget(RenderTargetType type) const;
    // The renderer's target of `type`, null when there is none.
    RenderTarget2D* GetRenderTarget(RenderTargetType type) const;
    bool IsLocked(RenderTargetType type) const;
    uint32_t GetTargetCount() const;
    uint32_t GetPreprocessTargetCount() const { return mNumPreprocessTargets; }

private:
    static constexpr size_t kTargetCount = static_cast<size_t>(RenderTargetType::MAX_TARGETS);
    static bool IsValidType(RenderTargetType type) { return type < RenderTargetType::MAX_TARGETS; }
    static size_t Index(RenderTargetType type) { return static_cast<size_t>(type); }
    bool CreatePreprocessTarget(uint32_t width, uint32_t height, uint32_t sampleCount);

    TextureHandle mPreprocessTargets[s_PreprocessTargetCount];
    uint32_t mNumPreprocessTargets = 0;
    TextureHandle mRenderTargets[kTargetCount];
    bool mRenderLocks[kTargetCount] = {};
    RenderTargetInfo mTargets[kTargetCount];
    bool mExists[kTargetCount] = {};
};

}  // namespace vel
