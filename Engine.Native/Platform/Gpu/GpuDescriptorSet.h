#pragma once
// Descriptor sets: tables of what a root signature's descriptors of one update frequency are bound
// to, mMaxSets slots of them, kept on the CPU. updateDescriptorSet fills entries of one slot;
// cmdBindDescriptorSet (GpuCommandBuffer.h) binds a slot, and the queue reads the slot's entries
// when it runs the command: each uniform buffer to its block's binding point
// (glBindBufferRange), each texture to its unit (glBindTextureUnit) with the root signature's
// static sampler. An entry never filled binds nothing.
//
// An update is refused, with an error line, for a slot beyond mMaxSets, a descriptor of another
// update frequency or kind, a uniform buffer smaller than its block, a texture of another
// dimension or a multisampled one; the slot's other entries keep their values. Sets make no GL
// object: any thread may add, fill and remove them, though never one slot while a queue reads it.
#include <cstdint>
#include <vector>

namespace vel
{

class GpuDevice;
struct GpuBuffer;
struct GpuRootSignature;
struct GpuTexture;

struct GpuDescriptorSetDesc
{
    GpuRootSignature* mRootSignature = nullptr;
    uint32_t mUpdateFrequency = 0;  // 1 per effect, 2 per batch
    uint32_t mMaxSets = 0;
};

// One entry to fill: the descriptor at mIndex of the root signature, and the address of the
// texture or buffer to bind there (one of the two). Arrays of descriptors are not made.
struct GpuDescriptorData
{
    uint32_t mIndex = 0;
    GpuTexture* const* ppTextures = nullptr;
    GpuBuffer* const* ppBuffers = nullptr;
};

struct GpuDescriptorEntry
{
    uint32_t mDescriptorIndex = 0;  // in the root signature
    GpuTexture* mTexture = nullptr;
    GpuBuffer* mBuffer = nullptr;
};

struct GpuDescriptorSet
{
    GpuRootSignature* mRootSignature = nullptr;
    uint32_t mUpdateFrequency = 0;
    uint32_t mMaxSets = 0;
    // The descriptors of this frequency, as positions in the root signature.
    std::vector<uint32_t> mDescriptorIndices;
    // mMaxSets slots of one entry per descriptor of mDescriptorIndices.
    std::vector<GpuDescriptorEntry> mEntries;

    // The entries of slot `index` (mDescriptorIndices.size() of them).
    const GpuDescriptorEntry* GetSlot(uint32_t index) const;
};

// The set, or null after an error line: no root signature, no slots, or no descriptor of that
// update frequency in the root signature.
void addDescriptorSet(GpuDevice* renderer, const GpuDescriptorSetDesc* desc, GpuDescriptorSet** descriptorSet);
// Null is ignored.
void removeDescriptorSet(GpuDevice* renderer, GpuDescriptorSet* descriptorSet);
void updateDescriptorSet(GpuDevice* renderer, uint32_t index, GpuDescriptorSet* descriptorSet, uint32_t count,
                         const GpuDescriptorData* params);

}  // namespace vel
