// The gameplay screen's frame over a whole world draw pass: the world's picture goes to the
// default target first, the map's "Overlay" group is drawn above it in a batch of its own, and the
// shroud only while a map runs.
#include "Code/Debug/ConfigOptions.h"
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

    // One frame of the screen: the requests, with the texture name of each drawable (read before the
    // frame ends and its drawables go).
    struct Recorded
    {
        DrawRequest mRequest;
        HashGuid mTexture;
    };

    std::vector<Recorded> DrawScreen()
    {
        mRequests.clear();
        mScreen->Draw(1.0f / 60.0f);
        std::vector<Recorded> recorded;
        for (const DrawRequest& request : mRequests)
        {
            HashGuid texture;
            if (request.mKind == DrawRequest::Kind::Drawable)
                texture = NameOf(DrawManager::GetDrawable(request.mDrawableIndex)->mTexture);
            recorded.push_back({request, texture});
        }
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        RenderCommands::FinishRead(false);
        return recorded;
    }

    static size_t CountBegins(const std::vector<Recorded>& frame, ShaderEffectType effect)
    {
        return static_cast<size_t>(std::count_if(frame.begin(), frame.end(), [effect](const Recorded& r) {
            return r.mRequest.mKind == DrawRequest::Kind::Begin && r.mRequest.mEffect == static_cast<uint32_t>(effect);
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
    const std::vector<Recorded> frame = DrawScreen();

    // The last switch to the default target is the picture's blit; the overlay's batch follows.
    size_t onDefault = frame.size();
    for (size_t i = 0; i < frame.size(); ++i)
        if (frame[i].mRequest.mKind == DrawRequest::Kind::SetRenderTarget && frame[i].mRequest.mTexture == nullptr)
            onDefault = i;
    ASSERT_LT(onDefault + 1, frame.size());
    EXPECT_EQ(frame[onDefault + 1].mRequest.mKind, DrawRequest::Kind::Begin);
    EXPECT_EQ(frame[onDefault + 1].mRequest.mEffect, static_cast<uint32_t>(ShaderEffectType::Blit2D));
    std::vector<HashGuid> overlay;
    std::vector<HashGuid> world;
    uint32_t batchEffect = 0;
    for (size_t i = 0; i < frame.size(); ++i)
    {
        if (frame[i].mRequest.mKind == DrawRequest::Kind::Begin)
            batchEffect = frame[i].mRequest.mEffect;
        if (frame[i].mRequest.mKind != DrawRequest::Kind::Drawable)
            continue;
        if (i > onDefault && batchEffect == static_cast<uint32_t>(ShaderEffectType::Default))
            overlay.push_back(frame[i].mTexture);
        else if (i < onDefault)
            world.push_back(frame[i].mTexture);
    }
    EXPECT_EQ(overlay, Names({"Marker"}));
    EXPECT_NE(std::find(world.begin(), world.end(), HashGuid("Ground")), world.end());
    for (RenderTargetType type : {RenderTargetType::BACKBUFFER, RenderTargetType::FULLSCREEN_DEPTH})
        EXPECT_FALSE(mTargets.IsLocked(type)) << "every target is released";
}

// The colour-grading table's picture is a developer window: drawn in the overlay batch after the
// overlay group, and only while its option is on.
TEST_F(GameplayScreenDrawTest, TheDeveloperWindowsDrawAboveTheOverlayOnlyWithTheirOptions)
{
    AddAnimation(Vector2(500.0f, 500.0f), "Overlay", "Marker");
    const auto overlayDrawables = [this] {
        std::vector<HashGuid> names;
        bool inOverlay = false;
        for (const Recorded& r : DrawScreen())
        {
            if (r.mRequest.mKind == DrawRequest::Kind::Begin)
                inOverlay = r.mRequest.mEffect == static_cast<uint32_t>(ShaderEffectType::Default);
            else if (inOverlay && r.mRequest.mKind == DrawRequest::Kind::Drawable)
                names.push_back(r.mTexture);
        }
        return names;
    };
    const bool saved = ConfigOptions::ColorGradingScreenshot;
    ConfigOptions::ColorGradingScreenshot = false;
    EXPECT_EQ(overlayDrawables(), Names({"Marker"}));
    ConfigOptions::ColorGradingScreenshot = true;
    const std::vector<HashGuid> withTable = overlayDrawables();
    ConfigOptions::ColorGradingScreenshot = saved;
    ASSERT_EQ(withTable.size(), 2u);
    EXPECT_EQ(withTable[0], HashGuid("Marker"));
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
