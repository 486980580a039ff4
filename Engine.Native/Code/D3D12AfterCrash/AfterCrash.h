#pragma once
// D3D12AfterCrash: GPU crash markers over the GPU layer. A Device wraps the GPU device and makes
// marker buffers: 32-bit slots in mapped read-back memory that the CPU can read, and reset, at any
// time. A command buffer writes a marker into a slot once the GPU has done the work recorded before
// it (WriteMarker with marker-out mode), so after a GPU fault the slots show how far the GPU got
// without any further GPU work. Every slot of a new buffer holds kUnwrittenMarker.
//
// Objects come from the tagged allocator and are released with `delete`, which gives their memory
// back to it: a buffer removes its GPU buffer, so it goes before its device's GPU device does.
// Marker writes are recorded on the thread that records the command buffer; the buffer has no lock.
#include <cstdint>

namespace vel
{

class GpuDevice;
struct GpuBuffer;
struct GpuCmd;

namespace D3D12AfterCrash
{

// 0 on success, a negative code otherwise.
using Result = int32_t;
constexpr Result kOk = 0;
constexpr Result kInvalidArgument = -1;
constexpr Result kOutOfMemory = -2;
constexpr Result kBufferCreationFailed = -3;

// What a slot holds until a marker reaches it.
constexpr uint32_t kUnwrittenMarker = 51;

struct BufferDesc
{
    uint32_t mMarkerCount = 0;
};

class Buffer
{
public:
    virtual ~Buffer() = default;
    // Records the write of `value` into slot `index` on the command buffer; `mode` is a
    // GpuWriteImmediateMode (2: once the work before it has completed).
    virtual void WriteMarker(GpuCmd* cmd, uint32_t index, uint32_t value, uint32_t mode) = 0;
    virtual void WriteMarkerImmediate(GpuCmd* cmd, uint32_t index, uint32_t value, uint32_t mode) = 0;

    static void operator delete(void* block);
};

class Device
{
public:
    virtual ~Device() = default;
    // A buffer of desc->mMarkerCount slots (its bytes rounded up to whole 16-byte rows) and the
    // address of its first slot in `mapped`.
    virtual Result CreateBuffer(const BufferDesc* desc, Buffer** out, void** mapped) = 0;

    static void operator delete(void* block);
};

class DeviceImpl final : public Device
{
public:
    explicit DeviceImpl(GpuDevice* device) : mDevice(device) {}
    Result CreateBuffer(const BufferDesc* desc, Buffer** out, void** mapped) override;

private:
    GpuDevice* mDevice;
};

class BufferImpl final : public Buffer
{
public:
    ~BufferImpl() override;
    void WriteMarker(GpuCmd* cmd, uint32_t index, uint32_t value, uint32_t mode) override;
    void WriteMarkerImmediate(GpuCmd* cmd, uint32_t index, uint32_t value, uint32_t mode) override;
    GpuBuffer* GetResource() const { return mResource; }

private:
    friend class DeviceImpl;
    GpuBuffer* mResource = nullptr;
    uint32_t mMarkerCount = 0;
};

// The bytes of a buffer of `markerCount` slots: ((markerCount + 3) / 4) x 16.
uint64_t GetBufferBytes(uint32_t markerCount);

Result CreateDevice(GpuDevice* device, Device** out);

}  // namespace D3D12AfterCrash
}  // namespace vel
