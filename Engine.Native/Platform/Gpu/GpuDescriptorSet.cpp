/*
 * Builds and fills tables that say which buffer or texture each descriptor of one update frequency
 * uses. addDescriptorSet picks the matching descriptors of the root signature and lays the slots
 * out in one flat array, and updateDescriptorSet finds an entry through mDescriptorIndices and
 * writes it once CanFill agrees. The set holds plain pointers and owns none of what they name; the
 * root signature in particular is read again on each update, so it must outlive them.
 */
#include "Platform/Gpu/GpuDescriptorSet.h"

#include "Platform/Gpu/GpuBuffer.h"
#include "Platform/Gpu/GpuResourceTypes.h"
#include "Platform/Gpu/GpuRootSignature.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>

namespace vel
{
namespace
{
// False, after an error line, when `param` cannot fill `descriptor`.
bool CanFill(const GpuDescriptorInfo& descriptor, const GpuDescriptorData& param)
{
    if (descriptor.mType == kGpuDescriptorUniformBuffer)
    {
        const GpuBuffer* buffer = param.ppBuffers ? *param.ppBuffers : nullptr;
        // Giving a texture along with the buffer is refused too, so an entry's kind is never
        // ambiguous.
        if (!buffer || param.ppTextures || buffer->mSize < descriptor.mSize)
        {
            VEL_LOG(kLogError, "updateDescriptorSet: uniform block %s takes one buffer of at least %u bytes",
                    descriptor.mName.c_str(), descriptor.mSize);
            return false;
        }
        return true;
    }
    const GpuTexture* texture = param.ppTextures ? *param.ppTextures : nullptr;
    // A depth of 16 gives 3 and a depth of 1 gives 2. A missing texture also gives 2, but the null
    // test below refuses it first.
    const uint32_t dimension = texture && texture->mDepth > 1 ? 3 : 2;
    if (!texture || param.ppBuffers || texture->mSampleCount != 1 || dimension != descriptor.mDimension)
    {
        VEL_LOG(kLogError, "updateDescriptorSet: texture %s takes one single-sampled %uD texture",
                descriptor.mName.c_str(), descriptor.mDimension);
        return false;
    }
    return true;
}
}  // namespace

// Slots lie one after another: with 3 descriptors per slot, slot 2 starts at entry 6. Null for an
// index beyond the last slot.
const GpuDescriptorEntry* GpuDescriptorSet::GetSlot(uint32_t index) const
{
    return index < mMaxSets ? mEntries.data() + static_cast<size_t>(index) * mDescriptorIndices.size() : nullptr;
}

void addDescriptorSet(GpuDevice* renderer, const GpuDescriptorSetDesc* desc, GpuDescriptorSet** descriptorSet)
{
    if (!descriptorSet)
        return;
    *descriptorSet = nullptr;
    if (!renderer || !desc || !desc->mRootSignature || desc->mMaxSets == 0)
    {
        VEL_LOG(kLogError, "addDescriptorSet needs a device, a root signature and at least one set");
        return;
    }
    std::vector<uint32_t> indices;
    const std::vector<GpuDescriptorInfo>& descriptors = desc->mRootSignature->mDescriptors;
    // Keeps root signature order: update frequencies 0, 1, 2, 1 and a wanted frequency of 1 give
    // the indices 1 and 3.
    for (size_t i = 0; i < descriptors.size(); ++i)
    {
        if (descriptors[i].mUpdateFrequency == desc->mUpdateFrequency)
            indices.push_back(static_cast<uint32_t>(i));
    }
    if (indices.empty())
    {
        VEL_LOG(kLogError, "addDescriptorSet: the root signature has no descriptor of update frequency %u",
                desc->mUpdateFrequency);
        return;
    }
    GpuDescriptorSet* made = VEL_NEW(GpuDescriptorSet);
    if (!made)
        return;
    made->mRootSignature = desc->mRootSignature;
    made->mUpdateFrequency = desc->mUpdateFrequency;
    made->mMaxSets = desc->mMaxSets;
    made->mEntries.resize(static_cast<size_t>(desc->mMaxSets) * indices.size());
    // Each entry names its own descriptor, so a slot can be read without mDescriptorIndices. Two
    // slots of the indices 1 and 3 hold 1, 3, 1, 3.
    for (size_t slot = 0; slot < desc->mMaxSets; ++slot)
    {
        for (size_t i = 0; i < indices.size(); ++i)
            made->mEntries[slot * indices.size() + i].mDescriptorIndex = indices[i];
    }
    // Moved only now, because the loops above still need the indices and their count.
    made->mDescriptorIndices = std::move(indices);
    *descriptorSet = made;
}

void removeDescriptorSet(GpuDevice*, GpuDescriptorSet* descriptorSet)
{
    VEL_DELETE(descriptorSet);
}

void updateDescriptorSet(GpuDevice*, uint32_t index, GpuDescriptorSet* descriptorSet, uint32_t count,
                         const GpuDescriptorData* params)
{
    if (!descriptorSet || (count > 0 && !params))
    {
        VEL_LOG(kLogError, "updateDescriptorSet needs a set and its entries");
        return;
    }
    if (index >= descriptorSet->mMaxSets)
    {
        VEL_LOG(kLogError, "updateDescriptorSet: slot %u lies beyond the set's %u", index, descriptorSet->mMaxSets);
        return;
    }
    const std::vector<uint32_t>& indices = descriptorSet->mDescriptorIndices;
    GpuDescriptorEntry* slot = descriptorSet->mEntries.data() + static_cast<size_t>(index) * indices.size();
    // Entries are taken one by one: a refused one is skipped, and those before and after it still
    // take effect.
    for (uint32_t i = 0; i < count; ++i)
    {
        const GpuDescriptorData& param = params[i];
        auto position = std::find(indices.begin(), indices.end(), param.mIndex);
        if (position == indices.end())
        {
            VEL_LOG(kLogError, "updateDescriptorSet: descriptor %u is not one of the set's update frequency %u",
                    param.mIndex, descriptorSet->mUpdateFrequency);
            continue;
        }
        // The index is in range here: it was found among positions that addDescriptorSet took from
        // this same list.
        const GpuDescriptorInfo& descriptor = descriptorSet->mRootSignature->mDescriptors[param.mIndex];
        if (!CanFill(descriptor, param))
            continue;
        GpuDescriptorEntry& entry = slot[position - indices.begin()];
        // CanFill has checked that the pointer for this kind is there. The other member is
        // cleared, so an entry holds either a texture or a buffer.
        entry.mTexture = descriptor.mType == kGpuDescriptorTexture ? *param.ppTextures : nullptr;
        entry.mBuffer = descriptor.mType == kGpuDescriptorUniformBuffer ? *param.ppBuffers : nullptr;
    }
}

}  // namespace vel
