// The gameplay screen's frame over a whole world draw pass: the world's picture goes to the
// default target first, the map's "Overlay" group is drawn above it in a batch of its own, and the
// shroud only while a map runs.
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/World/Camera.h"
#include "Code/World/WorldDrawFrameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vel
{
namespace
{

class GameplayScreenDrawTest : public test::WorldDrawFrameFixture
{
protected:
    void SetUp() override
    {
        WorldDrawFrameFixture::SetUp();
        // Without a renderer the targets are records only: the screen acquires and releases them.
        for (RenderTargetType type :
             {RenderTargetType::BACKBUFFER, RenderTargetType::FULLSCREEN_TARGET1, RenderTargetType::FULLSCREEN_TARGET2,
              RenderTargetType::FULLSCREEN_TARGET4, RenderTargetType::FULLSCREEN_DEPTH})
            mTargets.CreateRenderTarget(1280, 720, type, 1, RenderTargetType::NONE);
        mScreens = std::make_unique<ScreenManager>(mApp, &mTargets);
        mScreen = std::make_unique<GameplayScreen>(mScreens.get());
        mScreen->Load();
        mSavedHealthFx = ConfigOptions::DrawHealthFX;
    }

    void TearDown() override
    {
        ConfigOptions::DrawHealthFX = mSavedHealthFx;
        Camera::Instance().mFrameColorFrom = Color(0x00FFFFFFu);
        Camera::Instance().mFrameColorTo = Color(0x00FFFFFFu);
        mScreen.reset();
        mScreens.reset();
        mTargets.ReleaseRenderTargets();
        WorldDrawFrameFixture::TearDown();
    }

    std::vector<DrawRequest> DrawScreen()
    {
        mRequests.clear();
        mScreen->Draw(1.0f / 60.0f);
        std::vector<DrawRequest> requests = mRequests;
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        RenderCommands::FinishRead(false);
        return requests;
    }

    static size_t CountBegins(const std::vector<DrawRequest>& requests, ShaderEffectType effect)
    {
        return static_cast<size_t>(std::count_if(requests.begin(), requests.end(), [effect](const DrawRequest& r) {
            return r.mKind == DrawRequest::Kind::Begin && r.mEffect == static_cast<uint32_t>(effect);
        }));
    }

    RenderTargetManager mTargets;
    std::unique_ptr<ScreenManager> mScreens;
    std::unique_ptr<GameplayScreen> mScreen;
    bool mSavedHealthFx = true;
};

TEST_F(GameplayScreenDrawTest, TheOverlayGroupIsDrawnOnTheDefaultTargetAfterTheWorldsPicture)
{
    AddAnimation(Vector2(500.0f, 500.0f), "Overlay", "Marker");
    AddAnimation(Vector2(600.0f, 600.0f), "A", "Ground");
    const std::vector<DrawRequest> requests = DrawScreen();

    // The last switch to the default target, the picture's blit, then the overlay's batch.
    size_t onDefault = requests.size();
    for (size_t i = 0; i < requests.size(); ++i)
        if (requests[i].mKind == DrawRequest::Kind::SetRenderTarget && requests[i].mTexture == nullptr)
            onDefault = i;
    ASSERT_LT(onDefault, requests.size());
    std::vector<HashGuid> overlay;
    std::vector<HashGuid> world;
    uint32_t batchEffect = 0;
    for (size_t i = 0; i < requests.size(); ++i)
    {
        if (requests[i].mKind == DrawRequest::Kind::Begin)
            batchEffect = requests[i].mEffect;
        if (requests[i].mKind != DrawRequest::Kind::Drawable)
            continue;
        const HashGuid name = NameOf(DrawManager::GetDrawable(requests[i].mDrawableIndex)->mTexture);
        if (i > onDefault && batchEffect == static_cast<uint32_t>(ShaderEffectType::Default))
            overlay.push_back(name);
        else if (i < onDefault)
            world.push_back(name);
    }
    EXPECT_EQ(overlay, Names({"Marker"}));
    EXPECT_NE(std::find(world.begin(), world.end(), HashGuid("Ground")), world.end());
    EXPECT_EQ(CountBegins(requests, ShaderEffectType::Blit2D), 1u) << "the world's picture, once";
    for (RenderTargetType type : {RenderTargetType::BACKBUFFER, RenderTargetType::FULLSCREEN_DEPTH})
        EXPECT_FALSE(mTargets.IsLocked(type)) << "every target is released";
}

TEST_F(GameplayScreenDrawTest, TheShroudIsDrawnOnlyWhileAMapRunsAndTheOptionIsOn)
{
    Camera::Instance().mFrameColorFrom = Color(0xFF000000u);
    Camera::Instance().mFrameColorTo = Color(0xFF000000u);
    ConfigOptions::DrawHealthFX = true;
    mWorld->mFrameCount = 0;
    EXPECT_EQ(CountBegins(DrawScreen(), ShaderEffectType::Shroud), 0u) << "no map runs";

    mWorld->mFrameCount = 1;
    EXPECT_EQ(CountBegins(DrawScreen(), ShaderEffectType::Shroud), 1u);

    ConfigOptions::DrawHealthFX = false;
    EXPECT_EQ(CountBegins(DrawScreen(), ShaderEffectType::Shroud), 0u) << "the option is off";
}

}  // namespace
}  // namespace vel
