#pragma once
// Buffers: vertex, index, uniform and read-back memory.
//
// Where the memory lives decides how the CPU reaches it: a GpuOnly buffer only through uploads
// (beginUpdateResource and endUpdateResource); a CpuToGpu buffer with the persistent-map flag
// through mCpuMappedAddress, writes there reaching the GPU's later commands without a flush; a
// GpuToCpu buffer (read-back) is always mapped, and what the GPU wrote there can be read once the
// fence of the submit that wrote it has signalled. A read-back buffer with the CPU-write flag may
// also be written through its mapping (markers the CPU resets and the GPU overwrites). A buffer
// holds 1 to kGpuMaxBufferSize bytes.
// Buffers are made through the resource loader's addResource.
#include "Platform/Gpu/GpuObjectFence.h"
#include "Platform/Gpu/GpuResourceTypes.h"

#include <cstdint>
#include <string>

namespace vel
{

class GpuDevice;

constexpr uint64_t kGpuMaxBufferSize = 1ull << 30;

enum class GpuMemoryUsage : uint8_t
{
    GpuOnly,
    CpuToGpu,
    GpuToCpu,
};

enum GpuBufferFlags : uint32_t
{
    kGpuBufferFlagNone = 0,
    kGpuBufferFlagPersistentMap = 0x1,
    kGpuBufferFlagCpuWrite = 0x2,  // GpuToCpu only
};

struct GpuBufferDesc
{
    uint64_t mSize = 0;
    GpuMemoryUsage mMemoryUsage = GpuMemoryUsage::GpuOnly;
    uint32_t mFlags = kGpuBufferFlagNone;
    uint32_t mDescriptors = kGpuDescriptorNone;  // vertex, index or uniform buffer
    GpuResourceState mStartState = GpuResourceState::Common;
    const char* mName = nullptr;
};

struct GpuBuffer
{
    GpuDevice* mDevice = nullptr;
    uint64_t mSize = 0;
    GpuMemoryUsage mMemoryUsage = GpuMemoryUsage::GpuOnly;
    uint32_t mFlags = 0;
    uint32_t mDescriptors = 0;
    GpuResourceState mCurrentState = GpuResourceState::Undefined;
    void* mCpuMappedAddress = nullptr;  // null unless mapped
    std::string mName;

    // OpenGL's side, for the layer.
    uint32_t mGlName = 0;
    GpuObjectFence mFence;
    // The layer's own mapping the buffer lives in (guard pages included), or null when the driver
    // holds the memory.
    void* mClientMemory = nullptr;
    uint64_t mClientMemoryBytes = 0;
};

// The buffer in the calling thread's context with `data` (mSize bytes, or null) as its first
// contents, or null after an error line. Callers make buffers through addResource.
GpuBuffer* CreateGpuBuffer(GpuDevice* renderer, const GpuBufferDesc& desc, const void* data);

// Null is ignored.
void removeBuffer(GpuDevice* renderer, GpuBuffer* buffer);

}  // namespace vel
