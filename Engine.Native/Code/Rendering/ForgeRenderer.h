#pragma once
// The renderer's texture creation and removal. Pixel data handed to a create call must come from
// the tagged allocator (VEL_ALLOC); the renderer owns it from the call on, also when it refuses
// the texture. Any thread may create textures.
//
// Until the GPU layer is connected, a created texture is a bookkeeping object (ForgeTexture.h):
// its pixel data is released at once. Width and height (and depth) must be above 0, and a
// block-compressed texture must measure a multiple of 4 texels: anything else is reported and
// refused with null.
#include "Rendering/ForgeTexture.h"
#include "Rendering/SurfaceFormat.h"

#include <cstdint>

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
};

}  // namespace vel
