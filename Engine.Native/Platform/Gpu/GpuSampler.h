#pragma once
// Samplers: how a shader reads a texture (filters and addressing). Samplers are shared by every
// context of the device.
#include <cstdint>

namespace vel
{

class GpuDevice;

enum class GpuFilter : uint8_t
{
    Nearest,
    Linear,
};

enum class GpuMipMapMode : uint8_t
{
    Nearest,
    Linear,
};

enum class GpuAddressMode : uint8_t
{
    Mirror,
    Repeat,
    ClampToEdge,
    ClampToBorder,
};

struct GpuSamplerDesc
{
    GpuFilter mMinFilter = GpuFilter::Linear;
    GpuFilter mMagFilter = GpuFilter::Linear;
    GpuMipMapMode mMipMapMode = GpuMipMapMode::Linear;
    GpuAddressMode mAddressU = GpuAddressMode::Repeat;
    GpuAddressMode mAddressV = GpuAddressMode::Repeat;
    GpuAddressMode mAddressW = GpuAddressMode::Repeat;
    float mMipLodBias = 0.0f;
};

struct GpuSampler
{
    GpuDevice* mDevice = nullptr;
    uint32_t mGlName = 0;
};

// The sampler, or null after an error line.
void addSampler(GpuDevice* renderer, const GpuSamplerDesc* desc, GpuSampler** sampler);
// Null is ignored.
void removeSampler(GpuDevice* renderer, GpuSampler* sampler);

}  // namespace vel
