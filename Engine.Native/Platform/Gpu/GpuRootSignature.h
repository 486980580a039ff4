#pragma once
// Root signatures: the descriptors (named uniform blocks and textures) that the shaders of one
// pipeline read, each with its update frequency and binding (GpuShader.h), and the static samplers
// they sample with.
//
// The descriptors are the union of the shaders' resources, in the order the shaders list them; a
// name met again must have the same kind and binding. Static samplers are kept by name; every
// texture of the signature is sampled through its first static sampler (GLSL has no separate
// sampler objects to name), or through the texture's own defaults when there is none.
//
// Root signatures make no GL object: any thread may add and remove them.
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class GpuDevice;
struct GpuSampler;
struct GpuShader;

constexpr uint32_t kGpuNoDescriptorIndex = 0xFFFFFFFFu;

struct GpuDescriptorInfo
{
    std::string mName;
    uint32_t mType = 0;       // kGpuDescriptorUniformBuffer or kGpuDescriptorTexture
    uint32_t mUpdateFrequency = 0;
    uint32_t mBinding = 0;    // binding point of a block, unit of a texture
    uint32_t mSize = 0;       // bytes a block reads; 0 for a texture
    uint32_t mDimension = 0;  // 2 or 3 for a texture
};

struct GpuRootSignatureDesc
{
    GpuShader** mShaders = nullptr;
    uint32_t mShaderCount = 0;
    const char** mStaticSamplerNames = nullptr;
    GpuSampler** mStaticSamplers = nullptr;
    uint32_t mStaticSamplerCount = 0;
};

struct GpuRootSignature
{
    std::vector<GpuDescriptorInfo> mDescriptors;
    std::vector<std::string> mStaticSamplerNames;
    std::vector<GpuSampler*> mStaticSamplers;

    // The position of the descriptor named `name`, or kGpuNoDescriptorIndex.
    uint32_t FindDescriptor(const char* name) const;
    bool HasFrequency(uint32_t updateFrequency) const;
};

// The root signature, or null after an error line (no shader, a conflict between shaders, a
// static sampler without a name or sampler).
void addRootSignature(GpuDevice* renderer, const GpuRootSignatureDesc* desc, GpuRootSignature** rootSignature);
// Null is ignored.
void removeRootSignature(GpuDevice* renderer, GpuRootSignature* rootSignature);

}  // namespace vel
