// The shader effects: adding each effect from its two shader files (layout, vertex buffers,
// resources and uniform buffers), then the root signatures and descriptor sets, the name lookups
// and the release at exit.
#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Debug/Assert.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Platform/Gpu/GpuBuffer.h"
#include "Platform/Gpu/GpuDescriptorSet.h"
#include "Platform/Gpu/GpuResourceLoader.h"
#include "Platform/Gpu/GpuRootSignature.h"
#include "Platform/Gpu/GpuShader.h"
#include "Platform/Gpu/GpuSwapChain.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace vel
{

// Builds one record per shader effect and owns the GPU objects behind it. AddShader loads the two
// binaries, derives the vertex layout and resource list from reflection and picks a geometry set.
// FinishAddingShaders must follow, since it makes the root signatures and descriptor sets and
// links each resource to its descriptor. Vertex, index and uniform buffers are made later, on
// first use, by the Ensure functions. The arrays here share one index, the ShaderEffectType value,
// and ReleaseShaderEffects empties them again.
ShaderEffect gShaderEffects[kShaderEffectCount];
// Second pointers to the shaders held in gShaderEffects. A non-null entry tells
// FinishAddingShaders that the effect was added completely.
GpuShader* gShaders[kShaderEffectCount] = {};
GpuRootSignature* gRootSignatures[kShaderEffectCount] = {};
GpuDescriptorSet* pDescriptorSetsPerEffect[kShaderEffectCount] = {};
GpuDescriptorSet* pDescriptorSetsPerBatch[kShaderEffectCount] = {};
// Effects refer to these sets by index, not by pointer, because adding a set can move the vector's
// elements.
std::vector<GeometryBufferSet> g2DGeometrySets;
std::vector<GeometryBufferSet> gModelGeometrySets;
// One index buffer per frame slot, shared by all 2D sets; the model sets share a single one
// instead.
GpuBuffer* g2DIndexBuffers[kFrameSlots] = {};
GpuBuffer* gModelIndexBuffer = nullptr;
uint32_t gModelIndexCursor = 0;
// Must be filled before the first AddShader: the vertex sizes are copied into a geometry set when
// it is registered. The index size is read later, when an index buffer is first made.
EffectBufferSizes gEffectBufferSizes;
// Bytes of the buffers made for the effects, taken off the memory counter again at release.
uint64_t gEffectBufferBytes = 0;

namespace
{

// Uniform blocks are laid out std140: their size is a multiple of a vec4's.
constexpr int32_t kUniformBlockAlignment = 16;

constexpr uint32_t kSemanticTextLength = 8;  // "TEXCOORD"
// Shader file names are formatted into buffers of this many bytes, terminator included.
constexpr size_t kShaderFileNameLength = 128;

// An entry's position in kEffects is its ShaderEffectType value, because ShaderEffectTypeFromName
// casts the index to the enum. A new effect has to take the same place in both, or names,
// constants and records no longer match.
struct EffectInfo
{
    const char* mName;
    ShaderEffectConstants mConstants;
};

// Uniform copies are the effect's own count plus the three frame slots.
constexpr std::array<EffectInfo, kShaderEffectCount> kEffects = {{
    {"AddColor", {16, 512, 7}},
    {"AddColorMultiplyAndLerp", {16, 64, 35}},
    {"AddColorMultiplyAndLerpYRB", {16, 16, 11}},
    {"AlphaMask", {1, 1, 3}},
    {"Blit2D", {16, 16, 4}},
    {"Blit2DDepth", {2, 4, 4}},
    {"Blit2DInv", {16, 16, 4}},
    {"BloomCombine", {16, 32, 4}},
    {"BloomExtract", {1, 1, 3}},
    {"ColorBurn2D", {16, 32, 3}},
    {"ColorGrading", {16, 16, 4}},
    {"ColorGradingLerp", {16, 16, 4}},
    {"DarkerColor2D", {16, 16, 4}},
    {"DebugZ", {1, 1, 3}},
    {"Default", {16, 256, 7}},
    {"DefaultBlank", {16, 16, 6}},
    {"Displacement2D", {16, 16, 5}},
    {"DistanceFieldFancy", {256, 64, 83}},
    {"DistanceFieldText", {64, 32, 19}},
    {"EditorOutline", {1024, 1024, 259}},
    {"GaussianBlur", {16, 8, 4}},
    {"GaussianBlurWithBloomExtract", {16, 8, 4}},
    {"Granny3D", {100, 800, 363}},
    {"Granny3DSprite", {100, 100, 123}},
    {"Light", {16, 64, 67}},
    {"LightAndShadow", {16, 16, 4}},
    {"LighterColor2D", {16, 16, 5}},
    {"Lighting3DAlpha", {16, 32, 5}},
    {"Lighting3DFast", {16, 512, 35}},
    {"MultiplyAndLerp", {64, 64, 19}},
    {"MultiplyAndLerpYRB", {16, 64, 19}},
    {"Multiplicative", {16, 16, 5}},
    {"NonPremul", {1, 1, 3}},
    {"Outline", {64, 128, 35}},
    {"Overlay2D", {16, 16, 5}},
    {"Overlay2DHardwareAdd", {16, 16, 5}},
    {"Overlay2DHardwareSub", {16, 16, 5}},
    {"RadialBlur", {256, 16, 4}},
    {"Shadow3D", {100, 800, 123}},
    {"Supersample3D", {100, 800, 3}},
    {"ShadowCast3D", {100, 100, 63}},
    {"ShadowMap", {16, 64, 4}},
    {"Shroud", {16, 16, 4}},
    {"Thumbnail3D", {100, 800, 803}},
    {"YUVA", {256, 128, 7}},
    {"YUVAAddColor", {256, 128, 5}},
    {"YUVAMask", {1, 1, 3}},
    {"YUVAMaskDebug", {1, 1, 3}},
    {"ZOnly", {16, 512, 3}},
    {"BloomMask", {16, 8, 4}},
    {"BloomTiles", {16, 8, 4}},
    {"GaussianBlurTiles", {16, 8, 4}},
    {"GaussianBlurWithBloomExtractTiles", {16, 8, 4}},
    {"BloomCombineTiles", {16, 32, 4}},
    {"Blit2DTiles", {16, 16, 4}},
    {"BloomTileFill", {16, 8, 4}},
}};

// The order matters: SemanticFromName adds the index to kSemanticPosition, so COLOR at index 2
// becomes kSemanticPosition + 2. The semantic constants must follow the same sequence.
constexpr const char* kSemanticNames[] = {"POSITION", "NORMAL", "COLOR", "TANGENT", "BITANGENT", "JOINTS", "WEIGHTS"};

// These effects get the packed vertex layout, the model geometry sets and the model rasterizer
// state. Granny3DSprite is not among them and goes through the 2D path.
bool IsModelEffect(ShaderEffectType type)
{
    return type == ShaderEffectType::Granny3D || type == ShaderEffectType::Shadow3D ||
           type == ShaderEffectType::Thumbnail3D;
}

// A shader file name comes from data: it must stay inside the shader folder and fit its buffer.
bool IsSafeShaderFileName(const char* name)
{
    // The bounded scan stops after 128 characters even if no terminator turns up. The longest
    // accepted name has 127, which leaves room for the terminator in a buffer of 128.
    const size_t length = strnlen(name, kShaderFileNameLength);
    if (length == 0 || length >= kShaderFileNameLength)
        return false;
    const std::string_view text(name, length);
    // Separators, a colon and two dots in a row are refused wherever they stand, so a name such as
    // "a..b" fails too.
    return text.find("..") == std::string_view::npos && text.find('/') == std::string_view::npos &&
           text.find('\\') == std::string_view::npos && text.find(':') == std::string_view::npos;
}

// Makes a persistently mapped buffer that the CPU writes and the GPU reads. Returns null if none
// was made, and then neither memory counter moves.
GpuBuffer* AddEffectBuffer(uint64_t size, uint32_t descriptors, const char* name, bool wait)
{
    GpuBufferDesc desc;
    desc.mSize = size;
    desc.mMemoryUsage = GpuMemoryUsage::CpuToGpu;
    desc.mFlags = kGpuBufferFlagPersistentMap;
    desc.mDescriptors = descriptors;
    desc.mName = name;
    GpuBuffer* buffer = nullptr;
    GpuBufferLoadDesc load;
    load.mDesc = &desc;
    load.mBuffer = &buffer;
    GpuSyncToken token = 0;
    addResource(gRenderer, &load, wait ? &token : nullptr);
    if (buffer)
    {
        // Both counters grow by the same amount, which lets ReleaseShaderEffects take exactly
        // these bytes off the shared one.
        gUniformBufferMemory += size;
        gEffectBufferBytes += size;
    }
    return buffer;
}

// Reads a size as a number of 32-bit floats: 12 bytes become three. A size other than 4, 8, 12 or
// 16 is reported and gives Undefined.
GpuVertexFormat formatForAttributeSize(uint32_t size)
{
    switch (size)
    {
    case 4:
        return GpuVertexFormat::R32_SFLOAT;
    case 8:
        return GpuVertexFormat::R32G32_SFLOAT;
    case 12:
        return GpuVertexFormat::R32G32B32_SFLOAT;
    case 16:
        return GpuVertexFormat::R32G32B32A32_SFLOAT;
    default:
        VEL_REPORT("0", nullptr);
        return GpuVertexFormat::Undefined;
    }
}

// Lays the reflected inputs out as one interleaved vertex in binding 0, in the shader's own order.
// For a 2D shader with POSITION of 12 bytes, COLOR and TEXCOORD0 of 8, the offsets are 0, 12 and
// 16 and the stride is 24. Position, normal, joints, weights and TEXCOORD0 in packed form also
// come to 24, as 8 + 4 * 4.
void buildVertexLayout(ShaderEffect& effect, bool packedModel)
{
    const std::vector<GpuVertexInput>& inputs = effect.mShader->mReflection.mVertexInputs;
    effect.mVertexLayout = GpuVertexLayout();
    // The attribute array has a fixed size. Inputs past it are dropped and do not count towards
    // the stride.
    const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(inputs.size()), kGpuMaxVertexAttributes);
    effect.mVertexLayout.mAttribCount = count;
    uint32_t offset = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const GpuVertexInput& input = inputs[i];
        GpuVertexAttrib& attrib = effect.mVertexLayout.mAttribs[i];
        attrib.mSemantic = SemanticFromName(input.mName.c_str());
        const bool texCoord = input.mName.rfind("TEXCOORD", 0) == 0;
        // The digit is the semantic's index, not part of its name: "TEXCOORD0" is stored as the 8
        // characters "TEXCOORD".
        const size_t nameLength = texCoord ? input.mName.size() - 1 : input.mName.size();
        attrib.mSemanticNameLength = static_cast<uint32_t>(std::min<size_t>(nameLength, kGpuMaxSemanticNameLength - 1));
        memcpy(attrib.mSemanticName, input.mName.c_str(), attrib.mSemanticNameLength);
        uint32_t size = input.mSize;
        if (packedModel)
        {
            switch (attrib.mSemantic)
            {
            case kSemanticPosition:
                attrib.mFormat = GpuVertexFormat::R32G32_UINT;
                break;
            case kSemanticNormal:
            case kSemanticJoints:
            case kSemanticWeights:
            case kSemanticTexCoord0:
                attrib.mFormat = GpuVertexFormat::R32_UINT;
                break;
            default:
                VEL_REPORT("false", nullptr);
                attrib.mFormat = GpuVertexFormat::Undefined;
                break;
            }
            // Packed attributes are smaller than what the shader declares, so the offset has to
            // advance by the size of the format, not by the reflected size.
            size = GetGpuVertexFormatSize(attrib.mFormat);
        }
        else if (attrib.mSemantic == kSemanticColor)
        {
            // Vertex colours are stored as four normalized bytes whatever size the shader
            // reflects, so a reflected 16-byte colour still takes 4 bytes of the vertex.
            attrib.mFormat = GpuVertexFormat::R8G8B8A8_UNORM;
            size = 4;
        }
        else
        {
            attrib.mFormat = formatForAttributeSize(size);
        }
        attrib.mBinding = 0;
        attrib.mLocation = i;
        attrib.mOffset = offset;
        attrib.mRate = GpuVertexAttribRate::Vertex;
        offset += size;
    }
    effect.mVertexStride = offset;
}

// Model sets are shared by vertex file name alone, without the layout comparison that
// getVertexBuffer makes for 2D sets. The stride is that of the effect which registered the set
// first.
uint32_t getModelVertexBuffer(const char* vertexFile, uint32_t stride)
{
    for (uint32_t i = 0; i < gModelGeometrySets.size(); ++i)
    {
        if (gModelGeometrySets[i].mName == vertexFile)
            return i;
    }
    // The set's buffers come with its first model upload (EnsureModelGeometryBuffers): a run that
    // draws no model never pays for the driver clearing them.
    GeometryBufferSet set;
    set.mStride = stride;
    set.mName = vertexFile;
    set.mSize = gEffectBufferSizes.mModelVertexBytes;
    gModelGeometrySets.push_back(set);
    return static_cast<uint32_t>(gModelGeometrySets.size() - 1);
}

}  // namespace

// Models use just entry 0 of the set's buffers, whatever the frame slot. If a creation fails the
// pointer stays null, so this returns false and the next call tries again.
bool EnsureModelGeometryBuffers(GeometryBufferSet& set)
{
    if (!set.mBuffers[0])
        set.mBuffers[0] = AddEffectBuffer(set.mSize, kGpuDescriptorVertexBuffer, "Model vertex buffer", true);
    if (!gModelIndexBuffer)
        gModelIndexBuffer = AddEffectBuffer(gEffectBufferSizes.mIndexBytes, kGpuDescriptorIndexBuffer,
                                            "Model index buffer", true);
    return set.mBuffers[0] && gModelIndexBuffer;
}

// Each frame slot has its own vertex and index buffer. The frame must be below kFrameSlots, as it
// indexes both arrays unchecked. A failed buffer stays null and is tried again at the next call.
bool Ensure2DGeometryBuffers(GeometryBufferSet& set, uint32_t frame)
{
    if (!set.mBuffers[frame])
        set.mBuffers[frame] = AddEffectBuffer(set.mSize, kGpuDescriptorVertexBuffer, "2D vertex buffer", true);
    if (!g2DIndexBuffers[frame])
        g2DIndexBuffers[frame] =
            AddEffectBuffer(gEffectBufferSizes.mIndexBytes, kGpuDescriptorIndexBuffer, "2D index buffer", true);
    return set.mBuffers[frame] && g2DIndexBuffers[frame];
}

// Returns null for a copy or frame out of range, a resource that is not a uniform buffer, a block
// of size 0 or a failed creation. Callers have to handle null.
GpuBuffer* EnsureUniformBuffer(ShaderResourceElement& resource, uint32_t copy, uint32_t frame)
{
    if (copy >= resource.mUniformCopies.size() || frame >= std::size(resource.mUniformCopies[copy].mBuffers))
        return nullptr;
    // A reference to the stored pointer, so a new buffer is kept in the record and the next call
    // with the same copy and frame returns it.
    GpuBuffer*& buffer = resource.mUniformCopies[copy].mBuffers[frame];
    if (!buffer && resource.mDescriptorType == kGpuDescriptorUniformBuffer && resource.mBufferSize > 0)
        buffer = AddEffectBuffer(static_cast<uint64_t>(resource.mBufferSize), kGpuDescriptorUniformBuffer,
                                 resource.mName.c_str(), true);
    return buffer;
}

namespace
{

// kNoIndex when the ten 2D sets are taken and the layout is a new one.
uint32_t getVertexBuffer(const char* vertexFile, const ShaderEffect& effect)
{
    for (uint32_t i = 0; i < g2DGeometrySets.size(); ++i)
    {
        if (g2DGeometrySets[i].mName == vertexFile)
            return i;
    }
    std::vector<uint32_t> sizes;
    for (const GpuVertexInput& input : effect.mShader->mReflection.mVertexInputs)
        sizes.push_back(input.mSize);
    const uint32_t key = ComputeLayoutKey(sizes);
    for (uint32_t i = 0; i < g2DGeometrySets.size(); ++i)
    {
        if (g2DGeometrySets[i].mLayoutKey == key)
            return i;
    }
    if (g2DGeometrySets.size() >= kGeometrySetSizeCount)
    {
        VEL_LOG(kLogError, "No room for another 2D vertex layout (%s); all %u sets are taken", vertexFile,
                kGeometrySetSizeCount);
        VEL_REPORT("false", nullptr, "No room for another 2D vertex layout (%s)", vertexFile);
        return kNoIndex;
    }
    GeometryBufferSet set;
    set.mStride = effect.mVertexStride;
    set.mName = vertexFile;
    set.mLayoutKey = key;
    // The set's position picks its size, so the order in which new layouts are first added decides
    // how many bytes each one gets.
    set.mSize = gEffectBufferSizes.m2DVertexBytes[g2DGeometrySets.size()];
    // The set's buffers and the index buffers come with the first batch of each frame slot that
    // draws through them (Ensure2DGeometryBuffers): the driver clears every byte of a buffer it
    // makes, and most sets are drawn through in few of the slots, or never.
    g2DGeometrySets.push_back(set);
    return static_cast<uint32_t>(g2DGeometrySets.size() - 1);
}

// Reflection lists the variables of all resources in one array, tied to their resource by parent
// index. This regroups them under each resource, with names interned for later comparison. The
// descriptor index is filled in by FinishAddingShaders.
void collectShaderResources(ShaderEffect& effect)
{
    const GpuShaderReflection& reflection = effect.mShader->mReflection;
    for (uint32_t r = 0; r < reflection.mShaderResources.size(); ++r)
    {
        const GpuShaderResource& resource = reflection.mShaderResources[r];
        ShaderResourceElement element;
        element.mName = HashGuid::InternString(resource.mName);
        element.mDescriptorType = resource.mType;
        element.mSet = resource.mSet;
        for (const GpuShaderVariable& variable : reflection.mVariables)
        {
            if (variable.mParentIndex != r)
                continue;
            EffectVariable effectVariable;
            effectVariable.mName = HashGuid::InternString(variable.mName);
            effectVariable.mSize = variable.mSize;
            effectVariable.mOffset = variable.mOffset;
            element.mVariables.push_back(std::move(effectVariable));
        }
        effect.mResources.push_back(std::move(element));
    }
}

void createUniformBuffers(ShaderEffect& effect, uint32_t copies)
{
    for (ShaderResourceElement& element : effect.mResources)
    {
        element.mBufferSize = 0;
        // Takes the furthest end of a variable, not the sum of sizes, so gaps count and order does
        // not matter. A last variable at offset 64 with 12 bytes ends at 76, which is rounded up
        // to 80 below. A resource without variables stays at 0 and never gets a buffer.
        for (const EffectVariable& variable : element.mVariables)
            element.mBufferSize = std::max<int32_t>(element.mBufferSize, static_cast<int32_t>(variable.mOffset + variable.mSize));
        // A std140 block spans whole 16-byte rows: a buffer cut at its last variable's end is too
        // short to bind to it.
        element.mBufferSize = (element.mBufferSize + kUniformBlockAlignment - 1) / kUniformBlockAlignment *
                              kUniformBlockAlignment;
        // The buffers come with their first upload or binding (EnsureUniformBuffer): the driver
        // clears every byte of a buffer it makes, and most copies are never used.
        element.mUniformCopies.resize(copies);
    }
}

// Releases what one record owns: the variables' CPU blocks, the uniform buffers, the pipelines of
// both caches and the shader.
void ReleaseEffectRecord(ShaderEffect& effect)
{
    for (ShaderResourceElement& element : effect.mResources)
    {
        for (EffectVariable& variable : element.mVariables)
        {
            VEL_FREE(variable.mData);
            for (uint8_t* block : variable.mBatchData)
                VEL_FREE(block);
        }
        for (UniformBufferCopy& copy : element.mUniformCopies)
        {
            for (GpuBuffer* buffer : copy.mBuffers)
                removeResource(buffer);
        }
    }
    for (PipelineCacheEntry (&row)[DS_MAX] : effect.mPipelines)
    {
        for (PipelineCacheEntry& entry : row)
            removePipeline(gRenderer, entry.mPipeline);
    }
    for (PipelineCacheEntry (&row)[DS_MAX] : effect.mMsaaPipelines)
    {
        for (PipelineCacheEntry& entry : row)
            removePipeline(gRenderer, entry.mPipeline);
    }
    removeShader(gRenderer, effect.mShader);
    // Resetting the record last drops the released pointers and clears mShader, which
    // addShaderEffect tests to see whether the effect is taken.
    effect = ShaderEffect();
}

}  // namespace

// A missing, empty or short read never yields a partial shader.
bool ReadShaderFile(const char* name, std::vector<char>& bytes)
{
    const uint64_t size = PlatformFile::GetFileSize(kResourceShaderBinaries, name);
    // The read takes a 32-bit byte count, so a larger size is refused here instead of being cut by
    // the cast.
    if (size == 0 || size > 0xFFFFFFFFull)
        return false;
    bytes.resize(size);
    const uint32_t read = PlatformFile::ReadIntoBuffer(kResourceShaderBinaries, name, bytes.data(),
                                                       static_cast<uint32_t>(size));
    if (read != size)
    {
        VEL_LOG(kLogError, "Shader file %s gave %u of its %llu bytes", name, read,
                static_cast<unsigned long long>(size));
        VEL_REPORT("0", nullptr);
        return false;
    }
    return true;
}

// Max and values beyond it get a default-constructed entry. The reference points to static data,
// so it can be kept.
const ShaderEffectConstants& GetShaderEffectConstants(ShaderEffectType effect)
{
    static const ShaderEffectConstants kNone;
    return effect < ShaderEffectType::Max ? kEffects[static_cast<size_t>(effect)].mConstants : kNone;
}

// The fixed names must match exactly, and TEXCOORD must be followed by a single digit: "TEXCOORD3"
// gives kSemanticTexCoord0 + 3. A bare "TEXCOORD", "TEXCOORD10" or another name is reported and
// gives kSemanticUndefined.
uint32_t SemanticFromName(const char* name)
{
    for (uint32_t i = 0; i < std::size(kSemanticNames); ++i)
    {
        if (strcmp(name, kSemanticNames[i]) == 0)
            return kSemanticPosition + i;
    }
    if (strncmp(name, "TEXCOORD", kSemanticTextLength) == 0 && name[kSemanticTextLength] >= '0' &&
        name[kSemanticTextLength] <= '9' && name[kSemanticTextLength + 1] == '\0')
        return kSemanticTexCoord0 + static_cast<uint32_t>(name[kSemanticTextLength] - '0');
    VEL_REPORT("0", nullptr);
    return kSemanticUndefined;
}

// Folds the input sizes into three bytes, the fourth size being added to the first byte again.
// Sizes 12, 16, 8 and 8 give the bytes 20, 16 and 8, so the key is 0x081014. An empty list gives
// 0.
uint32_t ComputeLayoutKey(const std::vector<uint32_t>& inputSizes)
{
    uint8_t bytes[3] = {};
    for (size_t j = 0; j < inputSizes.size(); ++j)
        bytes[j % 3] = static_cast<uint8_t>(bytes[j % 3] + inputSizes[j]);
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16);
}

// Leaves the output null on each early return, so the caller needs to test just the pointer.
void compileShaderBinaries(const char* vertexFile, const char* fragmentFile, const char* entryPointName,
                           GpuShader** shader)
{
    *shader = nullptr;
    VEL_RAWLOG(kLogInfo, "vert: %s, frag %s\n", vertexFile, fragmentFile);
    if (!IsSafeShaderFileName(vertexFile) || !IsSafeShaderFileName(fragmentFile))
    {
        // The precision limits how much of each name is printed, because a name refused for its
        // length may run far past the limit.
        VEL_LOG(kLogError, "Shader file names must be plain names inside the shader folder: %.*s and %.*s",
                static_cast<int>(kShaderFileNameLength), vertexFile, static_cast<int>(kShaderFileNameLength),
                fragmentFile);
        return;
    }
    const uint64_t vertexSize = PlatformFile::GetFileSize(kResourceShaderBinaries, vertexFile);
    const uint64_t fragmentSize = PlatformFile::GetFileSize(kResourceShaderBinaries, fragmentFile);
    VEL_CHECK(vertexSize != 0, "szVert", nullptr);
    VEL_CHECK(fragmentSize != 0, "szFrag", nullptr);
    if (vertexSize == 0 || fragmentSize == 0)
    {
        VEL_LOG(kLogError, "Please check integrity of assets. Shader file read error: %s and %s", vertexFile,
                fragmentFile);
        return;
    }
    // The descriptor below holds raw pointers into these two vectors, so they have to outlive the
    // addShaderBinary call.
    std::vector<char> vertex;
    std::vector<char> fragment;
    if (!ReadShaderFile(vertexFile, vertex) || !ReadShaderFile(fragmentFile, fragment))
        return;
    GpuBinaryShaderDesc desc;
    desc.mStages = kGpuShaderStageVertex | kGpuShaderStageFragment;
    desc.mVert.mByteCode = vertex.data();
    desc.mVert.mByteCodeSize = static_cast<uint32_t>(vertex.size());
    desc.mVert.mEntryPoint = entryPointName;
    desc.mFrag.mByteCode = fragment.data();
    desc.mFrag.mByteCodeSize = static_cast<uint32_t>(fragment.size());
    desc.mFrag.mEntryPoint = entryPointName;
    addShaderBinary(gRenderer, &desc, shader);
    if (*shader)
        (*shader)->mName = fragmentFile;
}

// Fills one record from its files and returns false for an unknown name, an effect already added,
// a failed load or a missing geometry set. A failure leaves the record as it was or resets it, so
// the effect can be added later.
bool addShaderEffect(const char* shader, const char* vertexFile, const char* fragmentFile,
                     const char* entryPointName)
{
    const ShaderEffectType type = ShaderEffectTypeFromName(HashGuid::Intern(shader));
    if (type == ShaderEffectType::Max)
        return false;
    ShaderEffect& effect = gShaderEffects[static_cast<size_t>(type)];
    if (effect.mShader)
    {
        VEL_LOG(kLogError, "Effect %s is added already", shader);
        return false;
    }
    GpuShader* program = nullptr;
    compileShaderBinaries(vertexFile, fragmentFile, entryPointName, &program);
    if (!program)
    {
        VEL_LOG(kLogError, "Shader %s and %s did not compile", vertexFile, fragmentFile);
        return false;
    }
    // Named by its effect: effects that share a fragment file (a blur drawn whole or in tiles) stay
    // apart in the pass timer's table.
    program->mName = shader;
    effect.mEffectType = type;
    effect.mShader = program;
    effect.mRasterizerState = gDefaultRasterizerState;
    if (IsModelEffect(type))
    {
        buildVertexLayout(effect, true);
        // The thumbnail effect draws from the same geometry as Granny3D and copies its set index.
        // Granny3D therefore has to be added first, or the index copied is the one its empty
        // record holds.
        if (type == ShaderEffectType::Thumbnail3D)
            effect.mVertexBufferIndex = gShaderEffects[static_cast<size_t>(ShaderEffectType::Granny3D)].mVertexBufferIndex;
        else
            effect.mVertexBufferIndex = getModelVertexBuffer(vertexFile, effect.mVertexStride);
        effect.mUsesModelGeometry = true;
        effect.mRasterizerState = gModelRasterizerState;
    }
    else
    {
        buildVertexLayout(effect, false);
        effect.mVertexBufferIndex = getVertexBuffer(vertexFile, effect);
        if (effect.mVertexBufferIndex == kNoIndex)
        {
            // No geometry set was left, so the shader is removed and the record reset. gShaders
            // has not been written yet, and FinishAddingShaders will skip the effect.
            removeShader(gRenderer, program);
            effect = ShaderEffect();
            return false;
        }
    }
    const ShaderEffectConstants& constants = GetShaderEffectConstants(type);
    collectShaderResources(effect);
    // Needs the resources collected just before, since the block sizes come from their variables.
    createUniformBuffers(effect, constants.mUniformCopies);
    effect.mPerBatchSetsPerFrame = constants.mPerBatchSets;
    effect.mPerEffectSetsPerFrame = constants.mPerEffectSets;
    gShaders[static_cast<size_t>(type)] = program;
    return true;
}

// A failure is logged and reported but not returned, so the caller goes on with its next effect. A
// null argument ends the call after its check.
void ForgeRenderer::AddShader(const char* shader, const char* vertexFile, const char* fragmentFile,
                              const char* entryPointName)
{
    VEL_CHECK(shader != nullptr, "shader", nullptr);
    VEL_CHECK(vertexFile != nullptr, "vert", nullptr);
    VEL_CHECK(fragmentFile != nullptr, "frag", nullptr);
    VEL_CHECK(entryPointName != nullptr, "entryPointName", nullptr);
    if (!shader || !vertexFile || !fragmentFile || !entryPointName)
        return;
    if (!addShaderEffect(shader, vertexFile, fragmentFile, entryPointName))
    {
        VEL_LOG(kLogError, "Adding shader failed:%s ", shader);
        VEL_REPORT("false", nullptr, "Adding shader failed:%s ", shader);
    }
}

// Run it after the AddShader calls. Effects without a shader or with a root signature already made
// are skipped, so it can run again after more effects are added and handles just the new ones.
void ForgeRenderer::FinishAddingShaders()
{
    const char* samplerName = "Sampler";
    for (uint32_t i = 0; i < kShaderEffectCount; ++i)
    {
        ShaderEffect& effect = gShaderEffects[i];
        if (!gShaders[i] || gRootSignatures[i])
            continue;
        GpuRootSignatureDesc desc;
        desc.mShaders = &gShaders[i];
        desc.mShaderCount = 1;
        // The sampler that shaders declare as "Sampler" becomes part of the root signature as
        // gLinearSampler, so it needs no descriptor of its own.
        desc.mStaticSamplerNames = &samplerName;
        desc.mStaticSamplers = &gLinearSampler;
        desc.mStaticSamplerCount = 1;
        addRootSignature(gRenderer, &desc, &gRootSignatures[i]);
        GpuRootSignature* signature = gRootSignatures[i];
        // A failed signature leaves the entry null, with no sets and no linked resources; a later
        // call tries this effect again.
        if (!signature)
            continue;
        if (signature->HasFrequency(kGpuUpdateFrequencyPerEffect))
        {
            // The count is per frame and each frame slot gets its own share: 16 sets per frame
            // make 48 for three slots. An effect whose signature does not use this frequency keeps
            // a null set.
            GpuDescriptorSetDesc setDesc{signature, kGpuUpdateFrequencyPerEffect, effect.mPerEffectSetsPerFrame * kFrameSlots};
            addDescriptorSet(gRenderer, &setDesc, &pDescriptorSetsPerEffect[i]);
            VEL_CHECK(pDescriptorSetsPerEffect[i] != nullptr, "pDescriptorSetsPerEffect[i]", nullptr);
        }
        if (signature->HasFrequency(kGpuUpdateFrequencyPerBatch))
        {
            GpuDescriptorSetDesc setDesc{signature, kGpuUpdateFrequencyPerBatch, effect.mPerBatchSetsPerFrame * kFrameSlots};
            addDescriptorSet(gRenderer, &setDesc, &pDescriptorSetsPerBatch[i]);
            VEL_CHECK(pDescriptorSetsPerBatch[i] != nullptr, "pDescriptorSetsPerBatch[i]", nullptr);
        }
        effect.mRootSignatureIndex = i;
        // Resources come from shader reflection and descriptors from the root signature, and the
        // name is what the two have in common. A resource without a match keeps kNoIndex and trips
        // the check.
        for (ShaderResourceElement& element : effect.mResources)
        {
            element.mDescriptorLayoutIndex = kNoIndex;
            for (uint32_t d = 0; d < signature->mDescriptors.size(); ++d)
            {
                if (element.mName.EqualsString(signature->mDescriptors[d].mName))
                {
                    element.mDescriptorLayoutIndex = d;
                    break;
                }
            }
            VEL_CHECK(element.mDescriptorLayoutIndex != kNoIndex, "elem.mDescriptorLayoutIndex != (uint32_t)-1", nullptr);
        }
    }
}

// The prefixed names are built once and kept, so the returned pointer stays valid after the call.
// Id 8 gives "ShaderEffectType::BloomExtract", and an id past the table gives "UNKNOWN_EFFECT".
const char* ForgeRenderer::GetShaderEffectName(uint8_t effect)
{
    static const std::array<std::string, kShaderEffectCount> kNames = [] {
        std::array<std::string, kShaderEffectCount> names;
        for (uint32_t i = 0; i < kShaderEffectCount; ++i)
            names[i] = std::string("ShaderEffectType::") + kEffects[i].mName;
        return names;
    }();
    return effect < kShaderEffectCount ? kNames[effect].c_str() : "UNKNOWN_EFFECT";
}

// Compares interned ids instead of text and returns the matching index as the type. An unknown
// name is reported and gives Max, which addShaderEffect takes as failure.
ShaderEffectType ShaderEffectTypeFromName(HashGuid name)
{
    // Each name is interned once, on first use; the local table's initialisation is thread-safe.
    static const std::array<HashGuid, kShaderEffectCount> kIds = [] {
        std::array<HashGuid, kShaderEffectCount> ids;
        for (uint32_t i = 0; i < kShaderEffectCount; ++i)
            ids[i] = HashGuid::Intern(kEffects[i].mName);
        return ids;
    }();
    for (uint32_t i = 0; i < kShaderEffectCount; ++i)
    {
        if (kIds[i] == name)
            return static_cast<ShaderEffectType>(i);
    }
    VEL_REPORT("0", nullptr);
    return ShaderEffectType::Max;
}

// Goes from dependents to what they were made from: descriptor sets, then the root signature, then
// the record with its pipelines and shader. The geometry buffers come last, as effects share them.
void ReleaseShaderEffects()
{
    for (uint32_t i = 0; i < kShaderEffectCount; ++i)
    {
        removeDescriptorSet(gRenderer, pDescriptorSetsPerEffect[i]);
        removeDescriptorSet(gRenderer, pDescriptorSetsPerBatch[i]);
        removeRootSignature(gRenderer, gRootSignatures[i]);
        pDescriptorSetsPerEffect[i] = nullptr;
        pDescriptorSetsPerBatch[i] = nullptr;
        gRootSignatures[i] = nullptr;
        // Only cleared here: the shader itself is removed through the effect's record, and
        // removing it from both places would release it twice.
        gShaders[i] = nullptr;
        ReleaseEffectRecord(gShaderEffects[i]);
    }
    for (std::vector<GeometryBufferSet>* sets : {&g2DGeometrySets, &gModelGeometrySets})
    {
        for (GeometryBufferSet& set : *sets)
        {
            for (GpuBuffer* buffer : set.mBuffers)
                removeResource(buffer);
        }
        // The set indices held by effects mean nothing after this; the records were reset in the
        // loop above.
        sets->clear();
    }
    for (GpuBuffer*& buffer : g2DIndexBuffers)
    {
        removeResource(buffer);
        buffer = nullptr;
    }
    removeResource(gModelIndexBuffer);
    gModelIndexBuffer = nullptr;
    gModelIndexCursor = 0;
    // Takes off just the bytes counted by AddEffectBuffer, so whatever else the counter holds
    // stays. Zeroing the local sum afterwards keeps a second release from subtracting them again.
    gUniformBufferMemory -= gEffectBufferBytes;
    gEffectBufferBytes = 0;
}

}  // namespace vel
