/*
 * Merges the reflected resources of several shaders into one descriptor list, keyed by resource
 * name, and pairs it with named static samplers. addRootSignature collects both in local vectors
 * first and moves them into a GpuRootSignature at the end, so a refused description leaves nothing
 * to free and a null result. The two lookups then run over the finished list, and the index
 * FindDescriptor gives is a position in it. The GpuSampler pointers are kept as given: the
 * signature does not own them, and removing it leaves the samplers alone.
 */
#include "Platform/Gpu/GpuRootSignature.h"

#include "Platform/Gpu/GpuShader.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstring>

namespace vel
{
namespace
{
// Adds the shader's resources that are not there yet; false after an error line on a conflict.
bool AddResources(const GpuShader& shader, std::vector<GpuDescriptorInfo>& descriptors)
{
    for (const GpuShaderResource& resource : shader.mReflection.mShaderResources)
    {
        auto known = std::find_if(descriptors.begin(), descriptors.end(),
                                  [&resource](const GpuDescriptorInfo& d) { return d.mName == resource.mName; });
        if (known == descriptors.end())
        {
            GpuDescriptorInfo descriptor;
            descriptor.mName = resource.mName;
            descriptor.mType = resource.mType;
            descriptor.mUpdateFrequency = resource.mSet;
            descriptor.mBinding = resource.mBinding;
            descriptor.mSize = resource.mSize;
            descriptor.mDimension = resource.mDimension;
            descriptors.push_back(std::move(descriptor));
            continue;
        }
        // The update frequency needs no check of its own, since reflection derives mSet from the
        // kind and binding compared here.
        if (known->mType != resource.mType || known->mBinding != resource.mBinding ||
            known->mDimension != resource.mDimension)
        {
            VEL_LOG(kLogError, "addRootSignature: the shaders disagree on resource %s", resource.mName.c_str());
            return false;
        }
        // Two shaders may report different sizes for one block: with 64 bytes in the first and 96
        // in the second the descriptor ends at 96, enough for both.
        known->mSize = std::max(known->mSize, resource.mSize);
    }
    return true;
}
}  // namespace

// A linear search by exact name; a null name skips the loop and gives kGpuNoDescriptorIndex.
uint32_t GpuRootSignature::FindDescriptor(const char* name) const
{
    for (size_t i = 0; name && i < mDescriptors.size(); ++i)
    {
        if (mDescriptors[i].mName == name)
            return static_cast<uint32_t>(i);
    }
    return kGpuNoDescriptorIndex;
}

bool GpuRootSignature::HasFrequency(uint32_t updateFrequency) const
{
    return std::any_of(mDescriptors.begin(), mDescriptors.end(), [updateFrequency](const GpuDescriptorInfo& d) {
        return d.mUpdateFrequency == updateFrequency;
    });
}

void addRootSignature(GpuDevice* renderer, const GpuRootSignatureDesc* desc, GpuRootSignature** rootSignature)
{
    if (!rootSignature)
        return;
    *rootSignature = nullptr;
    if (!renderer || !desc || !desc->mShaders || desc->mShaderCount == 0)
    {
        VEL_LOG(kLogError, "addRootSignature needs a device and at least one shader");
        return;
    }
    std::vector<GpuDescriptorInfo> descriptors;
    for (uint32_t i = 0; i < desc->mShaderCount; ++i)
    {
        if (!desc->mShaders[i])
        {
            VEL_LOG(kLogError, "addRootSignature: shader %u is missing", i);
            return;
        }
        if (!AddResources(*desc->mShaders[i], descriptors))
            return;
    }
    std::vector<std::string> samplerNames;
    std::vector<GpuSampler*> samplers;
    for (uint32_t i = 0; i < desc->mStaticSamplerCount; ++i)
    {
        const char* name = desc->mStaticSamplerNames ? desc->mStaticSamplerNames[i] : nullptr;
        GpuSampler* sampler = desc->mStaticSamplers ? desc->mStaticSamplers[i] : nullptr;
        if (!name || name[0] == '\0' || !sampler)
        {
            VEL_LOG(kLogError, "addRootSignature: static sampler %u needs a name and a sampler", i);
            return;
        }
        // The two vectors grow together, so a name and its sampler share one index.
        samplerNames.emplace_back(name);
        samplers.push_back(sampler);
    }
    GpuRootSignature* made = VEL_NEW(GpuRootSignature);
    if (!made)
        return;
    made->mDescriptors = std::move(descriptors);
    made->mStaticSamplerNames = std::move(samplerNames);
    made->mStaticSamplers = std::move(samplers);
    *rootSignature = made;
}

void removeRootSignature(GpuDevice*, GpuRootSignature* rootSignature)
{
    VEL_DELETE(rootSignature);
}

}  // namespace vel
