/*
 * Makes buffers of 32-bit markers that GPU commands write and the CPU can read through a lasting
 * mapping. A device object creates each buffer, fills it with the unwritten value and hands out
 * both the buffer object and its mapped address; the buffer then records marker writes into
 * command buffers. The objects live in tagged memory, which their own operator delete gives back.
 */
#include "Code/D3D12AfterCrash/AfterCrash.h"

#include "Platform/Gpu/GpuBuffer.h"
#include "Platform/Gpu/GpuCommandBuffer.h"
#include "Platform/Gpu/GpuResourceLoader.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <new>
#include <vector>

namespace vel::D3D12AfterCrash
{
namespace
{
constexpr size_t kObjectAlignment = 8;
constexpr uint64_t kMarkerBytes = 4;
// Buffers are made of whole rows of four markers.
constexpr uint64_t kRowMarkers = 4;
constexpr uint64_t kRowBytes = 16;

// Returns null when the allocation fails, without running the constructor. T must not need more
// than 8-byte alignment.
template <typename T, typename... Args>
T* NewTagged(const char* function, Args&&... args)
{
    void* block = TaggedMemalign(kObjectAlignment, sizeof(T), __FILE__, __LINE__, function);
    return block ? new (block) T(std::forward<Args>(args)...) : nullptr;
}
}  // namespace

// The block came from TaggedMemalign, so it has to go back through TaggedFree and not the global
// delete.
void Buffer::operator delete(void* block)
{
    TaggedFree(block, __FILE__, __LINE__, "D3D12AfterCrash::Buffer");
}

void Device::operator delete(void* block)
{
    TaggedFree(block, __FILE__, __LINE__, "D3D12AfterCrash::Device");
}

// Rounds up to whole rows: 4 markers take 16 bytes and 5 take 32. The constants are 64-bit, so the
// addition cannot wrap for large counts.
uint64_t GetBufferBytes(uint32_t markerCount)
{
    return (markerCount + kRowMarkers - 1) / kRowMarkers * kRowBytes;
}

Result CreateDevice(GpuDevice* device, Device** out)
{
    if (!out)
        return kInvalidArgument;
    *out = nullptr;
    if (!device)
        return kInvalidArgument;
    DeviceImpl* made = NewTagged<DeviceImpl>("D3D12AfterCrash::CreateDevice", device);
    if (!made)
        return kOutOfMemory;
    *out = made;
    return kOk;
}

// Both outputs are set to null before the description is checked and filled only on full success,
// so a later failure leaves no half-made buffer with the caller.
Result DeviceImpl::CreateBuffer(const BufferDesc* desc, Buffer** out, void** mapped)
{
    if (!out || !mapped)
        return kInvalidArgument;
    *out = nullptr;
    *mapped = nullptr;
    if (!desc || desc->mMarkerCount == 0)
        return kInvalidArgument;
    BufferImpl* made = NewTagged<BufferImpl>("D3D12AfterCrash::DeviceImpl::CreateBuffer");
    if (!made)
        return kOutOfMemory;
    const uint64_t bytes = GetBufferBytes(desc->mMarkerCount);
    // Covers the padding as well: 5 markers need 8 initial values, because the load reads the
    // buffer's full size.
    const std::vector<uint32_t> unwritten(bytes / kMarkerBytes, kUnwrittenMarker);
    GpuBufferDesc bufferDesc;
    bufferDesc.mSize = bytes;
    bufferDesc.mMemoryUsage = GpuMemoryUsage::GpuToCpu;
    bufferDesc.mFlags = kGpuBufferFlagPersistentMap | kGpuBufferFlagCpuWrite;
    bufferDesc.mStartState = GpuResourceState::CopyDest;
    bufferDesc.mName = "AfterCrash markers";
    GpuBufferLoadDesc load;
    load.mDesc = &bufferDesc;
    load.mData = unwritten.data();
    load.mBuffer = &made->mResource;
    addResource(mDevice, &load, nullptr);
    if (!made->mResource || !made->mResource->mCpuMappedAddress)
    {
        VEL_LOG(kLogError, "The crash-marker buffer of %u markers could not be made", desc->mMarkerCount);
        delete made;
        return kBufferCreationFailed;
    }
    made->mMarkerCount = desc->mMarkerCount;
    *mapped = made->mResource->mCpuMappedAddress;
    *out = made;
    return kOk;
}

BufferImpl::~BufferImpl()
{
    // Removing the GPU buffer unmaps it; nothing the CPU wrote needs to reach the GPU.
    removeBuffer(nullptr, mResource);
}

void BufferImpl::WriteMarker(GpuCmd* cmd, uint32_t index, uint32_t value, uint32_t mode)
{
    WriteMarkerImmediate(cmd, index, value, mode);
}

void BufferImpl::WriteMarkerImmediate(GpuCmd* cmd, uint32_t index, uint32_t value, uint32_t mode)
{
    // The limit is the requested count, not the rounded size: with 5 markers, index 5 is refused
    // although the buffer has room for 8.
    if (index >= mMarkerCount)
    {
        VEL_LOG(kLogError, "Crash marker %u is outside the buffer's %u markers", index, mMarkerCount);
        return;
    }
    // The offset is in bytes, so marker 3 lands at 12. The mode is cast unchecked and must already
    // be a GpuWriteImmediateMode value.
    cmdWriteBufferImmediate(cmd, mResource, index * kMarkerBytes, value, static_cast<GpuWriteImmediateMode>(mode));
}

}  // namespace vel::D3D12AfterCrash
