/*
 * Checks how models are packed into square sheets, at what scale, and what the sheet pass issues
 * when there is nothing to draw. The packing tests hand plain entry lists to FitModelSheets, which
 * writes a sheet index and a corner into each entry it can place and leaves -1 as the sheet of the
 * others. The remaining tests ask a World that was never given a map, and follow its pass through
 * the static draw and zone recorders. Those recorders are set back to null within the test that
 * installs them.
 */
#include "Code/Debug/ImExtentEditor.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/World/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// mSheet is an index into the array of sheet sides. With -1 the model fits on no sheet, and mX and
// mY are then not compared.
struct SheetPlacement
{
    int32_t mSheet;
    int32_t mX;
    int32_t mY;
};

struct SheetPackingCase
{
    const char* mName;
    float mScale;
    // Sizes before scaling, in the order the packer receives them. mExpected holds the placement
    // for the same index.
    std::vector<std::pair<int32_t, int32_t>> mSizes;
    std::vector<SheetPlacement> mExpected;
};

std::vector<ModelSheetEntry> EntriesOf(const std::vector<std::pair<int32_t, int32_t>>& sizes)
{
    std::vector<ModelSheetEntry> entries;
    // Entries start at corner 0, 0 with sheet -1, so one that the packer passes over reads as not
    // placed.
    for (const auto& [width, height] : sizes)
        entries.push_back(ModelSheetEntry{nullptr, width, height, 0, 0, -1});
    return entries;
}

TEST(WorldModelSheetsTest, ModelsTakeTheFirstStrictlyLargerFreeRectangleSheetBySheet)
{
    const uint32_t sides[] = {100, 200, 300};
    // A free rectangle must be strictly larger on both axes: width 99 fits the 100 sheet, width
    // 100 moves on to the 200 sheet, and height 300 fits nowhere. Scale 2 turns width 50 into 100,
    // which also moves on. After a 10 by 20 model at 0, 0 the next one goes to x 10. A model that
    // fits nowhere does not stop the run, so the 5 by 5 one is still placed.
    const SheetPackingCase cases[] = {
        {"one narrower model", 1.0f, {{99, 10}}, {{0, 0, 0}}},
        {"exactly as wide as the sheet", 1.0f, {{100, 10}}, {{1, 0, 0}}},
        {"exactly as tall as the largest sheet", 1.0f, {{10, 300}}, {{-1, 0, 0}}},
        {"the scale is applied and rounded up", 2.0f, {{50, 10}}, {{1, 0, 0}}},
        {"the next model takes the nearest corner", 1.0f, {{10, 20}, {10, 10}}, {{0, 0, 0}, {0, 10, 0}}},
        {"too large for every sheet", 1.0f, {{400, 400}, {5, 5}}, {{-1, 0, 0}, {0, 0, 0}}},
    };
    for (const SheetPackingCase& test : cases)
    {
        SCOPED_TRACE(test.mName);
        std::vector<ModelSheetEntry> entries = EntriesOf(test.mSizes);
        World::FitModelSheets(entries, test.mScale, sides, 3);
        ASSERT_EQ(entries.size(), test.mExpected.size());
        for (size_t i = 0; i < entries.size(); ++i)
        {
            EXPECT_EQ(entries[i].mSheet, test.mExpected[i].mSheet) << "entry " << i;
            // The corner of an entry without a sheet has no meaning, so it is left unchecked.
            if (test.mExpected[i].mSheet >= 0)
            {
                EXPECT_EQ(entries[i].mX, test.mExpected[i].mX) << "entry " << i;
                EXPECT_EQ(entries[i].mY, test.mExpected[i].mY) << "entry " << i;
            }
        }
    }
}

TEST(WorldModelSheetsTest, PlacedRectanglesStayInsideTheirSheetAndNeverOverlap)
{
    const uint32_t sides[] = {256, 320, 384};
    // The fixed seed repeats the same raw numbers, but how the distribution maps them to sizes is
    // up to the standard library. The number placed is therefore checked against a lower bound at
    // the end, not an exact value.
    std::mt19937 random(87);
    std::uniform_int_distribution<int32_t> side(8, 120);
    std::vector<std::pair<int32_t, int32_t>> sizes;
    for (int32_t i = 0; i < 60; ++i)
        sizes.emplace_back(side(random), side(random));
    std::vector<ModelSheetEntry> entries = EntriesOf(sizes);
    // The packer gets the models by unscaled area, smallest first.
    std::sort(entries.begin(), entries.end(), [](const ModelSheetEntry& a, const ModelSheetEntry& b) {
        return a.mWidth * a.mHeight < b.mWidth * b.mHeight;
    });
    const float scale = 1.3f;
    World::FitModelSheets(entries, scale, sides, 3);

    int32_t placed = 0;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const ModelSheetEntry& a = entries[i];
        if (a.mSheet < 0)
            continue;
        ++placed;
        // The space a model takes is its scaled size rounded up: at 1.3 a width of 11 becomes 14.3
        // and occupies 15.
        const int32_t aw = static_cast<int32_t>(std::ceil(static_cast<float>(a.mWidth) * scale));
        const int32_t ah = static_cast<int32_t>(std::ceil(static_cast<float>(a.mHeight) * scale));
        const int32_t sheetSide = static_cast<int32_t>(sides[a.mSheet]);
        EXPECT_TRUE(a.mX >= 0 && a.mY >= 0 && a.mX + aw <= sheetSide && a.mY + ah <= sheetSide) << "entry " << i;
        // Starting after i visits each pair once.
        for (size_t j = i + 1; j < entries.size(); ++j)
        {
            const ModelSheetEntry& b = entries[j];
            if (b.mSheet != a.mSheet)
                continue;
            const int32_t bw = static_cast<int32_t>(std::ceil(static_cast<float>(b.mWidth) * scale));
            const int32_t bh = static_cast<int32_t>(std::ceil(static_cast<float>(b.mHeight) * scale));
            // Two rectangles are apart when one ends at or before the start of the other on at
            // least one axis. Sharing an edge counts as apart, because the end coordinate is not
            // part of the rectangle.
            const bool apart = a.mX + aw <= b.mX || b.mX + bw <= a.mX || a.mY + ah <= b.mY || b.mY + bh <= a.mY;
            EXPECT_TRUE(apart) << "entries " << i << " and " << j;
        }
    }
    EXPECT_GT(placed, 30);
}

TEST(WorldModelSheetsTest, TheSheetScaleIsTheViewZoomRoundedUpToATenth)
{
    // 1.04 goes up to 1.1, while a value already on a tenth stays where it is. The third case fits
    // a product of the factors: 1 * 2 * 0.5 = 1.
    EXPECT_FLOAT_EQ(World::GetModelSheetScale(1.04f, 1.0f, 1.0f), 1.1f);
    EXPECT_FLOAT_EQ(World::GetModelSheetScale(1.0f, 1.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(World::GetModelSheetScale(1.0f, 2.0f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(World::GetModelSheetScale(-1.0f, 1.0f, 1.0f), 0.0f) << "a negative zoom counts as 0";
}

TEST(WorldModelSheetsTest, TheSheetFullReportSpeaksOnlyInSteadyPlay)
{
    World world;
    // At 60 steps a second, 480 frames are 8 seconds, so 480 is the first count that may report
    // and 479 the last that may not.
    world.mFrameCount = 480;
    EXPECT_TRUE(world.ShouldReportFullModelSheet(1.0f));
    EXPECT_FALSE(world.ShouldReportFullModelSheet(2.0f)) << "another debug zoom";
    world.mFrameCount = 479;
    EXPECT_FALSE(world.ShouldReportFullModelSheet(1.0f)) << "the first 8 seconds";
    // Far past the frame limit, so that the pause alone can silence the report.
    world.mFrameCount = 10000;
    world.mIsPaused = true;
    EXPECT_FALSE(world.ShouldReportFullModelSheet(1.0f)) << "paused";
    world.mStepOneFrame = true;
    EXPECT_TRUE(world.ShouldReportFullModelSheet(1.0f)) << "a pending single step is not a pause";
}

TEST(WorldModelSheetsTest, WithoutModelsOnlyTheFirstSheetIsClearedAndItsBatchOpenedAndClosed)
{
    World world;
    std::vector<std::string> log;
    // The recorder holds a reference to the local log, so it has to be removed before the test
    // returns. Requests of other kinds are not logged.
    DrawManager::sRecorder = [&log](const DrawRequest& request) {
        if (request.mKind == DrawRequest::Kind::Clear)
            log.push_back("Clear " + std::to_string(request.mColor.mPacked));
        if (request.mKind == DrawRequest::Kind::Begin)
            log.push_back("Begin " + std::to_string(request.mEffect) + " " + std::to_string(request.mBlendState) + " " +
                          std::to_string(request.mDepthState));
        if (request.mKind == DrawRequest::Kind::End)
            log.push_back("End");
    };
    ASSERT_FALSE(ImExtentEditor::IsOpen()) << "a closed extent window adds no preview";
    world.DrawModelSheets();
    DrawManager::sRecorder = nullptr;
    // The recorder writes the effect as a number. Taking that number from the enum keeps the
    // expectation right if the enum's values move.
    const std::string granny = std::to_string(static_cast<uint32_t>(ShaderEffectType::Granny3D));
    EXPECT_EQ(log, (std::vector<std::string>{"Clear 0", "Begin " + granny + " 1 2", "End"}));
}

// Shared at file level because the two lambdas installed as zone hooks capture nothing. The test
// clears it before it starts.
std::vector<std::string> sModelSheetZones;

// The pass's own zones, "+" where one begins and "-" where it ends.
void RecordModelSheetZone(char edge, const char* name)
{
    // As a std::string the name is compared by its text, and edge + zone joins the two. Adding a
    // char to a const char* would move the pointer instead.
    const std::string zone = name;
    if (zone == "3DModelSortingAndRendering" || zone == "Prep3DDraw" || zone == "CalculateBestFitBounds" ||
        zone == "3DModelRenderPath")
        sModelSheetZones.push_back(edge + zone);
}

TEST(WorldModelSheetsTest, ThePassTimesItsCollectingPackingAndRenderingInZonesOfTheirOwn)
{
    World world;
    sModelSheetZones.clear();
    sProfileZoneRecorder = [](const char* name) { RecordModelSheetZone('+', name); };
    sProfileZoneEndRecorder = [](const char* name) { RecordModelSheetZone('-', name); };
    world.DrawModelSheets();
    sProfileZoneRecorder = nullptr;
    sProfileZoneEndRecorder = nullptr;
    // The three inner zones open and close one after another inside the outer one, and they do so
    // even when there is no model to draw.
    EXPECT_EQ(sModelSheetZones,
              (std::vector<std::string>{"+3DModelSortingAndRendering", "+Prep3DDraw", "-Prep3DDraw",
                                        "+CalculateBestFitBounds", "-CalculateBestFitBounds", "+3DModelRenderPath",
                                        "-3DModelRenderPath", "-3DModelSortingAndRendering"}));
}

}  // namespace
}  // namespace vel
