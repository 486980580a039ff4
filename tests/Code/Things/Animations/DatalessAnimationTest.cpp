/*
 * Checks animations made from a texture path alone: they share one data object, centre themselves
 * on their texture and do not end by themselves. MakeDataless asks the first manager for one, so a
 * test makes its texture beforehand unless it wants the missing-texture report. The last test
 * covers a static tally of overlay kilobytes per group, which it resets before and after use.
 */
#include "Code/Things/Animations/DatalessAnimation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Things/Animations/SpriteKindTestSupport.h"
#include "Code/Things/Thing.h"
#include "Support/AssertRecorder.h"

namespace vel
{
namespace
{

class DatalessAnimationTest : public test::SpriteKindFixture
{
protected:
    DatalessAnimation* MakeDataless(const char* path)
    {
        Animation* made =
            AnimationManager::sManagers[0]->NewDatalessAnimation(HashGuid(path), Vector2(5.0f, 6.0f), Vector2());
        return static_cast<DatalessAnimation*>(made);
    }
};

TEST_F(DatalessAnimationTest, ItShowsItsTextureAboutItsCentreUnderItsPath)
{
    MakeTexture("Ui/Panel", 128, 64);
    DatalessAnimation* panel = MakeDataless("Ui/Panel");
    EXPECT_EQ(panel->mOrigin, Vector2(64.0f, 32.0f));
    EXPECT_STREQ(panel->GetName(), "Ui/Panel");
    EXPECT_EQ(panel->GetDebugText(), "DatalessAnimation TexturePath = Ui/Panel");
    EXPECT_EQ(panel->Data(), DatalessAnimation::SharedData());
    EXPECT_EQ(panel->Data()->mDef.mType, AnimationType::Dataless);
    panel->Update(0.1f);
    EXPECT_EQ(panel->mUpdateResult, Animation::kUpdateAlive);
    EXPECT_EQ(panel->UpdateChain(0.1f), 0) << "it never ends by itself";
}

TEST_F(DatalessAnimationTest, ALightsSpriteShinesAtItsOwnersStrength)
{
    MakeTexture("Fx/Glow", 32, 32);
    DatalessAnimation* glow = MakeDataless("Fx/Glow");
    glow->mDrawOffset = Vector2(0.0f, -6.0f);
    glow->mLightMode = 1;
    glow->PrepareDraw();
    const Drawable& free = *DrawManager::GetDrawable(glow->mDrawable);
    EXPECT_EQ(free.mDrawMode, 3);
    EXPECT_FLOAT_EQ(free.mLightIntensity, 1.0f) << "full strength without an owner";
    // The location (5, 6) and the offset (0, -6) add up to y = 0, and the offset's height is kept
    // apart, negated, as the vertical offset 6.
    EXPECT_EQ(free.mPosition, (Vector4{5.0f, 0.0f, 0.0f, 0.0f})) << "placed at its draw location";
    EXPECT_FLOAT_EQ(free.mVerticalOffset, 6.0f);
    glow->Draw(0.0f);

    Thing owner;
    BodyComponent body;
    body.SetIntensity(0.25f);
    owner.mBody = &body;
    glow->mOwner = &owner;
    // Marked dirty so that the second PrepareDraw builds the record with the owner's 0.25 and does
    // not keep the earlier 1.0.
    Animation::MarkDirty(glow);
    glow->PrepareDraw();
    EXPECT_FLOAT_EQ(DrawManager::GetDrawable(glow->mDrawable)->mLightIntensity, 0.25f);
    glow->Draw(0.0f);
    // Both pointers lead to locals of this test, while the animation lives on in its manager. They
    // are cleared before the locals are destroyed, and body, declared last, goes first.
    glow->mOwner = nullptr;
    owner.mBody = nullptr;
}

TEST_F(DatalessAnimationTest, AMissingTextureIsReportedAndLeavesNoOrigin)
{
    test::AssertRecorder asserts;
    DatalessAnimation* missing = MakeDataless("Ui/Nothing");
    EXPECT_TRUE(asserts.Saw("Missing Texture :Ui/Nothing"));
    EXPECT_EQ(missing->mOrigin, Vector2());
    EXPECT_EQ(missing->GetLocalBounds(Vector2(), 0.0f, 1.0f), Rectangle(0, 0, 0, 0));
}

TEST_F(DatalessAnimationTest, OverlayKilobytesAddUpPerGroup)
{
    // The result fits four bytes a pixel with the fraction cut off: 100 * 50 * 4 = 20000 bytes, or
    // 19.53 kilobytes.
    EXPECT_EQ(DatalessAnimation::OverlayKilobytes(100, 50, 1.0f), 19);
    DatalessAnimation::ResetOverlayKilobytes();
    DatalessAnimation::AddOverlayKilobytes(HashGuid("Hud"), 19);
    DatalessAnimation::AddOverlayKilobytes(HashGuid("Hud"), 19);
    DatalessAnimation::AddOverlayKilobytes(HashGuid("Map"), 3);
    EXPECT_EQ(DatalessAnimation::GetOverlayKilobytes(HashGuid("Hud")), 38);
    EXPECT_EQ(DatalessAnimation::GetOverlayKilobytes(HashGuid("Map")), 3);
    EXPECT_EQ(DatalessAnimation::GetOverlayKilobytes(HashGuid("Other")), 0);
    DatalessAnimation::ResetOverlayKilobytes();
}

}  // namespace
}  // namespace vel
