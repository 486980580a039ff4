#pragma once
// The renderer's module state, shared by the ForgeRenderer sources (renderer sources only).
//
// Device objects live from InitForgeRenederer to Exit; the swap-chain state (pSwapChain,
// gSwapChainTarget, gBlitTarget, the screenshot buffer) from Load to Unload. Frame state
// (gAcquireNextImage, gPresentPending, gFrameBegun, the shader-dump lists) is the render thread's.
// Values other threads read are atomic: gFrameIndex (texture removal picks the release list),
// gVSync (the main thread toggles it), gUnloaded and gExited (texture creation and removal on any
// thread), the upload-token slot and the memory counters.
//
// Locks: gRenderLock serialises the GPU-facing steps; gPendingTextureLock guards
// gPendingTextures, gBufferUpdateLock gPendingBufferUpdates and gTextureReleaseLock the release
// lists. Frame begin holds gRenderLock and takes the other three one after another, never two of
// them together.
#include "Code/Rendering/ShaderEffectType.h"
#include "Platform/Gpu/GpuResourceLoader.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Os/Mutex.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace vel
{

class ForgeTexture;
class GpuDebugMessages;
class GpuDevice;
class GpuFence;
class GpuQueue;
class GpuSwapChain;
class RenderTarget2D;
struct GpuBuffer;
struct GpuCmd;
struct GpuCmdPool;
struct GpuSampler;
struct GpuSemaphore;
namespace D3D12AfterCrash
{
class Buffer;
class Device;
}  // namespace D3D12AfterCrash

constexpr uint32_t kFrameSlots = 3;
constexpr uint32_t kCmdsPerSlot = 16;
// The CPU staging of closing a batch: converted vertices, 16-bit indices, one uniform block.
constexpr uint32_t gVertexUploadBufSize = 15 * 1024 * 1024;
constexpr uint32_t gIndexUploadBufSize = 6 * 1024 * 1024;
constexpr uint32_t gUniformScratchSize = 1024 * 1024;

// One pending texture creation.
struct DeferredResource
{
    uint64_t mCpuBuffer = 0;  // non-zero for a movie plane, whose pixels come later from there
    ForgeTexture* mTexture = nullptr;
    GpuTextureDesc mDesc;
    uint8_t* mData = nullptr;  // the pixels of all mip levels (tagged allocator), or null
    uint32_t mSize = 0;
};

struct PendingBufferUpdate
{
    bool mOwnsSource = false;
    void* mSource = nullptr;
    GpuBufferUpdateDesc mDesc;
};

extern GpuDevice* gRenderer;
extern GpuDebugMessages* gInfoQueue;
extern GpuQueue* gGraphicsQueue;
extern GpuFence* gRenderCompleteFences[kFrameSlots];
extern GpuSemaphore* gRenderCompleteSemaphores[kFrameSlots];
extern GpuSemaphore* gImageAcquiredSemaphore;
extern GpuCmdPool* gCmdPools[kFrameSlots];
extern GpuCmd* gCmds[kFrameSlots][kCmdsPerSlot];
extern uint32_t gCmdIndexInFrame;
extern GpuCmd* gScreenshotCmd;
extern GpuSampler* gLinearSampler;
extern uint8_t* gVertexUploadBuffer;
extern uint8_t* gIndexUploadBuffer;
extern uint8_t* gUniformScratch;
extern Mutex gRenderLock;
extern Mutex gPendingTextureLock;
extern Mutex gBufferUpdateLock;
extern Mutex gTextureReleaseLock;

extern GpuSwapChain* pSwapChain;
extern RenderTarget2D* gSwapChainTarget;
extern RenderTarget2D* gBlitTarget;
extern GpuBuffer* gScreenshotBuffer;
extern uint32_t gScreenshotRowPitch;
extern uint32_t gBackBufferWidth;
extern uint32_t gBackBufferHeight;

extern std::atomic<uint32_t> gFrameIndex;
extern std::atomic<bool> gVSync;
extern bool gAcquireNextImage;
extern bool gPresentPending;
extern bool gFrameBegun;
extern std::atomic<bool> gUnloaded;
extern std::atomic<bool> gExited;
extern std::atomic<bool> gGpuFailureSeen;
extern std::vector<uint8_t> gShaderDumpLists[kFrameSlots];
extern uint32_t gShaderDumpSlot;
extern std::atomic<uint32_t> gUploadTokenSlot;
extern std::atomic<GpuSyncToken> gAddTokens[kFrameSlots];
extern std::atomic<GpuSyncToken> gUpdateTokens[kFrameSlots];

extern std::atomic<uint64_t> gTextureMemory;
extern std::atomic<uint64_t> gRenderTargetMemory;
extern std::atomic<uint64_t> gUniformBufferMemory;

extern std::vector<DeferredResource> gPendingTextures;
extern std::vector<PendingBufferUpdate> gPendingBufferUpdates;
extern std::vector<GpuTexture*> gTextureReleases[kFrameSlots];

// GPU crash breadcrumbs (ForgeRendererDiagnostics.cpp): markers besides the effect ids 0 to 48
// that begin a batch. The bloom's own effects past those ids begin theirs under the id of the
// effect whose picture they draw (BreadcrumbOfEffect). The flag is set only while the marker buffer
// exists; the render thread records, and the dump reads from any thread.
constexpr uint32_t kBreadcrumbBatchEnd = 50;
constexpr uint32_t kBreadcrumbImGuiBegin = 52;
constexpr uint32_t kBreadcrumbImGuiEnd = 53;
uint32_t BreadcrumbOfEffect(ShaderEffectType effect);
extern std::atomic<bool> gBreadcrumbsEnabled;
extern D3D12AfterCrash::Device* gD3D12AfterCrashDevice;
extern D3D12AfterCrash::Buffer* gBreadcrumbBuffer;
extern uint32_t* gBreadcrumbData;
extern std::atomic<uint32_t> gBreadcrumbCount;
// Initialisation's breadcrumb step (with DebugApiValidation), and Exit's release of the markers.
void CreateBreadcrumbs();
void ReleaseBreadcrumbs();
// Unload's and Exit's release of the ImGui pass's device objects (ForgeRendererImGui.cpp).
void ReleaseImGuiPass();

// The whole shader file `name` of the shader folder; false for a missing, empty or short one.
bool ReadShaderFile(const char* name, std::vector<char>& bytes);

// The frame's command buffer (render thread, between frame begin and end).
GpuCmd* GetFrameCmd();
// Records a barrier that moves `target` to `state`.
void TransitionRenderTarget(GpuCmd* cmd, GpuRenderTarget* target, GpuResourceState state);
// Batch drawing's per-frame state: the descriptor-set counters and caches and the uniform-copy
// counters start again at frame begin; the geometry cursors of every frame slot at frame end.
void ResetBatchFrameState();
void ResetGeometryCursors();
// b + (a + b)(a + b + 1) / 2, wrapping in 64 bits.
uint64_t cantorPair(uint64_t a, uint64_t b);
// The built-in "u_projScaleShift" of the current batch: world scale and shift, screen scale and
// shift (render thread).
void fillProjScaleShift(float out[8]);
// The body of adding one shader effect.
bool addShaderEffect(const char* shader, const char* vertexFile, const char* fragmentFile,
                     const char* entryPointName);

}  // namespace vel
