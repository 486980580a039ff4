#pragma once
// The GPU device ("renderer"): an OpenGL 4.5 core context on the game window, the render context,
// with the GL functions loaded, a description of the adapter, the formats it can use, counters
// of the memory its objects hold and, with the debug layer on, the driver's debug messages.
//
// Threads. The render context is current on one thread at a time: Init leaves it current on the
// calling thread, ReleaseCurrent gives it up and MakeCurrent takes it (the render thread). Frames
// run on it. Any other thread that makes or fills GPU objects gets a context of its own that
// shares objects with the render context, the first time it does (see GpuThreadContexts.h);
// ReleaseThreadContext gives it back before the thread ends, which also happens by itself when
// the thread ends. The device is made and removed on the main thread (it makes contexts on the
// window).
//
// Clip space follows the Direct3D rules the engine's maths assume: depth 0 to 1, and the first
// row of every image is its top. Viewports and scissor rectangles count rows from the top.
//
// One adapter is listed: the one the window's GL driver draws with, software rasterisers
// included, described by the driver's renderer text.
#include "Platform/Gpu/GpuFormat.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace vel
{

class GpuDebugMessages;
class GpuRenderContext;
class GpuSyncTokens;
class GpuThreadContexts;

struct GpuAdapterInfo
{
    std::string mName;     // the driver's renderer text, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
    std::string mVendor;
    std::string mVersion;  // the GL version text
    uint32_t mVendorId = 0;  // 0 when the driver does not say
    uint32_t mModelId = 0;
    // Memory the GPU may use for its resources, in bytes; a software renderer or an integrated
    // GPU reports the system memory it may take (and mUnifiedMemory). 0 when unknown.
    uint64_t mDedicatedVideoMemory = 0;
    uint64_t mSharedSystemMemory = 0;  // the system's physical memory
    bool mUnifiedMemory = false;
    bool mSoftware = false;  // drawn by the CPU (Mesa's llvmpipe or softpipe)
    // Buffers may live in memory the layer maps itself (GL_AMD_pinned_memory); taken on a software
    // renderer only, whose buffers are system memory anyway.
    bool mClientMemoryBuffers = false;
};

struct GpuRendererDesc
{
    SDL_Window* mWindow = nullptr;  // made for OpenGL
    // The adapter to draw with: its name as listed (the full text or its first
    // kMaxAdapterNameLength characters). Null, empty or "AUTO" takes the driver's.
    const char* mPreferredAdapter = nullptr;
    // GPU-based validation: every command a queue runs is followed by a check for GL errors that
    // names the command.
    bool mGpuValidation = false;
    // A debug context whose driver messages are kept (GetDebugMessages).
    bool mDebugLayer = false;
    // Takes the format capabilities from what OpenGL 4.5 guarantees instead of asking the driver.
    bool mFastCreation = false;
    // Contexts for threads other than the render thread (the main thread, loading threads).
    uint32_t mThreadContextCount = 4;
};

// Bit flags of GetFormatCapabilities.
enum GpuFormatCapability : uint32_t
{
    kGpuFormatCanSample = 0x1,
    kGpuFormatCanRender = 0x2,       // as a render target (colour or depth)
    kGpuFormatCanMultisample = 0x4,  // as a render target of more than one sample
};

struct GpuDeviceLimits
{
    uint32_t mMaxTextureSize = 0;    // width and height of 2D textures and render targets
    uint32_t mMax3DTextureSize = 0;  // each side of 3D textures
    uint32_t mMaxSamples = 1;        // samples of a multisampled render target
};

// Bytes and counts of the objects that exist.
struct GpuMemoryStats
{
    uint64_t mTextureBytes = 0;
    uint64_t mRenderTargetBytes = 0;
    uint64_t mBufferBytes = 0;
    uint32_t mTextureCount = 0;  // textures that are not render targets
    uint32_t mRenderTargetCount = 0;
    uint32_t mBufferCount = 0;
};

enum class GpuMemoryKind
{
    Texture,
    RenderTarget,
    Buffer,
};

class GpuDevice
{
public:
    static constexpr int kGlMajorVersion = 4;
    static constexpr int kGlMinorVersion = 5;
    static constexpr uint32_t kMaxAdapterNameLength = 63;

    GpuDevice();
    ~GpuDevice();
    GpuDevice(const GpuDevice&) = delete;
    GpuDevice& operator=(const GpuDevice&) = delete;

    // False, after an error line, when no 4.5 core context can be made, the driver lacks a
    // function the layer needs or the preferred adapter is not the driver's.
    bool Init(const GpuRendererDesc& desc);
    // With the description's defaults.
    bool Init(SDL_Window* window);
    // Call with the render context current on this thread or on no thread.
    void Shutdown();
    bool IsInitialised() const { return mContext != nullptr; }

    bool MakeCurrent();
    bool ReleaseCurrent();
    bool IsRenderContextCurrent() const;
    // Gives the calling thread's own context back, if it holds one.
    void ReleaseThreadContext();
    uint32_t GetThreadContextCapacity() const;

    SDL_Window* GetWindow() const { return mWindow; }
    // The window's drawable size in pixels.
    void GetDrawableSize(uint32_t& width, uint32_t& height) const;
    const GpuAdapterInfo& GetAdapterInfo() const { return mAdapter; }
    // 1 once initialised, else 0.
    uint32_t GetAdapterCount() const { return IsInitialised() ? 1 : 0; }
    uint32_t GetFormatCapabilities(GpuImageFormat format) const;
    const GpuDeviceLimits& GetLimits() const { return mLimits; }
    bool IsValidating() const { return mValidating; }
    // Null unless the debug layer is on.
    GpuDebugMessages* GetDebugMessages() const { return mDebugMessages.get(); }
    GpuMemoryStats GetMemoryStats() const;

    // For the layer's objects.
    GpuThreadContexts& GetThreadContexts() { return *mThreadContexts; }
    GpuRenderContext& GetRenderContext() { return *mRenderContext; }
    GpuSyncTokens& GetSyncTokens() { return *mSyncTokens; }
    // The calling thread's context (the render context or its own) is current: false, after an
    // error line, when there is none.
    bool EnsureContext();
    void CountMemory(GpuMemoryKind kind, uint64_t bytes, bool added);

private:
    void DescribeAdapter();
    bool MatchesAdapter(const char* preferred) const;
    void QueryCapabilities(bool fast);

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    GpuAdapterInfo mAdapter;
    GpuDeviceLimits mLimits;
    uint32_t mFormatCapabilities[static_cast<size_t>(GpuImageFormat::Count)] = {};
    bool mValidating = false;
    std::unique_ptr<GpuDebugMessages> mDebugMessages;
    std::unique_ptr<GpuThreadContexts> mThreadContexts;
    std::unique_ptr<GpuRenderContext> mRenderContext;
    std::unique_ptr<GpuSyncTokens> mSyncTokens;
    std::atomic<uint64_t> mMemoryBytes[3] = {};
    std::atomic<uint32_t> mMemoryCounts[3] = {};
};

// The device for the window in `desc`, or null after an error line. Never throws.
void initRenderer(const char* appName, const GpuRendererDesc* desc, GpuDevice** renderer);
void removeRenderer(GpuDevice* renderer);

// The debug layer's messages, oldest first (0 without the debug layer), and the text of one, cut
// to `capacity` with its terminator; false for an index beyond the count.
uint32_t getErrorMessageCount(GpuDevice* renderer);
bool getErrorMessageString(GpuDevice* renderer, uint32_t index, char* text, uint32_t capacity);

}  // namespace vel
