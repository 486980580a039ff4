#pragma once
// Shaders: a vertex and a fragment stage of GLSL 4.50, compiled and linked into one program, and
// its reflection, which is all the engine learns of a shader.
//
// A stage's byte code is its GLSL source text, mByteCodeSize bytes (a terminator is not needed);
// its entry point is "main", the only one GLSL has. A stage that does not compile, a program that
// does not link or breaks the rules below is refused: addShaderBinary gives null after error lines
// naming the cause (the driver's own log included).
//
// Reflection:
// - Vertex inputs: the vertex stage's declarations `layout(location = N) in TYPE NAME;` at file
//   scope, in location order, each with its size in bytes (float 4, vec2 8, vec3 12, vec4 16; the
//   same for int and uint). They are read from the source, so an input the code does not read
//   keeps its place in a vertex layout, where a driver would drop it from its own list. Every
//   vertex input needs such a declaration, one per statement.
// - Resources: the uniform blocks (std140) and textures (sampler2D, sampler3D) the program uses,
//   each bound explicitly: blocks at binding points 0 to 7, textures at units 0 to 15, no two on
//   one binding. The binding gives the update frequency, the one rule the layer follows:
//     uniform blocks at 0-3 and textures at units 2-15 are per effect (frequency 1);
//     uniform blocks at 4-7 and textures at units 0-1 are per batch (frequency 2).
//   Resources are listed blocks first, by binding, then textures by unit. A uniform outside a
//   block, other than a texture, is refused.
// - Variables: every member of every block with its parent (the block's place in the resource
//   list), byte offset and size; an array's size is its stride times its length (std140: float[4]
//   takes 64 bytes), its name the array's name without "[0]".
//
// Any thread with a context of the device may add and remove shaders.
#include "Platform/Gpu/GpuObjectFence.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class GpuDevice;

constexpr uint32_t kGpuUpdateFrequencyPerEffect = 1;
constexpr uint32_t kGpuUpdateFrequencyPerBatch = 2;
constexpr uint32_t kGpuMaxUniformBlockBindings = 8;
constexpr uint32_t kGpuFirstPerBatchBlockBinding = 4;
constexpr uint32_t kGpuMaxTextureUnits = 16;
constexpr uint32_t kGpuPerBatchTextureUnits = 2;  // units 0 and 1

enum GpuShaderStage : uint32_t
{
    kGpuShaderStageNone = 0,
    kGpuShaderStageVertex = 0x1,
    kGpuShaderStageFragment = 0x2,
};

struct GpuBinaryShaderStageDesc
{
    const char* mByteCode = nullptr;
    uint32_t mByteCodeSize = 0;
    const char* mEntryPoint = nullptr;
};

// Both stages are needed.
struct GpuBinaryShaderDesc
{
    uint32_t mStages = kGpuShaderStageNone;
    GpuBinaryShaderStageDesc mVert;
    GpuBinaryShaderStageDesc mFrag;
};

struct GpuVertexInput
{
    std::string mName;
    uint32_t mSize = 0;      // bytes
    uint32_t mLocation = 0;
    bool mInteger = false;   // int or uint components
};

struct GpuShaderResource
{
    std::string mName;
    uint32_t mType = 0;      // kGpuDescriptorUniformBuffer or kGpuDescriptorTexture
    uint32_t mSet = 0;       // the update frequency, 1 or 2
    uint32_t mBinding = 0;   // binding point of a block, unit of a texture
    uint32_t mSize = 0;      // bytes of a block; 0 for a texture
    uint32_t mDimension = 0; // 2 or 3 for a texture; 0 for a block
};

struct GpuShaderVariable
{
    std::string mName;
    uint32_t mParentIndex = 0;
    uint32_t mOffset = 0;
    uint32_t mSize = 0;
};

struct GpuShaderReflection
{
    std::vector<GpuVertexInput> mVertexInputs;
    std::vector<GpuShaderResource> mShaderResources;
    std::vector<GpuShaderVariable> mVariables;
};

struct GpuShader
{
    GpuDevice* mDevice = nullptr;
    GpuShaderReflection mReflection;
    // What the engine calls it (its fragment stage's file), for pass timings; empty when unnamed.
    std::string mName;

    // OpenGL's side, for the layer.
    uint32_t mGlName = 0;  // the program
    GpuObjectFence mFence;
};

// The shader, or null after error lines.
void addShaderBinary(GpuDevice* renderer, const GpuBinaryShaderDesc* desc, GpuShader** shader);
// Null is ignored.
void removeShader(GpuDevice* renderer, GpuShader* shader);

// The update frequency of a uniform block at `binding` or of a texture at `unit` (the rule
// above); 0 for a binding out of range.
uint32_t GetGpuBlockFrequency(uint32_t binding);
uint32_t GetGpuTextureFrequency(uint32_t unit);

}  // namespace vel
