#pragma once
// The GPU device: an OpenGL 4.5 core context on the game window, with the GL functions loaded and
// a description of the adapter. The context is current on one thread at a time: Init leaves it
// current on the calling thread, ReleaseCurrent gives it up, and MakeCurrent takes it on the
// calling thread (the render thread). Clip space follows the Direct3D rules the engine's maths
// assume: depth 0 to 1, and the first row of every image is its top.
#include <cstdint>
#include <string>

struct SDL_Window;

namespace vel
{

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
};

class GpuDevice
{
public:
    static constexpr int kGlMajorVersion = 4;
    static constexpr int kGlMinorVersion = 5;

    GpuDevice() = default;
    ~GpuDevice() { Shutdown(); }
    GpuDevice(const GpuDevice&) = delete;
    GpuDevice& operator=(const GpuDevice&) = delete;

    // The window must have been made for OpenGL. False, after an error line, when no 4.5 core
    // context can be made or the driver lacks a function the layer needs.
    bool Init(SDL_Window* window);
    // Call with the context current on this thread or on no thread.
    void Shutdown();
    bool IsInitialised() const { return mContext != nullptr; }

    bool MakeCurrent();
    bool ReleaseCurrent();

    SDL_Window* GetWindow() const { return mWindow; }
    // The window's drawable size in pixels.
    void GetDrawableSize(uint32_t& width, uint32_t& height) const;
    const GpuAdapterInfo& GetAdapterInfo() const { return mAdapter; }

private:
    void DescribeAdapter();

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    GpuAdapterInfo mAdapter;
};

}  // namespace vel
