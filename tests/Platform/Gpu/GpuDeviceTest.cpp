/*
 * Creates GPU devices through initRenderer on a small hidden window and checks what they report:
 * the adapter, format capabilities, debug messages and loading-thread contexts. The fixture owns
 * the window and at most one device, and each call of Make replaces that device, so a pointer from
 * an earlier call must not be used afterwards. Failed creations are checked both by the null
 * result and by the text sent to the log.
 */
#include "GpuTestWindow.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuDebugMessages.h"
#include "Platform/Os/LogCapture.h"

#include <string>
#include <thread>

namespace vel
{
namespace
{
// A window without a device: each test makes its own through initRenderer.
class GpuRendererTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WindowSettings settings;
        settings.mTitle = "GPU device test";
        settings.mWidth = 32;
        settings.mHeight = 32;
        settings.mHidden = true;
        ASSERT_TRUE(mWindow.Create(settings));
    }

    // The device was made on the window, so it goes first and the window after it.
    void TearDown() override
    {
        removeRenderer(mRenderer);
        mWindow.Destroy();
    }

    // Takes the description by value, so filling in the window leaves the caller's copy reusable
    // for the next device. Returns null when creation is refused.
    GpuDevice* Make(GpuRendererDesc desc)
    {
        desc.mWindow = mWindow.GetSdlWindow();
        removeRenderer(mRenderer);
        // Cleared so that TearDown cannot remove the old device a second time.
        mRenderer = nullptr;
        initRenderer("Orvane II", &desc, &mRenderer);
        return mRenderer;
    }

    // A member, so the variable is set before SetUp runs and before a test makes its device.
    test::ScopedEnv mRasteriserThreads{test::kRasteriserThreads, "0"};
    AppWindow mWindow;
    GpuDevice* mRenderer = nullptr;
};

TEST_F(GpuRendererTest, ListsOneAdapterNamedByTheDriverSoftwareIncluded)
{
    GpuDevice* renderer = Make(GpuRendererDesc());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetAdapterCount(), 1u);
    const GpuAdapterInfo& adapter = renderer->GetAdapterInfo();
    EXPECT_EQ(adapter.mName, reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));
    EXPECT_EQ(adapter.mSoftware, adapter.mName.find("llvmpipe") != std::string::npos);
    EXPECT_GT(adapter.mDedicatedVideoMemory, 0u);
    EXPECT_GE(renderer->GetLimits().mMaxSamples, 4u);
    EXPECT_GE(renderer->GetLimits().mMaxTextureSize, 4096u);
}

TEST_F(GpuRendererTest, APreferredAdapterIsMatchedByItsListedName)
{
    GpuDevice* first = Make(GpuRendererDesc());
    ASSERT_NE(first, nullptr);
    const std::string name = first->GetAdapterInfo().mName;
    // The listed name may be cut at kMaxAdapterNameLength; both the full and the cut form have to
    // select the adapter. For a short name the two are equal.
    const std::string listed = name.substr(0, GpuDevice::kMaxAdapterNameLength);

    GpuRendererDesc desc;
    for (const char* chosen : {"AUTO", "", name.c_str(), listed.c_str()})
    {
        desc.mPreferredAdapter = chosen;
        EXPECT_NE(Make(desc), nullptr) << chosen;
    }
    LogCapture capture;
    // A four-character beginning of the real name must be refused, so a match on part of the name
    // is not enough.
    const std::string partial = name.substr(0, 4);
    for (const char* chosen : {"Imaginary GPU 9000", partial.c_str()})
    {
        desc.mPreferredAdapter = chosen;
        EXPECT_EQ(Make(desc), nullptr) << chosen;
    }
    EXPECT_TRUE(capture.Contains("No GPU adapter is named \"Imaginary GPU 9000\"; the only one is \"" + name + "\""));
}

TEST_F(GpuRendererTest, CreationWithoutAWindowOrDescriptionGivesNone)
{
    LogCapture capture;
    // A non-null start value that is never dereferenced: it shows that initRenderer itself writes
    // null when it fails.
    GpuDevice* renderer = reinterpret_cast<GpuDevice*>(1);
    initRenderer("Orvane II", nullptr, &renderer);
    EXPECT_EQ(renderer, nullptr);
    // Left without a window, which is the second cause of refusal.
    GpuRendererDesc desc;
    renderer = reinterpret_cast<GpuDevice*>(1);
    initRenderer("Orvane II", &desc, &renderer);
    EXPECT_EQ(renderer, nullptr);
    EXPECT_TRUE(capture.Contains("initRenderer needs a description"));
    EXPECT_TRUE(capture.Contains("The GPU device needs a window"));
}

TEST_F(GpuRendererTest, FormatsAreSampledAndRenderedAsOpenGlGuarantees)
{
    GpuRendererDesc desc;
    GpuDevice* asked = Make(desc);
    ASSERT_NE(asked, nullptr);
    // Copied into an array because the next Make removes the device they came from.
    uint32_t askedCaps[static_cast<size_t>(GpuImageFormat::Count)] = {};
    for (size_t i = 0; i < std::size(askedCaps); ++i)
        askedCaps[i] = asked->GetFormatCapabilities(static_cast<GpuImageFormat>(i));
    EXPECT_EQ(askedCaps[static_cast<size_t>(GpuImageFormat::Undefined)], 0u);
    EXPECT_EQ(askedCaps[static_cast<size_t>(GpuImageFormat::BC7_UNORM)], kGpuFormatCanSample);
    const uint32_t all = kGpuFormatCanSample | kGpuFormatCanRender | kGpuFormatCanMultisample;
    EXPECT_EQ(askedCaps[static_cast<size_t>(GpuImageFormat::B8G8R8A8_UNORM)], all);
    EXPECT_EQ(askedCaps[static_cast<size_t>(GpuImageFormat::D32_SFLOAT)], all);
    EXPECT_EQ(asked->GetFormatCapabilities(GpuImageFormat::Count), 0u);

    // Fast creation may take another way to the table, but every format must report the same
    // capabilities as before.
    desc.mFastCreation = true;
    GpuDevice* fast = Make(desc);
    ASSERT_NE(fast, nullptr);
    for (size_t i = 0; i < std::size(askedCaps); ++i)
        EXPECT_EQ(fast->GetFormatCapabilities(static_cast<GpuImageFormat>(i)), askedCaps[i]) << i;
}

TEST_F(GpuRendererTest, TheDebugLayerKeepsTheDriversMessagesAndDeniesOneId)
{
    GpuDevice* plain = Make(GpuRendererDesc());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetDebugMessages(), nullptr);
    EXPECT_EQ(getErrorMessageCount(plain), 0u);

    GpuRendererDesc desc;
    desc.mDebugLayer = true;
    GpuDevice* debug = Make(desc);
    ASSERT_NE(debug, nullptr);
    ASSERT_NE(debug->GetDebugMessages(), nullptr);
    LogCapture capture;
    // The unknown value raises GL_INVALID_ENUM, 0x0500, which CheckErrors reports and the debug
    // layer keeps as one message.
    gl::Enable(0x1234);  // no such capability
    EXPECT_FALSE(gl::CheckErrors("a test's own call"));
    EXPECT_TRUE(capture.Contains("OpenGL error 0x0500 in a test's own call"));
    ASSERT_EQ(getErrorMessageCount(debug), 1u);
    char text[GpuDebugMessages::kMaxTextLength + 1] = {};
    ASSERT_TRUE(getErrorMessageString(debug, 0, text, sizeof(text)));
    EXPECT_GT(strlen(text), 0u);
    EXPECT_FALSE(getErrorMessageString(debug, 1, text, sizeof(text)));

    // Denied, the same fault is no longer kept.
    GpuDebugMessages* messages = debug->GetDebugMessages();
    // The id has to be read before Clear, which empties index 0.
    messages->DenyId(messages->GetId(0));
    messages->Clear();
    gl::Enable(0x1234);
    gl::CheckErrors("a test's own call");
    EXPECT_EQ(getErrorMessageCount(debug), 0u);
}

TEST_F(GpuRendererTest, LoadingThreadContextsAreMadeAsAsked)
{
    GpuRendererDesc desc;
    desc.mThreadContextCount = 2;
    GpuDevice* two = Make(desc);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->GetThreadContextCapacity(), 2u);

    desc.mThreadContextCount = 0;
    GpuDevice* none = Make(desc);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetThreadContextCapacity(), 0u);
    LogCapture capture;
    // Starts as true, so only the result of EnsureContext can turn it false; the join makes it
    // readable here.
    bool got = true;
    std::thread other([&] { got = none->EnsureContext(); });
    other.join();
    EXPECT_FALSE(got);
    EXPECT_TRUE(capture.Contains("and the device has none for it"));
}
}  // namespace
}  // namespace vel
