// Shaders, root signatures, descriptor sets and pipelines of the GPU layer on a real (headless)
// context: what reflection reports, what is refused, and draws through them read back.
#include "GpuTestShaders.h"
#include "GpuTestWindow.h"

#include "Platform/Gpu/GpuDescriptorSet.h"
#include "Platform/Gpu/GpuSampler.h"
#include "Platform/Os/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Passes the position straight on as clip coordinates and uses no block or texture, so a refusal
// in a case that pairs it with a faulty fragment stage comes from that stage.
constexpr const char* kPassVertex = "#version 450\n"
                                    "layout(location = 0) in vec2 POSITION;\n"
                                    "void main() { gl_Position = vec4(POSITION, 0.0, 1.0); }\n";
constexpr const char* kGreenFragment = "#version 450\n"
                                       "layout(location = 0) out vec4 oColor;\n"
                                       "void main() { oColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";

// Reads the bytes of a D32 image as floats. memcpy is used because a byte buffer may not be read
// through a float pointer. The division drops an incomplete value at the end; an 8 by 8 image
// gives 256 bytes and 64 values.
std::vector<float> DepthValues(const std::vector<uint8_t>& bytes)
{
    std::vector<float> values(bytes.size() / sizeof(float));
    memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

// Adds helpers to the test window that create GPU objects and record each one, so a test can stop
// at a failed ASSERT without leaking. Tests create through the helpers, draw with Draw, then read
// the target back.
class GpuPipelineTest : public test::GpuTestWindow
{
protected:
    void TearDown() override
    {
        // Objects that refer to others go first: descriptor sets and pipelines before the root
        // signatures they were built with, and those before the shaders.
        for (GpuDescriptorSet* set : mSets)
            removeDescriptorSet(&mDevice, set);
        for (GpuPipeline* pipeline : mPipelines)
            removePipeline(&mDevice, pipeline);
        for (GpuRootSignature* rootSignature : mRootSignatures)
            removeRootSignature(&mDevice, rootSignature);
        for (GpuShader* shader : mShaders)
            removeShader(&mDevice, shader);
        for (GpuRenderTarget* target : mTargets)
            removeRenderTarget(&mDevice, target);
        for (GpuBuffer* buffer : mBuffers)
            removeBuffer(&mDevice, buffer);
        for (GpuTexture* texture : mTextures)
            removeTexture(&mDevice, texture);
        // Removed after the root signatures, since one of them may have been built with it.
        removeSampler(&mDevice, mSampler);
        // Last, because the removals above still need mDevice.
        GpuTestWindow::TearDown();
    }

    // A refused shader comes back as null without failing the test, since the refusal tests expect
    // exactly that. RootSignature, Pipeline and Set behave the same way.
    GpuShader* Shader(const std::string& vertex, const std::string& fragment)
    {
        GpuShader* shader = test::AddGlslShader(&mDevice, vertex, fragment);
        if (shader)
            mShaders.push_back(shader);
        return shader;
    }

    GpuRootSignature* RootSignature(GpuShader* shader, GpuSampler* sampler = nullptr)
    {
        GpuRootSignature* rootSignature = test::AddRootSignature(&mDevice, shader, sampler);
        if (rootSignature)
            mRootSignatures.push_back(rootSignature);
        return rootSignature;
    }

    GpuPipeline* Pipeline(GpuShader* shader, GpuRootSignature* rootSignature, const GpuVertexLayout& layout,
                          const test::PipelineOptions& options = {})
    {
        GpuPipeline* pipeline = test::AddPipeline(&mDevice, shader, rootSignature, layout, options);
        if (pipeline)
            mPipelines.push_back(pipeline);
        return pipeline;
    }

    // Makes a set of maxSets slots that holds only the root signature's descriptors of one update
    // frequency. With no descriptor of that frequency the result is null.
    GpuDescriptorSet* Set(GpuRootSignature* rootSignature, uint32_t frequency, uint32_t maxSets)
    {
        GpuDescriptorSetDesc desc;
        desc.mRootSignature = rootSignature;
        desc.mUpdateFrequency = frequency;
        desc.mMaxSets = maxSets;
        GpuDescriptorSet* set = nullptr;
        addDescriptorSet(&mDevice, &desc, &set);
        if (set)
            mSets.push_back(set);
        return set;
    }

    GpuRenderTarget* Target(uint32_t width, uint32_t height, GpuImageFormat format)
    {
        GpuRenderTargetDesc desc;
        desc.mWidth = width;
        desc.mHeight = height;
        desc.mFormat = format;
        desc.mName = "Test target";
        GpuRenderTarget* target = nullptr;
        addRenderTarget(&mDevice, &desc, &target);
        // EXPECT rather than ASSERT: GoogleTest's ASSERT macros return without a value and do not
        // compile in a function that returns a pointer. Callers therefore check for null
        // themselves.
        EXPECT_NE(target, nullptr);
        if (target)
            mTargets.push_back(target);
        return target;
    }

    GpuBuffer* Buffer(uint64_t size, uint32_t descriptors, const void* data)
    {
        // Persistently mapped memory the CPU can write, so the data needs no separate upload
        // command.
        GpuBuffer* buffer = test::AddBuffer(&mDevice, size, GpuMemoryUsage::CpuToGpu, kGpuBufferFlagPersistentMap,
                                            data, descriptors);
        EXPECT_NE(buffer, nullptr);
        if (buffer)
            mBuffers.push_back(buffer);
        return buffer;
    }

    GpuTexture* Texture(uint32_t width, uint32_t height, const std::vector<uint8_t>& texels)
    {
        GpuTexture* texture = test::AddFilledTexture(&mDevice, GpuImageFormat::R8G8B8A8_UNORM, width, height, texels);
        EXPECT_NE(texture, nullptr);
        if (texture)
            mTextures.push_back(texture);
        return texture;
    }

    // Runs a draw of `indexCount` indices from `vertices` (floats, `stride` bytes a vertex) into
    // `target` (cleared to `clear` first) through `pipeline`, after `record` has bound more.
    template <typename Record>
    void Draw(GpuRenderTarget* target, GpuRenderTarget* depth, const GpuClearValue& clear, GpuPipeline* pipeline,
              const std::vector<float>& vertices, uint32_t stride, const std::vector<uint16_t>& indices,
              Record&& record)
    {
        // Both buffers are recorded in mBuffers and live until TearDown, well past the submitted
        // draw.
        GpuBuffer* vertexBuffer =
            Buffer(vertices.size() * sizeof(float), kGpuDescriptorVertexBuffer, vertices.data());
        GpuBuffer* indexBuffer = Buffer(indices.size() * sizeof(uint16_t), kGpuDescriptorIndexBuffer, indices.data());
        // A failure here leaves only Draw, not the calling test, which then goes on to read a
        // target that was never drawn.
        ASSERT_TRUE(vertexBuffer && indexBuffer);
        beginCmd(mCmd);
        GpuLoadActionsDesc load;
        load.mLoadActionsColor[0] = GpuLoadAction::Clear;
        load.mClearColorValues[0] = clear;
        // Set even when depth is null; it matters only for draws that bind a depth target.
        load.mLoadActionDepth = GpuLoadAction::Clear;
        // Halfway through the range, so a test can place geometry on either side: 0.25 is in front
        // and 0.75 behind.
        load.mClearDepth.mDepth = 0.5f;
        cmdBindRenderTargets(mCmd, 1, &target, depth, &load);
        cmdBindPipeline(mCmd, pipeline);
        // Runs after the targets and pipeline are bound and before the draw, which is where
        // descriptor sets belong. Tests without resources pass an empty lambda.
        record();
        cmdBindVertexBuffer(mCmd, 1, &vertexBuffer, &stride, nullptr);
        cmdBindIndexBuffer(mCmd, indexBuffer, GpuIndexType::Uint16, 0);
        cmdDrawIndexed(mCmd, static_cast<uint32_t>(indices.size()), 0, 0);
        // Binding no target ends the drawing into this one before the caller reads it back.
        cmdBindRenderTargets(mCmd, 0, nullptr, nullptr, nullptr);
        endCmd(mCmd);
        // Waits for the work to finish, so the caller may read the target as soon as Draw returns.
        SubmitAndWait(mCmd);
    }

    // A pixel of an RGBA8 target.
    static test::Pixel At(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t x, uint32_t y)
    {
        // Rows follow each other without padding, four bytes a pixel, top row first. In an image 8
        // wide, pixel (6, 1) starts at byte (1 * 8 + 6) * 4 = 56. Nothing checks the range, so
        // callers first assert the size of the buffer.
        const uint8_t* at = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
        return test::Pixel{at[0], at[1], at[2], at[3]};
    }

    // These lists own what the helpers made; TearDown empties the device of them.
    std::vector<GpuShader*> mShaders;
    std::vector<GpuRootSignature*> mRootSignatures;
    std::vector<GpuPipeline*> mPipelines;
    std::vector<GpuDescriptorSet*> mSets;
    std::vector<GpuRenderTarget*> mTargets;
    std::vector<GpuBuffer*> mBuffers;
    std::vector<GpuTexture*> mTextures;
    // A single pointer and no list, so a test can have one sampler that TearDown removes.
    GpuSampler* mSampler = nullptr;
};

TEST_F(GpuPipelineTest, ReflectionListsDeclaredInputsThenBlocksByBindingTexturesByUnitAndEveryMember)
{
    // Inputs, blocks and textures are declared out of order on purpose, so the expected order can
    // only come from locations, bindings and units. UNREAD and the block member Unread are never
    // used, yet both have to be listed. The location in the GLSL comment must not be taken for a
    // declaration.
    GpuShader* shader = Shader("#version 450\n"
                               "// location = 9 in a comment declares nothing\n"
                               "layout(location = 1) in vec4 COLOR;\n"
                               "layout(location = 0) in vec3 POSITION;\n"
                               "layout(location = 2) in uvec2 JOINTS;\n"
                               "layout(location = 3) in float UNREAD;\n"
                               "layout(std140, binding = 5) uniform Batch { vec3 Tint; float Weights[4]; mat4 "
                               "Bones[2]; };\n"
                               "layout(std140, binding = 0) uniform View { mat4 ViewProj; vec2 Steps[2]; float "
                               "Unread; };\n"
                               "out vec4 vColor;\n"
                               "void main() {\n"
                               "  vColor = COLOR * Tint.x * Weights[1] + vec4(Steps[1], float(JOINTS.x), 0.0);\n"
                               "  gl_Position = ViewProj * Bones[1] * vec4(POSITION, 1.0);\n"
                               "}\n",
                               "#version 450\n"
                               "in vec4 vColor;\n"
                               "layout(binding = 3) uniform sampler3D Lut;\n"
                               "layout(binding = 1) uniform sampler2D Texture2;\n"
                               "layout(binding = 0) uniform sampler2D Texture;\n"
                               "layout(location = 0) out vec4 oColor;\n"
                               "void main() {\n"
                               "  oColor = vColor * texture(Texture, vColor.xy) * texture(Texture2, vColor.zw)\n"
                               "         + texture(Lut, vColor.xyz);\n"
                               "}\n");
    ASSERT_NE(shader, nullptr);
    const GpuShaderReflection& reflection = shader->mReflection;

    ASSERT_EQ(reflection.mVertexInputs.size(), 4u);
    // Name, size in bytes, location and whether the input is an integer, sorted by location. A
    // vec3 takes 12 bytes and a uvec2 takes 8; only JOINTS is an integer input.
    const std::vector<std::tuple<std::string, uint32_t, uint32_t, bool>> inputs = {
        {"POSITION", 12, 0, false}, {"COLOR", 16, 1, false}, {"JOINTS", 8, 2, true}, {"UNREAD", 4, 3, false}};
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const GpuVertexInput& input = reflection.mVertexInputs[i];
        // std::tie builds a tuple of references, so the four fields are compared with the expected
        // tuple in one step, in the same order.
        EXPECT_EQ(std::tie(input.mName, input.mSize, input.mLocation, input.mInteger), inputs[i]) << i;
    }

    ASSERT_EQ(reflection.mShaderResources.size(), 5u);
    // The expected row for one resource. mSet is its update frequency, 1 for per effect and 2 for
    // per batch. mDimension is 0 for a block, 2 for a sampler2D and 3 for a sampler3D.
    struct Resource
    {
        const char* mName;
        uint32_t mType;
        uint32_t mSet;
        uint32_t mBinding;
        uint32_t mDimension;
    };
    // Blocks come first by binding, 0 then 5, followed by textures by unit, 0, 1 and 3. The set
    // numbers do not take part in the order: Lut is in set 1 and still comes last.
    const Resource resources[] = {
        {"View", kGpuDescriptorUniformBuffer, 1, 0, 0},  {"Batch", kGpuDescriptorUniformBuffer, 2, 5, 0},
        {"Texture", kGpuDescriptorTexture, 2, 0, 2},     {"Texture2", kGpuDescriptorTexture, 2, 1, 2},
        {"Lut", kGpuDescriptorTexture, 1, 3, 3},
    };
    for (size_t i = 0; i < std::size(resources); ++i)
    {
        const GpuShaderResource& resource = reflection.mShaderResources[i];
        EXPECT_EQ(resource.mName, resources[i].mName);
        EXPECT_EQ(resource.mType, resources[i].mType) << resource.mName;
        EXPECT_EQ(resource.mSet, resources[i].mSet) << resource.mName;
        EXPECT_EQ(resource.mBinding, resources[i].mBinding) << resource.mName;
        EXPECT_EQ(resource.mDimension, resources[i].mDimension) << resource.mName;
    }
    // 64 bytes of matrix, 32 for two vec2 elements and 4 for the float make 100, which std140
    // rounds up to a multiple of 16: 112.
    EXPECT_EQ(reflection.mShaderResources[0].mSize, 112u);
    // Tint takes the first 16 bytes with its padding, four floats take 64 and two matrices 128:
    // 208 in all.
    EXPECT_EQ(reflection.mShaderResources[1].mSize, 208u);

    // The expected row for one block member. mParent is the index of its block in
    // mShaderResources, so 0 is View and 1 is Batch.
    struct Variable
    {
        const char* mName;
        uint32_t mParent;
        uint32_t mOffset;
        uint32_t mSize;
    };
    // std140: array elements and matrix columns 16 bytes apart; an unread member stays.
    const Variable variables[] = {
        {"ViewProj", 0, 0, 64}, {"Steps", 0, 64, 32},   {"Unread", 0, 96, 4},
        {"Tint", 1, 0, 12},     {"Weights", 1, 16, 64}, {"Bones", 1, 80, 128},
    };
    // Six block members and nothing for the three textures. A size covers the array stride but not
    // the padding after a member: Steps is 2 * 16 = 32 bytes, while Tint stays at 12 although
    // Weights begins at 16.
    ASSERT_EQ(reflection.mVariables.size(), std::size(variables));
    for (size_t i = 0; i < std::size(variables); ++i)
    {
        const GpuShaderVariable& variable = reflection.mVariables[i];
        EXPECT_EQ(variable.mName, variables[i].mName);
        EXPECT_EQ(variable.mParentIndex, variables[i].mParent) << variable.mName;
        EXPECT_EQ(variable.mOffset, variables[i].mOffset) << variable.mName;
        EXPECT_EQ(variable.mSize, variables[i].mSize) << variable.mName;
    }
}

TEST_F(GpuPipelineTest, ShadersThatBreakTheLayersRulesAreRefusedWithTheCause)
{
    // One refused program. mLogged is a part of the expected log text and also names the case when
    // a check fails.
    struct Case
    {
        const char* mVertex;
        const char* mFragment;
        const char* mLogged;
    };
    // Each program breaks one rule. The two stages in the "do not link" case compile on their own
    // but disagree on the type of v, vec2 against vec3. Range cases use the first value outside:
    // binding 8 where 0 to 7 are allowed, unit 16 where 0 to 15 are.
    const Case cases[] = {
        {"#version 450\nvoid main() { gl_Position = vec4(0.0) }\n", kGreenFragment,
         "The vertex stage does not compile"},
        {kPassVertex, "#version 450\nvoid main() { undeclared = 1.0; }\n", "The fragment stage does not compile"},
        {"#version 450\nout vec2 v;\nvoid main() { v = vec2(0.0); gl_Position = vec4(0.0); }\n",
         "#version 450\nin vec3 v;\nlayout(location = 0) out vec4 o;\nvoid main() { o = vec4(v, 1.0); }\n",
         "do not link"},
        {"#version 450\nin vec2 POSITION;\nvoid main() { gl_Position = vec4(POSITION, 0.0, 1.0); }\n",
         kGreenFragment, "declares an input the layer does not take: in vec2 POSITION"},
        {"#version 450\nlayout(location = 0) in dvec2 P;\nvoid main() { gl_Position = vec4(P, 0.0, 1.0); }\n",
         kGreenFragment, "declares an input the layer does not take"},
        {"#version 450\nlayout(std140, binding = 8) uniform B { vec4 x; };\nvoid main() { gl_Position = x; }\n",
         kGreenFragment, "blocks take binding points 0 to 7"},
        {"#version 450\nuniform vec4 x;\nvoid main() { gl_Position = x; }\n", kGreenFragment,
         "lies outside a uniform block"},
        {"#version 450\nlayout(std140, binding = 1) uniform A { vec4 x; };\n"
         "layout(std140, binding = 1) uniform B { vec4 y; };\nvoid main() { gl_Position = x + y; }\n",
         kGreenFragment, "share binding 1"},
        {kPassVertex,
         "#version 450\nlayout(binding = 16) uniform sampler2D T;\nlayout(location = 0) out vec4 o;\n"
         "void main() { o = texture(T, vec2(0.0)); }\n",
         "textures take units 0 to 15"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLogged);
        // A new capture for each case, because two cases expect the same words and an earlier
        // message must not satisfy a later check.
        LogCapture log;
        EXPECT_EQ(Shader(c.mVertex, c.mFragment), nullptr);
        EXPECT_TRUE(log.Contains(c.mLogged));
    }
    LogCapture log;
    // The description only points into this string, so it has to live until both addShaderBinary
    // calls are done.
    const std::string vertex = kPassVertex;
    GpuBinaryShaderDesc desc;
    desc.mStages = kGpuShaderStageVertex | kGpuShaderStageFragment;
    desc.mVert = {vertex.data(), static_cast<uint32_t>(vertex.size()), "start"};
    desc.mFrag = {kGreenFragment, static_cast<uint32_t>(strlen(kGreenFragment)), "main"};
    GpuShader* shader = nullptr;
    addShaderBinary(&mDevice, &desc, &shader);
    EXPECT_EQ(shader, nullptr);
    EXPECT_TRUE(log.Contains("entry point must be \"main\", not \"start\""));
    // The vertex stage still names "start", but with the fragment stage gone the message about the
    // missing stage is the one expected.
    desc.mStages = kGpuShaderStageVertex;
    addShaderBinary(&mDevice, &desc, &shader);
    EXPECT_EQ(shader, nullptr);
    EXPECT_TRUE(log.Contains("takes a vertex and a fragment stage"));
}

// Follows one draw through the whole layer: shader, root signature, two descriptor sets, pipeline
// and read-back. Texture and tint are chosen so that each pixel has one exact expected value.
TEST_F(GpuPipelineTest, AQuadDrawnThroughAPipelineAUniformBlockAndATextureReadsBackTheExpectedBytes)
{
    GpuShader* shader = Shader("#version 450\n"
                               "layout(location = 0) in vec2 POSITION;\n"
                               "layout(location = 1) in vec2 TEXCOORD1;\n"
                               "out vec2 vUv;\n"
                               "void main() { vUv = TEXCOORD1; gl_Position = vec4(POSITION, 0.0, 1.0); }\n",
                               "#version 450\n"
                               "in vec2 vUv;\n"
                               "layout(std140, binding = 1) uniform Effect { vec4 Tint; };\n"
                               "layout(binding = 0) uniform sampler2D Texture;\n"
                               "layout(location = 0) out vec4 oColor;\n"
                               "void main() { oColor = texture(Texture, vUv) * Tint; }\n");
    ASSERT_NE(shader, nullptr);
    // Linear filtering would mix neighbouring texels when 2 by 2 of them are spread over 4 by 4
    // pixels; nearest keeps their exact bytes.
    GpuSamplerDesc nearest;
    nearest.mMinFilter = GpuFilter::Nearest;
    nearest.mMagFilter = GpuFilter::Nearest;
    nearest.mMipMapMode = GpuMipMapMode::Nearest;
    addSampler(&mDevice, &nearest, &mSampler);
    // The sampler goes in when the root signature is made, so it has to exist by now.
    GpuRootSignature* rootSignature = RootSignature(shader, mSampler);
    ASSERT_NE(rootSignature, nullptr);
    // Effect and Texture; the sampler is not counted as a descriptor.
    ASSERT_EQ(rootSignature->mDescriptors.size(), 2u);
    GpuVertexLayout layout;
    test::AddAttribute(layout, "POSITION", GpuVertexFormat::R32G32_SFLOAT);
    // The shader calls this input TEXCOORD1, and the pipeline must still be built: the names need
    // not be equal.
    test::AddAttribute(layout, "TEXCOORD", GpuVertexFormat::R32G32_SFLOAT);
    GpuPipeline* pipeline = Pipeline(shader, rootSignature, layout);
    ASSERT_NE(pipeline, nullptr);

    // Texels red, green (top row), blue, white; the tint keeps red and green.
    const std::vector<uint8_t> texels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GpuTexture* texture = Texture(2, 2, texels);
    const float tint[4] = {1.0f, 1.0f, 0.0f, 1.0f};
    GpuBuffer* uniforms = Buffer(sizeof(tint), kGpuDescriptorUniformBuffer, tint);
    // Block binding 1 belongs to the per-effect set and texture unit 0 to the per-batch set, so
    // the draw needs both.
    GpuDescriptorSet* perEffect = Set(rootSignature, kGpuUpdateFrequencyPerEffect, 2);
    GpuDescriptorSet* perBatch = Set(rootSignature, kGpuUpdateFrequencyPerBatch, 2);
    ASSERT_TRUE(texture && uniforms && perEffect && perBatch);
    GpuDescriptorData effectData;
    effectData.mIndex = rootSignature->FindDescriptor("Effect");
    // An array of one buffer, passed by the address of the local pointer, which has to stay valid
    // during the update.
    effectData.ppBuffers = &uniforms;
    // Fills slot 1 here and slot 0 in the other set. The draw binds the same slots, so a mixed-up
    // slot index would show in the pixels.
    updateDescriptorSet(&mDevice, 1, perEffect, 1, &effectData);
    GpuDescriptorData batchData;
    batchData.mIndex = rootSignature->FindDescriptor("Texture");
    batchData.ppTextures = &texture;
    updateDescriptorSet(&mDevice, 0, perBatch, 1, &batchData);

    GpuRenderTarget* target = Target(4, 4, GpuImageFormat::R8G8B8A8_UNORM);
    ASSERT_NE(target, nullptr);
    // Clip y = 1 is the image's top row, which samples the texture's first row.
    const std::vector<float> quad = {-1, 1, 0, 0, 1, 1, 1, 0, -1, -1, 0, 1, 1, -1, 1, 1};
    // A vertex is four floats, position then texture coordinate, hence the stride of 16. Two
    // triangles sharing the edge between vertices 1 and 2 cover the whole target.
    Draw(target, nullptr, GpuClearValue(), pipeline, quad, 16, {0, 1, 2, 1, 3, 2}, [&] {
        cmdBindDescriptorSet(mCmd, 1, perEffect);
        cmdBindDescriptorSet(mCmd, 0, perBatch);
    });

    const std::vector<uint8_t> pixels = ReadTexture(target->mTexture);
    ASSERT_EQ(pixels.size(), 64u);
    for (uint32_t y = 0; y < 4; ++y)
    {
        for (uint32_t x = 0; x < 4; ++x)
        {
            // Each texel covers a block of 2 by 2 pixels. Pixel (3, 1) gives (0 * 2 + 1) * 4 = 4,
            // the green texel.
            const uint8_t* texel = texels.data() + ((y / 2) * 2 + x / 2) * 4;
            // The tint multiplies blue by zero: the blue texel turns black and the white one
            // yellow, with alpha unchanged.
            const test::Pixel expected{texel[0], texel[1], 0, texel[3]};
            EXPECT_EQ(At(pixels, 4, x, y), expected) << x << ", " << y;
        }
    }
}

TEST_F(GpuPipelineTest, BlendDepthAndCullingStatesApplyAsDescribed)
{
    // The output alpha is 0, so additive blending must leave the target's alpha as it was.
    GpuShader* shader = Shader("#version 450\n"
                               "layout(location = 0) in vec3 POSITION;\n"
                               "void main() { gl_Position = vec4(POSITION, 1.0); }\n",
                               "#version 450\n"
                               "layout(location = 0) out vec4 oColor;\n"
                               "void main() { oColor = vec4(0.4, 0.0, 0.0, 0.0); }\n");
    GpuRootSignature* rootSignature = RootSignature(shader);
    ASSERT_TRUE(shader && rootSignature);
    GpuVertexLayout layout;
    test::AddAttribute(layout, "POSITION", GpuVertexFormat::R32G32B32_SFLOAT);
    GpuBlendStateDesc additive;
    // Fills every blend target's entry, although the pipeline draws into just one. One for both
    // factors makes the result source plus destination.
    for (uint32_t i = 0; i < kGpuMaxBlendTargets; ++i)
    {
        additive.mSrcFactors[i] = additive.mDstFactors[i] = GpuBlendConstant::One;
        additive.mSrcAlphaFactors[i] = additive.mDstAlphaFactors[i] = GpuBlendConstant::One;
        additive.mMasks[i] = kGpuColorMaskAll;
    }
    // Turns on the test alone. Depth writes stay at their default, which the last check of this
    // test expects to be off.
    GpuDepthStateDesc depthRead;
    depthRead.mDepthTest = true;
    depthRead.mDepthFunc = GpuCompareMode::LessEqual;
    GpuRasterizerStateDesc cullBack;
    cullBack.mCullMode = GpuCullMode::Back;
    cullBack.mFrontFace = GpuFrontFace::CounterClockwise;
    test::PipelineOptions options;
    options.mBlendState = &additive;
    options.mDepthState = &depthRead;
    options.mRasterizerState = &cullBack;
    // Has to agree with the format of the depth target bound in Draw.
    options.mDepthFormat = GpuImageFormat::D32_SFLOAT;
    GpuPipeline* pipeline = Pipeline(shader, rootSignature, layout, options);
    GpuRenderTarget* target = Target(8, 8, GpuImageFormat::R8G8B8A8_UNORM);
    GpuRenderTarget* depth = Target(8, 8, GpuImageFormat::D32_SFLOAT);
    ASSERT_TRUE(pipeline && target && depth);

    // Top half: a quad in front of the cleared depth 0.5 (left) and one behind it (right).
    // Bottom half: the same depth in front, a triangle counter-clockwise as it appears in the image
    // (top-left, bottom-left, bottom-right of the left quarter) and one clockwise (right quarter).
    const std::vector<float> vertices = {
        -1, 1, 0.25f, 0, 1, 0.25f, -1, 0, 0.25f, 0, 0, 0.25f,  // top left, in front
        0, 1, 0.75f, 1, 1, 0.75f, 0, 0, 0.75f, 1, 0, 0.75f,     // top right, behind
        -1, 0, 0.25f, -1, -1, 0.25f, 0, -1, 0.25f,              // counter-clockwise
        0, 0, 0.25f, 1, -1, 0.25f, 0, -1, 0.25f,                // clockwise
    };
    // The top quads are wound counter-clockwise, 0, 2, 1 and 1, 2, 3, so culling leaves them alone
    // and only the depth test separates left from right.
    const std::vector<uint16_t> indices = {0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    GpuClearValue grey;
    // Alpha included: 0.2 * 255 = 51 in all four channels.
    for (float& channel : grey.mColor)
        channel = 0.2f;
    Draw(target, depth, grey, pipeline, vertices, 12, indices, [] {});

    const std::vector<uint8_t> pixels = ReadTexture(target->mTexture);
    ASSERT_EQ(pixels.size(), 8u * 8u * 4u);
    const test::Pixel unchanged{51, 51, 51, 51};
    // Red is 0.4 * 255 = 102 on top of 51, so 153. The other channels add nothing to 51.
    const test::Pixel added{153, 51, 51, 51};
    EXPECT_EQ(At(pixels, 8, 1, 1), added) << "in front of the depth, added to the grey";
    EXPECT_EQ(At(pixels, 8, 6, 1), unchanged) << "behind the depth";
    EXPECT_EQ(At(pixels, 8, 0, 7), added) << "counter-clockwise in the image: front, drawn";
    EXPECT_EQ(At(pixels, 8, 7, 7), unchanged) << "clockwise: back, culled";
    // The quad at 0.25 passes the test on the left, so with depth writes on 0.25 would appear
    // among these 64 values.
    EXPECT_EQ(DepthValues(ReadTexture(depth->mTexture)), std::vector<float>(64, 0.5f)) << "depth state writes nothing";
}

TEST_F(GpuPipelineTest, IntegerAttributesReachTheShaderAsIntegers)
{
    // GLSL requires flat for an integer passed to the fragment stage, as integers are not
    // interpolated.
    GpuShader* shader = Shader("#version 450\n"
                               "layout(location = 0) in vec2 POSITION;\n"
                               "layout(location = 1) in uvec2 PACKED;\n"
                               "flat out uint vPacked;\n"
                               "void main() { vPacked = PACKED.y; gl_Position = vec4(POSITION, 0.0, 1.0); }\n",
                               "#version 450\n"
                               "flat in uint vPacked;\n"
                               "layout(location = 0) out vec4 oColor;\n"
                               "void main() { oColor = unpackUnorm4x8(vPacked); }\n");
    GpuRootSignature* rootSignature = RootSignature(shader);
    ASSERT_TRUE(shader && rootSignature);
    GpuVertexLayout layout;
    test::AddAttribute(layout, "POSITION", GpuVertexFormat::R32G32_SFLOAT);
    test::AddAttribute(layout, "PACKED", GpuVertexFormat::R32G32_UINT);
    GpuPipeline* pipeline = Pipeline(shader, rootSignature, layout);
    GpuRenderTarget* target = Target(2, 2, GpuImageFormat::R8G8B8A8_UNORM);
    ASSERT_TRUE(pipeline && target);
    std::vector<float> vertices;
    const float corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (const auto& corner : corners)
    {
        // The shader reads the second word only; were the first read by mistake, the pixel would
        // be white. unpackUnorm4x8 takes the lowest byte as red, so 0x40C08000 gives 00, 80, C0
        // and 40.
        const uint32_t packed[2] = {0xFFFFFFFFu, 0x40C08000u};
        float words[2];
        // Copies the bits into floats, since Draw takes a float vector. A cast would convert the
        // values and change the bits.
        memcpy(words, packed, sizeof(words));
        // Four words a vertex, 8 bytes of position and 8 of integers, matching the stride of 16.
        // Each corner carries the same integers, so it does not matter which vertex supplies the
        // flat value.
        vertices.insert(vertices.end(), {corner[0], corner[1], words[0], words[1]});
    }
    Draw(target, nullptr, GpuClearValue(), pipeline, vertices, 16, {0, 1, 2, 1, 3, 2}, [] {});
    const std::vector<uint8_t> pixels = ReadTexture(target->mTexture);
    ASSERT_EQ(pixels.size(), 16u);
    EXPECT_EQ(At(pixels, 2, 1, 1), (test::Pixel{0x00, 0x80, 0xC0, 0x40}));
}

TEST_F(GpuPipelineTest, PipelinesThatDoNotFitTheirShaderOrTheDeviceAreRefused)
{
    GpuShader* shader = Shader("#version 450\n"
                               "layout(location = 0) in vec2 POSITION;\n"
                               "layout(location = 1) in uint JOINTS;\n"
                               "void main() { gl_Position = vec4(POSITION, float(JOINTS), 1.0); }\n",
                               kGreenFragment);
    GpuRootSignature* rootSignature = RootSignature(shader);
    ASSERT_TRUE(shader && rootSignature);
    // Built successfully once before the refusals, which shows that the shader, root signature and
    // default options are fine and each later case fails for its own change.
    GpuVertexLayout good;
    test::AddAttribute(good, "POSITION", GpuVertexFormat::R32G32_SFLOAT);
    test::AddAttribute(good, "JOINTS", GpuVertexFormat::R32_UINT);
    EXPECT_NE(Pipeline(shader, rootSignature, good), nullptr);

    GpuVertexLayout missing;
    test::AddAttribute(missing, "POSITION", GpuVertexFormat::R32G32_SFLOAT);
    // Has an attribute at the right location, but a float one where the shader reads a uint.
    GpuVertexLayout wrongKind;
    test::AddAttribute(wrongKind, "POSITION", GpuVertexFormat::R32G32_SFLOAT);
    test::AddAttribute(wrongKind, "JOINTS", GpuVertexFormat::R32_SFLOAT);
    GpuVertexLayout undefinedFormat = good;
    undefinedFormat.mAttribs[1].mFormat = GpuVertexFormat::Undefined;
    GpuVertexLayout perInstance = good;
    perInstance.mAttribs[1].mRate = GpuVertexAttribRate::Instance;
    GpuVertexLayout tooMany = good;
    // Only the count changes. By the expected message the limit is 15, so 16 is the first count
    // refused.
    tooMany.mAttribCount = kGpuMaxVertexAttributes + 1;
    // The options keep a pointer to this, so it has to outlive the table of cases.
    GpuDepthStateDesc stencil;
    stencil.mStencilTest = true;

    // mLayout points at one of the layouts above, while the options are held by value.
    struct Case
    {
        const char* mLogged;
        const GpuVertexLayout* mLayout;
        test::PipelineOptions mOptions;
    };
    // Starts from the default options, applies one change and returns them, so that a case can be
    // written within the table.
    auto with = [](auto change) {
        test::PipelineOptions options;
        change(options);
        return options;
    };
    // The sample count case stops its text before the upper limit, which depends on the device.
    // The two cases for JOINTS without a matching attribute share one message: a missing attribute
    // and one of the wrong kind are reported alike.
    const Case cases[] = {
        {"shader input JOINTS at location 1 has no vertex attribute of its kind", &missing, {}},
        {"shader input JOINTS at location 1 has no vertex attribute of its kind", &wrongKind, {}},
        {"vertex attribute 1 (JOINTS) needs a format", &undefinedFormat, {}},
        {"vertex attribute 1 (JOINTS) needs a format, binding 0, a location below 15 and a per-vertex rate",
         &perInstance, {}},
        {"16 vertex attributes, at most 15", &tooMany, {}},
        {"cannot be drawn into", &good,
         with([](test::PipelineOptions& o) { o.mColorFormat = GpuImageFormat::D32_SFLOAT; })},
        {"cannot be drawn into", &good, with([](test::PipelineOptions& o) { o.mColorFormat = GpuImageFormat::BC1_RGBA_UNORM; })},
        {"is no depth format", &good,
         with([](test::PipelineOptions& o) { o.mDepthFormat = GpuImageFormat::R32_SFLOAT; })},
        {"the device offers 1 to", &good, with([](test::PipelineOptions& o) { o.mSampleCount = 64; })},
        {"no format has a stencil to test", &good,
         with([&stencil](test::PipelineOptions& o) { o.mDepthState = &stencil; })},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLogged);
        LogCapture log;
        EXPECT_EQ(Pipeline(shader, rootSignature, *c.mLayout, c.mOptions), nullptr);
        EXPECT_TRUE(log.Contains(c.mLogged));
    }
    LogCapture log;
    // Written out in full because the options used above carry a single colour format.
    GpuGraphicsPipelineDesc twoTargets;
    const GpuImageFormat formats[2] = {GpuImageFormat::R8G8B8A8_UNORM, GpuImageFormat::R8G8B8A8_UNORM};
    twoTargets.mShaderProgram = shader;
    twoTargets.mRootSignature = rootSignature;
    twoTargets.mVertexLayout = &good;
    twoTargets.mColorFormats = formats;
    twoTargets.mRenderTargetCount = 2;
    GpuPipeline* pipeline = nullptr;
    addGraphicsPipeline(&mDevice, &twoTargets, &pipeline);
    EXPECT_EQ(pipeline, nullptr);
    EXPECT_TRUE(log.Contains("a pipeline draws into one colour target, not 2"));
}

TEST_F(GpuPipelineTest, RootSignaturesJoinTheirShadersAndDescriptorSetsRefuseWhatDoesNotFit)
{
    // Both shaders declare View alike at binding 0. Lut occurs only in the first and Batch only in
    // the second, so the joined signature has something to merge and something to add.
    GpuShader* first = Shader("#version 450\n"
                              "layout(location = 0) in vec2 POSITION;\n"
                              "layout(std140, binding = 0) uniform View { vec4 Offset; };\n"
                              "void main() { gl_Position = vec4(POSITION, 0.0, 1.0) + Offset; }\n",
                              "#version 450\n"
                              "layout(binding = 2) uniform sampler3D Lut;\n"
                              "layout(location = 0) out vec4 oColor;\n"
                              "void main() { oColor = texture(Lut, vec3(0.5)); }\n");
    GpuShader* second = Shader("#version 450\n"
                               "layout(location = 0) in vec2 POSITION;\n"
                               "layout(std140, binding = 0) uniform View { vec4 Offset; };\n"
                               "void main() { gl_Position = vec4(POSITION, 0.0, 1.0) + Offset; }\n",
                               "#version 450\n"
                               "layout(std140, binding = 4) uniform Batch { vec4 Colour; };\n"
                               "layout(location = 0) out vec4 oColor;\n"
                               "void main() { oColor = Colour; }\n");
    // Declares View at binding 1 instead of 0, which cannot be joined with the first shader's.
    GpuShader* clashing = Shader("#version 450\n"
                                 "layout(location = 0) in vec2 POSITION;\n"
                                 "layout(std140, binding = 1) uniform View { vec4 Offset; };\n"
                                 "void main() { gl_Position = vec4(POSITION, 0.0, 1.0) + Offset; }\n",
                                 kGreenFragment);
    ASSERT_TRUE(first && second && clashing);
    GpuShader* pair[2] = {first, second};
    GpuRootSignatureDesc desc;
    desc.mShaders = pair;
    desc.mShaderCount = 2;
    GpuRootSignature* joined = nullptr;
    addRootSignature(&mDevice, &desc, &joined);
    ASSERT_NE(joined, nullptr);
    // Made without the RootSignature helper, so it is recorded here for TearDown.
    mRootSignatures.push_back(joined);
    // View counts once. Indices follow the shaders in order: View and Lut from the first, then
    // Batch as the second one's addition. The descriptor data below relies on these numbers.
    ASSERT_EQ(joined->mDescriptors.size(), 3u);
    EXPECT_EQ(joined->FindDescriptor("View"), 0u);
    EXPECT_EQ(joined->FindDescriptor("Lut"), 1u);
    EXPECT_EQ(joined->FindDescriptor("Batch"), 2u);
    EXPECT_EQ(joined->FindDescriptor("Sampler"), kGpuNoDescriptorIndex);

    // Stays open to the end of the test, so the checks below look for each message among those of
    // several calls.
    LogCapture log;
    // The description points at this array, so the change reaches the next addRootSignature
    // without touching desc.
    pair[1] = clashing;
    GpuRootSignature* refused = nullptr;
    addRootSignature(&mDevice, &desc, &refused);
    EXPECT_EQ(refused, nullptr);
    EXPECT_TRUE(log.Contains("the shaders disagree on resource View"));
    GpuRootSignature* onlyFirst = RootSignature(first);
    ASSERT_NE(onlyFirst, nullptr);
    // View and Lut are both per effect, so the first shader alone leaves a per-batch set with
    // nothing to hold.
    EXPECT_EQ(Set(onlyFirst, kGpuUpdateFrequencyPerBatch, 4), nullptr);
    EXPECT_TRUE(log.Contains("no descriptor of update frequency 2"));

    GpuDescriptorSet* perEffect = Set(joined, kGpuUpdateFrequencyPerEffect, 2);
    ASSERT_NE(perEffect, nullptr);
    // Indices into the joined root signature; Batch, index 2, is per batch and therefore left out.
    EXPECT_EQ(perEffect->mDescriptorIndices, (std::vector<uint32_t>{0, 1}));
    const float offset[4] = {};
    // Half of the 16 bytes that View's vec4 needs.
    GpuBuffer* small = Buffer(8, kGpuDescriptorUniformBuffer, offset);
    GpuBuffer* buffer = Buffer(16, kGpuDescriptorUniformBuffer, offset);
    // A 2D texture, to be offered where Lut expects a 3D one.
    GpuTexture* flat = Texture(1, 1, {0, 0, 0, 0});
    ASSERT_TRUE(small && buffer && flat);
    // The fields are the descriptor index, the textures and the buffers; each entry fills only the
    // one it means to offer.
    GpuDescriptorData view{0, nullptr, &buffer};
    GpuDescriptorData smallView{0, nullptr, &small};
    GpuDescriptorData flatLut{1, &flat, nullptr};
    GpuDescriptorData batch{2, nullptr, &buffer};
    // Slot 2 is one past the end of a set with two slots. The next three calls use the valid slot
    // 1 but offer a buffer that is too small, a texture of the wrong dimension and a descriptor of
    // another frequency.
    updateDescriptorSet(&mDevice, 2, perEffect, 1, &view);
    updateDescriptorSet(&mDevice, 1, perEffect, 1, &smallView);
    updateDescriptorSet(&mDevice, 1, perEffect, 1, &flatLut);
    updateDescriptorSet(&mDevice, 1, perEffect, 1, &batch);
    // The one update that fits comes last, so the refusals before it must not have blocked the
    // slot.
    updateDescriptorSet(&mDevice, 1, perEffect, 1, &view);
    EXPECT_TRUE(log.Contains("slot 2 lies beyond the set's 2"));
    EXPECT_TRUE(log.Contains("uniform block View takes one buffer of at least 16 bytes"));
    EXPECT_TRUE(log.Contains("texture Lut takes one single-sampled 3D texture"));
    EXPECT_TRUE(log.Contains("descriptor 2 is not one of the set's update frequency 1"));
    // Within a slot, entries follow mDescriptorIndices: 0 is View and 1 is Lut. View holds the
    // accepted buffer, while the refused texture left Lut empty.
    EXPECT_EQ(perEffect->GetSlot(1)[0].mBuffer, buffer);
    EXPECT_EQ(perEffect->GetSlot(1)[1].mTexture, nullptr);
    // No update named slot 0, so it is still empty; a slot past the end gives null instead of
    // entries.
    EXPECT_EQ(perEffect->GetSlot(0)[0].mBuffer, nullptr);
    EXPECT_EQ(perEffect->GetSlot(2), nullptr);
    beginCmd(mCmd);
    // Recording is enough to have the missing slot reported; the commands are never submitted.
    cmdBindDescriptorSet(mCmd, 2, perEffect);
    endCmd(mCmd);
    EXPECT_TRUE(log.Contains("cmdBindDescriptorSet needs a set with a slot 2"));
}

}  // namespace
}  // namespace vel
