#include "Code/GUI/GenericComponents/GUIComponentImage.h"

#include "Code/World/Camera.h"
#include "Support/TextureDrawScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel
{
namespace
{

class GUIComponentImageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mDraw.MakeTexture("Picture", 40, 20);
        mImage.mData.HasData = true;
        mImage.SetGraphic(HashGuid("Picture"));
        mImage.SetPosition(Vector2(100.0f, 50.0f));
    }

    test::TextureDrawScope mDraw;
    GUIComponentImage mImage;
};

TEST_F(GUIComponentImageTest, AFlashAddsItsOverlayUntilItExpires)
{
    struct Case
    {
        bool mAddColor;
        float mRemaining;
        uint8_t mMode;
        bool mExtension;
    };
    const Case cases[] = {{false, 1.0f, 5, true}, {true, 1.0f, 6, true}, {false, -1.0f, 0, false}};
    for (const Case& c : cases)
    {
        mImage.mData.AddColor = c.mAddColor;
        mImage.RestartFlash(Color(255, 0, 0, 255), 2.0f, c.mRemaining);
        mImage.mFlash.mFixedValue = 0.5f;
        const std::vector<Drawable> drawn = test::TextureDrawScope::Recorded([this] { mImage.Draw(); });
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].mDrawMode, c.mMode) << c.mAddColor << " " << c.mRemaining;
        EXPECT_EQ(drawn[0].mDrawableExtIndex != 0, c.mExtension);
        EXPECT_EQ(mImage.mFlash.mExpiredCount, c.mExtension ? 0u : 1u);
    }
    mImage.StopFlash();
    EXPECT_EQ(test::TextureDrawScope::Recorded([this] { mImage.Draw(); })[0].mDrawMode, 0);
}

TEST_F(GUIComponentImageTest, ScreenBoundsTakeTheTextureTheOriginAndTheScaleOnly)
{
    mImage.mScale = 2.0f;
    mImage.mFixedWidth = 300;
    mImage.mData.AreaOffsetX = 7;
    mImage.mFillFraction = 0.5f;
    // CENTER/CENTER by default: the origin is the texture's centre.
    EXPECT_EQ(mImage.GetScreenBounds(), Rectangle(60, 30, 80, 40));
    mImage.mData.Justification = Justification::LEFT;
    mImage.mData.VerticalJustification = VerticalJustification::TOP;
    EXPECT_EQ(mImage.GetScreenBounds(), Rectangle(100, 50, 80, 40));
    // The plain bounds take the fixed size (300 by 0: one of the two is set), the offset and the fill.
    EXPECT_EQ(mImage.GetBounds(), Rectangle(107, 50, 300, 0));
}

}  // namespace
}  // namespace vel

namespace vel
{
namespace
{

// A picture stretched by its record is found where it is drawn: the stretch enters the screen
// bounds with the scale, about the same origin.
TEST_F(GUIComponentImageTest, ScreenBoundsTakeTheRecordsStretchAsDrawn)
{
    mImage.mScale = 2.0f;
    mImage.mData.ScaleX = 2.5f;
    mImage.mData.ScaleY = 0.25f;
    // The 40 x 20 picture at (100, 50), centred: 200 x 10 about its centre.
    EXPECT_EQ(mImage.GetScreenBounds(), Rectangle(0, 45, 200, 10));
    mImage.mData.Justification = Justification::LEFT;
    EXPECT_EQ(mImage.GetScreenBounds(), Rectangle(100, 45, 200, 10));
}

// A scaled picture must stay where it is put: its record is in screen pixels and takes the
// screen's matrix, not the camera's; a picture in the world takes the camera's.
TEST_F(GUIComponentImageTest, AScreenPictureIsPlacedInScreenPixelsAndAWorldOneThroughTheCamera)
{
    mImage.mData.ScaleX = 8.0f;
    for (const bool world : {false, true})
    {
        mImage.mIsInWorldSpace = world;
        const std::vector<Drawable> drawn = test::TextureDrawScope::Recorded([this] { mImage.Draw(); });
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].mScreenSpace, world ? 0u : 1u);
        EXPECT_EQ(drawn[0].mNoParallax, world ? 0u : 1u);
    }
}

}  // namespace
}  // namespace vel
