#pragma once
// The GL contexts of the threads other than the one that holds the render context. GPU layer
// sources only.
//
// A thread that creates or fills GPU objects (the main thread, a loading thread) works in a
// context of its own that shares objects with the render context; frames stay on the render
// context. The contexts are made when the device is made, on its thread (SDL makes contexts on a
// window), and handed out on demand: a thread keeps the one it took until it ends or gives it back.
// A thread holds its context without any surface, made current through the platform's own GL
// binding (GLX or EGL), since a window's surface may be current on one thread only and SDL
// offers no surfaceless binding; the device checks at creation that this works.
#include <cstdint>
#include <memory>

struct SDL_Window;

namespace vel
{

class GpuDebugMessages;

class GpuThreadContexts
{
public:
    enum class Binding
    {
        None,    // no context of the device could be made current
        Render,  // the render context is current on the calling thread
        Thread,  // the calling thread's own context is current
    };

    GpuThreadContexts() = default;
    ~GpuThreadContexts() { Shutdown(); }
    GpuThreadContexts(const GpuThreadContexts&) = delete;
    GpuThreadContexts& operator=(const GpuThreadContexts&) = delete;

    // Call with `renderContext` current on `window` through SDL; it is current again on return.
    // Makes `count` contexts sharing objects with it, each reporting debug output to
    // `debugMessages` when given. False, after an error line, when they cannot be made or cannot
    // be current without a surface; the device then works on its render context alone.
    bool Init(SDL_Window* window, void* renderContext, uint32_t count, GpuDebugMessages* debugMessages);
    // Deletes the contexts. A context that another thread still holds cannot be taken from it: it
    // is reported and left to the driver.
    void Shutdown();

    // The render context when it is current on the calling thread; otherwise the thread's own
    // context, taken from the free ones the first time. None, after an error line, when every
    // context is held by another thread.
    Binding EnsureCurrent();
    // Gives the calling thread's context back (it stays current on no thread).
    void ReleaseCurrentThread();

    uint32_t GetCapacity() const;
    uint32_t GetFreeCount() const;
    bool IsRenderContextCurrent() const;

    struct Pool;

private:
    std::shared_ptr<Pool> mPool;
    void* mRenderContext = nullptr;
};

}  // namespace vel
