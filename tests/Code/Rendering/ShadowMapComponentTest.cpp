// The light shadow maps on the headless renderer: maps handed out in the order of the lights' ids,
// the occlusion target cleared after every light, the one-row reduction read back, and the lights
// past the last map going without.
#include "Code/Rendering/ShadowMapComponent.h"

#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/World/Camera.h"
#include "Code/Rendering/RendererReadBack.h"
#include "Code/Rendering/SceneScreenFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel
{
namespace
{

// Each test records with RenderShadowMaps, ends the frame and passes it to the read side with
// FinishWrite. From there it either replays the commands and reads the maps' texels, or only
// inspects the recorded commands. FinishRead closes the frame in both cases.
class ShadowMapComponentTest : public test::SceneScreenFixture
{
protected:
    void SetUp() override
    {
        SceneScreenFixture::SetUp();
        // Every light records a dozen commands: room for the full set of maps and one light more.
        RenderCommands::Exit();
        RenderCommandCapacities ring = test::SmallRingCapacities();
        for (uint32_t& count : ring.mCommands)
            count = 128;
        ring.mOrder = 1024;
        ring.mDrawables = 32;
        ring.mMeshBuildList = 64;
        ring.mRenderMeshes = 128;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(ring);
        DrawManager::EndFrameRecording();
        // Maps as wide as the scene give one column per world unit for a light whose rectangle is
        // kSceneWidth wide, so a column's index can be compared directly with an occluder's x.
        mShadowMaps.SetSize(static_cast<float>(kSceneWidth), static_cast<float>(kSceneHeight));
        mShadowMaps.CreateRenderTargets();
    }

    void TearDown() override
    {
        // The targets go back to the renderer before it stops.
        mShadowMaps.SetSize(0.0f, 0.0f);
        mShadowMaps.ReleaseRenderTargets();
        SceneScreenFixture::TearDown();
    }

    // An opaque red occluder over `rect` in world units.
    static uint32_t Occluder(const RectangleF& rect)
    {
        uint32_t index = 0;
        // The index, not the pointer, is what RenderShadowMaps takes in its occluder list. The
        // slot is set to the defaults first, so that every field not assigned below has a known
        // value.
        Drawable* drawable = DrawManager::AllocDrawable(index);
        *drawable = DrawManager::kDefaultDrawable;
        drawable->mTexture = DrawManager::GetWhiteTextureHandle();
        drawable->mDestRect = rect;
        drawable->mColor = Color(255, 0, 0, 255);
        return index;
    }

    // Plays the recorded frame through to the end. The order matters: recording ends before
    // FinishWrite hands the commands over, the camera is set before Finish draws them, and
    // FinishRead comes last because it gives the frame back.
    void Replay()
    {
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        RenderCommands::SetRenderCamera(Vector2(kSceneWidth * 0.5f, kSceneHeight * 0.5f), 1.0f);
        DrawManager::Finish();
        RenderCommands::FinishRead(false);
    }

    // The red bytes of a one-row shadow map.
    std::vector<uint8_t> MapRow(int32_t lightId)
    {
        RenderTarget2D* map = nullptr;
        EXPECT_TRUE(mShadowMaps.GetShadowMap(lightId, map));
        test::RendererReadBack readBack;
        const std::vector<uint8_t> texels = readBack.Read(map);
        std::vector<uint8_t> reds;
        // A texel is four bytes with red first, so a row of 128 texels comes back as 512 bytes and
        // yields 128 reds.
        for (size_t i = 0; i < texels.size(); i += 4)
            reds.push_back(texels[i]);
        return reds;
    }

    ShadowMapComponent mShadowMaps;
};

TEST_F(ShadowMapComponentTest, TheDefaultSizeIsFiveHundredTwelveByTwoHundredFiftySix)
{
    EXPECT_EQ(ShadowMapComponent::GetDefaultSize().x, 512.0f);
    EXPECT_EQ(ShadowMapComponent::GetDefaultSize().y, 256.0f);
    EXPECT_EQ(ShadowMapComponent().GetSize().x, 0.0f);
}

TEST_F(ShadowMapComponentTest, NoLightsRecordNothingAndHaveNoMaps)
{
    // Light 3 is given to the component in a first frame, so that the failed look-up at the end
    // shows that a call without lights drops earlier assignments too.
    const ShadowMapComponent::LightRecord light{3, Rectangle(0, 0, kSceneWidth, kSceneHeight)};
    mShadowMaps.RenderShadowMaps(static_cast<uint32_t>(ShaderEffectType::DefaultBlank), &light, 1, nullptr, 0);
    // The first frame is closed without a replay. Its commands would otherwise be counted with
    // those of the second frame, which must be zero.
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    RenderCommands::FinishRead(false);

    mShadowMaps.RenderShadowMaps(static_cast<uint32_t>(ShaderEffectType::DefaultBlank), nullptr, 0, nullptr, 0);
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    EXPECT_EQ(RenderCommands::GetReadOrderCount(), 0u);
    RenderCommands::FinishRead(false);
    RenderTarget2D* map = nullptr;
    EXPECT_FALSE(mShadowMaps.GetShadowMap(3, map));
    EXPECT_EQ(map, nullptr);
}

TEST_F(ShadowMapComponentTest, LightsGetMapsByIdAndEachMapShadowsOnlyItsOwnOccludersColumns)
{
    // Light 7 is handed in first but has the larger id; the occluder lies only inside light 3's
    // rectangle, so light 7's map shows no trace of it once the occlusion target was cleared.
    const ShadowMapComponent::LightRecord lights[] = {{7, Rectangle(1000, 1000, kSceneWidth, kSceneHeight)},
                                                      {3, Rectangle(0, 0, kSceneWidth, kSceneHeight)}};
    // The occluder covers x from 40 to 56. Light 3 comes first by id, so anything left in the
    // occlusion target would show up in light 7's map, which is made after it.
    const uint32_t occluder = Occluder(RectangleF(40.0f, 20.0f, 16.0f, 20.0f));
    mShadowMaps.RenderShadowMaps(static_cast<uint32_t>(ShaderEffectType::DefaultBlank), lights, 2, &occluder, 1);
    Replay();

    RenderTarget2D* map = nullptr;
    ASSERT_TRUE(mShadowMaps.GetShadowMap(3, map));
    RenderTarget2D* other = nullptr;
    ASSERT_TRUE(mShadowMaps.GetShadowMap(7, other));
    EXPECT_NE(map, other);

    const std::vector<uint8_t> first = MapRow(3);
    ASSERT_EQ(first.size(), static_cast<size_t>(kSceneWidth));
    for (int32_t column = 0; column < kSceneWidth; ++column)
    {
        // One column of tolerance at each edge of the occluder.
        if (column == 39 || column == 40 || column == 55 || column == 56)
            continue;
        // Columns 41 to 54 are in shadow and read 0; columns up to 38 and from 57 on are lit and
        // read 255.
        EXPECT_EQ(first[column], (column > 40 && column < 55) ? 0 : 255) << "column " << column;
    }
    for (const uint8_t red : MapRow(7))
        EXPECT_EQ(red, 255);
}

TEST_F(ShadowMapComponentTest, PastTheLastMapTheLightsWithTheLargestIdsGoWithout)
{
    std::vector<ShadowMapComponent::LightRecord> lights;
    // The loop includes both ends, which makes one light more than there are maps, handed in from
    // the largest id to the smallest. With 8 maps, for example, the ids would run from 80 down to
    // 0 and light 80 would go without. Assigning maps in the order of arrival would leave out
    // light 0 instead.
    for (int32_t id = ShadowMapComponent::kMaxShadowMaps; id >= 0; --id)
        lights.push_back({id * 10, Rectangle(0, 0, kSceneWidth, kSceneHeight)});
    mShadowMaps.RenderShadowMaps(static_cast<uint32_t>(ShaderEffectType::DefaultBlank), lights.data(),
                                 static_cast<uint32_t>(lights.size()), nullptr, 0);
    Replay();
    RenderTarget2D* map = nullptr;
    EXPECT_TRUE(mShadowMaps.GetShadowMap(0, map));
    EXPECT_TRUE(mShadowMaps.GetShadowMap((ShadowMapComponent::kMaxShadowMaps - 1) * 10, map));
    RenderTarget2D* none = nullptr;
    EXPECT_FALSE(mShadowMaps.GetShadowMap(ShadowMapComponent::kMaxShadowMaps * 10, none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(ShadowMapComponentTest, AMarkedZPassIsSuspendedAndTheCameraGoesBackToItsLocation)
{
    const ShadowMapComponent::LightRecord light{3, Rectangle(500, 500, kSceneWidth, kSceneHeight)};
    // The pass is marked by hand, so the component has to leave it for its own drawing and enter
    // it again before returning.
    DrawManager::MarkZPass(true);
    mShadowMaps.RenderShadowMaps(static_cast<uint32_t>(ShaderEffectType::DefaultBlank), &light, 1, nullptr, 0);
    EXPECT_TRUE(DrawManager::IsInZPass());
    DrawManager::MarkZPass(false);
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    const uint32_t cameras = RenderCommands::GetReadCommandCount<RenderCommandSetCameraPosition>();
    ASSERT_EQ(cameras, 2u);
    const RenderCommandSetCameraPosition* lightCamera = RenderCommands::GetReadCommand<RenderCommandSetCameraPosition>(0);
    // The light's camera sits at the centre of its rectangle: 500 + 128 / 2 = 564 across and 500 +
    // 64 / 2 = 532 down.
    EXPECT_EQ(lightCamera->mPosition, Vector2(564.0f, 532.0f));
    const RenderCommandSetCameraPosition* back = RenderCommands::GetReadCommand<RenderCommandSetCameraPosition>(1);
    // The second camera command restores the world camera, so whatever is recorded after the
    // shadow maps is not drawn from the last light's position.
    EXPECT_EQ(back->mPosition, Camera::Instance().GetLocation());
    // Two of the four marks are the test's own, on and off; the other two are the component's,
    // suspending the pass and resuming it.
    EXPECT_EQ(RenderCommands::GetReadCommandCount<RenderCommandMarkZPass>(), 4u);
    RenderCommands::FinishRead(false);
}

}  // namespace
}  // namespace vel
