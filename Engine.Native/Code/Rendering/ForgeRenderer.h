#pragma once
// The renderer's texture creation and removal. Pixel data handed to a create call must come from
// the tagged allocator (VEL_ALLOC); the renderer owns it from the call on, also when it refuses
// the texture. Any thread may create textures.
//
// Until the GPU layer is connected, a created texture is a bookkeeping object (ForgeTexture.h):
// its pixel data is released at once. Width and height (and depth) must be above 0, and a
// block-compressed texture must measure a multiple of 4 texels: anything else is reported and
// refused with null.
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/SurfaceFormat.h"

#include <cstdint>
#include <string>

struct SDL_Window;

namespace vel
{

class GpuDevice;

class ForgeRenderer
{
public:
    // The device the renderer draws with: the GPU device the application shell created, or null.
    // Set and cleared on the main thread; the device must outlive its time here.
    static void SetRenderer(GpuDevice* device);
    static GpuDevice* GetRenderer();
    // Bytes of video memory of the active adapter: the device's figure. Without a device, the
    // figure the system's OpenGL driver gives for the software rasteriser this machine draws with
    // when it has no GPU (Mesa's llvmpipe), which may use all of the system's memory.
    static uint64_t GetDedicatedVideoMemory();
    // Bytes of system memory the adapter may share: the system's physical memory. Also logged as
    // "Shared system graphics memory %llu MB".
    static uint64_t GetSharedSystemMemory();

    // `cpuBuffer` is the address of pixel memory that a movie plane keeps for later uploads, 0
    // otherwise; `immediate` asks for the GPU texture at once instead of at the next frame begin.
    static Texture2D* CreateTexture2D(int32_t width, int32_t height, SurfaceFormat format, uint8_t* data,
                                      uint32_t size, const char* name, uint64_t cpuBuffer, uint32_t mipLevels,
                                      bool immediate);
    static Texture3D* CreateTexture3D(int32_t width, int32_t height, int32_t depth, SurfaceFormat format,
                                      uint8_t* data, uint32_t size, const char* name);
    // Null and textures not in use are ignored.
    static void RemoveTexture(ForgeTexture* texture, bool immediate);
    // Bytes of pixel data held by the textures that exist.
    static uint64_t GetTextureMemoryUsed();

    // The device and its frames (ForgeRendererDevice.cpp). The device is an OpenGL 4.5 core
    // context on the game window with a swap chain of three images. One thread at a time holds the
    // context, under the render lock: the main thread while it initialises, loads, resizes,
    // unloads or exits the renderer, the render thread from CmdRecord_BeginFrame to
    // CmdRecord_EndFrame. Between those calls the context is current on no thread.
    //
    // Creates the device; false (after an error box) when the window gets no 4.5 core context.
    // The GL driver of the window's display draws: an adapter named by GraphicsAdapter cannot be
    // chosen, and a failure with one set reverts the option to "AUTO".
    static bool InitForgeRenederer(const char* appName, SDL_Window* window);
    // Creates the swap chain for the render size `width` x `height`; its images take `swapWidth`
    // x `swapHeight` (0 takes the render size). A loaded renderer is unloaded first; with
    // `keepSwapChain` the swap chain stays. False, logged, when there is no device or no image.
    static bool Load(uint32_t width, uint32_t height, bool vsync, SDL_Window* window, uint32_t swapWidth,
                     uint32_t swapHeight, bool keepSwapChain);
    // The window-resize path: the swap chain's images are made again at the new size.
    static void Resize(uint32_t width, uint32_t height, bool vsync, SDL_Window* window, uint32_t swapWidth,
                       uint32_t swapHeight);
    static void Unload(bool keepSwapChain);
    // Releases the device; "ForgeRenderer exit called twice." and nothing else when it is gone or
    // still loaded.
    static void Exit();
    static bool IsLoaded();

    // Render thread: takes the context and begins a frame in the next swap-chain image.
    static bool CmdRecord_BeginFrame();
    // Clears the frame's image (colour in 0..1); depth and the second target do not exist yet.
    static void CmdRecord_Clear(float red, float green, float blue, float alpha, bool clearColor, bool clearDepth,
                                bool clearSecond);
    // Presents the frame and gives the context up.
    static void CmdRecord_EndFrame();
    // Frames presented since the swap chain was made.
    static uint64_t GetPresentCount();

    // The target the game image is drawn into before the blit to the swap chain; null until the
    // renderer makes render targets.
    static const ForgeTexture* GetBlitTarget();
    // The size that the last Load or Resize gave the swap chain.
    static void GetBackBufferSize(uint32_t& width, uint32_t& height);
    // "%s (vendor id: %s   model id: %s   rev: %s)" of the adapter, or "uninitialized".
    static void GetGpuDescription(std::string& description);
    // The main thread's frame index, advanced once per frame modulo 3.
    static void AdvanceFrameIndex();
    static uint32_t GetFrameIndex();
};

}  // namespace vel
