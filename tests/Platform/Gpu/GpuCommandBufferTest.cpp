/*
 * Records GPU commands into a command buffer, submits them and checks the outcome in pixels and
 * buffers read back, in tracked resource states or in captured log messages. The tests follow one
 * path: create resources, record between beginCmd and endCmd, submit and wait, then read. Waiting
 * comes before reading because the results exist only once the queue has run the commands. One
 * fixture owns the render targets and buffers a test creates, and a second one built on it adds a
 * small pipeline for the tests that draw. Tests of misuse check that a bad command is logged and
 * dropped while its neighbours still take effect.
 */
#include "GpuTestShaders.h"
#include "GpuTestWindow.h"

#include "Platform/Gpu/GpuCommandList.h"
#include "Platform/Gpu/GpuPassTimer.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"

#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vel
{
namespace
{
// The pointer starts out null, so a creation that hands nothing back shows up as null to the
// caller.
GpuRenderTarget* AddTarget(GpuDevice& device, uint32_t width, uint32_t height, GpuImageFormat format,
                           uint32_t samples = 1, const char* name = "Test target")
{
    GpuRenderTargetDesc desc;
    desc.mWidth = width;
    desc.mHeight = height;
    desc.mFormat = format;
    desc.mSampleCount = samples;
    desc.mName = name;
    GpuRenderTarget* target = nullptr;
    addRenderTarget(&device, &desc, &target);
    return target;
}

GpuClearValue Colour(float red, float green, float blue, float alpha)
{
    GpuClearValue value;
    value.mColor[0] = red;
    value.mColor[1] = green;
    value.mColor[2] = blue;
    value.mColor[3] = alpha;
    return value;
}

// Reinterprets read-back bytes as values of T. The copy avoids reading a byte buffer through a
// pointer of another type, and the division drops an incomplete value at the end. A 16 x 8 texture
// of 32-bit floats gives 512 bytes and so 128 values.
template <typename T>
std::vector<T> AsValues(const std::vector<uint8_t>& bytes)
{
    std::vector<T> values(bytes.size() / sizeof(T));
    memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
    return values;
}

// Resources made through Target and Buffer belong to the fixture, which removes them at the end
// even when an ASSERT leaves the test early. A test must not remove them itself, or TearDown would
// do so a second time.
class GpuCommandBufferTest : public test::GpuTestWindow
{
protected:
    void TearDown() override
    {
        // Targets and buffers go before the base class is torn down, since removing them still
        // needs mDevice.
        for (GpuRenderTarget* target : mTargets)
            removeRenderTarget(&mDevice, target);
        for (GpuBuffer* buffer : mBuffers)
            removeBuffer(&mDevice, buffer);
        GpuTestWindow::TearDown();
    }

    GpuRenderTarget* Target(uint32_t width, uint32_t height, GpuImageFormat format, uint32_t samples = 1,
                            const char* name = "Test target")
    {
        GpuRenderTarget* target = AddTarget(mDevice, width, height, format, samples, name);
        // Not an ASSERT, because those return without a value and cannot stand in a function that
        // returns one. The tests therefore assert on the returned pointers before they use them.
        EXPECT_NE(target, nullptr);
        mTargets.push_back(target);
        return target;
    }

    GpuBuffer* Buffer(uint64_t size, GpuMemoryUsage usage, uint32_t descriptors, const void* data = nullptr)
    {
        // Every buffer made here asks for a persistent mapping, so a test can read a GpuToCpu
        // buffer through mCpuMappedAddress without mapping it.
        GpuBuffer* buffer = test::AddBuffer(&mDevice, size, usage, kGpuBufferFlagPersistentMap, data, descriptors);
        EXPECT_NE(buffer, nullptr);
        mBuffers.push_back(buffer);
        return buffer;
    }

    std::vector<GpuRenderTarget*> mTargets;
    std::vector<GpuBuffer*> mBuffers;
};

// No draw is recorded, so the colour can come only from the clear in the load action. It then
// passes through the resolve and the copy before the CPU reads it, and a fault in one of these
// steps shows in the pixels.
TEST_F(GpuCommandBufferTest, MultisampledTargetClearedByItsLoadActionResolvesIntoBgraRowsAtThePaddedPitch)
{
    // 37 pixels make 148 bytes a row: the copy pads each row to 256.
    GpuRenderTarget* multisampled = Target(37, 5, GpuImageFormat::B8G8R8A8_UNORM, 4);
    GpuRenderTarget* resolved = Target(37, 5, GpuImageFormat::B8G8R8A8_UNORM);
    ASSERT_TRUE(multisampled && resolved);
    GpuCopyableFootprint footprint;
    ASSERT_TRUE(getCopyableFootprint(resolved->mTexture, 0, &footprint));
    EXPECT_EQ(footprint.mRowBytes, 148u);
    EXPECT_EQ(footprint.mRowPitch, 256u);
    // The last row counts with its full padding: 5 x 256 = 1280 bytes.
    EXPECT_EQ(footprint.mTotalBytes, 5u * 256u);
    GpuBuffer* readBack = Buffer(footprint.mTotalBytes, GpuMemoryUsage::GpuToCpu, kGpuDescriptorNone);
    ASSERT_NE(readBack, nullptr);

    beginCmd(mCmd);
    GpuLoadActionsDesc clear;
    clear.mLoadActionsColor[0] = GpuLoadAction::Clear;
    clear.mClearColorValues[0] = Colour(0.2f, 0.4f, 0.6f, 1.0f);
    cmdBindRenderTargets(mCmd, 1, &multisampled, nullptr, &clear);
    // Binding no targets ends the use of the multisampled target before it becomes the source of
    // the resolve.
    cmdBindRenderTargets(mCmd, 0, nullptr, nullptr, nullptr);
    cmdResolveRenderTarget(mCmd, resolved, multisampled);
    GpuRenderTargetBarrier toCopy{resolved, GpuResourceState::CopySource};
    cmdResourceBarrier(mCmd, 0, nullptr, 0, nullptr, 1, &toCopy);
    GpuSubresourceDataDesc copy;
    // The copy has to use the pitch the read-back buffer was sized for, and the loop below steps
    // by the same 256 bytes.
    copy.mRowPitch = footprint.mRowPitch;
    cmdCopySubresource(mCmd, readBack, resolved->mTexture, &copy);
    endCmd(mCmd);
    // Checked before the submit: the tracked state changes when the barrier is recorded, not when
    // the GPU runs it.
    EXPECT_EQ(resolved->mTexture->mCurrentState, GpuResourceState::CopySource);
    SubmitAndWait(mCmd);

    const auto* bytes = static_cast<const uint8_t*>(readBack->mCpuMappedAddress);
    for (uint32_t row = 0; row < 5; ++row)
    {
        for (uint32_t x = 0; x < 37; ++x)
        {
            const uint8_t* pixel = bytes + row * 256 + x * 4;
            // B8G8R8A8 stores blue first, so the clear colour (0.2, 0.4, 0.6, 1) reads back as 0.6
            // x 255 = 153, then 102, 51 and 255. Swapped channels would give 51 first.
            ASSERT_EQ((test::Pixel{pixel[0], pixel[1], pixel[2], pixel[3]}), (test::Pixel{153, 102, 51, 255}))
                << "row " << row << " pixel " << x;
        }
    }
}

// Binds the same targets twice. The first binding clears all three, the second clears only the
// first colour to green and loads the rest, so red left over means a missing clear and a changed
// 0.75 or 0.25 means a load that did not keep its contents.
TEST_F(GpuCommandBufferTest, LoadActionsClearTwoColourTargetsAndDepthWholeAndLoadKeepsThem)
{
    GpuRenderTarget* colour = Target(16, 8, GpuImageFormat::R8G8B8A8_UNORM);
    GpuRenderTarget* second = Target(16, 8, GpuImageFormat::R32_SFLOAT);
    GpuRenderTarget* depth = Target(16, 8, GpuImageFormat::D32_SFLOAT);
    ASSERT_TRUE(colour && second && depth);
    GpuRenderTarget* both[2] = {colour, second};

    beginCmd(mCmd);
    GpuLoadActionsDesc clear;
    clear.mLoadActionsColor[0] = GpuLoadAction::Clear;
    clear.mClearColorValues[0] = Colour(1.0f, 0.0f, 0.0f, 1.0f);
    clear.mLoadActionsColor[1] = GpuLoadAction::Clear;
    clear.mClearColorValues[1] = Colour(0.75f, 0.0f, 0.0f, 0.0f);
    clear.mLoadActionDepth = GpuLoadAction::Clear;
    clear.mClearDepth.mDepth = 0.25f;
    cmdBindRenderTargets(mCmd, 2, both, depth, &clear);
    // A later load action clears the whole target, whatever the scissor rectangle says.
    cmdSetScissor(mCmd, 0, 0, 1, 1);
    GpuLoadActionsDesc green;
    green.mLoadActionsColor[0] = GpuLoadAction::Clear;
    green.mClearColorValues[0] = Colour(0.0f, 1.0f, 0.0f, 1.0f);
    green.mLoadActionsColor[1] = GpuLoadAction::Load;
    green.mLoadActionDepth = GpuLoadAction::Load;
    cmdBindRenderTargets(mCmd, 2, both, depth, &green);
    endCmd(mCmd);
    SubmitAndWait(mCmd);

    std::vector<uint8_t> rgba = ReadTexture(colour->mTexture);
    ASSERT_EQ(rgba.size(), 16u * 8u * 4u);
    // All 128 pixels must be green. Had the 1 x 1 scissor limited the second clear, one pixel
    // would be green and the others still red.
    for (size_t i = 0; i < rgba.size(); i += 4)
        ASSERT_EQ((test::Pixel{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]}), (test::Pixel{0, 255, 0, 255})) << i;
    // 0.75 and 0.25 are exact in binary floating point, so whole vectors can be compared for
    // equality.
    EXPECT_EQ(AsValues<float>(ReadTexture(second->mTexture)), std::vector<float>(16 * 8, 0.75f));
    EXPECT_EQ(AsValues<float>(ReadTexture(depth->mTexture)), std::vector<float>(16 * 8, 0.25f));
}

// Draws through a pipeline of the test's own: a vertex reads its position (two floats) from the
// bound vertex buffer, and every fragment is green.
class GpuDrawTest : public GpuCommandBufferTest
{
protected:
    void SetUp() override
    {
        GpuCommandBufferTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function only. Without this
        // check the code below would go on with a device that may not be ready.
        if (HasFatalFailure())
            return;
        // The vertex shader passes positions through untransformed, so the tests give their
        // vertices directly in clip space, from -1 to 1.
        mShader = test::AddGlslShader(&mDevice,
                                      "#version 450\n"
                                      "layout(location = 0) in vec2 aPosition;\n"
                                      "void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }\n",
                                      "#version 450\n"
                                      "layout(location = 0) out vec4 oColor;\n"
                                      "void main() { oColor = vec4(0.0, 1.0, 0.0, 1.0); }\n");
        ASSERT_NE(mShader, nullptr);
        mRootSignature = test::AddRootSignature(&mDevice, mShader);
        GpuVertexLayout layout;
        test::AddAttribute(layout, "POSITION", GpuVertexFormat::R32G32_SFLOAT);
        GpuRasterizerStateDesc raster;
        // Turned on so that the scissor rectangle a test sets limits its draws.
        raster.mScissor = true;
        test::PipelineOptions options;
        options.mRasterizerState = &raster;
        mPipeline = test::AddPipeline(&mDevice, mShader, mRootSignature, layout, options);
        ASSERT_NE(mPipeline, nullptr);
    }

    void TearDown() override
    {
        // Removes in the reverse order of creation, and before the base class takes down the
        // device that each call needs.
        removePipeline(&mDevice, mPipeline);
        removeRootSignature(&mDevice, mRootSignature);
        removeShader(&mDevice, mShader);
        GpuCommandBufferTest::TearDown();
    }

    GpuShader* mShader = nullptr;
    GpuRootSignature* mRootSignature = nullptr;
    GpuPipeline* mPipeline = nullptr;
};

TEST_F(GpuDrawTest, DrawIndexedReadsFromTheFirstIndexOnAddsTheBaseVertexAndKeepsToViewportAndScissor)
{
    // Four vertices 16 bytes apart (a position and padding) that draw nothing, then four that
    // cover the whole clip space.
    const float vertices[8][4] = {{0, 0, 9, 9},  {0, 0, 9, 9},  {0, 0, 9, 9},  {0, 0, 9, 9},
                                  {-1, 1, 9, 9}, {1, 1, 9, 9}, {-1, -1, 9, 9}, {1, -1, 9, 9}};
    // The draw starts at index 6 and adds 4, so 0, 1, 2, 2, 1, 3 become vertices 4, 5, 6, 6, 5, 7:
    // two triangles over the whole clip space. Ignoring the first index would use vertex 7 three
    // times, and ignoring the base vertex would use four points at the origin. Both have no area
    // and draw nothing.
    const uint16_t indices[12] = {3, 3, 3, 3, 3, 3, 0, 1, 2, 2, 1, 3};
    GpuBuffer* vertexBuffer = Buffer(sizeof(vertices), GpuMemoryUsage::CpuToGpu, kGpuDescriptorVertexBuffer, vertices);
    GpuBuffer* indexBuffer = Buffer(sizeof(indices), GpuMemoryUsage::GpuOnly, kGpuDescriptorIndexBuffer, indices);
    GpuRenderTarget* target = Target(32, 32, GpuImageFormat::R8G8B8A8_UNORM);
    ASSERT_TRUE(vertexBuffer && indexBuffer && target);

    beginCmd(mCmd);
    GpuLoadActionsDesc clear;
    clear.mLoadActionsColor[0] = GpuLoadAction::Clear;
    clear.mClearColorValues[0] = Colour(0.0f, 0.0f, 0.0f, 1.0f);
    cmdBindRenderTargets(mCmd, 1, &target, nullptr, &clear);
    // The viewport is the top-right quarter; the scissor keeps its left half.
    cmdSetViewport(mCmd, 16.0f, 0.0f, 16.0f, 16.0f, 0.0f, 1.0f);
    cmdSetScissor(mCmd, 16, 0, 8, 16);
    // Four floats per vertex, though the pipeline reads only the first two. Stepping by 8 bytes
    // instead would take the 9s for positions.
    const uint32_t stride = 16;
    cmdBindPipeline(mCmd, mPipeline);
    cmdBindVertexBuffer(mCmd, 1, &vertexBuffer, &stride, nullptr);
    cmdBindIndexBuffer(mCmd, indexBuffer, GpuIndexType::Uint16, 0);
    cmdDrawIndexed(mCmd, 6, 6, 4);
    endCmd(mCmd);
    SubmitAndWait(mCmd);

    std::vector<uint8_t> pixels = ReadTexture(target->mTexture);
    ASSERT_EQ(pixels.size(), 32u * 32u * 4u);
    for (uint32_t y = 0; y < 32; ++y)
    {
        for (uint32_t x = 0; x < 32; ++x)
        {
            // The viewport covers x 16 to 31 and y 0 to 15, and the scissor cuts x down to 16 to
            // 23. Rows count from the top, so a vertically flipped result fails here.
            const bool drawn = x >= 16 && x < 24 && y < 16;
            // The + 1 picks the green byte, which the clear to black left at 0 and a drawn
            // fragment sets to 255.
            EXPECT_EQ(pixels[(y * 32 + x) * 4 + 1], drawn ? 255 : 0) << x << ", " << y;
        }
    }
}

// Adds one piece of state after another and draws after each step, so each draw lacks something
// different: the index buffer, the pipeline, the vertex buffer, a matching target format and at
// last the targets.
TEST_F(GpuDrawTest, DrawsWithoutTargetsIndicesPipelineOrVerticesAreDropped)
{
    const uint16_t indices[3] = {0, 1, 2};
    const float vertices[3][2] = {{-1, -1}, {1, -1}, {0, 1}};
    GpuBuffer* indexBuffer = Buffer(sizeof(indices), GpuMemoryUsage::GpuOnly, kGpuDescriptorIndexBuffer, indices);
    GpuBuffer* vertexBuffer = Buffer(sizeof(vertices), GpuMemoryUsage::GpuOnly, kGpuDescriptorVertexBuffer, vertices);
    GpuRenderTarget* target = Target(8, 8, GpuImageFormat::R8G8B8A8_UNORM);
    GpuRenderTarget* other = Target(8, 8, GpuImageFormat::R16G16B16A16_SFLOAT);
    ASSERT_TRUE(indexBuffer && vertexBuffer && target && other);
    const uint32_t stride = 8;
    LogCapture capture;
    beginCmd(mCmd);
    cmdBindRenderTargets(mCmd, 1, &target, nullptr, nullptr);
    // Pipeline and vertex buffer are missing here as well, but the message expected for this draw
    // names the index buffer. The order of the checks therefore matters to this test.
    cmdDrawIndexed(mCmd, 3, 0, 0);
    cmdBindIndexBuffer(mCmd, indexBuffer, GpuIndexType::Uint16, 0);
    cmdDrawIndexed(mCmd, 3, 0, 0);
    cmdBindPipeline(mCmd, mPipeline);
    cmdDrawIndexed(mCmd, 3, 0, 0);
    cmdBindVertexBuffer(mCmd, 1, &vertexBuffer, &stride, nullptr);
    // State is complete by now, so the only thing wrong with the next draw is the half-float
    // format of this target, which the pipeline was not built for.
    cmdBindRenderTargets(mCmd, 1, &other, nullptr, nullptr);
    cmdDrawIndexed(mCmd, 3, 0, 0);
    cmdBindRenderTargets(mCmd, 0, nullptr, nullptr, nullptr);
    cmdDrawIndexed(mCmd, 3, 0, 0);
    endCmd(mCmd);
    SubmitAndWait(mCmd);
    EXPECT_TRUE(capture.Contains("A draw of 3 indices is dropped: it has no index buffer"));
    EXPECT_TRUE(capture.Contains("A draw of 3 indices is dropped: it has no pipeline"));
    EXPECT_TRUE(capture.Contains("A draw of 3 indices is dropped: it has no vertex buffer"));
    EXPECT_TRUE(capture.Contains("A draw of 3 indices is dropped: its pipeline's colour format differs"));
    EXPECT_TRUE(capture.Contains("A draw of 3 indices is dropped: it has no render targets"));
    // The draws have to be stopped before they reach OpenGL, not be reported by it afterwards.
    EXPECT_FALSE(capture.Contains("OpenGL error"));
}

// With the pass timer on, a resolve is a section of the target it writes and a copy one of the
// texture it reads, their target's name alone: the draws around them do not take their time, and
// a draw after one begins a section again.
TEST_F(GpuDrawTest, ThePassTimerBooksResolvesUnderTheirDestinationAndCopiesUnderTheirSource)
{
    const float vertices[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    GpuBuffer* vertexBuffer = Buffer(sizeof(vertices), GpuMemoryUsage::CpuToGpu, kGpuDescriptorVertexBuffer, vertices);
    GpuBuffer* indexBuffer = Buffer(sizeof(indices), GpuMemoryUsage::GpuOnly, kGpuDescriptorIndexBuffer, indices);
    GpuBuffer* readBack = Buffer(256 * 8, GpuMemoryUsage::GpuToCpu, kGpuDescriptorNone);
    GpuRenderTarget* drawn = Target(8, 8, GpuImageFormat::R8G8B8A8_UNORM, 1, "Drawn");
    GpuRenderTarget* multisampled = Target(8, 8, GpuImageFormat::R8G8B8A8_UNORM, 4, "Multisampled");
    GpuRenderTarget* resolved = Target(8, 8, GpuImageFormat::R8G8B8A8_UNORM, 1, "Resolved");
    ASSERT_TRUE(vertexBuffer && indexBuffer && readBack && drawn && multisampled && resolved);
    // The timer reports draws under the shader's name, so it needs a known one to look up.
    mShader->mName = "Green";

    beginCmd(mCmd);
    GpuLoadActionsDesc clear;
    clear.mLoadActionsColor[0] = GpuLoadAction::Clear;
    cmdBindRenderTargets(mCmd, 1, &multisampled, nullptr, &clear);
    cmdBindRenderTargets(mCmd, 1, &drawn, nullptr, &clear);
    const uint32_t stride = 8;
    cmdBindPipeline(mCmd, mPipeline);
    cmdBindVertexBuffer(mCmd, 1, &vertexBuffer, &stride, nullptr);
    cmdBindIndexBuffer(mCmd, indexBuffer, GpuIndexType::Uint16, 0);
    cmdDrawIndexed(mCmd, 6, 0, 0);
    cmdResolveRenderTarget(mCmd, resolved, multisampled);
    // Nothing is bound again after the resolve: target, pipeline and buffers must survive it for
    // this draw to count under "Drawn".
    cmdDrawIndexed(mCmd, 6, 0, 0);
    GpuRenderTargetBarrier toCopy{drawn, GpuResourceState::CopySource};
    cmdResourceBarrier(mCmd, 0, nullptr, 0, nullptr, 1, &toCopy);
    GpuSubresourceDataDesc copy;
    // A row of 8 pixels takes 32 bytes and is padded to 256, which is why the read-back buffer
    // holds 256 x 8 bytes.
    copy.mRowPitch = 256;
    cmdCopySubresource(mCmd, readBack, drawn->mTexture, &copy);
    endCmd(mCmd);
    // Enabled only after recording is done, so the sections have to come from running the commands
    // at submit. EndFrame then closes the frame before the timings are read, and the timer is
    // switched off again because its state is shared by the whole process.
    GpuPassTimer::SetEnabled(true);
    SubmitAndWait(mCmd);
    GpuPassTimer::EndFrame();
    GpuPassTimer::SetEnabled(false);

    std::map<std::pair<std::string, std::string>, double> sections;
    // Keyed by target and shader, so the order in which the timer lists its entries does not
    // matter.
    for (const GpuPassTiming& timing : GpuPassTimer::GetTimings())
        sections[{timing.mTarget, timing.mShader}] = timing.mSectionsPerFrame;
    // An empty shader name stands for work without a draw. "Multisampled" has its clear; "Drawn"
    // has its clear and the copy that reads it, which makes 2, and two draws with "Green", one on
    // each side of the resolve. The resolve counts for "Resolved" and not for its source.
    const std::map<std::pair<std::string, std::string>, double> expected = {
        {{"Multisampled", ""}, 1.0}, {{"Drawn", ""}, 2.0}, {{"Drawn", "Green"}, 2.0}, {{"Resolved", ""}, 1.0}};
    EXPECT_EQ(sections, expected);
}

// Each bad command breaks a rule of its own, and the counts of messages below tie every rejection
// to its cause. When adding a case, adjust the matching count.
TEST_F(GpuCommandBufferTest, BadCommandsAreDroppedAndTheRestRecorded)
{
    GpuRenderTarget* colour = Target(16, 8, GpuImageFormat::R8G8B8A8_UNORM);
    GpuRenderTarget* small = Target(8, 8, GpuImageFormat::R8G8B8A8_UNORM);
    GpuRenderTarget* depth = Target(16, 8, GpuImageFormat::D32_SFLOAT);
    GpuRenderTarget* multisampled = Target(16, 8, GpuImageFormat::R8G8B8A8_UNORM, 4);
    GpuBuffer* readBack = Buffer(256 * 8, GpuMemoryUsage::GpuToCpu, kGpuDescriptorNone);
    ASSERT_TRUE(colour && small && depth && multisampled && readBack);
    GpuRenderTarget* three[3] = {colour, colour, colour};
    GpuRenderTarget* mixed[2] = {colour, small};
    GpuRenderTarget* depthAsColour[1] = {depth};

    LogCapture capture;
    // Sent before beginCmd, as the draw at the end is sent after endCmd. Together they make the
    // two messages about a buffer that is not recording.
    cmdSetScissor(mCmd, 0, 0, 1, 1);
    beginCmd(mCmd);
    // Four bindings that must fail: three colour targets, two targets of different size, a depth
    // target used as colour and a colour target used as depth.
    cmdBindRenderTargets(mCmd, 3, three, nullptr, nullptr);
    cmdBindRenderTargets(mCmd, 2, mixed, nullptr, nullptr);
    cmdBindRenderTargets(mCmd, 1, depthAsColour, nullptr, nullptr);
    cmdBindRenderTargets(mCmd, 1, &colour, colour, nullptr);
    // One viewport has no width, the other a depth range that reaches 2 where 1 is the limit.
    cmdSetViewport(mCmd, 0.0f, 0.0f, 0.0f, 8.0f, 0.0f, 1.0f);
    cmdSetViewport(mCmd, 0.0f, 0.0f, 8.0f, 8.0f, 0.0f, 2.0f);
    cmdBindVertexBuffer(mCmd, 2, &readBack, nullptr, nullptr);
    cmdBindIndexBuffer(mCmd, nullptr, GpuIndexType::Uint16, 0);
    // The first resolve goes from 16 x 8 into 8 x 8, the second has a source with a single sample.
    // Both are answered with the same message.
    cmdResolveRenderTarget(mCmd, small, multisampled);
    cmdResolveRenderTarget(mCmd, colour, small);
    GpuSubresourceDataDesc copy;
    // A row of 16 pixels needs 64 bytes. A pitch of 0 is too small, while 64 and 100 are large
    // enough but no multiple of 256.
    for (uint32_t pitch : {0u, 64u, 100u})
    {
        copy.mRowPitch = pitch;
        cmdCopySubresource(mCmd, readBack, colour->mTexture, &copy);
    }
    copy.mRowPitch = 256;
    copy.mBufferOffset = 256;  // the eighth row would pass the buffer's end
    cmdCopySubresource(mCmd, readBack, colour->mTexture, &copy);
    // Each field is put back before the next case, so that a copy fails for one reason only and
    // the last one is valid.
    copy.mBufferOffset = 0;
    cmdCopySubresource(mCmd, readBack, multisampled->mTexture, &copy);
    copy.mMipLevel = 1;
    cmdCopySubresource(mCmd, readBack, colour->mTexture, &copy);
    copy.mMipLevel = 0;
    cmdCopySubresource(mCmd, readBack, colour->mTexture, &copy);
    cmdBindRenderTargets(mCmd, 1, &colour, depth, nullptr);
    endCmd(mCmd);
    cmdDrawIndexed(mCmd, 3, 0, 0);

    EXPECT_EQ(mCmd->mCommands.size(), 2u);  // the good copy and the good binding
    EXPECT_EQ(capture.Count("its command buffer is not between beginCmd and endCmd"), 2u);
    EXPECT_EQ(capture.Count("cmdBindRenderTargets"), 4u);
    EXPECT_EQ(capture.Count("is no viewport"), 2u);
    EXPECT_TRUE(capture.Contains("cmdBindVertexBuffer takes one vertex buffer with its stride, not 2"));
    EXPECT_TRUE(capture.Contains("cmdBindIndexBuffer needs a buffer"));
    EXPECT_EQ(capture.Count("cmdResolveRenderTarget needs a multisampled source"), 2u);
    EXPECT_EQ(capture.Count("needs a row pitch of at least 64 bytes in steps of 256"), 3u);
    // The last row needs no padding, so the copy takes 7 x 256 + 64 = 1856 bytes. From offset 256
    // it would end at 2112, past the 2048 the buffer has; from offset 0 it fits.
    EXPECT_TRUE(capture.Contains("buffer Test buffer of 2048 bytes cannot take 1856 bytes at 256"));
    EXPECT_EQ(capture.Count("cmdCopySubresource needs a buffer and a single-sampled texture"), 2u);
}

// Crash markers: values written in the order recorded into mapped read-back memory the CPU also
// writes; writes outside the buffer or between its words are dropped.
TEST_F(GpuCommandBufferTest, ImmediateWritesLandInAReadBackBufferTheCpuMayReset)
{
    const uint32_t first[4] = {1, 2, 3, 4};
    // Calls AddBuffer directly because the fixture's Buffer does not pass the flag for CPU writes.
    // The buffer is then added to mBuffers by hand so that TearDown removes it.
    GpuBuffer* markers = test::AddBuffer(&mDevice, sizeof(first), GpuMemoryUsage::GpuToCpu,
                                         kGpuBufferFlagPersistentMap | kGpuBufferFlagCpuWrite, first);
    ASSERT_NE(markers, nullptr);
    mBuffers.push_back(markers);
    auto* slots = static_cast<uint32_t*>(markers->mCpuMappedAddress);
    // Written by the CPU after creation and before the submit; the GPU writes to the other slots
    // must leave it alone.
    slots[0] = 51;
    LogCapture capture(kLogError);
    beginCmd(mCmd);
    cmdWriteBufferImmediate(mCmd, markers, 4, 14, GpuWriteImmediateMode::MarkerOut);
    cmdWriteBufferImmediate(mCmd, markers, 12, 50, GpuWriteImmediateMode::Default);
    cmdWriteBufferImmediate(mCmd, markers, 12, 52, GpuWriteImmediateMode::MarkerIn);
    // Three writes to drop: offset 6 is not a multiple of four, offset 16 is just past the 16
    // bytes of the buffer, and the last has no buffer.
    cmdWriteBufferImmediate(mCmd, markers, 6, 99, GpuWriteImmediateMode::MarkerOut);
    cmdWriteBufferImmediate(mCmd, markers, 16, 99, GpuWriteImmediateMode::MarkerOut);
    cmdWriteBufferImmediate(mCmd, nullptr, 0, 99, GpuWriteImmediateMode::MarkerOut);
    endCmd(mCmd);
    EXPECT_EQ(mCmd->mCommands.size(), 3u);
    EXPECT_EQ(capture.Count("cmdWriteBufferImmediate needs a buffer holding four bytes"), 3u);
    SubmitAndWait(mCmd);
    // Slot 0 keeps the CPU's 51, slot 1 gets 14 from offset 4, slot 2 still has its initial 3, and
    // slot 3 holds 52 because that write was recorded after the 50 to the same offset.
    EXPECT_EQ(std::vector<uint32_t>(slots, slots + 4), (std::vector<uint32_t>{51, 14, 3, 52}));
}

// Nothing is submitted: the new states must be visible as soon as the barriers are recorded. The
// first two checks fix the starting states, RenderTarget for a new target and Present for a swap
// chain image, so that each later check proves a change.
TEST_F(GpuCommandBufferTest, BarriersRecordTheNewStates)
{
    GpuRenderTarget* target = Target(4, 4, GpuImageFormat::R8G8B8A8_UNORM);
    GpuBuffer* buffer = Buffer(16, GpuMemoryUsage::GpuOnly, kGpuDescriptorVertexBuffer);
    ASSERT_TRUE(target && buffer);
    EXPECT_EQ(target->mTexture->mCurrentState, GpuResourceState::RenderTarget);
    EXPECT_EQ(mSwapChain.GetRenderTarget(0)->mTexture->mCurrentState, GpuResourceState::Present);
    beginCmd(mCmd);
    // The second barrier is left empty and must be passed over without stopping the texture and
    // target barriers that follow.
    GpuBufferBarrier bufferBarriers[2] = {{buffer, GpuResourceState::VertexAndConstantBuffer}, {}};
    GpuTextureBarrier textureBarrier{mSwapChain.GetRenderTarget(0)->mTexture, GpuResourceState::CopySource};
    GpuRenderTargetBarrier targetBarrier{target, GpuResourceState::ShaderResource};
    cmdResourceBarrier(mCmd, 2, bufferBarriers, 1, &textureBarrier, 1, &targetBarrier);
    endCmd(mCmd);
    EXPECT_EQ(buffer->mCurrentState, GpuResourceState::VertexAndConstantBuffer);
    EXPECT_EQ(mSwapChain.GetRenderTarget(0)->mTexture->mCurrentState, GpuResourceState::CopySource);
    EXPECT_EQ(target->mTexture->mCurrentState, GpuResourceState::ShaderResource);
}

TEST_F(GpuCommandBufferTest, FencesSignalInSubmitOrder)
{
    GpuRenderTarget* target = Target(64, 64, GpuImageFormat::R8G8B8A8_UNORM);
    ASSERT_NE(target, nullptr);
    GpuCmd* cmds[3] = {};
    GpuFence* fences[3] = {};
    GpuCmdDesc cmdDesc;
    cmdDesc.mPool = mPool;
    for (int i = 0; i < 3; ++i)
    {
        addCmd(&mDevice, &cmdDesc, &cmds[i]);
        addFence(&mDevice, &fences[i]);
        ASSERT_TRUE(cmds[i] && fences[i]);
        // Preset to the opposite of what is expected, so a getFenceStatus that wrote nothing would
        // fail the check. The later queries do the same with Incomplete.
        GpuFenceStatus status = GpuFenceStatus::Complete;
        getFenceStatus(&mDevice, fences[i], &status);
        EXPECT_EQ(status, GpuFenceStatus::NotSubmitted);
        beginCmd(cmds[i]);
        GpuLoadActionsDesc clear;
        clear.mLoadActionsColor[0] = GpuLoadAction::Clear;
        cmdBindRenderTargets(cmds[i], 1, &target, nullptr, &clear);
        endCmd(cmds[i]);
        GpuQueueSubmitDesc submit;
        submit.mCmdCount = 1;
        submit.mCmds = &cmds[i];
        submit.mSignalFence = fences[i];
        queueSubmit(mQueue, &submit);
    }
    // Waits for the last fence only. The queue finishes its work in submit order, so the two
    // earlier fences must be complete by then too.
    waitForFences(&mDevice, 1, &fences[2]);
    for (GpuFence* fence : fences)
    {
        GpuFenceStatus status = GpuFenceStatus::Incomplete;
        getFenceStatus(&mDevice, fence, &status);
        EXPECT_EQ(status, GpuFenceStatus::Complete);
        removeFence(&mDevice, fence);
    }
    // Command buffers are removed only after their fences have completed, when the queue no longer
    // uses them.
    for (GpuCmd* cmd : cmds)
        removeCmd(&mDevice, cmd);
    // The one left in the pool is the fixture's own mCmd.
    EXPECT_EQ(mPool->mCmds.size(), 1u);
}

TEST_F(GpuCommandBufferTest, SubmitSkipsBuffersNotEndedAndSignalsItsSemaphores)
{
    GpuSemaphore* waited = nullptr;
    GpuSemaphore* signalled = nullptr;
    addSemaphore(&mDevice, &waited);
    addSemaphore(&mDevice, &signalled);
    ASSERT_TRUE(waited && signalled);
    // Set by hand, as no earlier submit signals it; the submit below has to consume it.
    waited->mSignaled = true;
    LogCapture capture;
    // Deliberately left without endCmd, which makes the submit skip it.
    beginCmd(mCmd);
    GpuQueueSubmitDesc submit;
    submit.mCmdCount = 1;
    submit.mCmds = &mCmd;
    submit.mSignalFence = mFence;
    submit.mWaitSemaphoreCount = 1;
    submit.mWaitSemaphores = &waited;
    submit.mSignalSemaphoreCount = 1;
    submit.mSignalSemaphores = &signalled;
    queueSubmit(mQueue, &submit);
    EXPECT_TRUE(capture.Contains("queueSubmit skips command buffer 0: it was not ended"));
    // Although no command buffer runs, the wait is consumed and the semaphore and fence are
    // signalled. Otherwise whoever waits on this submit would wait forever.
    EXPECT_FALSE(waited->mSignaled);
    EXPECT_TRUE(signalled->mSignaled);
    waitQueueIdle(mQueue);
    GpuFenceStatus status = GpuFenceStatus::Incomplete;
    getFenceStatus(&mDevice, mFence, &status);
    EXPECT_EQ(status, GpuFenceStatus::Complete);
    removeSemaphore(&mDevice, waited);
    removeSemaphore(&mDevice, signalled);
}

TEST_F(GpuCommandBufferTest, OnlyTheRenderContextSubmitsAndPresents)
{
    beginCmd(mCmd);
    endCmd(mCmd);
    LogCapture capture;
    // The commands are recorded properly on the test's thread, so the calling thread is the only
    // reason for the two refusals.
    std::thread other([this] {
        GpuQueueSubmitDesc submit;
        submit.mCmdCount = 1;
        submit.mCmds = &mCmd;
        submit.mSignalFence = mFence;
        queueSubmit(mQueue, &submit);
        GpuQueuePresentDesc present;
        present.mSwapChain = &mSwapChain;
        EXPECT_FALSE(queuePresent(mQueue, &present));
    });
    // Joined before the checks, so the log and the fence are not read while the other thread still
    // works on them.
    other.join();
    EXPECT_EQ(capture.Count("which is not current on this thread"), 2u);
    GpuFenceStatus status = GpuFenceStatus::Complete;
    getFenceStatus(&mDevice, mFence, &status);
    // A refused submit must leave the fence as it was. Had it been marked as submitted, a later
    // wait could be for work that never runs.
    EXPECT_EQ(status, GpuFenceStatus::NotSubmitted);
    EXPECT_EQ(mSwapChain.GetPresentCount(), 0u);
}

TEST_F(GpuCommandBufferTest, ResettingThePoolEmptiesItsBuffers)
{
    GpuRenderTarget* target = Target(4, 4, GpuImageFormat::R8G8B8A8_UNORM);
    ASSERT_NE(target, nullptr);
    beginCmd(mCmd);
    cmdBindRenderTargets(mCmd, 1, &target, nullptr, nullptr);
    endCmd(mCmd);
    // Makes sure there is something to empty, since the check after the reset would otherwise pass
    // on a buffer that was never filled.
    ASSERT_EQ(mCmd->mCommands.size(), 1u);
    resetCmdPool(&mDevice, mPool);
    EXPECT_TRUE(mCmd->mCommands.empty());
    LogCapture capture;
    // After the reset the buffer is not recording, so it takes commands again only after a new
    // beginCmd.
    cmdSetScissor(mCmd, 0, 0, 1, 1);
    EXPECT_TRUE(capture.Contains("cmdSetScissor is dropped"));
}
}  // namespace
}  // namespace vel
