/*
 * Compiles and links GLSL stages into a program and asks the driver what the program uses.
 * addShaderBinary first runs the checks that need no GL, then compiles, links and hands the
 * program to MatchesActiveInputs and Reflector; a failure in any of these deletes what GL made and
 * leaves the result null. Vertex inputs come from the source text and are compared with the
 * driver's list, while blocks, textures and block members come from the driver. Reflector works in
 * a fixed order because members refer to blocks by position, and the frequency functions turn a
 * binding into an update frequency, or 0 to refuse it.
 */
#include "Platform/Gpu/GpuShader.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuResourceTypes.h"
#include "Platform/Gpu/GpuShaderSource.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vel
{
namespace
{
constexpr const char* kEntryPoint = "main";
constexpr GLsizei kMaxNameLength = 256;

bool IsStageValid(const GpuBinaryShaderStageDesc& stage, const char* role)
{
    if (!stage.mByteCode || stage.mByteCodeSize == 0)
    {
        VEL_LOG(kLogError, "addShaderBinary: the %s stage has no code", role);
        return false;
    }
    if (!stage.mEntryPoint || strcmp(stage.mEntryPoint, kEntryPoint) != 0)
    {
        VEL_LOG(kLogError, "addShaderBinary: the %s stage's entry point must be \"%s\", not \"%s\"", role,
                kEntryPoint, stage.mEntryPoint ? stage.mEntryPoint : "");
        return false;
    }
    return true;
}

std::string ShaderLog(GLuint shader)
{
    GLint length = 0;
    gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The buffer has at least one byte, so a shader with no log, length 0, still gives a
    // terminated empty string.
    std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
    gl::GetShaderInfoLog(shader, length, nullptr, text.data());
    return text.c_str();
}

std::string ProgramLog(GLuint program)
{
    GLint length = 0;
    gl::GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
    gl::GetProgramInfoLog(program, length, nullptr, text.data());
    return text.c_str();
}

// The compiled stage, or 0 after an error line with the driver's log.
GLuint CompileStage(GLenum type, const GpuBinaryShaderStageDesc& stage, const char* role)
{
    GLuint shader = gl::CreateShader(type);
    const GLchar* code = stage.mByteCode;
    const auto length = static_cast<GLint>(stage.mByteCodeSize);
    gl::ShaderSource(shader, 1, &code, &length);
    gl::CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE)
    {
        VEL_LOG(kLogError, "The %s stage does not compile: %s", role, ShaderLog(shader).c_str());
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

// The name GL reports for an active resource, cut at the first bracket: an array weights[0]
// becomes weights. GL fits the name and its terminator into kMaxNameLength characters, so a longer
// one arrives cut to 255.
std::string ResourceName(GLuint program, GLenum interface, GLuint index)
{
    char name[kMaxNameLength] = {};
    gl::GetProgramResourceName(program, interface, index, kMaxNameLength, nullptr, name);
    std::string text = name;
    const size_t bracket = text.find('[');
    if (bracket != std::string::npos)
        text.resize(bracket);
    return text;
}

// Bytes of one element of a block member of `type` (a matrix: its columns at `matrixStride`).
uint32_t ElementSize(GLenum type, GLint matrixStride)
{
    switch (type)
    {
    case GL_FLOAT:
    case GL_INT:
    case GL_UNSIGNED_INT:
    case GL_BOOL:
        return 4;
    case GL_FLOAT_VEC2:
    case GL_INT_VEC2:
    case GL_UNSIGNED_INT_VEC2:
    case GL_BOOL_VEC2:
        return 8;
    case GL_FLOAT_VEC3:
    case GL_INT_VEC3:
    case GL_UNSIGNED_INT_VEC3:
    case GL_BOOL_VEC3:
        return 12;
    case GL_FLOAT_VEC4:
    case GL_INT_VEC4:
    case GL_UNSIGNED_INT_VEC4:
    case GL_BOOL_VEC4:
        return 16;
    // In std140 a matrix column takes a stride of 16 bytes, so a mat3 spans 3 * 16 = 48 bytes, not
    // the 36 its floats add up to.
    case GL_FLOAT_MAT2:
        return 2 * static_cast<uint32_t>(matrixStride);
    case GL_FLOAT_MAT3:
        return 3 * static_cast<uint32_t>(matrixStride);
    case GL_FLOAT_MAT4:
        return 4 * static_cast<uint32_t>(matrixStride);
    default:
        return 0;
    }
}

uint32_t TextureDimension(GLenum type)
{
    switch (type)
    {
    case GL_SAMPLER_2D:
        return 2;
    case GL_SAMPLER_3D:
        return 3;
    default:
        return 0;
    }
}

// Fills a reflection's resources and variables from a linked program. One Reflector serves one
// program and one Reflect call, because mBlocks is appended to and not cleared.
class Reflector
{
public:
    explicit Reflector(GLuint program) : mProgram(program) {}

    bool Reflect(GpuShaderReflection& reflection)
    {
        // The order matters: ReadUniforms finds parents in the mBlocks that ReadBlocks filled, and
        // CheckBindings relies on the sorted lists both leave. The first failure stops the chain.
        return ReadBlocks(reflection) && ReadUniforms(reflection) && CheckBindings(reflection);
    }

private:
    bool ReadBlocks(GpuShaderReflection& reflection)
    {
        GLint count = 0;
        gl::GetProgramInterfaceiv(mProgram, GL_UNIFORM_BLOCK, GL_ACTIVE_RESOURCES, &count);
        for (GLint i = 0; i < count; ++i)
        {
            const GLenum properties[] = {GL_BUFFER_BINDING, GL_BUFFER_DATA_SIZE};
            GLint values[2] = {};
            gl::GetProgramResourceiv(mProgram, GL_UNIFORM_BLOCK, static_cast<GLuint>(i), 2, properties, 2, nullptr,
                                     values);
            GpuShaderResource block;
            block.mName = ResourceName(mProgram, GL_UNIFORM_BLOCK, static_cast<GLuint>(i));
            block.mType = kGpuDescriptorUniformBuffer;
            block.mBinding = static_cast<uint32_t>(values[0]);
            block.mSet = GetGpuBlockFrequency(block.mBinding);
            block.mSize = static_cast<uint32_t>(values[1]);
            // Frequency 0 means that the binding is out of range: a block at 8 fails here, one at
            // 7 passes with frequency 2.
            if (block.mSet == 0)
            {
                VEL_LOG(kLogError, "Uniform block %s is bound at %d; blocks take binding points 0 to %u",
                        block.mName.c_str(), values[0], kGpuMaxUniformBlockBindings - 1);
                return false;
            }
            // The GL index is kept beside the block because the sort below changes positions,
            // while uniforms still name their block by that index.
            mBlocks.push_back({static_cast<GLint>(i), std::move(block)});
        }
        std::sort(mBlocks.begin(), mBlocks.end(),
                  [](const Block& a, const Block& b) { return a.mResource.mBinding < b.mResource.mBinding; });
        // Blocks enter the list before any texture, so a block's place in mBlocks is also its
        // place in mShaderResources.
        for (const Block& block : mBlocks)
            reflection.mShaderResources.push_back(block.mResource);
        return true;
    }

    bool ReadUniforms(GpuShaderReflection& reflection)
    {
        GLint count = 0;
        gl::GetProgramInterfaceiv(mProgram, GL_UNIFORM, GL_ACTIVE_RESOURCES, &count);
        std::vector<GpuShaderResource> textures;
        for (GLint i = 0; i < count; ++i)
        {
            const GLenum properties[] = {GL_TYPE,         GL_ARRAY_SIZE,    GL_OFFSET, GL_BLOCK_INDEX,
                                         GL_ARRAY_STRIDE, GL_MATRIX_STRIDE, GL_LOCATION};
            // GL writes the values in the order of properties: 0 type, 1 array size, 2 offset, 3
            // block index, 4 array stride, 5 matrix stride, 6 location.
            GLint values[7] = {};
            gl::GetProgramResourceiv(mProgram, GL_UNIFORM, static_cast<GLuint>(i), 7, properties, 7, nullptr, values);
            const std::string name = ResourceName(mProgram, GL_UNIFORM, static_cast<GLuint>(i));
            const auto type = static_cast<GLenum>(values[0]);
            // GL reports block index -1 for a uniform outside any block; here that must be a
            // texture.
            if (values[3] < 0)
            {
                GpuShaderResource texture;
                if (!ReadTexture(name, type, values[1], values[6], texture))
                    return false;
                textures.push_back(std::move(texture));
                continue;
            }
            GpuShaderVariable variable;
            variable.mName = name;
            variable.mOffset = static_cast<uint32_t>(values[2]);
            const uint32_t element = ElementSize(type, values[5]);
            const uint32_t length = static_cast<uint32_t>(std::max(values[1], 1));
            // A stride above 0 marks an array even when its length is 1: a std140 float[1] has
            // stride 16 and takes 16 bytes, not 4. A lone mat4 has array stride 0 and takes its
            // element size, 4 * 16 = 64.
            variable.mSize = length > 1 || values[4] > 0 ? static_cast<uint32_t>(values[4]) * length : element;
            if (element == 0)
            {
                VEL_LOG(kLogError, "Uniform %s has a type the layer does not take (0x%04x)", name.c_str(), type);
                return false;
            }
            const auto block = std::find_if(mBlocks.begin(), mBlocks.end(),
                                            [&values](const Block& b) { return b.mGlIndex == values[3]; });
            // The distance from begin() is the index in binding order. With GL blocks 0 and 1
            // bound at 5 and 2, a member of GL block 0 gets parent 1.
            variable.mParentIndex = static_cast<uint32_t>(block - mBlocks.begin());
            reflection.mVariables.push_back(std::move(variable));
        }
        std::sort(textures.begin(), textures.end(),
                  [](const GpuShaderResource& a, const GpuShaderResource& b) { return a.mBinding < b.mBinding; });
        reflection.mShaderResources.insert(reflection.mShaderResources.end(), textures.begin(), textures.end());
        // Members in block order, each block's by offset.
        std::stable_sort(reflection.mVariables.begin(), reflection.mVariables.end(),
                         [](const GpuShaderVariable& a, const GpuShaderVariable& b) {
                             return a.mParentIndex != b.mParentIndex ? a.mParentIndex < b.mParentIndex
                                                                     : a.mOffset < b.mOffset;
                         });
        return true;
    }

    bool ReadTexture(const std::string& name, GLenum type, GLint arraySize, GLint location,
                     GpuShaderResource& texture)
    {
        const uint32_t dimension = TextureDimension(type);
        if (dimension == 0 || arraySize > 1)
        {
            VEL_LOG(kLogError, "Uniform %s lies outside a uniform block and is no single 2D or 3D texture",
                    name.c_str());
            return false;
        }
        GLint unit = -1;
        // The value of a sampler uniform is its texture unit, and after linking it holds the one
        // from layout(binding = N).
        gl::GetUniformiv(mProgram, location, &unit);
        texture.mName = name;
        texture.mType = kGpuDescriptorTexture;
        texture.mBinding = static_cast<uint32_t>(unit);
        // A unit left at -1 becomes 0xFFFFFFFF as unsigned, which is out of range and gives
        // frequency 0.
        texture.mSet = GetGpuTextureFrequency(texture.mBinding);
        texture.mDimension = dimension;
        if (texture.mSet == 0)
        {
            VEL_LOG(kLogError, "Texture %s is bound to unit %d; textures take units 0 to %u", name.c_str(), unit,
                    kGpuMaxTextureUnits - 1);
            return false;
        }
        return true;
    }

    // Comparing neighbours is enough, since each kind is sorted by binding and a clash lies side
    // by side. A block and a texture may share a number: block 3 and texture 3 are in different
    // binding spaces.
    static bool CheckBindings(const GpuShaderReflection& reflection)
    {
        const std::vector<GpuShaderResource>& resources = reflection.mShaderResources;
        for (size_t i = 1; i < resources.size(); ++i)
        {
            if (resources[i].mType == resources[i - 1].mType && resources[i].mBinding == resources[i - 1].mBinding)
            {
                VEL_LOG(kLogError, "%s and %s share binding %u", resources[i - 1].mName.c_str(),
                        resources[i].mName.c_str(), resources[i].mBinding);
                return false;
            }
        }
        return true;
    }

    struct Block
    {
        GLint mGlIndex;
        GpuShaderResource mResource;
    };

    GLuint mProgram;
    std::vector<Block> mBlocks;
};

// The driver's active inputs must all be declared ones, at their declared locations.
bool MatchesActiveInputs(GLuint program, const std::vector<GpuVertexInput>& declared)
{
    GLint count = 0;
    gl::GetProgramInterfaceiv(program, GL_PROGRAM_INPUT, GL_ACTIVE_RESOURCES, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const GLenum property = GL_LOCATION;
        GLint location = -1;
        gl::GetProgramResourceiv(program, GL_PROGRAM_INPUT, static_cast<GLuint>(i), 1, &property, 1, nullptr,
                                 &location);
        if (location < 0)
            continue;  // a built-in such as gl_VertexID
        const std::string name = ResourceName(program, GL_PROGRAM_INPUT, static_cast<GLuint>(i));
        const bool found = std::any_of(declared.begin(), declared.end(), [&](const GpuVertexInput& input) {
            return input.mName == name && input.mLocation == static_cast<uint32_t>(location);
        });
        if (!found)
        {
            VEL_LOG(kLogError, "Vertex input %s at location %d is not declared as layout(location = N) in TYPE NAME",
                    name.c_str(), location);
            return false;
        }
    }
    return true;
}
}  // namespace

uint32_t GetGpuBlockFrequency(uint32_t binding)
{
    if (binding >= kGpuMaxUniformBlockBindings)
        return 0;
    return binding < kGpuFirstPerBatchBlockBinding ? kGpuUpdateFrequencyPerEffect : kGpuUpdateFrequencyPerBatch;
}

uint32_t GetGpuTextureFrequency(uint32_t unit)
{
    if (unit >= kGpuMaxTextureUnits)
        return 0;
    // The split runs the other way round than for blocks: the low units are per batch, so unit 1
    // gives 2 and unit 2 gives 1.
    return unit < kGpuPerBatchTextureUnits ? kGpuUpdateFrequencyPerBatch : kGpuUpdateFrequencyPerEffect;
}

void addShaderBinary(GpuDevice* renderer, const GpuBinaryShaderDesc* desc, GpuShader** shader)
{
    if (!shader)
        return;
    *shader = nullptr;
    if (!renderer || !desc)
    {
        VEL_LOG(kLogError, "addShaderBinary needs a device and a description");
        return;
    }
    // Equality, not a mask test: an extra bit is refused just as a missing stage is.
    if (desc->mStages != (kGpuShaderStageVertex | kGpuShaderStageFragment))
    {
        VEL_LOG(kLogError, "addShaderBinary takes a vertex and a fragment stage (stages 0x%x)", desc->mStages);
        return;
    }
    if (!IsStageValid(desc->mVert, "vertex") || !IsStageValid(desc->mFrag, "fragment"))
        return;
    GpuShaderReflection reflection;
    std::string error;
    // Parsing the source needs no context, so a bad declaration is refused before any GL object
    // exists.
    if (!ReadGlslVertexInputs(std::string_view(desc->mVert.mByteCode, desc->mVert.mByteCodeSize),
                              reflection.mVertexInputs, error))
    {
        VEL_LOG(kLogError, "addShaderBinary: the vertex stage declares an input the layer does not take: %s",
                error.c_str());
        return;
    }
    if (!renderer->EnsureContext())
        return;

    GLuint vertex = CompileStage(GL_VERTEX_SHADER, desc->mVert, "vertex");
    // The fragment stage is compiled only if the vertex stage was, so fragment 0 covers both
    // failures. DeleteShader ignores 0, so the vertex name can be passed to it either way.
    GLuint fragment = vertex != 0 ? CompileStage(GL_FRAGMENT_SHADER, desc->mFrag, "fragment") : 0;
    if (fragment == 0)
    {
        gl::DeleteShader(vertex);
        return;
    }
    GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vertex);
    gl::AttachShader(program, fragment);
    gl::LinkProgram(program);
    // An attached shader is only marked for deletion here and goes with the program, so later
    // failures have just the program to delete.
    gl::DeleteShader(vertex);
    gl::DeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl::GetProgramiv(program, GL_LINK_STATUS, &linked);
    bool made = linked == GL_TRUE;
    if (!made)
        VEL_LOG(kLogError, "The shader's stages do not link: %s", ProgramLog(program).c_str());
    made = made && MatchesActiveInputs(program, reflection.mVertexInputs) && Reflector(program).Reflect(reflection);
    // CheckErrors stands on the left so that it runs even when an earlier step has failed.
    made = gl::CheckErrors("addShaderBinary") && made;
    GpuShader* result = made ? VEL_NEW(GpuShader) : nullptr;
    if (!result)
    {
        gl::DeleteProgram(program);
        return;
    }
    result->mDevice = renderer;
    result->mReflection = std::move(reflection);
    result->mGlName = program;
    // Published once the program is linked and queried, and before the caller can see the shader.
    result->mFence.Publish(renderer->IsRenderContextCurrent());
    *shader = result;
}

void removeShader(GpuDevice*, GpuShader* shader)
{
    if (!shader)
        return;
    // The shader's own device is used, not the one passed in. Without a context the GL calls are
    // skipped and the struct is still freed.
    if (shader->mDevice->EnsureContext())
    {
        shader->mFence.Drop();
        gl::DeleteProgram(shader->mGlName);
        gl::CheckErrors("removeShader");
    }
    VEL_DELETE(shader);
}

}  // namespace vel
