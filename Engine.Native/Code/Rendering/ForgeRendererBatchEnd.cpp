// Closing the current batch (render thread): the effect's uniforms and descriptor sets, the
// pipeline, the targets with their pending clears, the meshes converted into the effect's vertex
// layout and split into sub-batches where their textures change, one draw per sub-batch, and the
// staged geometry uploaded into the frame slot's buffers.
//
// Staged geometry starts at 0 in the staging buffers on every close and lands in the frame slot's
// buffers from the cursors on; a sub-batch draws from the place its own data was staged at, so a
// sub-batch that is skipped never shifts the ones after it.
//
// A sub-batch binds its own textures: the first main and second texture any of its meshes has
// (the blank texture where none has one). A mesh without a texture joins the running sub-batch; a
// mesh whose texture differs from the sub-batch's starts the next one, so no textured mesh is ever
// drawn with another mesh's texture. A sub-batch also ends before its vertices would pass the
// reach of 16-bit indices.
#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/Profiler.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/GrannyMeshData.h"
#include "Code/Rendering/BatchState.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Platform/Gpu/GpuCommandBuffer.h"
#include "Platform/Gpu/GpuDescriptorSet.h"
#include "Platform/Gpu/GpuShader.h"
#include "Platform/Gpu/GpuSwapChain.h"
#include "Platform/Os/Log.h"

#include <tsl/robin_map.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace vel
{
namespace
{

// Turns the queued meshes into recorded GPU commands. CmdRecord_End drops batches that cannot be
// drawn, takes the render lock and calls CloseBatch, which fills the uniform copies, points
// descriptors at them, picks a set and a pipeline, and lets drawEffect record the draws. The steps
// read effect and state from gBatchState, so neither may change during a close. New sets, uniform
// copies and geometry space are handed out in ascending order within a frame slot;
// ResetBatchFrameState and ResetGeometryCursors start them over.
constexpr uint32_t kDescriptorTexture = 2;
constexpr uint32_t kDescriptorSampler = 1;
constexpr uint32_t kDescriptorUniformBuffer = 128;
// Vertices one sub-batch may hold: its 16-bit indices count from its first vertex.
constexpr uint32_t kSubBatchVertexLimit = 65536;

struct TexturePairHash
{
    // The factor 31 makes the order count, so (A, B) and (B, A) usually hash differently. A
    // collision costs only time, since the map still compares the whole pair.
    size_t operator()(const std::pair<const void*, const void*>& key) const
    {
        return std::hash<const void*>()(key.first) * 31u + std::hash<const void*>()(key.second);
    }
};

// Descriptor-set use of one effect in the current frame slot.
struct EffectFrameSets
{
    // An index into the sets of all frame slots, not a count: slot 2 with 16 sets per frame starts
    // at 32.
    uint32_t mNextPerEffectSet = 0;
    uint32_t mNextPerBatchSet = 0;
    tsl::robin_map<uint64_t, uint32_t> mPerEffectCache;
    // Keyed by the GPU textures of the mesh (main, second) themselves, so two pairs never share a set.
    tsl::robin_map<std::pair<const void*, const void*>, uint32_t, TexturePairHash> mPerBatchCache;
};

EffectFrameSets gEffectFrameSets[kShaderEffectCount];
// Vertices written per frame slot and 2D geometry set, indices per frame slot.
uint32_t gVertexCursors[kFrameSlots][kGeometrySetSizeCount] = {};
// One cursor per slot serves all geometry sets, because the indices of every 2D effect go into the
// same index buffer of the slot, while each geometry set has its own vertex buffer.
uint32_t gIndexCursors[kFrameSlots] = {};

// The descriptor entries of one step, in the thread's bump memory.
struct DescriptorSpan
{
    GpuDescriptorData* mEntries = nullptr;
    uint32_t mCapacity = 0;
    uint32_t mCount = 0;

    GpuDescriptorData* Add(uint32_t index)
    {
        VEL_CHECK(mCount < mCapacity, "descCnt < descriptorData.size()", nullptr);
        // Tested again so that a full span returns null whatever the check macro does; the callers
        // then give up the draw instead of writing past the entries.
        if (mCount >= mCapacity)
            return nullptr;
        // The bump memory is raw, so the entry is constructed in place, and fields the caller
        // leaves alone keep their defaults.
        GpuDescriptorData* entry = new (&mEntries[mCount++]) GpuDescriptorData();
        entry->mIndex = index;
        return entry;
    }
};

DescriptorSpan TakeSpan(ThreadBumpAllocator& bump, const ShaderEffect& effect)
{
    DescriptorSpan span;
    // One entry per resource is enough for either descriptor step, since each adds at most one per
    // resource. The memory belongs to the caller's bump mark and is gone after the rewind.
    span.mCapacity = static_cast<uint32_t>(effect.mResources.size());
    if (span.mCapacity > 0)
        span.mEntries = static_cast<GpuDescriptorData*>(bump.Alloc(sizeof(GpuDescriptorData) * span.mCapacity, 8));
    if (!span.mEntries)
        span.mCapacity = 0;
    return span;
}

const char* EffectName(uint8_t effect)
{
    return ForgeRenderer::GetShaderEffectName(effect);
}

uint8_t CurrentEffectType()
{
    return static_cast<uint8_t>(gBatchState.mEffect);
}

// Hands out the global effect itself, so changes to its copy counters last beyond the close. The
// current effect must be a real one; CmdRecord_End turns Max away before this is reached.
ShaderEffect& CurrentShaderEffect()
{
    return gShaderEffects[CurrentEffectType()];
}

// Effect, targets, transform, blend and depth state are left alone and carry over to the next
// batch.
void EmptyBatch()
{
    gBatchState.mScissorEnabled = false;
    gBatchState.mBatchKind = 0;
    gBatchState.mMeshCount = 0;
}

// Three 8-bit sums, byte k into sum k mod 3, in the low three bytes.
uint32_t UniformChecksum(const uint8_t* bytes, uint32_t count)
{
    // The sums wrap at 256. Bytes 1, 2, 3, 4 give 1 + 4 = 5, 2 and 3, packed as 0x030205. With a
    // count of 0 the result is 0.
    uint8_t sums[3] = {};
    for (uint32_t k = 0; k < count; ++k)
        sums[k % 3] = static_cast<uint8_t>(sums[k % 3] + static_cast<int8_t>(bytes[k]));
    return sums[0] | (sums[1] << 8) | (sums[2] << 16);
}

// Copies a value into the block at the variable's place: never more than the variable holds,
// nor past the block. Returns the end of what was written (0 when nothing was).
uint32_t WriteVariable(const EffectVariable& variable, const void* value, uint32_t size, uint32_t blockSize)
{
    // Refusing an offset at or past the block's end keeps the subtraction below from wrapping.
    if (variable.mOffset == kNoIndex || variable.mOffset >= blockSize)
        return 0;
    // With offset 48, size 64 and a block of 96, 48 bytes are left; a variable of 16 bytes cuts
    // that to 16, and the result is 48 + 16 = 64.
    uint32_t bytes = std::min(size, blockSize - variable.mOffset);
    if (variable.mSize != kNoIndex)
        bytes = std::min(bytes, variable.mSize);
    memcpy(gUniformScratch + variable.mOffset, value, bytes);
    return variable.mOffset + bytes;
}

// The value of a built-in variable; false for a name that is none.
bool WriteBuiltIn(const EffectVariable& variable, uint32_t blockSize, uint32_t& end)
{
    static const HashGuid kModelView("u_modelView");
    static const HashGuid kViewToClip("ViewToClip");
    static const HashGuid kLightData("u_LightData");
    static const HashGuid kProjScaleShift("u_projScaleShift");
    if (variable.mName == kModelView)
    {
        // Both matrices go out as one array. A variable with room for just one gets the first,
        // because WriteVariable cuts the copy to the variable's size.
        Matrix4 matrices[2] = {gBatchState.mViewToClip, gBatchState.mScreenToClip};
        end = WriteVariable(variable, matrices, sizeof(matrices), blockSize);
    }
    else if (variable.mName == kViewToClip)
        end = WriteVariable(variable, &gBatchState.mViewToClip, sizeof(Matrix4), blockSize);
    else if (variable.mName == kLightData)
    {
        // The fourth component is sent as 1, not as the 0 that SetAmbientLight stores.
        const float light[4] = {gBatchState.mAmbientLight[0], gBatchState.mAmbientLight[1],
                                gBatchState.mAmbientLight[2], 1.0f};
        end = WriteVariable(variable, light, sizeof(light), blockSize);
    }
    else if (variable.mName == kProjScaleShift)
    {
        float values[8];
        fillProjScaleShift(values);
        end = WriteVariable(variable, values, sizeof(values), blockSize);
    }
    else
        return false;
    return true;
}

// Takes the next queued per-batch block of the variable, when one is left.
const uint8_t* NextBatchBlock(EffectVariable& variable)
{
    // The write count says how much was queued, the vector's size what can be indexed; the read
    // position has to stay below both. A call that returns a block also moves the queue on, so no
    // block is handed out twice in a row.
    if (variable.mBatchDataWrite == 0 || variable.mBatchDataRead >= variable.mBatchDataWrite ||
        variable.mBatchDataRead >= variable.mBatchData.size())
        return nullptr;
    return variable.mBatchData[variable.mBatchDataRead++];
}

// Copies the scratch into the chosen copy's buffer for the current frame slot, so the block must
// be fully assembled before the call. When the buffer cannot be mapped, nothing is copied and the
// result is false.
bool UploadUniformCopy(ShaderResourceElement& resource, uint32_t copy)
{
    GpuBufferUpdateDesc update;
    update.mBuffer = EnsureUniformBuffer(resource, copy, gFrameIndex.load());
    update.mDstOffset = 0;
    update.mSize = static_cast<uint64_t>(resource.mBufferSize);
    beginUpdateResource(&update);
    if (!update.mMappedData)
    {
        VEL_LOG(kLogError, "Uniform buffer update for effect %s could not be mapped, skipping effect.",
                EffectName(CurrentEffectType()));
        VEL_REPORT("false", nullptr, "Uniform buffer update for effect %s could not be mapped, skipping effect.",
                   EffectName(CurrentEffectType()));
        return false;
    }
    memcpy(update.mMappedData, gUniformScratch, update.mSize);
    endUpdateResource(&update, nullptr);
    return true;
}

// The part of the scratch a block may fill: a negative size counts as 0, and a size above the
// scratch is cut to it. With 0, WriteVariable writes nothing.
uint32_t BlockSize(const ShaderResourceElement& resource)
{
    return std::min(static_cast<uint32_t>(std::max(resource.mBufferSize, 0)), gUniformScratchSize);
}

// One per-effect block assembled in the scratch; -1 after the report of a variable without value.
int64_t AssemblePerEffectBlock(ShaderResourceElement& resource)
{
    const uint32_t blockSize = BlockSize(resource);
    // Padding and variables without a value would otherwise keep bytes of the previous block, and
    // equal blocks would get different checksums.
    memset(gUniformScratch, 0, blockSize);
    uint32_t written = 0;
    for (EffectVariable& variable : resource.mVariables)
    {
        uint32_t end = 0;
        // The sources are tried in a fixed order: a value set on the variable, then its queue,
        // then the built-ins. A variable with a queue never falls back to a built-in; when the
        // queue has run dry it stays zero and no error is raised.
        if (variable.mData)
            end = WriteVariable(variable, variable.mData, variable.mDataSize, blockSize);
        else if (!variable.mBatchData.empty())
        {
            if (const uint8_t* block = NextBatchBlock(variable))
                end = WriteVariable(variable, block, variable.mDataSize, blockSize);
        }
        else if (!WriteBuiltIn(variable, blockSize, end))
        {
            VEL_LOG(kLogInfo, "nullptr Uniform Data: %s", variable.mName.c_str());
            VEL_LOG(kLogError, "nullptr Uniform Data: %s", variable.mName.c_str());
            VEL_REPORT("false", nullptr, "nullptr Uniform Data: %s", variable.mName.c_str());
            return -1;
        }
        written = std::max(written, end);
    }
    // The highest end, not a sum: variables ending at 64 and 80 give 80. The result can be 0, so
    // failure needs the separate value -1.
    return written;
}

// Picks a copy for each per-effect uniform buffer and uploads only when no copy used in this frame
// has the block's checksum. Blocks A, B, A take copy 0, copy 1 and copy 0 again, with two uploads.
// fillDescriptorDataPerEffect relies on the mCurrentCopy left here.
bool fillUnifromSetPerEffect()
{
    const uint32_t frame = gFrameIndex.load();
    for (ShaderResourceElement& resource : CurrentShaderEffect().mResources)
    {
        if (resource.mSet != kGpuUpdateFrequencyPerEffect || resource.mDescriptorType != kDescriptorUniformBuffer)
            continue;
        const int64_t written = AssemblePerEffectBlock(resource);
        if (written < 0)
            return false;
        const uint32_t checksum = UniformChecksum(gUniformScratch, static_cast<uint32_t>(written));
        bool found = false;
        // Searches the newest copy first. Only copies below mCopiesUsed count, because the
        // checksums above it are left from an earlier use of the slot. The decrement sits in the
        // condition since an unsigned copy >= 0 would hold forever.
        for (uint32_t copy = resource.mCopiesUsed; copy-- > 0;)
        {
            if (resource.mUniformCopies[copy].mChecksums[frame] == checksum)
            {
                resource.mCurrentCopy = copy;
                found = true;
                break;
            }
        }
        if (found)
            continue;
        // Every copy may still be read by a draw of this frame: none is written over.
        if (resource.mCopiesUsed >= resource.mUniformCopies.size())
        {
            VEL_LOG(kLogError, "Ran out of Uniform Buffers for Resource \"%s\" in \"%s\"", resource.mName.c_str(),
                    EffectName(CurrentEffectType()));
            VEL_REPORT("false", nullptr, "Ran out of Uniform Buffers for Resource \"%s\" in \"%s\"",
                       resource.mName.c_str(), EffectName(CurrentEffectType()));
            return false;
        }
        resource.mCurrentCopy = resource.mCopiesUsed++;
        resource.mUniformCopies[resource.mCurrentCopy].mChecksums[frame] = checksum;
        if (!UploadUniformCopy(resource, resource.mCurrentCopy))
            return false;
    }
    return true;
}

// Fills the copy at mCurrentCopy for each per-batch uniform buffer but does not move on to the
// next; fillDescriptorPerBatch does that once a descriptor points at the copy. The two therefore
// run as a pair, this one first.
bool fillUniformSetPerBatch()
{
    for (ShaderResourceElement& resource : CurrentShaderEffect().mResources)
    {
        if (resource.mSet != kGpuUpdateFrequencyPerBatch || resource.mDescriptorType != kDescriptorUniformBuffer)
            continue;
        const uint32_t blockSize = BlockSize(resource);
        memset(gUniformScratch, 0, blockSize);
        uint32_t written = 0;
        for (EffectVariable& variable : resource.mVariables)
        {
            // Once blocks were queued, the queue alone supplies the variable, even when it is used
            // up; a directly set value counts only without a queue. A variable with neither stays
            // zero and, unlike in the per-effect step, is not reported.
            if (variable.mBatchDataWrite != 0)
            {
                if (const uint8_t* block = NextBatchBlock(variable))
                    written = std::max(written, WriteVariable(variable, block, variable.mDataSize, blockSize));
            }
            else if (variable.mData)
                written = std::max(written, WriteVariable(variable, variable.mData, variable.mDataSize, blockSize));
        }
        if (written == 0)
            continue;
        if (resource.mCurrentCopy >= resource.mUniformCopies.size())
        {
            VEL_LOG(kLogError, "Ran out of per batch uniform buffers for %s", EffectName(CurrentEffectType()));
            VEL_REPORT("false", nullptr, "Ran out of per batch uniform buffers for %s", EffectName(CurrentEffectType()));
            return false;
        }
        if (!UploadUniformCopy(resource, resource.mCurrentCopy))
            return false;
    }
    return true;
}

// The checks of a texture about to be bound; false after the report.
bool CheckBoundTexture(const ForgeTexture* texture, const char* missingResourceMessage)
{
    const char* effect = EffectName(CurrentEffectType());
    if (texture->mPoolIndex == -1)
    {
        VEL_LOG(kLogError, "invalid or freed texture sent for rendering. %s", texture->mName.c_str());
        VEL_REPORT("false", nullptr, "invalid or freed texture sent for rendering. %s", texture->mName.c_str());
        return false;
    }
    if (!texture->pTexture)
    {
        // The message serves as the format string, so callers must pass one with exactly one %s,
        // for the effect's name.
        VEL_LOG(kLogError, missingResourceMessage, effect);
        VEL_REPORT("false", nullptr, missingResourceMessage, effect);
        return false;
    }
    const RenderTarget2D* target = gBatchState.mColorTarget;
    // Compares the GPU textures and not the wrapper objects, so a target reached through another
    // ForgeTexture is caught as well. A texture cannot be sampled while the same pass renders into
    // it.
    if (target && target->pTexture == texture->pTexture)
    {
        VEL_LOG(kLogError, "Bound rendertarget cannot be the same as shader resource. Effect: %s", effect);
        VEL_REPORT("false", nullptr, "Bound rendertarget cannot be the same as shader resource. Effect: %s", effect);
        return false;
    }
    return true;
}

// Folds the bound resources' addresses into the per-effect key as they come.
void AddToKey(uint64_t address, uint32_t& count, uint64_t& key)
{
    // Addresses 3, 5 and 2 give 3, then cantorPair(3, 5) = 41, then cantorPair(2, 41) = 987. The
    // order counts, and it is stable because an effect's resources are visited in list order.
    if (count == 0)
        key = address;
    else if (count == 1)
        key = cantorPair(key, address);
    else
        key = cantorPair(address, key);
    ++count;
}

// Describes the textures and uniform buffers of the per-effect set and builds the key that
// ChoosePerEffectSet looks up. The entries point at fields of the textures and uniform copies, so
// those objects must stay in place until updateDescriptorSet has read them.
bool fillDescriptorDataPerEffect(DescriptorSpan& span, bool& hashable, uint64_t& key)
{
    hashable = true;
    key = 0;
    uint32_t keyCount = 0;
    const uint32_t frame = gFrameIndex.load();
    for (ShaderResourceElement& resource : CurrentShaderEffect().mResources)
    {
        if (resource.mSet != kGpuUpdateFrequencyPerEffect || resource.mDescriptorType == kDescriptorSampler)
            continue;
        GpuDescriptorData* entry = span.Add(resource.mDescriptorLayoutIndex);
        if (!entry)
            return false;
        if (resource.mDescriptorType == kDescriptorTexture)
        {
            ForgeTexture* texture = resource.mTexture;
            if (!texture)
            {
                hashable = false;
                VEL_REPORT("false", nullptr, "Missing set 1 texture for effect %s at resource %s",
                           EffectName(CurrentEffectType()), resource.mName.c_str());
                texture = ForgeRenderer::BLANK_TEXTURE_PTR;
                if (!texture)
                    return false;
            }
            else if (!CheckBoundTexture(texture, "ForgeTexture does not have underlying resource. Effect: %s"))
                return false;
            entry->ppTextures = &texture->pTexture;
            // One texture with a CPU buffer is enough to keep the set out of the cache: after the
            // start of the function nothing turns hashable back to true.
            if (texture->mHasCpuBuffer || texture->mCpuBuffer != 0)
                hashable = false;
            else
                AddToKey(reinterpret_cast<uintptr_t>(texture->pTexture), keyCount, key);
        }
        else if (resource.mDescriptorType == kDescriptorUniformBuffer)
        {
            // The copy was chosen by fillUnifromSetPerEffect, which has to run first in the same
            // close.
            if (resource.mCurrentCopy >= resource.mUniformCopies.size())
                return false;
            EnsureUniformBuffer(resource, resource.mCurrentCopy, frame);
            GpuBuffer* const* buffer = &resource.mUniformCopies[resource.mCurrentCopy].mBuffers[frame];
            entry->ppBuffers = buffer;
            AddToKey(reinterpret_cast<uintptr_t>(*buffer), keyCount, key);
        }
        else
        {
            VEL_REPORT("0", nullptr);
        }
    }
    // With nothing folded in, the key would be 0 for each such close and identify nothing.
    if (keyCount == 0)
        hashable = false;
    return true;
}

// Describes the set of one sub-batch. The textures come from the parameters, matched by resource
// name, and not from the resource's own mTexture. hashable is only ever cleared here, so the
// caller has to pass it in as true.
bool fillDescriptorPerBatch(DescriptorSpan& span, bool& hashable, ForgeTexture* main, ForgeTexture* second)
{
    static const HashGuid kTexture("Texture");
    static const HashGuid kTexture2("Texture2");
    const uint32_t frame = gFrameIndex.load();
    for (ShaderResourceElement& resource : CurrentShaderEffect().mResources)
    {
        if (resource.mSet != kGpuUpdateFrequencyPerBatch || resource.mDescriptorType == kDescriptorSampler)
            continue;
        GpuDescriptorData* entry = span.Add(resource.mDescriptorLayoutIndex);
        if (!entry)
            return false;
        if (resource.mDescriptorType == kDescriptorTexture)
        {
            ForgeTexture* texture = resource.mName == kTexture    ? main
                                    : resource.mName == kTexture2 ? second
                                                                  : nullptr;
            // A texture the sub-batch does not supply samples the blank one: the slot must hold a texture.
            if (!texture)
                texture = ForgeRenderer::BLANK_TEXTURE_PTR;
            else if (!CheckBoundTexture(texture, "fillDescriptorPerBatch: Internal texture resource not found for Effect: %s"))
                return false;
            if (texture)
                entry->ppTextures = &texture->pTexture;
        }
        else if (resource.mDescriptorType == kDescriptorUniformBuffer)
        {
            if (resource.mCurrentCopy >= resource.mUniformCopies.size())
                return false;
            EnsureUniformBuffer(resource, resource.mCurrentCopy, frame);
            entry->ppBuffers = &resource.mUniformCopies[resource.mCurrentCopy].mBuffers[frame];
            // Each sub-batch gets its own copy of the block, so a set pointing at this copy must
            // not be shared through the cache, and the next sub-batch has to take the next copy.
            hashable = false;
            ++resource.mCurrentCopy;
        }
        else
        {
            VEL_REPORT("false", nullptr, "Unsupported Descriptor type.");
        }
    }
    return true;
}

// One attribute's slots of a mesh vertex, by semantic; 0 slots for one that has none.
uint32_t AttributeSlots(uint32_t semantic, uint32_t slots[4])
{
    // A slot is a 4-byte word of RenderMeshVertex: position is bytes 0 to 15, color the one word
    // at byte 52. A list may not be longer than the 4 places of the slots array.
    auto set = [slots](std::initializer_list<uint32_t> list) {
        uint32_t n = 0;
        for (uint32_t slot : list)
            slots[n++] = slot;
        return n;
    };
    switch (semantic)
    {
    case kSemanticPosition: return set({0, 1, 2, 3});
    case kSemanticNormal: return set({4, 5, 6});
    case kSemanticColor: return set({13});
    case kSemanticTexCoord0: return set({7, 8, 9, 10});
    case kSemanticTexCoord0 + 1: return set({7, 8});
    case kSemanticTexCoord0 + 2: return set({11, 12});
    // Word 20 comes before word 19 here, so the list must not be sorted. Some sets share words:
    // set 4 repeats the first three of set 3, and set 1 the first two of set 0.
    case kSemanticTexCoord0 + 3: return set({17, 18, 20, 19});
    case kSemanticTexCoord0 + 4: return set({17, 18, 20});
    case kSemanticTexCoord0 + 5: return set({14, 15, 16});
    case kSemanticTexCoord0 + 6: return set({21});
    default: return 0;
    }
}

// Writes the mesh's vertices converted into the effect's layout from `offset` on; returns the
// offset after them. A mesh that would reach the end of the staging is the caller's to refuse.
uint32_t getVertexBufferData(const ShaderEffect& effect, const RenderMesh& mesh, uint32_t offset)
{
    static const RenderMeshVertex kZeroVertex = {};
    const uint32_t stride = effect.mVertexStride;
    const GpuVertexLayout& layout = effect.mVertexLayout;
    for (uint32_t i = 0; i < mesh.mVertexCount; ++i)
    {
        // A mesh without a vertex array still writes its count of zeroed vertices, so its indices
        // and the offsets of the meshes after it stay valid.
        const RenderMeshVertex* vertex = mesh.mVertices ? &mesh.mVertices[i] : &kZeroVertex;
        VEL_CHECK(mesh.mVertices != nullptr, "mesh->mVertices", nullptr);
        const auto* words = reinterpret_cast<const uint32_t*>(vertex);
        // With a stride of 24 and an offset of 240, vertex 2 goes to byte 288, and a mesh of four
        // vertices returns 336.
        uint8_t* out = gVertexUploadBuffer + offset + i * stride;
        for (uint32_t a = 0; a < layout.mAttribCount; ++a)
        {
            uint32_t slots[4];
            const uint32_t count = AttributeSlots(layout.mAttribs[a].mSemantic, slots);
            VEL_CHECK(count != 0, "0", nullptr);
            // The words are copied one at a time as raw bits, since the slots need not be
            // adjacent. A semantic without slots copies nothing and leaves its bytes in the
            // staging as they were.
            for (uint32_t s = 0; s < count; ++s)
                memcpy(out + layout.mAttribs[a].mOffset + s * 4, &words[slots[s]], 4);
        }
    }
    return offset + stride * mesh.mVertexCount;
}

// Copies staged bytes to a place in a GPU buffer. The message must be a format with one %s, for
// the effect's name. A size of 0 succeeds without mapping anything, as happens when no sub-batch
// was accepted.
bool UploadStaged(GpuBuffer* buffer, uint64_t offset, const uint8_t* source, uint64_t size, const char* message)
{
    if (size == 0)
        return true;
    GpuBufferUpdateDesc update;
    update.mBuffer = buffer;
    update.mDstOffset = offset;
    update.mSize = size;
    beginUpdateResource(&update);
    if (!update.mMappedData)
    {
        VEL_LOG(kLogError, message, EffectName(CurrentEffectType()));
        VEL_REPORT("false", nullptr, message, EffectName(CurrentEffectType()));
        return false;
    }
    memcpy(update.mMappedData, source, size);
    endUpdateResource(&update, nullptr);
    return true;
}

// Puts the staged data behind what earlier closes uploaded to the slot. The source is the start of
// the staging, the destination the cursor: firstIndex 300 with 6 indices writes 12 bytes at offset
// 600. Both counts reach to the end of the last accepted sub-batch, so data of skipped ones before
// it goes along.
bool fillGeometryBuffers(uint32_t vertexCount, uint32_t indexCount, uint32_t firstVertex, uint32_t firstIndex)
{
    const ShaderEffect& effect = CurrentShaderEffect();
    const uint32_t frame = gFrameIndex.load();
    GeometryBufferSet& set = g2DGeometrySets[effect.mVertexBufferIndex];
    Ensure2DGeometryBuffers(set, frame);
    if (!UploadStaged(g2DIndexBuffers[frame], uint64_t(firstIndex) * 2, gIndexUploadBuffer, uint64_t(indexCount) * 2,
                      "Index buffer data for batch effect %s could not be mapped, skipping batch."))
        return false;
    return UploadStaged(set.mBuffers[frame], uint64_t(firstVertex) * effect.mVertexStride, gVertexUploadBuffer,
                        uint64_t(vertexCount) * effect.mVertexStride,
                        "Vertex buffer data for batch effect %s could not be mapped, skipping batch.");
}

// A sub-batch: its meshes' last index, its textures, its vertex and index counts, and where its
// geometry was staged.
struct SubBatch
{
    uint32_t mMeshIndex = 0;
    ForgeTexture* mMainTexture = nullptr;
    ForgeTexture* mSecondTexture = nullptr;
    uint32_t mVertexCount = 0;
    uint32_t mIndexCount = 0;
    uint32_t mFirstStagedVertex = 0;
    uint32_t mFirstStagedIndex = 0;
};

// The frame's draw position of the close running now.
struct CloseCursors
{
    uint32_t mStartVertex = 0;
    uint32_t mStartIndex = 0;
    // The ends equal the starts until drawCurrentBatch accepts a sub-batch, so a close that
    // accepts none leaves the slot's cursors where they were.
    uint32_t mEndVertex = 0;
    uint32_t mEndIndex = 0;
};

// Binds the set for one sub-batch's textures, reusing one written earlier in the frame for the
// same pair. Otherwise it fills the uniforms, then the descriptors, writes the next free set and
// binds it. An effect without a per-batch set can still draw, with nothing bound here; false means
// that the sub-batch is not drawn.
bool BindPerBatchSet(GpuCmd* cmd, ForgeTexture* main, ForgeTexture* second)
{
    const uint8_t effectId = CurrentEffectType();
    const ShaderEffect& effect = gShaderEffects[effectId];
    EffectFrameSets& sets = gEffectFrameSets[effectId];
    GpuDescriptorSet* set = pDescriptorSetsPerBatch[effectId];
    const std::pair<const void*, const void*> key(main ? main->pTexture : nullptr, second ? second->pTexture : nullptr);
    // A hit skips the uniform step as well. No queued block is passed over by that, because sets
    // with a uniform buffer never enter the cache.
    if (auto it = sets.mPerBatchCache.find(key); it != sets.mPerBatchCache.end())
    {
        cmdBindDescriptorSet(cmd, it->second, set);
        return true;
    }
    ProfileZone zone;
    ProfileZone::Begin(zone, "updatePerBatchSets", __FILE__, __LINE__);
    if (!fillUniformSetPerBatch())
        VEL_REPORT("success", nullptr);
    bool hashable = true;
    ThreadBumpAllocator& bump = App::GetThreadBumpAllocator();
    const uint64_t mark = bump.mOffset;
    DescriptorSpan span = TakeSpan(bump, effect);
    bool drawn = fillDescriptorPerBatch(span, hashable, main, second);
    if (!drawn)
        VEL_LOG(kLogError, "Skipping rendering batch for effect %d", effectId);
    else if (set && sets.mNextPerBatchSet - gFrameIndex.load() * effect.mPerBatchSetsPerFrame >= effect.mPerBatchSetsPerFrame)
    {
        // Slot 1 with 64 sets per frame owns sets 64 to 127. At 128 the test reads 128 - 64 >= 64
        // and the sub-batch is refused, as the next set lies outside the slot's share.
        VEL_LOG(kLogError, "ShaderEffect %s needs more per-batch descriptor set allocations, current (%d)",
                EffectName(effectId), effect.mPerBatchSetsPerFrame);
        VEL_REPORT("false", nullptr, "ShaderEffect %s needs more per-batch descriptor set allocations, current (%d)",
                   EffectName(effectId), effect.mPerBatchSetsPerFrame);
        drawn = false;
    }
    else if (span.mCount > 0 && set)
    {
        // Without a main texture the pair is not cached, so each such sub-batch takes a new set.
        const bool cacheable = hashable && main && !main->mHasCpuBuffer && main->mCpuBuffer == 0;
        if (cacheable)
            sets.mPerBatchCache.emplace(key, sets.mNextPerBatchSet);
        updateDescriptorSet(gRenderer, sets.mNextPerBatchSet, set, span.mCount, span.mEntries);
        cmdBindDescriptorSet(cmd, sets.mNextPerBatchSet, set);
        ++sets.mNextPerBatchSet;
    }
    // The entries are needed only until updateDescriptorSet returns; giving them back here keeps
    // memory from adding up over many sub-batches.
    bump.Rewind(mark);
    return drawn;
}

// Checks that the sub-batch fits the slot's buffers, moves the end cursors past it, binds its set
// and records the draw. The geometry is still only staged at this point; drawEffect uploads it
// after the last sub-batch.
void drawCurrentBatch(GpuCmd* cmd, const SubBatch& sub, CloseCursors& cursors)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "drawCurrentBatch", __FILE__, __LINE__);
    if (sub.mIndexCount == 0)
        return;
    const uint8_t effectId = CurrentEffectType();
    const ShaderEffect& effect = gShaderEffects[effectId];
    const RenderMesh& mesh = *gBatchState.mMeshes[sub.mMeshIndex];
    // A close starting at vertex 1000 with a sub-batch staged at 200 draws from 1200, and 50
    // vertices move the end to 1250.
    const uint32_t firstVertex = cursors.mStartVertex + sub.mFirstStagedVertex;
    const uint32_t firstIndex = cursors.mStartIndex + sub.mFirstStagedIndex;
    if (!effect.mUsesModelGeometry)
    {
        const GeometryBufferSet& set = g2DGeometrySets[effect.mVertexBufferIndex];
        const uint64_t needed = uint64_t(firstVertex + sub.mVertexCount) * effect.mVertexStride;
        if (needed > set.mSize)
        {
            VEL_LOG(kLogError, "For shader %s with vertex layout index %d, need %d bytes, but only %d bytes available. Ignoring assert will skip rendering.",
                    EffectName(effectId), effect.mVertexBufferIndex, int(needed), int(set.mSize));
            VEL_REPORT("false", nullptr, "For shader %s with vertex layout index %d, need %d bytes, but only %d bytes available. Ignoring assert will skip rendering.",
                       EffectName(effectId), effect.mVertexBufferIndex, int(needed), int(set.mSize));
            // The end cursors stay put, so the upload does not run past the buffer. Later
            // sub-batches of this close begin at or after this one's end and are turned away too.
            return;
        }
        const uint64_t indexBytes = uint64_t(firstIndex + sub.mIndexCount) * 2;
        if (indexBytes > gEffectBufferSizes.mIndexBytes)
        {
            VEL_LOG(kLogError, "Cannot render batch, out of avail index buffer memory. Ignoring assert will skip rendering objects. Need %d bytes, but only %d bytes available.",
                    int(indexBytes), int(gEffectBufferSizes.mIndexBytes));
            VEL_REPORT("false", nullptr, "Cannot render batch, out of avail index buffer memory. Ignoring assert will skip rendering objects. Need %d bytes, but only %d bytes available.",
                       int(indexBytes), int(gEffectBufferSizes.mIndexBytes));
            return;
        }
        // The sub-batch's data is uploaded even when its descriptors fail, so later ones stay in place.
        cursors.mEndVertex = firstVertex + sub.mVertexCount;
        cursors.mEndIndex = firstIndex + sub.mIndexCount;
    }
    if (!BindPerBatchSet(cmd, sub.mMainTexture, sub.mSecondTexture))
        return;
    if (effect.mUsesModelGeometry)
    {
        // Model meshes lie in buffers shared by all frames, so the range comes from the mesh's
        // source and not from the cursors. A mesh without a source draws nothing.
        if (mesh.mModelSource)
            cmdDrawIndexed(cmd, sub.mIndexCount, static_cast<uint32_t>(mesh.mModelSource->mFirstIndex),
                           static_cast<uint32_t>(mesh.mModelSource->mFirstVertex));
        return;
    }
    // The staged indices count from the sub-batch's first vertex, and the draw adds firstVertex to
    // each of them.
    cmdDrawIndexed(cmd, sub.mIndexCount, firstIndex, firstVertex);
}

// Swap-chain targets lead to the current image, or to the blit target when blitting is on. The
// batch must hold at least one mesh, since the first is read. The result can be null, for instance
// without a swap chain while blitting is off; drawEffect then skips the batch.
GpuRenderTarget* ChooseColorTarget(const RenderTarget2D* colorTarget)
{
    if (colorTarget->GetRenderTargetType() != RenderTargetType::SWAPCHAIN)
        return colorTarget->GetRenderTarget();
    GpuRenderTarget* image = pSwapChain ? pSwapChain->GetRenderTarget(gFrameIndex.load()) : nullptr;
    if (!ConfigOptions::UseSwapchainBlit || !gBlitTarget)
        return image;
    const RenderMesh* first = gBatchState.mMeshes[0];
    // Only the batch that samples the blit target copies it to the swap chain; the scene lands in it.
    if (first->mTexture && first->mTexture->pTexture && first->mTexture->pTexture == gBlitTarget->pTexture)
        return image;
    return gBlitTarget->GetRenderTarget();
}

// A texture may have been a render target in an earlier batch and must be in a readable state when
// it is sampled, so the effect's own textures and both textures of each mesh are covered.
void TransitionSampledTextures(GpuCmd* cmd, const ShaderEffect& effect)
{
    for (const ShaderResourceElement& resource : effect.mResources)
        if (resource.mDescriptorType == kDescriptorTexture)
            ForgeRenderer::TransitionToShaderResource(cmd, resource.mTexture);
    for (uint32_t i = 0; i < gBatchState.mMeshCount; ++i)
    {
        ForgeRenderer::TransitionToShaderResource(cmd, gBatchState.mMeshes[i]->mTexture);
        ForgeRenderer::TransitionToShaderResource(cmd, gBatchState.mMeshes[i]->mSecondTexture);
    }
}

GpuLoadAction ToLoadAction(uint8_t action)
{
    return action == RenderTarget2D::kLoadActionClear ? GpuLoadAction::Clear : GpuLoadAction::Load;
}

// Binds the targets with their pending load actions and consumes the clears this batch performs.
void BindTargets(GpuCmd* cmd, GpuRenderTarget* color)
{
    BatchState& batch = gBatchState;
    RenderTarget2D* colorTarget = batch.mColorTarget;
    RenderTarget2D* second = batch.mSecondColorTarget;
    RenderTarget2D* depth = batch.mDepthTarget;
    // A second target without a GPU target counts as absent, which is why the count tests
    // targets[1] and not the second pointer.
    GpuRenderTarget* targets[kGpuMaxColorTargets] = {color, second ? second->GetRenderTarget() : nullptr};
    const uint32_t colorCount = targets[1] ? 2 : 1;
    GpuRenderTarget* depthTarget = depth ? depth->GetRenderTarget() : nullptr;
    for (uint32_t i = 0; i < colorCount; ++i)
        TransitionRenderTarget(cmd, targets[i], GpuResourceState::RenderTarget);
    if (depthTarget)
        TransitionRenderTarget(cmd, depthTarget, GpuResourceState::DepthWrite);

    GpuLoadActionsDesc actions;
    actions.mLoadActionsColor[0] = ToLoadAction(colorTarget->mPendingColorLoadAction);
    memcpy(actions.mClearColorValues[0].mColor, colorTarget->mClearColor, sizeof(colorTarget->mClearColor));
    if (colorCount == 2)
        actions.mLoadActionsColor[1] = ToLoadAction(second->mPendingSecondLoadAction);
    if (depthTarget)
    {
        actions.mLoadActionDepth = ToLoadAction(depth->mPendingDepthLoadAction);
        // One pending action serves both, so depth and stencil are cleared or kept together.
        actions.mLoadActionStencil = actions.mLoadActionDepth;
        actions.mClearDepth.mDepth = depth->mClearDepth;
        actions.mClearDepth.mStencil = depth->mClearStencil;
    }
    cmdBindRenderTargets(cmd, colorCount, targets, depthTarget, &actions);
    // A batch that writes no color leaves the clear pending. The next batch then clears again,
    // which loses nothing because no color was written in between. After a batch that does write,
    // the action must go back to load, or the next batch would wipe its result. Depth follows the
    // same rule below.
    if (batch.mWritesColor)
    {
        colorTarget->mPendingColorLoadAction = RenderTarget2D::kLoadActionLoad;
        if (second)
            second->mPendingSecondLoadAction = RenderTarget2D::kLoadActionLoad;
    }
    if (depthTarget && batch.mWritesDepth)
        depth->mPendingDepthLoadAction = RenderTarget2D::kLoadActionLoad;
}

void SetViewportAndScissor(GpuCmd* cmd, const GpuRenderTarget* target)
{
    const BatchState& batch = gBatchState;
    const BatchRect& view = batch.mViewport;
    cmdSetViewport(cmd, float(view.mX), float(view.mY), float(view.mWidth), float(view.mHeight), 0.0f, 1.0f);
    // The scissor is set in both cases, because a rectangle from an earlier batch would otherwise
    // stay in force on the command buffer.
    if (!batch.mScissorEnabled)
    {
        cmdSetScissor(cmd, 0, 0, target->mWidth, target->mHeight);
        return;
    }
    const float sx = batch.mTransform.mColumns[0][0];
    const float sy = batch.mTransform.mColumns[1][1];
    const BatchRect& rect = batch.mScissorRect;
    const int32_t left = static_cast<int32_t>(sx * float(rect.mX) - float(view.mX));
    const int32_t y0 = static_cast<int32_t>(sy * float(rect.mY) - float(view.mY));
    const int32_t width = static_cast<int32_t>(sx * float(rect.mWidth));
    const int32_t height = static_cast<int32_t>(sy * float(rect.mHeight));
    // The rectangle's y counts from the bottom, the scissor's from the top. With a view height of
    // 1080, view y 0, scale 1, rectangle y 50 and height 300, the top is 1080 - 50 - 300 = 730.
    const int32_t top = view.mHeight - y0 - height;
    cmdSetScissor(cmd, uint32_t(std::max(left, 0)), uint32_t(std::max(top, 0)), uint32_t(std::max(width, 0)),
                  uint32_t(std::max(height, 0)));
}

void BindGeometry(GpuCmd* cmd, const ShaderEffect& effect)
{
    const uint32_t frame = gFrameIndex.load();
    GpuBuffer* vertices = nullptr;
    GpuBuffer* indices = nullptr;
    if (effect.mUsesModelGeometry)
    {
        // Model geometry uses buffer 0 in every frame slot, as closing a batch never writes it. 2D
        // geometry is written by the closes and needs a buffer per slot.
        vertices = gModelGeometrySets[effect.mVertexBufferIndex].mBuffers[0];
        indices = gModelIndexBuffer;
    }
    else
    {
        GeometryBufferSet& set = g2DGeometrySets[effect.mVertexBufferIndex];
        Ensure2DGeometryBuffers(set, frame);
        vertices = set.mBuffers[frame];
        indices = g2DIndexBuffers[frame];
    }
    const uint32_t stride = effect.mVertexStride;
    // The buffers are bound from their start, since each draw brings its own first index and first
    // vertex; an offset here would count the cursor twice.
    const uint64_t offset = 0;
    cmdBindVertexBuffer(cmd, 1, &vertices, &stride, &offset);
    cmdBindIndexBuffer(cmd, indices, GpuIndexType::Uint16, 0);
}

// Does the mesh start a new sub-batch after `sub`? A mesh whose textures differ from the
// sub-batch's does, and one whose vertices would take the sub-batch past what a 16-bit index reaches.
bool StartsSubBatch(const RenderMesh& mesh, const SubBatch& sub, bool model)
{
    const ForgeTexture* main = sub.mMainTexture;
    const ForgeTexture* second = sub.mSecondTexture;
    // Compares GPU textures, so two wrappers of one texture share a sub-batch. A missing texture
    // on either side is no difference.
    if (main && mesh.mTexture && main->pTexture != mesh.mTexture->pTexture)
        return true;
    if (second && mesh.mSecondTexture && second->pTexture != mesh.mSecondTexture->pTexture)
        return true;
    // 60000 + 5536 = 65536 vertices still fit, with 65535 as the highest index; one vertex more
    // starts a new sub-batch.
    return !model && sub.mVertexCount + mesh.mVertexCount > kSubBatchVertexLimit;
}

// A mesh without a texture keeps the sub-batch's; the first one present becomes the sub-batch's.
void AdoptTextures(SubBatch& sub, const RenderMesh& mesh)
{
    // Meshes with the textures none, A, none, B form two sub-batches: the first three are drawn
    // with A, the last with B. The first mesh gets A as well, because the texture is bound only
    // when the whole sub-batch is known.
    if (!sub.mMainTexture)
        sub.mMainTexture = mesh.mTexture;
    if (!sub.mSecondTexture)
        sub.mSecondTexture = mesh.mSecondTexture;
}

// Stages one mesh of a 2D batch; false, after the report, when the staging cannot take it.
bool StageMesh(const ShaderEffect& effect, const RenderMesh& mesh, SubBatch& sub, uint32_t& vertexOffset,
               uint32_t& stagedIndices)
{
    // Computed in 64 bits so that a large vertex count cannot wrap and pass the test. An exact fit
    // is refused too.
    const uint64_t vertexEnd = vertexOffset + uint64_t(effect.mVertexStride) * mesh.mVertexCount;
    if (vertexEnd >= gVertexUploadBufSize)
    {
        VEL_LOG(kLogError, "gVertexUploadBuffer temp memory ran out for effect %s!", EffectName(CurrentEffectType()));
        VEL_REPORT("offset < gVertexUploadBufSize", nullptr, "gVertexUploadBuffer temp memory ran out for effect %s!",
                   EffectName(CurrentEffectType()));
        return false;
    }
    if (mesh.mModelSource)
    {
        for (uint32_t k = 0; k < mesh.mIndexCount; ++k)
        {
            VEL_LOG(kLogError, "Found 3D mesh without static vertex buffer");
            VEL_REPORT("false", nullptr, "Found 3D mesh without static vertex buffer");
        }
        // Nothing was staged and no count has changed, so the close can go on with the next mesh.
        return true;
    }
    // Tested before any vertex is written, so a refused mesh leaves offsets and counts untouched
    // and the sub-batch staged so far can still be drawn.
    if ((uint64_t(stagedIndices) + mesh.mIndexCount) * 2 >= gIndexUploadBufSize)
    {
        VEL_LOG(kLogError, "gIndexUploadBuffer temp buffer ran out of memory!");
        VEL_REPORT("indexCount * sizeof(uint16_t) < gIndexUploadBufSize", nullptr,
                   "gIndexUploadBuffer temp buffer ran out of memory!");
        return false;
    }
    vertexOffset = getVertexBufferData(effect, mesh, vertexOffset);
    auto* indices = reinterpret_cast<uint16_t*>(gIndexUploadBuffer);
    // Read before the count grows. If the sub-batch already holds 4 vertices, this mesh's indices
    // 0, 1, 2 are stored as 4, 5, 6. For meshes joining a sub-batch, StartsSubBatch keeps these
    // sums within 16 bits.
    const uint32_t base = sub.mVertexCount;
    for (uint32_t k = 0; k < mesh.mIndexCount; ++k)
        indices[stagedIndices++] = static_cast<uint16_t>(mesh.mIndices[k] + base);
    sub.mVertexCount += mesh.mVertexCount;
    sub.mIndexCount += mesh.mIndexCount;
    return true;
}

// Leaves the chosen target for its next use; a batch reaching the swap-chain image presents.
void FinishTargets(GpuCmd* cmd, GpuRenderTarget* color)
{
    RenderTarget2D* colorTarget = gBatchState.mColorTarget;
    // A swap-chain batch sent to the blit target is not presented; it goes on to the steps below
    // and ends up readable for the batch that copies it.
    const bool toBlit = gBlitTarget && color == gBlitTarget->GetRenderTarget();
    if (colorTarget->GetRenderTargetType() == RenderTargetType::SWAPCHAIN && !toBlit)
    {
        TransitionRenderTarget(cmd, color, GpuResourceState::Present);
        gPresentPending = true;
        return;
    }
    const ShaderEffectType effect = gBatchState.mEffect;
    // All of these have to hold, the effect included. In any other case the drawn target itself
    // becomes readable; after a resolve it is the resolve target instead.
    const bool resolves = ConfigOptions::MSAA && colorTarget->mMultisampled && colorTarget->mResolveTarget &&
                          (effect == ShaderEffectType::Granny3D || effect == ShaderEffectType::Shadow3D);
    if (resolves)
    {
        GpuRenderTarget* resolved = colorTarget->mResolveTarget->GetRenderTarget();
        cmdResolveRenderTarget(cmd, resolved, color);
        TransitionRenderTarget(cmd, resolved, GpuResourceState::ShaderResource);
        return;
    }
    TransitionRenderTarget(cmd, color, GpuResourceState::ShaderResource);
}

// Records the batch: targets, viewport, pipeline, set and buffers first, then the draws, then the
// geometry upload and the final target states. The per-effect set must already be written, as it
// is only bound here. Without a color target it reports and records nothing.
void drawEffect(uint32_t perEffectSet, GpuPipeline* pipeline)
{
    const uint8_t effectId = CurrentEffectType();
    const ShaderEffect& effect = gShaderEffects[effectId];
    BatchState& batch = gBatchState;
    GpuRenderTarget* color = ChooseColorTarget(batch.mColorTarget);
    if (!color)
    {
        VEL_LOG(kLogError, "No rendertarget found for effect %s. Skipping effect draw.", EffectName(effectId));
        VEL_REPORT("false", nullptr, "No rendertarget found for effect %s. Skipping effect draw.", EffectName(effectId));
        return;
    }
    GpuCmd* cmd = GetFrameCmd();
    BindTargets(cmd, color);
    TransitionSampledTextures(cmd, effect);
    SetViewportAndScissor(cmd, color);
    cmdBindPipeline(cmd, pipeline);
    if (pDescriptorSetsPerEffect[effectId])
        cmdBindDescriptorSet(cmd, perEffectSet, pDescriptorSetsPerEffect[effectId]);
    BindGeometry(cmd, effect);

    const uint32_t frame = gFrameIndex.load();
    const bool model = effect.mUsesModelGeometry;
    CloseCursors cursors;
    if (!model)
    {
        cursors.mStartVertex = gVertexCursors[frame][effect.mVertexBufferIndex];
        cursors.mStartIndex = gIndexCursors[frame];
        cursors.mEndVertex = cursors.mStartVertex;
        cursors.mEndIndex = cursors.mStartIndex;
    }
    SubBatch sub;
    uint32_t vertexOffset = 0;
    uint32_t stagedIndices = 0;
    for (uint32_t j = 0; j < batch.mMeshCount; ++j)
    {
        const RenderMesh& mesh = *batch.mMeshes[j];
        // Each model mesh draws its own range of the shared buffers, so two of them never fit into
        // one draw.
        if (j == 0 || model || StartsSubBatch(mesh, sub, model))
        {
            if (sub.mIndexCount > 0)
                drawCurrentBatch(cmd, sub, cursors);
            sub = SubBatch{};
            // vertexOffset grows in whole strides, so the division is exact: 336 bytes at a stride
            // of 24 are vertex 14. The maximum with 1 prevents a division by 0.
            sub.mFirstStagedVertex = vertexOffset / std::max(effect.mVertexStride, 1u);
            sub.mFirstStagedIndex = stagedIndices;
        }
        if (model)
        {
            sub.mVertexCount += mesh.mVertexCount;
            sub.mIndexCount += mesh.mIndexCount;
        }
        // A full staging ends the close: what is staged is drawn, the rest is dropped.
        else if (!StageMesh(effect, mesh, sub, vertexOffset, stagedIndices))
            break;
        // Comes after staging, so a refused mesh does not lend its textures to the sub-batch.
        AdoptTextures(sub, mesh);
        sub.mMeshIndex = j;
    }
    // The loop draws a sub-batch only when the next one starts, so the last is still open here,
    // also after a break.
    drawCurrentBatch(cmd, sub, cursors);
    if (!model)
    {
        // One upload serves all sub-batches and has to wait until the ends are known.
        fillGeometryBuffers(cursors.mEndVertex - cursors.mStartVertex, cursors.mEndIndex - cursors.mStartIndex,
                            cursors.mStartVertex, cursors.mStartIndex);
        // The next close in this slot starts here and so does not write over geometry that
        // recorded draws refer to.
        gVertexCursors[frame][effect.mVertexBufferIndex] = cursors.mEndVertex;
        gIndexCursors[frame] = cursors.mEndIndex;
    }
    // Unbinds the targets before FinishTargets changes the state of the one just drawn to.
    cmdBindRenderTargets(cmd, 0, nullptr, nullptr, nullptr);
    FinishTargets(cmd, color);
}

// The per-effect set of this close: a set of this frame with the same resources, or the next one.
// False, after the report, when the frame's sets are used up.
bool ChoosePerEffectSet(const DescriptorSpan& span, bool hashable, uint64_t key, uint32_t& index, bool& reused)
{
    const uint8_t effectId = CurrentEffectType();
    const ShaderEffect& effect = gShaderEffects[effectId];
    EffectFrameSets& sets = gEffectFrameSets[effectId];
    index = sets.mNextPerEffectSet;
    reused = false;
    if (hashable)
    {
        // On a hit the set already holds these resources: nothing is written, and the limit below
        // does not matter because no new set is taken.
        if (auto it = sets.mPerEffectCache.find(key); it != sets.mPerEffectCache.end())
        {
            index = it->second;
            reused = true;
            return true;
        }
    }
    if (index - gFrameIndex.load() * effect.mPerEffectSetsPerFrame >= effect.mPerEffectSetsPerFrame &&
        pDescriptorSetsPerEffect[effectId])
    {
        VEL_LOG(kLogError, "ShaderEffect %s needs more per-effect descriptor set allocations, current (%d)",
                EffectName(effectId), effect.mPerEffectSetsPerFrame);
        VEL_REPORT("false", nullptr, "ShaderEffect %s needs more per-effect descriptor set allocations, current (%d)",
                   EffectName(effectId), effect.mPerEffectSetsPerFrame);
        return false;
    }
    if (GpuDescriptorSet* set = pDescriptorSetsPerEffect[effectId])
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "updateSetPerEffect", __FILE__, __LINE__);
        if (span.mCount > 0)
            updateDescriptorSet(gRenderer, index, set, span.mCount, span.mEntries);
        if (hashable)
            sets.mPerEffectCache.emplace(key, index);
    }
    return true;
}

// False when the batch ends before its draw is recorded.
bool CloseBatch(ThreadBumpAllocator& bump)
{
    const uint8_t effectId = CurrentEffectType();
    ShaderEffect& effect = gShaderEffects[effectId];
    BatchState& batch = gBatchState;
    if (!effect.mShader || effect.mVertexBufferIndex == kNoIndex)
    {
        VEL_REPORT("pipeline != 0", nullptr, "effect %s has no shader", EffectName(effectId));
        return false;
    }
    // Has to come before the descriptors, because it decides which uniform copy each resource
    // uses, and both the entries and the key are built from that copy.
    if (!fillUnifromSetPerEffect())
    {
        VEL_LOG(kLogError, "fillUnifromSetPerEffect failed for %s ", EffectName(effectId));
        return false;
    }
    // Not given back in this function: CmdRecord_End rewinds the bump memory after the call,
    // whichever return is taken.
    DescriptorSpan span = TakeSpan(bump, effect);
    bool hashable = false;
    uint64_t key = 0;
    if (!fillDescriptorDataPerEffect(span, hashable, key))
    {
        VEL_LOG(kLogError, "fillDescriptorDataPerEffect failed for %s ", EffectName(effectId));
        return false;
    }
    uint32_t setIndex = 0;
    bool reused = false;
    if (!ChoosePerEffectSet(span, hashable, key, setIndex, reused))
        return false;
    // The color target is not null here, as CmdRecord_End drops batches without one. The flag
    // takes part in the pipeline choice because a pipeline's sample count has to match its
    // target's.
    const bool multisampled = ConfigOptions::MSAA && batch.mColorTarget->mMultisampled;
    GpuPipeline* pipeline = ForgeRenderer::GetBatchPipeline(effectId, batch.mBlendState, batch.mDepthState,
                                                            batch.mDepthTarget != nullptr, multisampled);
    if (!pipeline)
        return false;
    gShaderDumpLists[gShaderDumpSlot].push_back(effectId);
    drawEffect(setIndex, pipeline);
    // A new set moves the counter on, so the next close does not write over a set that a recorded
    // draw uses; a reused one takes no place.
    if (!reused)
        ++gEffectFrameSets[effectId].mNextPerEffectSet;
    return true;
}

}  // namespace

// Turns an ordered pair into one number. For (3, 5) the sum is 8, 4 * 9 = 36 and 36 + 5 = 41,
// while (5, 3) gives 39. The arithmetic is modulo 2^64.
uint64_t cantorPair(uint64_t a, uint64_t b)
{
    const uint64_t sum = a + b;
    // One of sum and sum + 1 is even: halve that one first so no bit of the product is lost.
    const uint64_t product = (sum % 2 == 0) ? (sum / 2) * (sum + 1) : sum * ((sum + 1) / 2);
    return b + product;
}

// Writes a scale and a shift for the camera view (0 to 3) and for the screen (4 to 7). Read as (p
// + shift) * scale, a width of 1920 at sx = 1 gives a shift of -960 and a scale of 2 / 1920, so x
// = 0 lands at -1 and x = 1920 at 1. Viewport sides and scales must not be 0.
void fillProjScaleShift(float out[8])
{
    const BatchState& batch = gBatchState;
    const float width = static_cast<float>(batch.mViewport.mWidth);
    const float height = static_cast<float>(batch.mViewport.mHeight);
    const float sx = batch.mTransform.mColumns[0][0];
    const float sy = batch.mTransform.mColumns[1][1];
    const float zoom = batch.mZoom;
    out[0] = 2.0f * sx * zoom / width;
    out[1] = -2.0f * sy * zoom / height;
    out[2] = -batch.mCameraPosition.x;
    out[3] = -batch.mCameraPosition.y;
    out[4] = 2.0f * sx / width;
    out[5] = -2.0f * sy / height;
    out[6] = -width / (2.0f * sx);
    out[7] = -height / (2.0f * sy);
}

// Gives the current slot its full share of sets and uniform copies again. It has to run once
// gFrameIndex names the new slot and before the first close in it, since the starting indices
// depend on the slot: slot 2 with 16 sets per frame gets 32 to 47.
void ResetBatchFrameState()
{
    const uint32_t frame = gFrameIndex.load();
    for (uint32_t e = 0; e < kShaderEffectCount; ++e)
    {
        ShaderEffect& effect = gShaderEffects[e];
        EffectFrameSets& sets = gEffectFrameSets[e];
        sets.mNextPerEffectSet = frame * effect.mPerEffectSetsPerFrame;
        sets.mNextPerBatchSet = frame * effect.mPerBatchSetsPerFrame;
        // The cached indices name sets of the slot used before, which must not be bound or taken
        // for written in this one.
        sets.mPerEffectCache.clear();
        sets.mPerBatchCache.clear();
        for (ShaderResourceElement& resource : effect.mResources)
        {
            resource.mCurrentCopy = 0;
            // Frees the copies and also hides their old checksums, since only copies below
            // mCopiesUsed are searched.
            resource.mCopiesUsed = 0;
        }
    }
}

// Starts every slot over, not just the current one, so it belongs at a point where no recorded
// draw still needs the geometry in any of them.
void ResetGeometryCursors()
{
    for (uint32_t slot = 0; slot < kFrameSlots; ++slot)
    {
        for (uint32_t& cursor : gVertexCursors[slot])
            cursor = 0;
        gIndexCursors[slot] = 0;
    }
}

// Closes the running batch, and does no GPU work when there is no mesh, no color target or no open
// frame. AddToBatch calls it when the kind of mesh changes, so it must cope with any state the
// setters leave.
void ForgeRenderer::CmdRecord_End()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "CmdRecord_End", __FILE__, __LINE__);
    BatchState& batch = gBatchState;
    if (batch.mEffect == ShaderEffectType::Max)
    {
        VEL_REPORT("false", nullptr, "Mismatched begin and end calls.");
        return;
    }
    if (batch.mMeshCount == 0)
    {
        EmptyBatch();
        return;
    }
    if (!batch.mColorTarget)
    {
        batch.mMeshCount = 0;
        return;
    }
    // Outside a frame there is no command buffer to record into.
    if (!gFrameBegun)
    {
        EmptyBatch();
        return;
    }
    // The early exits above touch only the render thread's batch; the GPU work takes the lock.
    MutexLock lock(gRenderLock);
    if (gBreadcrumbsEnabled)
        RecordBreadcrumb(GetFrameCmd(), BreadcrumbOfEffect(batch.mEffect));
    ThreadBumpAllocator& bump = App::GetThreadBumpAllocator();
    // One mark covers all bump memory the close takes. BindPerBatchSet rewinds to later marks of
    // its own, so the two nest.
    const uint64_t mark = bump.mOffset;
    const bool drawn = CloseBatch(bump);
    bump.Rewind(mark);
    // The end mark is left out when the batch stopped before its draw, so a start mark can stand
    // without one.
    if (drawn && gBreadcrumbsEnabled)
        RecordBreadcrumb(GetFrameCmd(), kBreadcrumbBatchEnd);
    // Runs whether or not the draw was recorded: a batch that failed is dropped and not tried
    // again.
    EmptyBatch();
}

}  // namespace vel
