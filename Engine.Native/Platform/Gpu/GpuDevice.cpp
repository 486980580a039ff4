#include "Platform/Gpu/GpuDevice.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/SystemInfo.h"

#include <SDL2/SDL.h>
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

const char* GetGlString(GLenum name)
{
    const GLubyte* text = gl::GetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The GLX query is only meaningful while a GLX context is current: SDL's X11 driver uses GLX
// unless told to use EGL. Under EGL the name still resolves to a stub that must not be called.
QueryRendererInteger FindGlxRendererQuery()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || strcmp(driver, "x11") != 0 || SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE))
        return nullptr;
    return reinterpret_cast<QueryRendererInteger>(SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
}

// The driver modules a context loads (Mesa's "<name>_dri.so") are unloaded again when the last
// context and display go. Keeping them for the life of the process spares reloading them for the
// next device and keeps their own allocations attributable to them for leak checkers, which
// cannot name a module that is gone.
void KeepDriverModulesLoaded()
{
    dl_iterate_phdr(
        [](struct dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

bool IsSoftwareRenderer(const std::string& name)
{
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
}
}  // namespace

bool GpuDevice::Init(SDL_Window* window)
{
    Shutdown();
    if (!window)
    {
        VEL_LOG(kLogError, "The GPU device needs a window");
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    mContext = SDL_GL_CreateContext(window);
    if (!mContext)
    {
        VEL_LOG(kLogError, "Could not create an OpenGL %d.%d core context: %s", kGlMajorVersion, kGlMinorVersion,
                SDL_GetError());
        return false;
    }
    mWindow = window;
    KeepDriverModulesLoaded();
    if (!gl::LoadFunctions())
    {
        Shutdown();
        return false;
    }
    GLint major = 0;
    GLint minor = 0;
    gl::GetIntegerv(GL_MAJOR_VERSION, &major);
    gl::GetIntegerv(GL_MINOR_VERSION, &minor);
    if (major < kGlMajorVersion || (major == kGlMajorVersion && minor < kGlMinorVersion))
    {
        VEL_LOG(kLogError, "OpenGL %d.%d is too old: %d.%d is needed", major, minor, kGlMajorVersion, kGlMinorVersion);
        Shutdown();
        return false;
    }
    gl::ClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    DescribeAdapter();
    VEL_LOG(kLogInfo, "GPU: %s (%s), OpenGL %s, %llu MB video memory", mAdapter.mName.c_str(), mAdapter.mVendor.c_str(),
            mAdapter.mVersion.c_str(), static_cast<unsigned long long>(mAdapter.mDedicatedVideoMemory / kMiB));
    return true;
}

void GpuDevice::Shutdown()
{
    if (!mContext)
        return;
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    mContext = nullptr;
    mWindow = nullptr;
    mAdapter = GpuAdapterInfo();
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

bool GpuDevice::ReleaseCurrent()
{
    return mContext && SDL_GL_MakeCurrent(mWindow, nullptr) == 0;
}

void GpuDevice::GetDrawableSize(uint32_t& width, uint32_t& height) const
{
    int w = 0;
    int h = 0;
    if (mWindow)
        SDL_GL_GetDrawableSize(mWindow, &w, &h);
    width = static_cast<uint32_t>(w > 0 ? w : 0);
    height = static_cast<uint32_t>(h > 0 ? h : 0);
}

void GpuDevice::DescribeAdapter()
{
    mAdapter = GpuAdapterInfo();
    mAdapter.mName = GetGlString(GL_RENDERER);
    mAdapter.mVendor = GetGlString(GL_VENDOR);
    mAdapter.mVersion = GetGlString(GL_VERSION);
    mAdapter.mSoftware = IsSoftwareRenderer(mAdapter.mName);
    mAdapter.mSharedSystemMemory = SystemInfo::GetTotalPhysicalMemory();

    if (QueryRendererInteger query = FindGlxRendererQuery())
    {
        unsigned int value[3] = {};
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

}  // namespace vel
