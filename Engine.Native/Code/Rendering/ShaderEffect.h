#pragma once
// The records the renderer derives from each shader effect once at start-up (renderer sources and
// tests only): the effect's shader, vertex layout, vertex buffers, named resources with their
// variables and uniform buffers, descriptor-set capacities and pipeline caches.
//
// Shape and lifetime: AddShader fills one record on the main thread before the first frame;
// FinishAddingShaders makes the root signatures and descriptor sets; from then on only the
// pipeline caches (render thread), the variables' values and the uniform-copy counters change.
// Exit releases everything. An effect whose shader did not compile keeps a null mShader, no layout,
// resources or buffers, and is left out of root signatures, sets and pipelines.
//
// Capacities: a variable's per-batch queue holds kBatchDataBlocks values; a matrix array holds
// kMaxMatrixArrayCount matrices. The 2D vertex-buffer table has kGeometrySetSizeCount entries,
// so at most that many 2D sets exist; a further layout is refused.
#include "Code/Helpers/HashGuid.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Platform/Gpu/GpuPipeline.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

struct GpuBuffer;
struct GpuDescriptorSet;
struct GpuRootSignature;
struct GpuShader;
struct GpuTexture;
class ForgeTexture;

constexpr uint32_t kBatchDataBlocks = 100 * 8;
constexpr uint32_t kMaxMatrixArrayCount = 90;
constexpr uint32_t kGeometrySetSizeCount = 10;
constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

// Blend states; BS_Max entries (scoped by the struct, used as plain indices).
struct ForgeCommonBlendState
{
    enum Value : uint8_t
    {
        Additive,
        AlphaBlend,
        Modulate2x,
        ReverseSubtract,
        NonPremultiplied,
        Opaque,
        Multiplicative,
        Multiplicative2x,
        Screen,
        BS_Max,
    };
};

// Depth states; DS_MAX entries. DepthReadWrite and ZPassState test and write alike; they differ in
// which pending clears a batch consumes.
struct ForgeCommonDepthState
{
    enum Value : uint8_t
    {
        DepthRead,
        None,
        DepthReadWrite,
        ZPassState,
        DS_MAX,
    };
};

constexpr uint32_t BS_Max = ForgeCommonBlendState::BS_Max;
constexpr uint32_t DS_MAX = ForgeCommonDepthState::DS_MAX;

// The vertex semantics of the effect layouts: a reflected input name maps to its code.
enum VertexSemantic : uint32_t
{
    kSemanticUndefined = 0,
    kSemanticPosition = 1,
    kSemanticNormal = 2,
    kSemanticColor = 3,
    kSemanticTangent = 4,
    kSemanticBitangent = 5,
    kSemanticJoints = 6,
    kSemanticWeights = 7,
    kSemanticTexCoord0 = 8,  // TEXCOORD0 to TEXCOORD9 are 8 to 17
};

// One named variable in one uniform buffer of one effect: its place in the buffer and the values
// stored for it, one per effect (mData) or a queue of per-batch blocks (mBatchData).
struct EffectVariable
{
    HashGuid mName;
    uint32_t mSize = kNoIndex;  // bytes the shader declares
    uint8_t* mData = nullptr;   // mDataSize bytes, or null
    std::vector<uint8_t*> mBatchData;  // kBatchDataBlocks blocks of mDataSize bytes, or none
    uint32_t mBatchDataRead = 0;
    uint32_t mBatchDataWrite = 0;
    uint32_t mOffset = kNoIndex;
    uint32_t mDataSize = kNoIndex;  // fixed by the first store
};

// One per frame slot: the checksum of the data last uploaded into the buffer, and the buffer.
struct UniformBufferCopy
{
    uint32_t mChecksums[3] = {};
    GpuBuffer* mBuffers[3] = {};
};

// One named resource of an effect: a uniform buffer, a texture or a sampler.
struct ShaderResourceElement
{
    HashGuid mName;
    uint32_t mDescriptorType = 0;
    uint32_t mDescriptorLayoutIndex = kNoIndex;  // in the effect's root signature
    ForgeTexture* mTexture = nullptr;
    uint32_t mSet = kNoIndex;  // update frequency: 1 per effect, 2 per batch
    std::vector<EffectVariable> mVariables;
    int32_t mBufferSize = 0;
    std::vector<UniformBufferCopy> mUniformCopies;
    uint32_t mCurrentCopy = 0;
    uint32_t mCopiesUsed = 0;
};

// Vertex buffers shared by effects: three per-frame buffers (2D sets) or one static buffer
// (model sets, in mBuffers[0]). A model set's vertex cursor counts the vertices placed in it so
// far; it only grows.
struct GeometryBufferSet
{
    uint32_t mStride = 0;
    std::string mName;  // the vertex shader file of the effect that made the set
    GpuBuffer* mBuffers[3] = {};
    uint64_t mSize = 0;
    uint32_t mLayoutKey = 0;
    uint32_t mVertexCursor = 0;
};

struct PipelineCacheEntry
{
    struct GpuPipeline* mPipeline = nullptr;
    uint8_t mBlendState = 0;
    uint8_t mDepthState = 0;
};

struct ShaderEffect
{
    GpuShader* mShader = nullptr;
    uint32_t mRootSignatureIndex = 0;
    uint32_t mPerEffectSetsPerFrame = 0;
    uint32_t mPerBatchSetsPerFrame = 0;
    ShaderEffectType mEffectType = ShaderEffectType::Max;
    GpuRasterizerStateDesc mRasterizerState;
    GpuVertexLayout mVertexLayout;
    uint32_t mVertexStride = 0;
    uint32_t mVertexBufferIndex = kNoIndex;
    PipelineCacheEntry mPipelines[BS_Max][DS_MAX];
    PipelineCacheEntry mMsaaPipelines[BS_Max][DS_MAX];
    std::vector<ShaderResourceElement> mResources;
    bool mUsesModelGeometry = false;
};

// The sizes of the large GPU buffers, fixed before the effects are added (tests shrink them).
struct EffectBufferSizes
{
    uint64_t m2DVertexBytes[kGeometrySetSizeCount] = {16000000, 8000000, 8000000, 2000000, 7000000,
                                                      7000000,  1000000, 2000000, 50000,   4000000};
    uint64_t mModelVertexBytes = 134217728;
    uint64_t mIndexBytes = 33554432;  // each 2D per-frame index buffer and the model index buffer
};

// The per-effect constants: descriptor sets per frame slot and copies of each uniform buffer.
struct ShaderEffectConstants
{
    uint32_t mPerEffectSets = 0;
    uint32_t mPerBatchSets = 0;
    uint32_t mUniformCopies = 0;
};
const ShaderEffectConstants& GetShaderEffectConstants(ShaderEffectType effect);

// The renderer's effect state.
extern ShaderEffect gShaderEffects[kShaderEffectCount];
extern GpuShader* gShaders[kShaderEffectCount];
extern GpuRootSignature* gRootSignatures[kShaderEffectCount];
extern GpuDescriptorSet* pDescriptorSetsPerEffect[kShaderEffectCount];
extern GpuDescriptorSet* pDescriptorSetsPerBatch[kShaderEffectCount];
extern std::vector<GeometryBufferSet> g2DGeometrySets;
extern std::vector<GeometryBufferSet> gModelGeometrySets;
extern GpuBuffer* g2DIndexBuffers[3];
extern GpuBuffer* gModelIndexBuffer;
// Indices placed in gModelIndexBuffer so far, by every model set; only grows.
extern uint32_t gModelIndexCursor;
extern EffectBufferSizes gEffectBufferSizes;
extern GpuBlendStateDesc gAllBlendStates[BS_Max];
extern GpuDepthStateDesc gAllDepthStates[DS_MAX];
extern GpuRasterizerStateDesc gDefaultRasterizerState;
extern GpuRasterizerStateDesc gModelRasterizerState;

// Start-up steps and their parts (renderer sources and tests).
void compileShaderBinaries(const char* vertexFile, const char* fragmentFile, const char* entryPointName,
                           GpuShader** shader);
// Makes the model set's vertex buffer and the shared model index buffer on the first upload that
// needs them; false when either cannot be made.
bool EnsureModelGeometryBuffers(GeometryBufferSet& set);
// Makes the 2D set's vertex buffer and the 2D index buffer of frame slot `frame` on the first
// batch that uses them; false when either cannot be made.
bool Ensure2DGeometryBuffers(GeometryBufferSet& set, uint32_t frame);
// The uniform buffer of copy `copy` of the resource in frame slot `frame`, made the first time it
// is uploaded into or bound (a new buffer reads as zeros, as one made at start-up would); null for
// a resource without a uniform block or when it cannot be made.
GpuBuffer* EnsureUniformBuffer(ShaderResourceElement& resource, uint32_t copy, uint32_t frame);
// The semantic code of a reflected vertex input name; kSemanticUndefined after a report.
uint32_t SemanticFromName(const char* name);
// The layout key of a vertex stage's input sizes: input j adds its size to byte (j mod 3).
uint32_t ComputeLayoutKey(const std::vector<uint32_t>& inputSizes);
void initCommonStates();
void initRasterizerStates();
// Releases the effects' shaders, buffers, sets, signatures and pipelines and the variables' values.
void ReleaseShaderEffects();
// The pipeline (or pipelines) of one cache entry, timed and logged (render thread).
void createPipelinesForState(ShaderEffect& effect, uint8_t blendState, uint8_t depthState);
GpuImageFormat depthStencilFormatFor(const GpuDepthStateDesc& depth);
// Binds `replacement` wherever an effect's texture resource holds the released GPU texture or a
// texture object already back in its pool (frame begin, render thread).
void ReplaceReleasedTexture(const GpuTexture* released, ForgeTexture* replacement);

}  // namespace vel
