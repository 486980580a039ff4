#include "Platform/Gpu/GpuThreadContexts.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuDebugOutput.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Thread.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <mutex>
#include <vector>

namespace vel
{
namespace
{
// The platform's GL binding, declared here by its C signatures so that no platform header is
// needed: SDL_GLContext is the platform's context (an EGLContext or a GLXContext).
using EglGetCurrentDisplayFunction = void* (*)();
using EglGetCurrentContextFunction = void* (*)();
using EglMakeCurrentFunction = unsigned int (*)(void* display, void* draw, void* read, void* context);
using GlxGetCurrentDisplayFunction = void* (*)();
using GlxGetCurrentContextFunction = void* (*)();
using GlxMakeContextCurrentFunction = int (*)(void* display, unsigned long draw, unsigned long read, void* context);

}  // namespace

// Binds contexts without a surface: EGL with EGL_KHR_surfaceless_context, GLX for contexts of
// OpenGL 3.0 and later. Outside the unnamed namespace, as a member of the pool declared in the
// header.
class SurfacelessBinding
{
public:
    // With an SDL context current, so that the display in use can be asked for.
    bool Init()
    {
        mGlx = gl::UsesGlx();
        if (mGlx)
        {
            auto getDisplay = reinterpret_cast<GlxGetCurrentDisplayFunction>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
            mGlxGetCurrentContext =
                reinterpret_cast<GlxGetCurrentContextFunction>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
            mGlxMakeCurrent =
                reinterpret_cast<GlxMakeContextCurrentFunction>(SDL_GL_GetProcAddress("glXMakeContextCurrent"));
            mDisplay = getDisplay ? getDisplay() : nullptr;
            return mDisplay && mGlxGetCurrentContext && mGlxMakeCurrent;
        }
        auto getDisplay = reinterpret_cast<EglGetCurrentDisplayFunction>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
        mEglGetCurrentContext =
            reinterpret_cast<EglGetCurrentContextFunction>(SDL_GL_GetProcAddress("eglGetCurrentContext"));
        mEglMakeCurrent = reinterpret_cast<EglMakeCurrentFunction>(SDL_GL_GetProcAddress("eglMakeCurrent"));
        mDisplay = getDisplay ? getDisplay() : nullptr;
        return mDisplay && mEglGetCurrentContext && mEglMakeCurrent;
    }

    void* GetCurrentContext() const { return mGlx ? mGlxGetCurrentContext() : mEglGetCurrentContext(); }

    // Null releases the calling thread's context.
    bool MakeCurrent(void* context) const
    {
        if (mGlx)
            return mGlxMakeCurrent(mDisplay, 0, 0, context) != 0;
        return mEglMakeCurrent(mDisplay, nullptr, nullptr, context) != 0;
    }

private:
    bool mGlx = false;
    void* mDisplay = nullptr;
    GlxGetCurrentContextFunction mGlxGetCurrentContext = nullptr;
    GlxMakeContextCurrentFunction mGlxMakeCurrent = nullptr;
    EglGetCurrentContextFunction mEglGetCurrentContext = nullptr;
    EglMakeCurrentFunction mEglMakeCurrent = nullptr;
};

// Lives while the device or a thread holding one of its contexts needs it.
struct GpuThreadContexts::Pool
{
    mutable std::mutex mMutex;
    bool mAlive = true;
    SurfacelessBinding mBinding;
    std::vector<void*> mContexts;
    std::vector<void*> mFree;
};

namespace
{
// The context the calling thread took, given back when the thread ends.
class ThreadSlot
{
public:
    ~ThreadSlot() { Release(); }

    std::shared_ptr<GpuThreadContexts::Pool> mPool;
    void* mContext = nullptr;

    void Release()
    {
        if (!mPool)
            return;
        {
            std::lock_guard<std::mutex> lock(mPool->mMutex);
            // Once the device is gone its display may be too: the context is not touched then.
            if (mPool->mAlive)
            {
                if (mPool->mBinding.GetCurrentContext() == mContext)
                    mPool->mBinding.MakeCurrent(nullptr);
                mPool->mFree.push_back(mContext);
            }
        }
        mPool.reset();
        mContext = nullptr;
    }
};

thread_local ThreadSlot tSlot;
}  // namespace

bool GpuThreadContexts::Init(SDL_Window* window, void* renderContext, uint32_t count, GpuDebugMessages* debugMessages)
{
    Shutdown();
    mRenderContext = renderContext;
    if (count == 0)
        return true;
    auto pool = std::make_shared<Pool>();
    if (!pool->mBinding.Init())
    {
        VEL_LOG(kLogError, "The GL driver offers no way to bind a context without a surface; GPU objects are made on "
                           "the render context only");
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    for (uint32_t i = 0; i < count; ++i)
    {
        // Each new context is made current on the window; the next one shares with it, and so with
        // the render context.
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context)
        {
            VEL_LOG(kLogError, "Could not create a GL context for loading threads: %s", SDL_GetError());
            break;
        }
        if (debugMessages)
            InstallGlDebugOutput(debugMessages);
        pool->mContexts.push_back(context);
    }
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);

    // The check: a context current on no surface answers GL calls.
    bool surfaceless = false;
    if (!pool->mContexts.empty())
    {
        SDL_GL_MakeCurrent(nullptr, nullptr);
        if (pool->mBinding.MakeCurrent(pool->mContexts.front()))
        {
            surfaceless = gl::GetString(GL_VERSION) != nullptr;
            pool->mBinding.MakeCurrent(nullptr);
        }
    }
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(renderContext));
    if (!surfaceless || pool->mContexts.size() != count)
    {
        if (!surfaceless && !pool->mContexts.empty())
            VEL_LOG(kLogError, "GL contexts cannot be current without a surface here; GPU objects are made on the "
                               "render context only");
        for (void* context : pool->mContexts)
            SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
        return false;
    }
    pool->mFree = pool->mContexts;
    mPool = std::move(pool);
    return true;
}

void GpuThreadContexts::Shutdown()
{
    if (!mPool)
        return;
    if (tSlot.mPool == mPool)
        tSlot.Release();
    // Threads that still hold a context keep the pool alive, marked as gone.
    std::shared_ptr<Pool> pool = std::move(mPool);
    std::lock_guard<std::mutex> lock(pool->mMutex);
    pool->mAlive = false;
    size_t held = 0;
    for (void* context : pool->mContexts)
    {
        if (std::find(pool->mFree.begin(), pool->mFree.end(), context) != pool->mFree.end())
            SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
        else
            ++held;
    }
    if (held != 0)
        VEL_LOG(kLogError, "%zu GL context(s) of loading threads are still held as the GPU device goes; they are left "
                           "to the driver",
                held);
    pool->mContexts.clear();
    pool->mFree.clear();
}

GpuThreadContexts::Binding GpuThreadContexts::EnsureCurrent()
{
    if (IsRenderContextCurrent())
        return Binding::Render;
    if (!mPool)
    {
        VEL_LOG(kLogError, "No GL context is current on thread %s, and the device has none for it",
                Thread::GetCurrentThreadName());
        return Binding::None;
    }
    ThreadSlot& slot = tSlot;
    if (slot.mPool == mPool && mPool->mBinding.GetCurrentContext() == slot.mContext)
        return Binding::Thread;
    if (slot.mPool != mPool)
    {
        slot.Release();
        std::lock_guard<std::mutex> lock(mPool->mMutex);
        if (mPool->mFree.empty())
        {
            VEL_LOG(kLogError, "All %zu GL contexts of loading threads are taken; thread %s gets none",
                    mPool->mContexts.size(), Thread::GetCurrentThreadName());
            return Binding::None;
        }
        slot.mContext = mPool->mFree.back();
        mPool->mFree.pop_back();
        slot.mPool = mPool;
    }
    // SDL keeps its own record of the current context; it is cleared so that a later binding
    // through SDL is not mistaken for one already in place.
    if (SDL_GL_GetCurrentContext() != nullptr)
        SDL_GL_MakeCurrent(nullptr, nullptr);
    if (!mPool->mBinding.MakeCurrent(slot.mContext))
    {
        VEL_LOG(kLogError, "Could not make the GL context of thread %s current", Thread::GetCurrentThreadName());
        return Binding::None;
    }
    return Binding::Thread;
}

void GpuThreadContexts::ReleaseCurrentThread()
{
    if (mPool && tSlot.mPool == mPool)
        tSlot.Release();
}

uint32_t GpuThreadContexts::GetCapacity() const
{
    if (!mPool)
        return 0;
    std::lock_guard<std::mutex> lock(mPool->mMutex);
    return static_cast<uint32_t>(mPool->mContexts.size());
}

uint32_t GpuThreadContexts::GetFreeCount() const
{
    if (!mPool)
        return 0;
    std::lock_guard<std::mutex> lock(mPool->mMutex);
    return static_cast<uint32_t>(mPool->mFree.size());
}

bool GpuThreadContexts::IsRenderContextCurrent() const
{
    return mRenderContext != nullptr && SDL_GL_GetCurrentContext() == mRenderContext;
}

}  // namespace vel
