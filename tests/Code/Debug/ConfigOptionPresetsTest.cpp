/*
 * Checks how memory and processor counts lead to a graphics preset, and what each preset writes.
 * The two decision functions take plain numbers, so tables can probe both sides of each limit. The
 * preset setters write global option variables, and the detection test compares the real machine's
 * result with the same decision functions. Because the setters leave global state behind, the
 * fixture restores it after each test.
 */
#include "Code/Debug/ConfigOptionPresets.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/LogCapture.h"

#include "ConfigOptionTestSupport.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
using namespace ConfigOptions;

class ConfigOptionPresetsTest : public testing::Test
{
protected:
    void TearDown() override
    {
        test::RestoreEveryOptionDefault();
        // The level is reset separately from the option defaults, because each preset setter
        // changes it too.
        sGraphicsQualityLevel = kGraphicsQualityUnset;
    }
};

TEST_F(ConfigOptionPresetsTest, MinimumRequirements)
{
    struct Case
    {
        uint64_t mRamMb;
        uint64_t mVideoMb;
        uint32_t mProcessors;
        bool mMeets;
    };
    // The first row passes exactly at the limits, and the next three each break one of them. 3799
    // MB of RAM fails even with 1801 MB of video memory, so extra video memory doesn't make up for
    // the missing RAM. In the other direction it works: 5600 MB of RAM passes with no video
    // memory, while 5599 fails.
    const Case cases[] = {
        {3800, 1800, 2, true},  {3799, 1801, 2, false}, {3800, 1800, 1, false},
        {3800, 1799, 2, false}, {5600, 0, 8, true},     {5599, 0, 8, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeetsMinimumSpec(c.mRamMb, c.mVideoMb, c.mProcessors), c.mMeets)
            << c.mRamMb << " " << c.mVideoMb << " " << c.mProcessors;
}

TEST_F(ConfigOptionPresetsTest, PresetChoice)
{
    struct Case
    {
        uint64_t mRamMb;
        uint64_t mVideoMb;
        uint32_t mProcessors;
        GraphicsQualityLevel mLevel;
    };
    // Medium starts at 9000 MB of RAM, 2100 MB of video memory and 5 processors; high raises the
    // last two to 4100 MB and 8. The limits are inclusive and all must be met: 16000 MB of RAM
    // with 2099 MB of video memory still gives low, and 7 processors hold a strong machine at
    // medium.
    const Case cases[] = {
        {9000, 2100, 5, kGraphicsQualityMedium}, {9000, 2100, 4, kGraphicsQualityLow},
        {9000, 4100, 8, kGraphicsQualityHigh},   {9000, 4099, 8, kGraphicsQualityMedium},
        {8999, 8000, 16, kGraphicsQualityLow},   {16000, 2099, 16, kGraphicsQualityLow},
        {16000, 8000, 7, kGraphicsQualityMedium}, {24000, 24000, 8, kGraphicsQualityHigh},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseGraphicsQuality(c.mRamMb, c.mVideoMb, c.mProcessors), c.mLevel)
            << c.mRamMb << " " << c.mVideoMb << " " << c.mProcessors;
}

TEST_F(ConfigOptionPresetsTest, PresetsSetTheirColumns)
{
    // One preset: its setter, followed by the values expected in the variables once it has run.
    struct Column
    {
        void (*mSet)();
        const char* mName;
        uint8_t mLevel;
        bool mEffects;
        bool mLowRes;
        int32_t mBlendMask;
        float mVfx;
        int32_t mOcclusion;
        int32_t mShadows;
        int32_t mPermanentVfx;
        int32_t mSecondaryEffects;
        int32_t mLodError;
    };
    // -12289 is the complement of 12288 = 4096 + 8192, so low and medium clear two mask bits,
    // while high uses -1 and keeps them all.
    const Column columns[] = {
        {SetGraphicsQualityPresetLow, "GraphicsQualityPreset_Low", 0, false, true, -12289, 1.0f, 5, 5, 30, 5, 10},
        {SetGraphicsQualityPresetMedium, "GraphicsQualityPreset_Medium", 1, true, false, -12289, 2.0f, 20, 20, 100,
         20, 5},
        {SetGraphicsQualityPresetHigh, "GraphicsQualityPreset_High", 2, true, false, -1, 4.0f, 50, 50, 150, 100, 0},
    };
    // Nothing is restored between presets, so each setter has to overwrite what the one before it
    // left. If medium didn't write the LOD error, low's 10 would remain where 5 is expected.
    for (const Column& column : columns)
    {
        // A new capture for each preset, so the message found below was logged by this setter.
        LogCapture capture;
        column.mSet();
        EXPECT_EQ(GraphicsQualityPreset, column.mName);
        EXPECT_EQ(sGraphicsQualityLevel, column.mLevel);
        EXPECT_TRUE(capture.Contains(std::string("Set GraphicsQualityPreset: ") + column.mName));
        EXPECT_EQ(DrawBlur, column.mEffects);
        EXPECT_EQ(LightAndShadowEffect, column.mEffects);
        EXPECT_EQ(DrawBloom, column.mEffects);
        // Colour grading and the two voice limits below have no column because all three presets
        // set them alike.
        EXPECT_TRUE(DrawColorGrading);
        EXPECT_EQ(UseLowResAssets, column.mLowRes);
        EXPECT_EQ(DrawBlendEnabledMask, column.mBlendMask);
        EXPECT_EQ(VfxManagerCapMultiplier, column.mVfx);
        EXPECT_EQ(AudioMaxAudibleVoices, 30);
        EXPECT_EQ(AudioMaxVirtualVoices, 56);
        EXPECT_EQ(UseOcclusionUnderUnitCount, column.mOcclusion);
        EXPECT_EQ(Max3DShadows, column.mShadows);
        EXPECT_EQ(PermanentVfxCap, column.mPermanentVfx);
        EXPECT_EQ(SecondaryEffectsFrameCap, column.mSecondaryEffects);
        EXPECT_EQ(AnimationAllowedLODError, column.mLodError);
    }
    // Bits 12 and 13 are the ones the reduced mask leaves out.
    EXPECT_EQ(static_cast<uint32_t>(-12289), ~((1u << 12) | (1u << 13)));
}

TEST_F(ConfigOptionPresetsTest, DetectionMeasuresThisMachine)
{
    constexpr uint64_t kMiB = 1024 * 1024;
    // The sizes come in bytes, and the integer division drops any remainder. The log checks below
    // compare the resulting text, so the rounding must agree with the one used in detection.
    const uint64_t ramMb = GetTotalPhysicalMemory() / kMiB;
    const uint64_t videoMb = ForgeRenderer::GetDedicatedVideoMemory() / kMiB;
    const uint32_t processors = GetProcessorCount();

    LogCapture capture;
    // The right answer depends on the machine, so it is taken from the decision function, whose
    // limits are covered by the tables above.
    EXPECT_EQ(DetectSystemMinSpec(), MeetsMinimumSpec(ramMb, videoMb, processors));
    EXPECT_TRUE(capture.Contains("DetectSystemMinSpec"));
    EXPECT_TRUE(capture.Contains("Total RAM Megabytes: " + std::to_string(ramMb)));
    EXPECT_TRUE(capture.Contains("VRAM Megabytes: " + std::to_string(videoMb)));
    EXPECT_TRUE(capture.Contains("Total processor cores: " + std::to_string(processors)));

    // The same capture is still open, so the line looked for next is a different one from those
    // already found.
    AutoDetectDetailPreset();
    EXPECT_TRUE(capture.Contains("AutoDetectDetailPreset"));
    EXPECT_EQ(sGraphicsQualityLevel, ChooseGraphicsQuality(ramMb, videoMb, processors));
}

}  // namespace
}  // namespace vel
