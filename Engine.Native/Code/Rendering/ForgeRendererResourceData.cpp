// Values for the current effect's uniform variables, stored per effect or queued per batch, and
// textures bound to its resources by name (render thread).
//
// A store never writes past a variable's block: its size is fixed by the first store, a longer
// value is cut to it (reported); a per-batch queue takes kBatchDataBlocks values until it is reset,
// further values are refused (reported); a matrix array takes at most kMaxMatrixArrayCount
// matrices. Without a current effect (or with one whose shader is missing) nothing is touched.
#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Span.h"
#include "Code/Rendering/BatchState.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Platform/Gpu/GpuResourceTypes.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstring>

namespace vel
{
namespace
{

// Routes shader values and textures into the resources of an effect. The public setters funnel
// into Store, StoreSlots or StoreMatrices, which look through the resources of the effect in
// gBatchState.mEffect and copy the value into the block BlockFor hands out, so the effect has to
// be chosen before values are set. Per-effect values overwrite one block; per-batch values take
// the next block of a queue until ResetResourceData rewinds it. Textures go through BindTexture,
// and ReplaceReleasedTexture sweeps the bindings of all effects.
constexpr uint32_t kSlotBytes = 16;  // std140 array elements are 16 bytes apart
constexpr uint32_t kMatrixBytes = sizeof(Matrix4);

// Decides where BlockFor puts a value: PerEffect reuses a single block, so the last store wins,
// while PerBatch gives each store a block of its own, in call order.
enum class StoreKind
{
    PerEffect,
    PerBatch,
};

ShaderEffect* CurrentEffect()
{
    const ShaderEffectType type = gBatchState.mEffect;
    // The range test comes first because the effect type is used as an index; Max stands for no
    // effect and must not reach the array.
    if (type >= ShaderEffectType::Max || !gShaderEffects[static_cast<size_t>(type)].mShader)
    {
        VEL_REPORT("gBatchState.mEffect != ShaderEffectType::Max", nullptr,
                   "Shader values were set without a current effect");
        return nullptr;
    }
    return &gShaderEffects[static_cast<size_t>(type)];
}

// Blocks start zeroed, so bytes that a short value or a partly filled slot leaves alone read as
// zero until something is stored there.
uint8_t* ZeroedBlock(uint32_t size)
{
    return static_cast<uint8_t*>(VEL_CALLOC(1, size));
}

// The block to write one value of `blockSize` bytes into, or null when it is refused.
// The first store of either kind fixes the size of both kinds of block.
uint8_t* BlockFor(EffectVariable& variable, StoreKind kind, uint32_t blockSize)
{
    // kNoIndex marks a variable that has no size yet. From then on the size stays: if a single
    // float comes first, the blocks are 4 bytes and a later four-float value is cut to its first
    // component.
    if (variable.mDataSize == kNoIndex)
        variable.mDataSize = blockSize;
    if (kind == StoreKind::PerEffect)
    {
        if (!variable.mData)
            variable.mData = ZeroedBlock(variable.mDataSize);
        return variable.mData;
    }
    // The whole queue is allocated at the first per-batch store, so variables that are only set
    // per effect don't pay for it.
    if (variable.mBatchData.empty())
    {
        variable.mBatchData.resize(kBatchDataBlocks);
        for (uint8_t*& block : variable.mBatchData)
            block = ZeroedBlock(variable.mDataSize);
    }
    if (variable.mBatchDataWrite >= kBatchDataBlocks)
    {
        VEL_REPORT("variable.mBatchDataWrite < 100 * 8", nullptr, "%s: the per-batch queue is full; the value is dropped",
                   variable.mName.c_str());
        return nullptr;
    }
    uint8_t* block = variable.mBatchData[variable.mBatchDataWrite];
    ++variable.mBatchDataWrite;
    VEL_CHECK(variable.mBatchDataWrite < kBatchDataBlocks, "variable.mBatchDataWrite < 100 * 8", nullptr);
    return block;
}

// Stores `size` bytes into every variable of the current effect named `name`. The block of a new
// variable is `blockSize` bytes. A name no variable carries is reported (and logged first with
// `logMissing`).
void Store(HashGuid name, StoreKind kind, uint32_t blockSize, const void* value, uint32_t size,
           bool logMissing = false)
{
    // The recorder is called before the effect is looked up, so it also sees values that are then
    // dropped. It gets a count of floats: 16 bytes are reported as 4.
    if (ForgeRenderer::sResourceDataRecorder)
        ForgeRenderer::sResourceDataRecorder(name, static_cast<const float*>(value), size / sizeof(float));
    ShaderEffect* effect = CurrentEffect();
    if (!effect)
        return;
    bool resourceAdded = false;
    for (ShaderResourceElement& element : effect->mResources)
    {
        for (EffectVariable& variable : element.mVariables)
        {
            // The search goes on after a match: several resources may carry a variable of the same
            // name, and each one receives the value.
            if (variable.mName != name)
                continue;
            resourceAdded = true;
            uint8_t* block = BlockFor(variable, kind, blockSize);
            // A full queue was already reported by BlockFor. Since resourceAdded is set by then,
            // the name is not reported as missing too.
            if (!block)
                continue;
            uint32_t bytes = size;
            if (bytes > variable.mDataSize)
            {
                VEL_REPORT("size <= variable.mDataSize", nullptr, "%s: a value of %u bytes is cut to its block of %u",
                           name.c_str(), size, variable.mDataSize);
                bytes = variable.mDataSize;
            }
            // Only the value's own bytes are replaced; the rest of a longer block keeps what an
            // earlier store left there.
            memcpy(block, value, bytes);
        }
    }
    if (resourceAdded)
        return;
    if (logMissing)
        VEL_LOG(kLogError, "%s not added", name.c_str());
    VEL_REPORT("resourceAdded", nullptr, "%s not added", name.c_str());
}

// The values of `count` 16-byte slots, each starting with `componentsPerSlot` floats of `values`,
// the rest of the slot kept as it is in the block (zero after allocation).
void StoreSlots(HashGuid name, const float* values, uint32_t count, uint32_t componentsPerSlot)
{
    if (ForgeRenderer::sResourceDataRecorder)
        ForgeRenderer::sResourceDataRecorder(name, values, count * componentsPerSlot);
    ShaderEffect* effect = CurrentEffect();
    if (!effect)
        return;
    bool resourceAdded = false;
    // Each element takes a full slot whatever its component count, so three floats need 48 bytes,
    // not 12.
    const uint32_t blockSize = count * kSlotBytes;
    for (ShaderResourceElement& element : effect->mResources)
    {
        for (EffectVariable& variable : element.mVariables)
        {
            if (variable.mName != name)
                continue;
            resourceAdded = true;
            uint8_t* block = BlockFor(variable, StoreKind::PerEffect, blockSize);
            uint32_t slots = count;
            // With a block of 48 bytes, five values would need 80, so only the first three are
            // stored.
            if (slots * kSlotBytes > variable.mDataSize)
            {
                VEL_REPORT("size <= variable.mDataSize", nullptr, "%s: %u values are cut to the %u of its block",
                           name.c_str(), count, variable.mDataSize / kSlotBytes);
                slots = variable.mDataSize / kSlotBytes;
            }
            // The source is packed and the destination is not. For two components, slot 1 reads
            // values[2] and values[3] and writes bytes 16 to 23.
            for (uint32_t k = 0; k < slots; ++k)
                memcpy(block + k * kSlotBytes, values + k * componentsPerSlot, componentsPerSlot * sizeof(float));
        }
    }
    if (!resourceAdded)
        VEL_REPORT("resourceAdded", nullptr, "%s not added", name.c_str());
}

void StoreMatrices(HashGuid name, Span<const Matrix4> matrices)
{
    if (ForgeRenderer::sResourceDataRecorder && !matrices.IsEmpty())
        ForgeRenderer::sResourceDataRecorder(name, &matrices.begin()->mColumns[0][0],
                                             static_cast<uint32_t>(matrices.Size() * 16));
    uint64_t count = matrices.Size();
    // Cutting the count here also bounds the byte size, which is narrowed to 32 bits in the call
    // below.
    if (count > kMaxMatrixArrayCount)
    {
        VEL_REPORT("matrices.Size() <= 90", nullptr, "%s: %llu matrices are cut to %u", name.c_str(),
                   static_cast<unsigned long long>(count), kMaxMatrixArrayCount);
        count = kMaxMatrixArrayCount;
    }
    // The block is sized for the longest array allowed, not for this one, so a short first array
    // does not limit later ones. An empty span still uses up one queue entry for each matching
    // variable, which keeps the queue in step with the calls.
    Store(name, StoreKind::PerBatch, kMaxMatrixArrayCount * kMatrixBytes, matrices.begin(),
          static_cast<uint32_t>(count * kMatrixBytes));
}

ShaderResourceElement* BindTexture(HashGuid name, ForgeTexture* texture)
{
    const ShaderEffectType type = gBatchState.mEffect;
    if (type >= ShaderEffectType::Max || !gShaderEffects[static_cast<size_t>(type)].mShader)
    {
        VEL_REPORT("gBatchState.mEffect != ShaderEffectType::Max", nullptr,
                   "A texture was bound without a current effect");
        return nullptr;
    }
    const std::string_view text(name.c_str());
    const size_t sampler = text.find("Sampler");
    // The name is cut at "Sampler" and the remainder is compared as a prefix: "DiffuseSampler"
    // becomes "Diffuse" and matches a resource named "DiffuseTexture". The first match in
    // mResources wins, so order matters when names share a beginning.
    const std::string_view compared = text.substr(0, sampler == std::string_view::npos ? text.size() : sampler);
    for (ShaderResourceElement& element : gShaderEffects[static_cast<size_t>(type)].mResources)
    {
        if (std::string_view(element.mName.c_str()).substr(0, compared.size()) == compared)
        {
            element.mTexture = texture;
            return &element;
        }
    }
    VEL_REPORT("false", nullptr, "Unable to find texture resource named: %s", name.c_str());
    return nullptr;
}

}  // namespace

// Optional hook that Store and StoreSlots call with the name, the floats and their count; null
// turns it off.
ForgeRenderer::ResourceDataRecorder ForgeRenderer::sResourceDataRecorder = nullptr;

void ForgeRenderer::CmdRecord_SetResourceDataFloat(HashGuid name, float value)
{
    // The only setter that asks for the extra error log line when no variable has this name.
    Store(name, StoreKind::PerEffect, sizeof(float), &value, sizeof(float), true);
}

void ForgeRenderer::CmdRecord_SetResourceDataFloat2(HashGuid name, float x, float y)
{
    const float values[2] = {x, y};
    Store(name, StoreKind::PerEffect, sizeof(values), values, sizeof(values));
}

void ForgeRenderer::CmdRecord_SetResourceDataFloat3(HashGuid name, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    Store(name, StoreKind::PerEffect, sizeof(values), values, sizeof(values));
}

void ForgeRenderer::CmdRecord_SetResourceDataFloat4(HashGuid name, float x, float y, float z, float w)
{
    const float values[4] = {x, y, z, w};
    Store(name, StoreKind::PerEffect, sizeof(values), values, sizeof(values));
}

void ForgeRenderer::CmdRecord_SetResourceDataFloatArray(HashGuid name, const float* values, uint32_t count)
{
    // Has to come before StoreSlots: a count of zero would fix the variable's block size at 0, and
    // every later value would be cut to nothing.
    if (!values || count == 0)
        return;
    StoreSlots(name, values, count, 1);
}

void ForgeRenderer::CmdRecord_SetResourceDataFloat2Array(HashGuid name, Span<const Vector2> values)
{
    if (values.IsEmpty())
        return;
    // StoreSlots walks the vectors as one run of floats, which only works if Vector2 has no
    // padding.
    static_assert(sizeof(Vector2) == 2 * sizeof(float), "two packed floats");
    StoreSlots(name, &values.begin()->x, static_cast<uint32_t>(values.Size()), 2);
}

void ForgeRenderer::CmdRecord_SetResourceDataFloatPerBatch(HashGuid name, float value)
{
    Store(name, StoreKind::PerBatch, sizeof(float), &value, sizeof(float));
}

void ForgeRenderer::CmdRecord_SetResourceDataFloat4PerBatch(HashGuid name, float x, float y, float z, float w)
{
    const float values[4] = {x, y, z, w};
    Store(name, StoreKind::PerBatch, sizeof(values), values, sizeof(values));
}

void ForgeRenderer::CmdRecord_SetResourceDataMatrix(HashGuid name, const Matrix4& matrix)
{
    // Despite the plain name the matrix is queued per batch, so each call uses up a queue entry
    // instead of replacing the previous matrix.
    CmdRecord_SetResourceDataMatrixPerBatch(name, matrix);
}

void ForgeRenderer::CmdRecord_SetResourceDataMatrixPerBatch(HashGuid name, const Matrix4& matrix)
{
    Store(name, StoreKind::PerBatch, kMatrixBytes, &matrix, kMatrixBytes);
}

void ForgeRenderer::CmdRecord_SetResourceDataMatrixArray(HashGuid name, Span<const Matrix4> matrices)
{
    // Queued per batch as well, exactly like the PerBatch variant below.
    StoreMatrices(name, matrices);
}

void ForgeRenderer::CmdRecord_SetResourceDataMatrixArrayPerBatch(HashGuid name, Span<const Matrix4> matrices)
{
    StoreMatrices(name, matrices);
}

void ForgeRenderer::ResetResourceData(HashGuid effectName, HashGuid variableName)
{
    // Works on the effect named by the caller, which need not be the current one; an unknown name
    // is ignored without a report.
    const ShaderEffectType type = ShaderEffectTypeFromName(effectName);
    if (type == ShaderEffectType::Max)
        return;
    for (ShaderResourceElement& element : gShaderEffects[static_cast<size_t>(type)].mResources)
    {
        for (EffectVariable& variable : element.mVariables)
        {
            if (variable.mName == variableName)
            {
                // Only the read and write positions go back to the start. The blocks, their size
                // and their old contents stay, so the next round of stores reuses the memory.
                variable.mBatchDataRead = 0;
                variable.mBatchDataWrite = 0;
            }
        }
    }
}

ShaderResourceElement* ForgeRenderer::SetResourceTexture(HashGuid name, const char*, ForgeTexture* texture)
{
    return BindTexture(name, texture);
}

ShaderResourceElement* ForgeRenderer::SetResourceTexture3D(HashGuid name, const char*, Texture3D* texture)
{
    return BindTexture(name, texture);
}

// Visits every effect, not just the current one, because a binding stays in place until it is
// replaced. The released pointer is only compared, never followed, so it may already be dead.
void ReplaceReleasedTexture(const GpuTexture* released, ForgeTexture* replacement)
{
    for (ShaderEffect& effect : gShaderEffects)
    {
        for (ShaderResourceElement& element : effect.mResources)
        {
            // Skips resources that are not textures, have nothing bound or already hold the
            // replacement.
            if (element.mDescriptorType != kGpuDescriptorTexture || !element.mTexture ||
                element.mTexture == replacement)
                continue;
            // A texture whose object went back to its pool no longer knows its GPU texture.
            if (element.mTexture->pTexture == released || element.mTexture->mPoolIndex == -1)
                element.mTexture = replacement;
        }
    }
}

}  // namespace vel
