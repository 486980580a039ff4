/*
 * Draws the world's layers through a real headless renderer and checks a pixel that comes out.
 * SetUp brings up the renderer, the command ring, the job system and the world in that order, and
 * TearDown takes the world down first and the renderer last. The test records one pass, and
 * PixelAfterReplay then closes the recording, replays it and reads the swap chain.
 */
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"
#include "Support/HeadlessRenderer.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vel
{
namespace
{

constexpr uint32_t kLayersRenderWidth = 64;
constexpr uint32_t kLayersRenderHeight = 48;

class WorldLayersRenderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mBlit = ConfigOptions::UseSwapchainBlit;
        // Switched off before the renderer starts; TearDown puts the saved value back for the
        // tests that follow.
        ConfigOptions::UseSwapchainBlit = false;
        ASSERT_TRUE(mRenderer.Start(kLayersRenderWidth, kLayersRenderHeight));
        RenderCommands::CreateSyncObjects();
        RenderCommandCapacities capacities = test::SmallRingCapacities();
        // The loop variable is a reference, so the counts change in the structure itself, and this
        // has to happen before Initialize receives it.
        for (uint32_t& count : capacities.mCommands)
            count = 64;
        capacities.mOrder = 512;
        RenderCommands::Initialize(capacities);
        JobSystem::Initialize(2, 4);
        mWorld = std::make_unique<World>();
        mWorld->mGroupManager = VEL_NEW(GroupManager);
        mWorld->mGroupManager->Load({});
        mWorld->mDrawEffect = DrawManager::sWorldEffect;
    }

    void TearDown() override
    {
        mWorld.reset();
        JobSystem::Cleanup();
        mRenderer.Stop();
        ConfigOptions::UseSwapchainBlit = mBlit;
    }

    // The pixel at (x, y) of the swap chain after the recorded frame was replayed.
    std::vector<uint8_t> PixelAfterReplay(uint32_t x, uint32_t y)
    {
        // Recording must end before the replay, and the replay before the screenshot is read.
        RenderCommands::FinishWrite();
        DrawManager::Finish();
        RenderCommands::FinishRead(false);
        std::vector<uint8_t> pixels;
        uint32_t width = 0;
        uint32_t height = 0;
        ForgeRenderer::ReadBackScreenshot(pixels, width, height);
        // Four bytes a pixel, rows as wide as the read-back reports: (32, 24) at width 64 starts
        // at (24 * 64 + 32) * 4 = 6272. A screenshot too small for that yields an empty vector,
        // which fails the comparison instead of reading past the end.
        const size_t at = (static_cast<size_t>(y) * width + x) * 4;
        if (pixels.size() < at + 4)
            return {};
        return std::vector<uint8_t>(pixels.begin() + static_cast<std::ptrdiff_t>(at),
                                    pixels.begin() + static_cast<std::ptrdiff_t>(at) + 4);
    }

    test::HeadlessRenderer mRenderer;
    std::unique_ptr<World> mWorld;
    bool mBlit = false;
};

TEST_F(WorldLayersRenderTest, TheBackdropFillsTheViewOnceTheWorldHasRunAFrame)
{
    MapData* map = VEL_NEW(MapData);
    map->mDef.mBackdropColor = Color(0, 0, 64, 255);
    mWorld->mMap.mData = map;
    // A frame count of zero would give a black backdrop in place of the map's colour.
    mWorld->mFrameCount = 1;
    DrawManager::SetViewport(Rectangle(0, 0, kLayersRenderWidth, kLayersRenderHeight));
    mWorld->DrawLayers(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(PixelAfterReplay(kLayersRenderWidth / 2, kLayersRenderHeight / 2), (std::vector<uint8_t>{0, 0, 64, 255}));
}

}  // namespace
}  // namespace vel
