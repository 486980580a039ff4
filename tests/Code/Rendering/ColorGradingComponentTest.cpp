// The colour grading's fades between look-up tables and the parameters its draw records.
#include "Code/Rendering/ColorGradingComponent.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/World/World.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/Vector4.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Platform/Os/Memory.h"
#include "SceneScreenFixture.h"
#include "Support/AssertRecorder.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// The grading with its tables from a map instead of the asset manager.
class TableGrading : public ColorGradingComponent
{
public:
    std::map<std::string, Texture3D*> mTables;

protected:
    // A name that is not in the map gives null, which is how the tests stage a missing table.
    Texture3D* FindLut(const char* name) override
    {
        const auto found = mTables.find(name);
        return found != mTables.end() ? found->second : nullptr;
    }
};

// Records the batches that the grading begins instead of rendering them, so a test can read the
// chosen effect and its parameters. The options and the recorder are global, so SetUp saves or
// sets them and TearDown puts them back.
class ColorGradingComponentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mDrawColorGrading = ConfigOptions::DrawColorGrading;
        mScreenshot = ConfigOptions::ColorGradingScreenshot;
        ConfigOptions::DrawColorGrading = true;
        ConfigOptions::ColorGradingScreenshot = false;
        mWorld = std::make_unique<World>();
        // The two depths differ so that the recorded LUTSize and PrevLUTSize tell which table was
        // bound: 16 is Warm, 32 is Cold.
        mWarm.mDepth = 16;
        mCold.mDepth = 32;
        mGrading.mTables = {{"Warm", &mWarm}, {"Cold", &mCold}};
        // Just the Begin requests are kept, as they carry the effect and the parameters. The
        // lambda holds this fixture's pointer, so TearDown has to clear the recorder before the
        // fixture goes away.
        DrawManager::sRecorder = [this](const DrawRequest& request) {
            if (request.mKind == DrawRequest::Kind::Begin)
                mBatches.push_back(request);
        };
    }

    void TearDown() override
    {
        DrawManager::sRecorder = nullptr;
        mWorld.reset();
        ConfigOptions::DrawColorGrading = mDrawColorGrading;
        ConfigOptions::ColorGradingScreenshot = mScreenshot;
    }

    // Fades are measured on the world's clock, so the time is set first and Update then works out
    // the progress from it.
    void At(float seconds)
    {
        mWorld->mWorldTime = seconds;
        mGrading.Update();
    }

    // The float parameter `name` of the last batch's parameters; -1 when it has none.
    float LastFloat(const char* name) const
    {
        // At least one batch must have been recorded, since back() on an empty vector is
        // undefined.
        const RenderParams& params = mBatches.back().mParams;
        const uint32_t id = HashGuid(name).GetId();
        // The buffer is a packed run of entries: one type byte, a four-byte name id, then the
        // payload. Values may lie at unaligned addresses, hence the memcpy calls.
        for (uint32_t at = 0; at < params.mNumBytes;)
        {
            const auto type = static_cast<RenderParamType>(params.mBuffer[at]);
            uint32_t entry = 0;
            std::memcpy(&entry, params.mBuffer + at + 1, sizeof(entry));
            const uint32_t payload = at + RenderParams::kHeaderSize;
            if (type == RenderParamType::Float && entry == id)
            {
                float value = 0.0f;
                std::memcpy(&value, params.mBuffer + payload, sizeof(value));
                return value;
            }
            // Steps over an entry that did not match. A float payload takes four bytes and each
            // other kind is taken to be one pointer; a parameter kind of another size would put
            // the walk out of step with the entries.
            at = payload + (type == RenderParamType::Float ? sizeof(float) : sizeof(void*));
        }
        return -1.0f;
    }

    void DrawGrading()
    {
        mGrading.Draw(&mSource, 64, 32, nullptr);
    }

    bool mDrawColorGrading = true;
    bool mScreenshot = false;
    std::unique_ptr<World> mWorld;
    // These textures have no pixels. The tests compare their addresses and depths, and nothing is
    // rendered from them.
    Texture3D mWarm;
    Texture3D mCold;
    Texture2D mSource;
    TableGrading mGrading;
    std::vector<DrawRequest> mBatches;
};

TEST_F(ColorGradingComponentTest, ATableWithoutDurationAppliesAtOnceAndCrossFadesFromThePreviousOne)
{
    At(1.0f);
    mGrading.SetLut("Warm", 0.0f, true);
    EXPECT_EQ(mGrading.mProgress, 1.0f);
    EXPECT_TRUE(mGrading.IsActive());
    DrawGrading();
    EXPECT_EQ(mBatches.back().mEffect, static_cast<uint32_t>(ShaderEffectType::ColorGrading));
    EXPECT_EQ(LastFloat("LUTSize"), 16.0f);
    EXPECT_EQ(LastFloat("Lerp"), 1.0f);

    // Warm becomes the previous table, so the effect that blends two tables is chosen. With no
    // duration the blend is already at 1, which shows Cold alone.
    mGrading.SetLut("Cold", 0.0f, true);
    DrawGrading();
    EXPECT_EQ(mBatches.back().mEffect, static_cast<uint32_t>(ShaderEffectType::ColorGradingLerp));
    EXPECT_EQ(LastFloat("PrevLUTSize"), 16.0f);
    EXPECT_EQ(LastFloat("LUTSize"), 32.0f);
    EXPECT_EQ(LastFloat("Lerp"), 1.0f);
    EXPECT_EQ(mGrading.mLutName, "Cold");
}

TEST_F(ColorGradingComponentTest, ClearingFadesTheLastTableOutAndThenDrawsNothing)
{
    mGrading.SetLut("Warm", 0.0f, true);
    At(4.0f);
    // The fade runs from 4 to 6 seconds. At 4.5 its progress is 0.5 / 2 = 0.25, and the table
    // fading out keeps the weight 1 - 0.25 = 0.75.
    mGrading.ClearLut(2.0f, true);
    EXPECT_TRUE(mGrading.mLutName.empty());
    At(4.5f);
    DrawGrading();
    // With no new table there is nothing to blend towards, so the single-table effect draws the
    // one that is leaving.
    EXPECT_EQ(mBatches.back().mEffect, static_cast<uint32_t>(ShaderEffectType::ColorGrading));
    EXPECT_FLOAT_EQ(LastFloat("Lerp"), 0.75f);
    EXPECT_TRUE(mGrading.IsActive());
    At(6.0f);
    EXPECT_FALSE(mGrading.IsActive());
}

TEST_F(ColorGradingComponentTest, TheOptionsGateSettingAndTheScreenshotModeTurnsGradingOff)
{
    // While the option is off a new table is ignored, but clearing still works: further down Warm
    // moves from current to previous with the option off.
    ConfigOptions::DrawColorGrading = false;
    mGrading.SetLut("Warm", 0.0f, true);
    EXPECT_EQ(mGrading.mCurrentLut, nullptr);
    ConfigOptions::DrawColorGrading = true;
    mGrading.SetLut("Warm", 0.0f, true);
    ConfigOptions::DrawColorGrading = false;
    mGrading.ClearLut(0.0f, true);
    EXPECT_EQ(mGrading.mPreviousLut, &mWarm);
    EXPECT_EQ(mGrading.mCurrentLut, nullptr);
    ConfigOptions::DrawColorGrading = true;
    // A current table is set first, so that the screenshot mode alone accounts for the grading
    // being inactive.
    mGrading.SetLut("Cold", 0.0f, true);
    ConfigOptions::ColorGradingScreenshot = true;
    EXPECT_FALSE(mGrading.IsActive());
}

TEST_F(ColorGradingComponentTest, AMissingTableIsReportedAndThePreviousOneFadesOut)
{
    mGrading.SetLut("Warm", 0.0f, true);
    // Collects the assert's message so that the test can look for it.
    test::AssertRecorder asserts;
    At(1.0f);
    // A table that is not found acts like a clear: the current one becomes null and Warm fades out
    // over the given second. No time has passed yet, so the grading is still active.
    mGrading.SetLut("Nowhere", 1.0f, true);
    EXPECT_TRUE(asserts.Saw("Missing ColorGrading texture: Nowhere"));
    EXPECT_EQ(mGrading.mCurrentLut, nullptr);
    EXPECT_EQ(mGrading.mPreviousLut, &mWarm);
    EXPECT_TRUE(mGrading.IsActive());
    mGrading.Reset();
    EXPECT_FALSE(mGrading.IsActive());
    EXPECT_TRUE(mGrading.mLutName.empty());
}

TEST_F(ColorGradingComponentTest, TheScreenshotModeShowsTheNeutralTableAtItsOwnPixelSize)
{
    RenderCommands::CreateSyncObjects();
    RenderCommands::Initialize(test::SmallRingCapacities());
    DrawManager::EndFrameRecording();
    const Vector2 scale = Resolution::sScale;
    Resolution::sScale = Vector2(0.5f, 0.5f);
    // The screenshot mode is off for this first call, which must record nothing; the single draw
    // command counted below belongs to the second call.
    ColorGradingComponent::DrawNeutralLut();
    ConfigOptions::ColorGradingScreenshot = true;
    ColorGradingComponent::DrawNeutralLut();
    Resolution::sScale = scale;
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    ASSERT_EQ(RenderCommands::GetReadCommandCount<RenderCommandDraw>(), 1u);
    const Drawable* table =
        RenderCommands::GetReadDrawable(RenderCommands::GetReadCommand<RenderCommandDraw>(0)->mDrawableIndex);
    EXPECT_EQ(table->mPosition, (Vector4{0.0f, 0.0f, 0.0f, 0.0f}));
    // The drawable's scale is the inverse of the resolution's, 1 / 0.5 = 2, so the two cancel and
    // a table pixel stays one screen pixel.
    EXPECT_EQ(table->mScale, Vector2(2.0f, 2.0f));
    EXPECT_EQ(table->mNoParallax, 1);
    RenderCommands::Exit();
}

class ColorGradingScreenTest : public test::SceneScreenFixture
{
protected:
    // A table of edge 16 mapping every colour to its inverse, red varying fastest.
    static Texture3D* InvertingGradingTable()
    {
        constexpr int32_t kEdge = 16;
        constexpr uint32_t kBytes = kEdge * kEdge * kEdge * 4;
        auto* texels = static_cast<uint8_t*>(VEL_ALLOC(kBytes));
        // Maps the steps 0 to 15 onto 255 down to 0. Step 5 gives 255 - 5 * 255 / 15 = 170.
        const auto inverse = [](int32_t step) { return static_cast<uint8_t>(255 - step * 255 / (kEdge - 1)); };
        uint8_t* texel = texels;
        for (int32_t b = 0; b < kEdge; ++b)
            for (int32_t g = 0; g < kEdge; ++g)
                for (int32_t r = 0; r < kEdge; ++r, texel += 4)
                {
                    texel[0] = inverse(b);
                    texel[1] = inverse(g);
                    texel[2] = inverse(r);
                    texel[3] = 255;
                }
        return ForgeRenderer::CreateTexture3D(kEdge, kEdge, kEdge, SurfaceFormat::Color, texels, kBytes, "invert");
    }
};

TEST_F(ColorGradingScreenTest, AnInvertingTableTurnsWhiteOnBlackIntoBlackOnWhite)
{
    Texture3D* table = InvertingGradingTable();
    TableGrading grading;
    grading.mTables = {{"Invert", table}};
    const bool drawColorGrading = ConfigOptions::DrawColorGrading;
    // SetLut ignores its request while the option is off, so it is switched on around that call
    // and put back afterwards.
    ConfigOptions::DrawColorGrading = true;
    grading.SetLut("Invert", 0.0f, false);
    ConfigOptions::DrawColorGrading = drawColorGrading;
    RenderTarget2D* picture = RecordSquarePicture();
    grading.Draw(picture, kSceneWidth, kSceneHeight, nullptr);
    const std::vector<uint8_t> pixels = ReplayAndReadBack();
    EXPECT_EQ(PixelAt(pixels, 63, 31)[0], 0);
    EXPECT_EQ(PixelAt(pixels, 10, 10)[0], 255);
    EXPECT_EQ(PixelAt(pixels, 10, 10)[2], 255);
    // The recorded draw refers to the table, so it is removed only after the replay.
    ForgeRenderer::RemoveTexture(table, true);
}

}  // namespace
}  // namespace vel
