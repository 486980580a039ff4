// The renderer's device side: creating the device and its per-slot objects, loading and unloading
// the swap chain and the screen-sized targets, and releasing everything at exit.
#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Linux/Code/MessageBox.h"
#include "Platform/Gpu/GpuBuffer.h"
#include "Platform/Gpu/GpuCommandBuffer.h"
#include "Platform/Gpu/GpuDebugMessages.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuFence.h"
#include "Platform/Gpu/GpuQueue.h"
#include "Platform/Gpu/GpuSampler.h"
#include "Platform/Gpu/GpuSwapChain.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <exception>

namespace vel
{

// Sets up and tears down the GPU in two nested lifetimes that share the globals below.
// InitForgeRenederer creates the device, queue, command objects and upload memory; Load adds the
// swap chain, its target wrapper, the blit target and the screenshot buffer. Unload waits for the
// GPU and drops what Load made, and Exit drops the rest. The order is init, Load, Resize as
// needed, Unload, Exit, and gExited and gUnloaded guard it. Resize is an Unload that keeps the
// swap chain, followed by a Load around it.
GpuDevice* gRenderer = nullptr;
GpuDebugMessages* gInfoQueue = nullptr;
GpuQueue* gGraphicsQueue = nullptr;
GpuFence* gRenderCompleteFences[kFrameSlots] = {};
GpuSemaphore* gRenderCompleteSemaphores[kFrameSlots] = {};
// A single semaphore serves image acquisition, while the render-complete ones exist once per frame
// slot.
GpuSemaphore* gImageAcquiredSemaphore = nullptr;
GpuCmdPool* gCmdPools[kFrameSlots] = {};
GpuCmd* gCmds[kFrameSlots][kCmdsPerSlot] = {};
uint32_t gCmdIndexInFrame = 0;
GpuCmd* gScreenshotCmd = nullptr;
GpuSampler* gLinearSampler = nullptr;
uint8_t* gVertexUploadBuffer = nullptr;
uint8_t* gIndexUploadBuffer = nullptr;
uint8_t* gUniformScratch = nullptr;
Mutex gRenderLock;
Mutex gPendingTextureLock;
Mutex gBufferUpdateLock;
Mutex gTextureReleaseLock;

GpuSwapChain* pSwapChain = nullptr;
RenderTarget2D* gSwapChainTarget = nullptr;
RenderTarget2D* gBlitTarget = nullptr;
GpuBuffer* gScreenshotBuffer = nullptr;
uint32_t gScreenshotRowPitch = 0;
uint32_t gBackBufferWidth = 0;
uint32_t gBackBufferHeight = 0;

std::atomic<uint32_t> gFrameIndex{0};
std::atomic<bool> gVSync{false};
bool gAcquireNextImage = true;
bool gPresentPending = false;
bool gFrameBegun = false;
// Starts true so that the first Load doesn't try to unload, and Exit refuses to run while it is
// false.
std::atomic<bool> gUnloaded{true};
// Starts true so that the first init passes its guard. A failed init leaves it true, so init can
// be called again.
std::atomic<bool> gExited{true};
std::atomic<bool> gGpuFailureSeen{false};
std::vector<uint8_t> gShaderDumpLists[kFrameSlots];
uint32_t gShaderDumpSlot = 0;
std::atomic<uint32_t> gUploadTokenSlot{0};
std::atomic<GpuSyncToken> gAddTokens[kFrameSlots] = {};
std::atomic<GpuSyncToken> gUpdateTokens[kFrameSlots] = {};

std::atomic<uint64_t> gTextureMemory{0};
std::atomic<uint64_t> gRenderTargetMemory{0};
std::atomic<uint64_t> gUniformBufferMemory{0};

// Each entry's mData is heap memory that ReleasePendingLists frees if the entry is still queued at
// exit.
std::vector<DeferredResource> gPendingTextures;
std::vector<PendingBufferUpdate> gPendingBufferUpdates;
// Textures waiting for removal, one list per frame slot; whatever is left is removed at exit under
// gTextureReleaseLock.
std::vector<GpuTexture*> gTextureReleases[kFrameSlots];

Texture2D* ForgeRenderer::BLANK_TEXTURE_PTR = nullptr;

namespace
{
// The debug layer's report of a render target cleared with another colour than its optimised
// clear value, which the engine's clears do all the time.
constexpr uint32_t kClearValueMessageId = 820;

// Chosen separately from kFrameSlots, which sizes the fences, semaphores and command pools.
constexpr uint32_t kSwapChainImageCount = 3;

constexpr const char* kLoadName = "vel::ForgeRenderer::Load";
constexpr const char* kUnloadName = "vel::ForgeRenderer::Unload";

// Creation follows dependency: the pools name the queue and each command buffer names its pool, so
// neither can be moved ahead of what it refers to. gRenderer must be set already.
void CreateFrameObjects()
{
    GpuQueueDesc queueDesc;
    addQueue(gRenderer, &queueDesc, &gGraphicsQueue);
    for (uint32_t slot = 0; slot < kFrameSlots; ++slot)
    {
        addFence(gRenderer, &gRenderCompleteFences[slot]);
        addSemaphore(gRenderer, &gRenderCompleteSemaphores[slot]);
    }
    addSemaphore(gRenderer, &gImageAcquiredSemaphore);

    GpuSamplerDesc sampler;
    sampler.mMinFilter = GpuFilter::Linear;
    sampler.mMagFilter = GpuFilter::Linear;
    sampler.mMipMapMode = GpuMipMapMode::Linear;
    // Mirror addressing reflects coordinates outside 0 to 1, so 1.25 samples at 0.75 instead of
    // wrapping to 0.25.
    sampler.mAddressU = GpuAddressMode::Mirror;
    sampler.mAddressV = GpuAddressMode::Mirror;
    sampler.mAddressW = GpuAddressMode::Mirror;
    addSampler(gRenderer, &sampler, &gLinearSampler);

    for (uint32_t slot = 0; slot < kFrameSlots; ++slot)
    {
        GpuCmdPoolDesc poolDesc;
        poolDesc.mQueue = gGraphicsQueue;
        poolDesc.mTransient = false;
        addCmdPool(gRenderer, &poolDesc, &gCmdPools[slot]);
        GpuCmdDesc cmdDesc;
        cmdDesc.mPool = gCmdPools[slot];
        for (GpuCmd*& cmd : gCmds[slot])
            addCmd(gRenderer, &cmdDesc, &cmd);
    }
    // The screenshot command has no pool of its own but shares slot 0's, so it has to be removed
    // before gCmdPools[0] is.
    GpuCmdDesc screenshotDesc;
    screenshotDesc.mPool = gCmdPools[0];
    addCmd(gRenderer, &screenshotDesc, &gScreenshotCmd);
}

// Does no waiting itself: the waits for the queue and fences are in Unload, which Exit insists on
// after a successful Load. The queue stays alive here because Exit removes it later, after the
// pools made from it.
void ReleaseFrameObjects()
{
    // A pool takes its command buffers with it.
    removeCmd(gRenderer, gScreenshotCmd);
    gScreenshotCmd = nullptr;
    for (uint32_t slot = 0; slot < kFrameSlots; ++slot)
    {
        for (GpuCmd*& cmd : gCmds[slot])
        {
            removeCmd(gRenderer, cmd);
            cmd = nullptr;
        }
        removeCmdPool(gRenderer, gCmdPools[slot]);
        gCmdPools[slot] = nullptr;
    }
    removeSemaphore(gRenderer, gImageAcquiredSemaphore);
    gImageAcquiredSemaphore = nullptr;
    for (uint32_t slot = 0; slot < kFrameSlots; ++slot)
    {
        removeFence(gRenderer, gRenderCompleteFences[slot]);
        removeSemaphore(gRenderer, gRenderCompleteSemaphores[slot]);
        gRenderCompleteFences[slot] = nullptr;
        gRenderCompleteSemaphores[slot] = nullptr;
    }
}

// Drops work that was queued but never carried out, then destroys the three list locks. Nothing
// may queue a texture, buffer update or texture release after this until init has created the
// locks again.
void ReleasePendingLists()
{
    gPendingTextureLock.Acquire();
    for (DeferredResource& resource : gPendingTextures)
        VEL_FREE(resource.mData);
    gPendingTextures.clear();
    // These vectors are globals that outlive the device, and clear() alone would keep their
    // capacity.
    gPendingTextures.shrink_to_fit();
    gPendingTextureLock.Release();
    gPendingTextureLock.Destroy();

    gBufferUpdateLock.Acquire();
    for (PendingBufferUpdate& update : gPendingBufferUpdates)
    {
        // An update may point at memory it only borrows, so the source is freed only where the
        // entry is marked as its owner.
        if (update.mOwnsSource)
            VEL_FREE(update.mSource);
    }
    gPendingBufferUpdates.clear();
    gPendingBufferUpdates.shrink_to_fit();
    gBufferUpdateLock.Release();
    gBufferUpdateLock.Destroy();

    gTextureReleaseLock.Acquire();
    for (std::vector<GpuTexture*>& releases : gTextureReleases)
    {
        for (GpuTexture* texture : releases)
        {
            VEL_CHECK(texture != nullptr, "0", nullptr);
            removeTexture(gRenderer, texture);
        }
        releases.clear();
        releases.shrink_to_fit();
    }
    gTextureReleaseLock.Release();
    gTextureReleaseLock.Destroy();
}

// The swap chain's first image stands for the swap chain as the SWAPCHAIN target.
bool BindSwapChainTarget()
{
    if (gSwapChainTarget)
    {
        // The image belongs to the swap chain, so the old wrapper is detached from it before being
        // freed.
        gSwapChainTarget->pTexture = nullptr;
        gSwapChainTarget->mRenderTarget = nullptr;
        TextureHandleManager::FreeRenderTarget2D(gSwapChainTarget);
    }
    gSwapChainTarget = TextureHandleManager::AllocateRenderTarget2D();
    GpuRenderTarget* image = pSwapChain->GetRenderTarget(0);
    if (!gSwapChainTarget || !image)
        return false;
    gSwapChainTarget->Bind(image, image->mTexture, RenderTargetType::SWAPCHAIN);
    gSwapChainTarget->mName = ForgeRenderer::GetRenderTargetTypeName(RenderTargetType::SWAPCHAIN);
    gSwapChainTarget->mWidth = image->mWidth;
    gSwapChainTarget->mHeight = image->mHeight;
    gSwapChainTarget->mDepth = 1;
    return true;
}

// Detaches the wrapper from the swap chain's image and frees only the wrapper. With no wrapper it
// does nothing.
void ReleaseSwapChainTarget()
{
    if (!gSwapChainTarget)
        return;
    gSwapChainTarget->pTexture = nullptr;
    gSwapChainTarget->mRenderTarget = nullptr;
    TextureHandleManager::FreeRenderTarget2D(gSwapChainTarget);
    gSwapChainTarget = nullptr;
}

// A read-back buffer with room for the swap chain's first image at the copy row pitch.
void CreateScreenshotBuffer()
{
    // addResource writes through the address of this global, so an earlier buffer must have been
    // released by Unload or its pointer would be lost.
    VEL_ASSERT(!gScreenshotBuffer);
    GpuRenderTarget* image = pSwapChain->GetRenderTarget(0);
    GpuCopyableFootprint footprint;
    // Leaving here is not an error for Load, which still succeeds with gScreenshotBuffer null.
    if (!image || !getCopyableFootprint(image->mTexture, 0, &footprint))
        return;
    gScreenshotRowPitch = footprint.mRowPitch;
    GpuBufferDesc desc;
    // The cast makes the product 64-bit before multiplying. For example, 1080 rows at a pitch of
    // 7680 bytes need 8,294,400 bytes.
    desc.mSize = static_cast<uint64_t>(footprint.mHeight) * footprint.mRowPitch;
    desc.mMemoryUsage = GpuMemoryUsage::GpuToCpu;
    desc.mFlags = kGpuBufferFlagPersistentMap;
    // The GPU only writes to this buffer as a copy target and the CPU reads it back, so it starts
    // in the copy-destination state.
    desc.mStartState = GpuResourceState::CopyDest;
    desc.mName = "Screenshot buffer";
    GpuBufferLoadDesc load;
    load.mDesc = &desc;
    load.mBuffer = &gScreenshotBuffer;
    GpuSyncToken token = 0;
    addResource(gRenderer, &load, &token);
    // The load is tracked by a token, and waiting on it means the buffer is ready before Load
    // returns.
    waitForToken(gRenderer, &token);
}
}  // namespace

// Returns false if the renderer is still initialised or no device could be made. On a creation
// failure gRenderer is not touched and the user has been shown a message.
bool ForgeRenderer::InitForgeRenederer(const char* appName, SDL_Window* window)
{
    if (!gExited)
    {
        VEL_LOG(kLogError, "The renderer is initialised already");
        return false;
    }
    GpuRendererDesc desc;
    desc.mWindow = window;
    desc.mPreferredAdapter = ConfigOptions::GraphicsAdapter.c_str();
    desc.mGpuValidation = ConfigOptions::DebugGpuValidation;
    desc.mDebugLayer = ConfigOptions::DebugApiValidation;
    desc.mFastCreation = ConfigOptions::FastDeviceCreation;
    // Creation goes into a local so that gRenderer is only set once a device really exists.
    // Failure can come as an exception or as a null device, and the two are reported differently.
    GpuDevice* device = nullptr;
    try
    {
        initRenderer(appName, &desc, &device);
    }
    catch (const std::exception& error)
    {
        VEL_LOG(kLogError, "Renderer creation threw: %s", error.what());
        OnRendererCreationFailed(false);
        return false;
    }
    if (!device)
    {
        OnRendererCreationFailed(true);
        return false;
    }
    gRenderer = device;
    TextureHandleManager::InitTexturePools();
    gRenderLock.Init(Mutex::kDefaultSpinCount, "gRenderLock");
    gInfoQueue = gRenderer->GetDebugMessages();
    if (gInfoQueue)
        gInfoQueue->DenyId(kClearValueMessageId);
    CreateFrameObjects();
    initRasterizerStates();
    initCommonStates();
    gVertexUploadBuffer = static_cast<uint8_t*>(VEL_ALLOC(gVertexUploadBufSize));
    gIndexUploadBuffer = static_cast<uint8_t*>(VEL_ALLOC(gIndexUploadBufSize));
    gUniformScratch = static_cast<uint8_t*>(VEL_ALLOC(gUniformScratchSize));
    gPendingTextureLock.Init(Mutex::kDefaultSpinCount, "gPendingTextureLock");
    gBufferUpdateLock.Init(Mutex::kDefaultSpinCount, "gBufferUpdateLock");
    gTextureReleaseLock.Init(Mutex::kDefaultSpinCount, "gTextureReleaseLock");
    InitImGuiBackend();
    CreateBreadcrumbs();
    VEL_LOG(kLogInfo, "Name of selected gpu: %s", gRenderer->GetAdapterInfo().mName.c_str());
    // The frame state lives in globals that survive Exit, so a second init has to reset it
    // explicitly.
    gFrameIndex = 0;
    gAcquireNextImage = true;
    gPresentPending = false;
    gFrameBegun = false;
    gGpuFailureSeen = false;
    // The render thread takes the render context at its first frame; this thread goes on in a
    // context of its own.
    gRenderer->ReleaseCurrent();
    // Cleared last, after every object that Exit releases has been created.
    gExited = false;
    return true;
}

// rendererMissing is true when creation returned no device and false when it threw. It only picks
// the message under AUTO without API validation; with a named adapter both cases take the same
// path.
void ForgeRenderer::OnRendererCreationFailed(bool rendererMissing)
{
    if (ConfigOptions::GraphicsAdapter == "AUTO")
    {
        if (ConfigOptions::DebugApiValidation)
            ShowErrorMessageBox("Renderer creation failed, /DebugApiValidation detected, please make sure Graphics "
                                "Diagnostic Tools are installed and minimum system requirements are met.",
                                "Renderer Creation Error");
        else if (rendererMissing)
            ShowErrorMessageBox("Failed to meet minimum system requirements. Cannot run the app.", "Fatal Error");
        else
            ShowErrorMessageBox("Renderer creation failed.", "Renderer Creation Error");
        return;
    }
    // Creation is not retried here: the option changes to AUTO, init still returns false, and the
    // user is asked to restart.
    VEL_LOG(kLogInfo, "Reverting GPU adapter to AUTO");
    ShowErrorMessageBox("Renderer creation failed with the selected GPU, reverting GPU selection back to AUTO. "
                        "Please restart the App.",
                        "GPU Selection Error");
    ConfigOptions::GraphicsAdapter = "AUTO";
}

// width and height size the blit target, and stand in for swapWidth and swapHeight where those are
// 0. window, vsync and the swap sizes are used only when a new swap chain is made, so they have no
// effect with keepSwapChain.
bool ForgeRenderer::Load(uint32_t width, uint32_t height, bool vsync, SDL_Window* window, uint32_t swapWidth,
                         uint32_t swapHeight, bool keepSwapChain)
{
    VEL_LOG(kLogInfo, "Enter %s %s:%d", kLoadName, __FILE__, __LINE__);
    if (!gRenderer)
    {
        VEL_LOG(kLogInfo, "Exit %s", kLoadName);
        return false;
    }
    if (!gUnloaded)
        Unload(keepSwapChain);
    if (!keepSwapChain)
    {
        // A swap chain kept by an earlier Unload goes before its successor is made.
        removeSwapChain(gRenderer, pSwapChain);
        pSwapChain = nullptr;
        GpuQueue* presentQueue = gGraphicsQueue;
        GpuSwapChainDesc desc;
        desc.mWindow = window;
        desc.mPresentQueues = &presentQueue;
        desc.mPresentQueueCount = 1;
        desc.mImageCount = kSwapChainImageCount;
        // With width 1280, a swapWidth of 0 gives a 1280-wide swap chain, while 1920 gives a
        // 1920-wide one and leaves the blit target at 1280.
        desc.mWidth = swapWidth != 0 ? swapWidth : width;
        desc.mHeight = swapHeight != 0 ? swapHeight : height;
        desc.mColorFormat = GpuImageFormat::B8G8R8A8_UNORM;
        desc.mEnableVsync = vsync;
        addSwapChain(gRenderer, &desc, &pSwapChain);
        VEL_ASSERT(pSwapChain != nullptr);
        gVSync = vsync;
    }
    // With keepSwapChain and no earlier swap chain, pSwapChain is null and Load fails here.
    // gUnloaded is then still true, so IsLoaded reports false.
    if (!pSwapChain || !pSwapChain->GetRenderTarget(0) || !BindSwapChainTarget())
    {
        VEL_LOG(kLogError, "The renderer has no swap chain to draw into");
        VEL_LOG(kLogInfo, "Exit %s", kLoadName);
        return false;
    }
    // The size is read back from the swap chain rather than taken from the arguments, which a kept
    // swap chain never saw.
    gBackBufferWidth = pSwapChain->GetWidth();
    gBackBufferHeight = pSwapChain->GetHeight();
    gUnloaded = false;
    gBlitTarget = CreateRenderTarget(static_cast<int32_t>(width), static_cast<int32_t>(height), RenderTargetType::BLIT,
                                     1, nullptr);
    CreateScreenshotBuffer();
    VEL_LOG(kLogInfo, "Exit %s", kLoadName);
    return true;
}

// Unload(true) comes first because it waits for the GPU and frees the wrapper around the old image
// before the swap chain changes size. The result of Load is not passed on; IsLoaded tells whether
// it worked.
void ForgeRenderer::Resize(uint32_t width, uint32_t height, bool vsync, SDL_Window* window, uint32_t swapWidth,
                           uint32_t swapHeight)
{
    Unload(true);
    if (pSwapChain)
        pSwapChain->Resize(swapWidth != 0 ? swapWidth : width, swapHeight != 0 ? swapHeight : height);
    Load(width, height, vsync, window, swapWidth, swapHeight, true);
}

// Does nothing when already unloaded. With keepSwapChain the swap chain and its acquire and
// present state survive for the next Load, and everything tied to the screen size still goes.
void ForgeRenderer::Unload(bool keepSwapChain)
{
    VEL_LOG(kLogInfo, "Enter %s %s:%d", kUnloadName, __FILE__, __LINE__);
    if (gUnloaded)
    {
        VEL_LOG(kLogInfo, "Exit %s", kUnloadName);
        return;
    }
    {
        // The render lock is held from the wait to the end of the release, so code that takes it
        // can't run in between and find half of the targets gone.
        MutexLock lock(gRenderLock);
        waitQueueIdle(gGraphicsQueue);
        waitForFences(gRenderer, kFrameSlots, gRenderCompleteFences);
        if (!keepSwapChain)
        {
            removeSwapChain(gRenderer, pSwapChain);
            pSwapChain = nullptr;
            // A new swap chain starts with a new image.
            gAcquireNextImage = true;
            gPresentPending = false;
        }
        ReleaseSwapChainTarget();
        if (gBlitTarget && gBlitTarget->GetRenderTarget())
            RemoveRenderTarget(gBlitTarget);
        gBlitTarget = nullptr;
        removeBuffer(gRenderer, gScreenshotBuffer);
        gScreenshotBuffer = nullptr;
        ReleaseImGuiPass();
        gUnloaded = true;
    }
    VEL_LOG(kLogInfo, "Exit %s", kUnloadName);
}

// Refuses, with a report, to run twice or before Unload. Objects go before the things they were
// made from: textures and pools first, then the queue, then the device.
void ForgeRenderer::Exit()
{
    if (gExited)
    {
        VEL_LOG(kLogError, "ForgeRenderer exit called twice.");
        VEL_REPORT("false", nullptr, "ForgeRenderer exit called twice.");
        return;
    }
    if (!gUnloaded)
    {
        VEL_LOG(kLogError, "ForgeRenderer::Unload was not called before Exiting.");
        VEL_REPORT("false", nullptr, "ForgeRenderer::Unload was not called before Exiting.");
        return;
    }
    ReleaseShaderEffects();
    removeSampler(gRenderer, gLinearSampler);
    gLinearSampler = nullptr;
    // The pools go first: removing their live textures still takes the pending-texture lock.
    TextureHandleManager::ReleaseTexturePools();
    ReleasePendingLists();
    ReleaseFrameObjects();
    // The markers' buffer belongs to the device, which goes next.
    ReleaseBreadcrumbs();
    gInfoQueue = nullptr;
    VEL_FREE(gVertexUploadBuffer);
    VEL_FREE(gIndexUploadBuffer);
    VEL_FREE(gUniformScratch);
    gVertexUploadBuffer = nullptr;
    gIndexUploadBuffer = nullptr;
    gUniformScratch = nullptr;
    removeQueue(gRenderer, gGraphicsQueue);
    gGraphicsQueue = nullptr;
    removeRenderer(gRenderer);
    gRenderer = nullptr;
    gExited = true;
    // The lock goes last; Unload is its other user here, and it returns before taking it once
    // gUnloaded is true.
    gRenderLock.Destroy();
}

// Turns true inside Load once the swap chain is bound, before the blit target and screenshot
// buffer are created.
bool ForgeRenderer::IsLoaded()
{
    return !gUnloaded;
}

}  // namespace vel
