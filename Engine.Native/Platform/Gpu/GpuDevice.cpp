/*
 * Owns the OpenGL context of a window and what is known about its adapter, limits and formats.
 * Init creates the context, loads the functions, checks the version, describes the adapter and
 * queries capabilities before it sets up the thread contexts; a failure once the context exists
 * goes through Shutdown. A non-null mContext marks a live device, and Shutdown, MakeCurrent,
 * ReleaseCurrent and EnsureContext test it first. The free functions at the end wrap the class for
 * callers that hold a GpuDevice pointer.
 */
#include "Platform/Gpu/GpuDevice.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuDebugMessages.h"
#include "Platform/Gpu/GpuDebugOutput.h"
#include "Platform/Gpu/GpuFormatGl.h"
#include "Platform/Gpu/GpuRenderContext.h"
#include "Platform/Gpu/GpuSyncTokens.h"
#include "Platform/Gpu/GpuThreadContexts.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/SystemInfo.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace vel
{
namespace
{
// Mesa's renderer query on GLX (GLX_MESA_query_renderer).
constexpr int kGlxRendererVendorId = 0x8183;
constexpr int kGlxRendererDeviceId = 0x8184;
constexpr int kGlxRendererVideoMemory = 0x8187;  // MiB
constexpr int kGlxRendererUnifiedMemory = 0x8188;
using QueryRendererInteger = int (*)(int attribute, unsigned int* value);

// NVIDIA's memory query (GL_NVX_gpu_memory_info), in KiB.
constexpr GLenum kGpuMemoryInfoDedicatedNvx = 0x9047;

constexpr uint64_t kMiB = 1024 * 1024;

// GL returns null when the query fails. The empty text stands in for it because the results are
// assigned to std::string, which must not be given null.
const char* GetGlString(GLenum name)
{
    const GLubyte* text = gl::GetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The GLX query is only meaningful while a GLX context is current. Under EGL the name still
// resolves to a stub that must not be called.
QueryRendererInteger FindGlxRendererQuery()
{
    if (!gl::UsesGlx())
        return nullptr;
    // Null when the name does not resolve, so the caller has to test the result before calling it.
    return reinterpret_cast<QueryRendererInteger>(SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
}

// The driver modules a context loads (Mesa's "<name>_dri.so") are unloaded again when the last
// context and display go. Keeping them for the life of the process spares reloading them for the
// next device and keeps their own allocations attributable to them for leak checkers, which
// cannot name a module that is gone.
void KeepDriverModulesLoaded()
{
    // Walks the modules loaded at this moment, so it has to run after a context has been created.
    // Returning 0 from the callback keeps the walk going to the last module.
    dl_iterate_phdr(
        [](struct dl_phdr_info* info, size_t, void*) {
            // RTLD_NOLOAD makes this find a module already in memory and load nothing new, while
            // RTLD_NODELETE marks it as never to be unloaded. The handle is not needed for that
            // and is dropped.
            if (info->dlpi_name && strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// SDL's context attributes are global: the debug flag set for this device's contexts must not
// reach contexts made later.
class ContextFlagsScope
{
public:
    explicit ContextFlagsScope(bool debug)
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, debug ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
    }
    ~ContextFlagsScope() { SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0); }
    ContextFlagsScope(const ContextFlagsScope&) = delete;
    ContextFlagsScope& operator=(const ContextFlagsScope&) = delete;
};

// Searches within the name, since the renderer string carries more than the driver's name, as in
// "llvmpipe (LLVM ...)".
bool IsSoftwareRenderer(const std::string& name)
{
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
}
}  // namespace

// The three helpers are made once and live as long as the device. Shutdown empties them but does
// not destroy them, which lets Init be called again on the same device.
GpuDevice::GpuDevice()
    : mThreadContexts(std::make_unique<GpuThreadContexts>()),
      mRenderContext(std::make_unique<GpuRenderContext>()),
      mSyncTokens(std::make_unique<GpuSyncTokens>())
{
}

GpuDevice::~GpuDevice()
{
    Shutdown();
}

bool GpuDevice::Init(SDL_Window* window)
{
    GpuRendererDesc desc;
    desc.mWindow = window;
    return Init(desc);
}

bool GpuDevice::Init(const GpuRendererDesc& desc)
{
    // A second Init drops the earlier context first, even when the new description is then
    // refused.
    Shutdown();
    if (!desc.mWindow)
    {
        VEL_LOG(kLogError, "The GPU device needs a window");
        return false;
    }
    // Lives until Init returns, so the flag is still set while mThreadContexts->Init runs below.
    // Either option asks for a debug context.
    ContextFlagsScope flags(desc.mDebugLayer || desc.mGpuValidation);
    // SDL reads these attributes when it creates a context, so they must be set before the call
    // below.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // This attribute is global as well; left at 1 it would make the new context share objects with
    // whichever context happens to be current.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    mContext = SDL_GL_CreateContext(desc.mWindow);
    if (!mContext)
    {
        VEL_LOG(kLogError, "Could not create an OpenGL %d.%d core context: %s", kGlMajorVersion, kGlMinorVersion,
                SDL_GetError());
        return false;
    }
    // Set only once the context exists, so mWindow and mContext are filled together and cleared
    // together.
    mWindow = desc.mWindow;
    KeepDriverModulesLoaded();
    // Needs a current context, which SDL_GL_CreateContext has just provided.
    if (!gl::LoadFunctions())
    {
        Shutdown();
        return false;
    }
    // Starting from zero means that a failed query reads as version 0.0 and is refused.
    GLint major = 0;
    GLint minor = 0;
    gl::GetIntegerv(GL_MAJOR_VERSION, &major);
    gl::GetIntegerv(GL_MINOR_VERSION, &minor);
    // The minor version counts only when the major versions are equal: if 4.5 is needed, 4.4 is
    // refused while 4.6 and 5.0 pass.
    if (major < kGlMajorVersion || (major == kGlMajorVersion && minor < kGlMinorVersion))
    {
        VEL_LOG(kLogError, "OpenGL %d.%d is too old: %d.%d is needed", major, minor, kGlMajorVersion, kGlMinorVersion);
        Shutdown();
        return false;
    }
    DescribeAdapter();
    // Must follow DescribeAdapter, which fills the name compared here. A null preference matches
    // any adapter, so the log line below never prints a null string.
    if (!MatchesAdapter(desc.mPreferredAdapter))
    {
        VEL_LOG(kLogError, "No GPU adapter is named \"%s\"; the only one is \"%s\"", desc.mPreferredAdapter,
                mAdapter.mName.c_str());
        Shutdown();
        return false;
    }
    // Puts the clip space origin at the upper left and depth in 0 to 1, in place of GL's default
    // lower left and -1 to 1. This is state of the current context and does not carry over to
    // other contexts.
    gl::ClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    // The ring is made for mDebugLayer alone: with only mGpuValidation set, the context is a debug
    // one but no messages are kept.
    if (desc.mDebugLayer)
    {
        mDebugMessages = std::make_unique<GpuDebugMessages>();
        InstallGlDebugOutput(mDebugMessages.get());
    }
    mValidating = desc.mGpuValidation;
    QueryCapabilities(desc.mFastCreation);
    // Comes after the ring is made, because the thread contexts are handed its address; that
    // pointer is null without the debug layer.
    mThreadContexts->Init(mWindow, mContext, desc.mThreadContextCount, mDebugMessages.get());
    if (!gl::CheckErrors("initRenderer"))
    {
        Shutdown();
        return false;
    }
    VEL_LOG(kLogInfo, "GPU: %s (%s), OpenGL %s, %llu MB video memory", mAdapter.mName.c_str(), mAdapter.mVendor.c_str(),
            mAdapter.mVersion.c_str(), static_cast<unsigned long long>(mAdapter.mDedicatedVideoMemory / kMiB));
    return true;
}

// Does nothing without a context, so it may be called twice, as happens when Init fails and the
// destructor then runs.
void GpuDevice::Shutdown()
{
    if (!mContext)
        return;
    // Asked before anything is torn down, since the answer comes from mThreadContexts, which is
    // shut down a few lines below.
    const bool current = IsRenderContextCurrent();
    // The tokens and the render context are released while the GL context still exists, and are
    // told whether it is current on this thread.
    mSyncTokens->Release(current);
    mRenderContext->Release(current);
    mThreadContexts->Shutdown();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    mContext = nullptr;
    mWindow = nullptr;
    mAdapter = GpuAdapterInfo();
    mLimits = GpuDeviceLimits();
    mValidating = false;
    // Goes last: the driver holds the ring's raw address for its callback until the context is
    // deleted.
    mDebugMessages.reset();
}

bool GpuDevice::MakeCurrent()
{
    if (!mContext)
        return false;
    if (SDL_GL_MakeCurrent(mWindow, static_cast<SDL_GLContext>(mContext)) != 0)
    {
        VEL_LOG(kLogError, "Could not make the OpenGL context current: %s", SDL_GetError());
        return false;
    }
    return true;
}

// Passing a null context detaches whatever context is current on the calling thread. False without
// a context or when SDL refuses.
bool GpuDevice::ReleaseCurrent()
{
    return mContext && SDL_GL_MakeCurrent(mWindow, nullptr) == 0;
}

bool GpuDevice::IsRenderContextCurrent() const
{
    return mThreadContexts->IsRenderContextCurrent();
}

void GpuDevice::ReleaseThreadContext()
{
    mThreadContexts->ReleaseCurrentThread();
}

uint32_t GpuDevice::GetThreadContextCapacity() const
{
    return mThreadContexts->GetCapacity();
}

// Makes sure the calling thread has some context of this device, not necessarily the render
// context; false when the binding is None.
bool GpuDevice::EnsureContext()
{
    if (!mContext)
    {
        VEL_LOG(kLogError, "The GPU device is not initialised");
        return false;
    }
    return mThreadContexts->EnsureCurrent() != GpuThreadContexts::Binding::None;
}

void GpuDevice::GetDrawableSize(uint32_t& width, uint32_t& height) const
{
    int w = 0;
    int h = 0;
    if (mWindow)
        SDL_GL_GetDrawableSize(mWindow, &w, &h);
    // A negative size is turned into 0 first, because a cast of -1 would give 4294967295. Without
    // a window both sizes are 0.
    width = static_cast<uint32_t>(w > 0 ? w : 0);
    height = static_cast<uint32_t>(h > 0 ? h : 0);
}

// A value outside the enum gives 0, which reads as no capability at all.
uint32_t GpuDevice::GetFormatCapabilities(GpuImageFormat format) const
{
    size_t index = static_cast<size_t>(format);
    return index < static_cast<size_t>(GpuImageFormat::Count) ? mFormatCapabilities[index] : 0;
}

// Each counter is loaded by itself, so while another thread calls CountMemory the bytes and counts
// may come from slightly different moments.
GpuMemoryStats GpuDevice::GetMemoryStats() const
{
    GpuMemoryStats stats;
    stats.mTextureBytes = mMemoryBytes[static_cast<size_t>(GpuMemoryKind::Texture)].load();
    stats.mRenderTargetBytes = mMemoryBytes[static_cast<size_t>(GpuMemoryKind::RenderTarget)].load();
    stats.mBufferBytes = mMemoryBytes[static_cast<size_t>(GpuMemoryKind::Buffer)].load();
    stats.mTextureCount = mMemoryCounts[static_cast<size_t>(GpuMemoryKind::Texture)].load();
    stats.mRenderTargetCount = mMemoryCounts[static_cast<size_t>(GpuMemoryKind::RenderTarget)].load();
    stats.mBufferCount = mMemoryCounts[static_cast<size_t>(GpuMemoryKind::Buffer)].load();
    return stats;
}

// A removal must pass the same kind and byte count as the matching addition, or the totals drift
// for the rest of the device's life; Shutdown does not reset them.
void GpuDevice::CountMemory(GpuMemoryKind kind, uint64_t bytes, bool added)
{
    size_t index = static_cast<size_t>(kind);
    if (added)
    {
        mMemoryBytes[index] += bytes;
        ++mMemoryCounts[index];
    }
    else
    {
        mMemoryBytes[index] -= bytes;
        --mMemoryCounts[index];
    }
}

// No preference or "AUTO" accepts the adapter. Otherwise the match is exact and case-sensitive,
// against the full name or its first kMaxAdapterNameLength characters.
bool GpuDevice::MatchesAdapter(const char* preferred) const
{
    if (!preferred || preferred[0] == '\0' || strcmp(preferred, "AUTO") == 0)
        return true;
    // A name taken from the adapter list may have been cut to the list's length.
    return mAdapter.mName == preferred || mAdapter.mName.substr(0, kMaxAdapterNameLength) == preferred;
}

void GpuDevice::QueryCapabilities(bool fast)
{
    GLint value = 0;
    gl::GetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    mLimits.mMaxTextureSize = static_cast<uint32_t>(std::max(value, 0));
    gl::GetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &value);
    mLimits.mMax3DTextureSize = static_cast<uint32_t>(std::max(value, 0));
    GLint colorSamples = 1;
    GLint depthSamples = 1;
    gl::GetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &colorSamples);
    gl::GetIntegerv(GL_MAX_DEPTH_TEXTURE_SAMPLES, &depthSamples);
    // Takes the smaller limit so that one sample count works for color and depth textures alike: 8
    // and 4 give 4. The result is never below 1.
    mLimits.mMaxSamples = static_cast<uint32_t>(std::max(1, std::min(colorSamples, depthSamples)));

    for (size_t i = 1; i < static_cast<size_t>(GpuImageFormat::Count); ++i)
    {
        auto format = static_cast<GpuImageFormat>(i);
        const GpuFormatInfo* info = GetGpuFormatInfo(format);
        GpuFormatGl glFormat;
        GetGpuFormatGl(format, glFormat);
        uint32_t caps = 0;
        // The fast path answers from the format table and spares three driver queries for each
        // format.
        if (fast)
        {
            // OpenGL 4.5 requires every one of these formats to be sampled, and each of the
            // uncompressed ones to be rendered into, multisampled too.
            caps = kGpuFormatCanSample;
            if (!info->mCompressed)
                caps |= kGpuFormatCanRender | kGpuFormatCanMultisample;
        }
        else
        {
            GLint supported = GL_FALSE;
            gl::GetInternalformativ(GL_TEXTURE_2D, glFormat.mInternalFormat, GL_INTERNALFORMAT_SUPPORTED, 1, &supported);
            if (supported == GL_TRUE)
                caps |= kGpuFormatCanSample;
            GLint renderable = GL_NONE;
            gl::GetInternalformativ(GL_TEXTURE_2D, glFormat.mInternalFormat, GL_FRAMEBUFFER_RENDERABLE, 1, &renderable);
            // Only full support counts. A driver may also answer GL_CAVEAT_SUPPORT, meaning that
            // rendering works with restrictions or slowly, and that leaves the flag off.
            if (supported == GL_TRUE && renderable == GL_FULL_SUPPORT)
                caps |= kGpuFormatCanRender;
            GLint sampleCounts = 0;
            gl::GetInternalformativ(GL_TEXTURE_2D_MULTISAMPLE, glFormat.mInternalFormat, GL_NUM_SAMPLE_COUNTS, 1,
                                    &sampleCounts);
            // The flags build on each other: multisampling needs rendering, which in turn needs
            // the format to be supported, so an unsupported format ends with 0.
            if ((caps & kGpuFormatCanRender) && sampleCounts > 0)
                caps |= kGpuFormatCanMultisample;
        }
        mFormatCapabilities[i] = caps;
    }
}

// Needs a current context. Dedicated video memory comes from the first source that gives a
// non-zero figure: the GLX query, then NVIDIA's extension, then, for a software renderer, the
// system memory size.
void GpuDevice::DescribeAdapter()
{
    // Starting from defaults matters because a query that fails below leaves its field untouched.
    mAdapter = GpuAdapterInfo();
    mAdapter.mName = GetGlString(GL_RENDERER);
    mAdapter.mVendor = GetGlString(GL_VENDOR);
    mAdapter.mVersion = GetGlString(GL_VERSION);
    mAdapter.mSoftware = IsSoftwareRenderer(mAdapter.mName);
    mAdapter.mSharedSystemMemory = SystemInfo::GetTotalPhysicalMemory();
    mAdapter.mClientMemoryBuffers = mAdapter.mSoftware && SDL_GL_ExtensionSupported("GL_AMD_pinned_memory");

    if (QueryRendererInteger query = FindGlxRendererQuery())
    {
        unsigned int value[3] = {};
        // Widened before multiplying: 8192 MiB is 8589934592 bytes, which would wrap to 0 in 32
        // bits.
        if (query(kGlxRendererVideoMemory, value) == 1)
            mAdapter.mDedicatedVideoMemory = static_cast<uint64_t>(value[0]) * kMiB;
        if (query(kGlxRendererUnifiedMemory, value) == 1)
            mAdapter.mUnifiedMemory = value[0] != 0;
        // Software renderers answer all ones: no vendor.
        if (query(kGlxRendererVendorId, value) == 1 && value[0] != 0xFFFFFFFFu)
            mAdapter.mVendorId = value[0];
        if (query(kGlxRendererDeviceId, value) == 1 && value[0] != 0xFFFFFFFFu)
            mAdapter.mModelId = value[0];
    }
    if (mAdapter.mDedicatedVideoMemory == 0 && SDL_GL_ExtensionSupported("GL_NVX_gpu_memory_info"))
    {
        // Stays 0 if the query fails, and a negative answer is treated as 0 as well.
        GLint kib = 0;
        gl::GetIntegerv(kGpuMemoryInfoDedicatedNvx, &kib);
        mAdapter.mDedicatedVideoMemory = static_cast<uint64_t>(kib > 0 ? kib : 0) * 1024;
    }
    // A software renderer keeps its resources in system memory, and may use all of it.
    if (mAdapter.mSoftware)
    {
        mAdapter.mUnifiedMemory = true;
        if (mAdapter.mDedicatedVideoMemory == 0)
            mAdapter.mDedicatedVideoMemory = mAdapter.mSharedSystemMemory;
    }
}

// The output is set to null first and receives the device only after Init has succeeded, so a
// caller finds out about failure by testing the pointer.
void initRenderer(const char* appName, const GpuRendererDesc* desc, GpuDevice** renderer)
{
    if (!renderer)
        return;
    *renderer = nullptr;
    if (!desc)
    {
        VEL_LOG(kLogError, "initRenderer needs a description");
        return;
    }
    GpuDevice* device = VEL_NEW(GpuDevice);
    if (!device)
        return;
    if (!device->Init(*desc))
    {
        VEL_DELETE(device);
        return;
    }
    VEL_LOG(kLogInfo, "Renderer for %s ready", appName ? appName : "");
    *renderer = device;
}

void removeRenderer(GpuDevice* renderer)
{
    VEL_DELETE(renderer);
}

// Returns 0 both when nothing was reported and when there is no device or no debug layer, so a
// zero alone does not show that messages were being collected.
uint32_t getErrorMessageCount(GpuDevice* renderer)
{
    GpuDebugMessages* messages = renderer ? renderer->GetDebugMessages() : nullptr;
    return messages ? messages->GetCount() : 0;
}

// False without a device or a debug layer, and for whatever GetText refuses: an index beyond the
// count, a null buffer or a capacity of 0.
bool getErrorMessageString(GpuDevice* renderer, uint32_t index, char* text, uint32_t capacity)
{
    GpuDebugMessages* messages = renderer ? renderer->GetDebugMessages() : nullptr;
    return messages && messages->GetText(index, text, capacity);
}

}  // namespace vel
