/*
 * Follows animations up to the Drawables they submit: the rectangle they cover, the outline of a
 * chain, the values carried into a Drawable, and which view counts a chain as visible. Each test
 * draws into an AnimationDrawFrame, which supplies the textures and records the index of every
 * submitted Drawable, so the size of mSubmitted tells whether a call drew something. A texture has
 * to be made through that frame before an animation can draw with it.
 */
#include "Code/ECS/ComponentValues.h"
#include "Code/Things/Animations/AnimationDrawFrame.h"
#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Code/Things/Animations/ConstantAnimation.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Support/AssertRecorder.h"

#include <memory>

namespace vel
{
namespace
{

class AnimationDrawTest : public test::AnimationFixture
{
protected:
    // The frame is made after the fixture is up and released before the fixture goes down, so its
    // textures and render ring exist only inside the fixture's lifetime.
    void SetUp() override
    {
        AnimationFixture::SetUp();
        mFrame = std::make_unique<test::AnimationDrawFrame>();
    }
    void TearDown() override
    {
        mFrame.reset();
        AnimationFixture::TearDown();
    }

    std::unique_ptr<test::AnimationDrawFrame> mFrame;
};

TEST_F(AnimationDrawTest, TheDrawRectIsTheTexturesSizeOnTheStoredLocation)
{
    // The model kind keeps the shared rectangle; without a model or owner it reports that it has
    // nothing to pose.
    Animation* animation = nullptr;
    {
        test::AssertRecorder reports;
        animation = Make(AddRecord("Sprite", AnimationType::Model));
        EXPECT_TRUE(reports.Saw("pAttachedTo"));
    }
    EXPECT_EQ(animation->GetDrawRect(), Rectangle()) << "no texture";
    // Without a texture there is no width to measure, so the rectangle is empty and the obstacle
    // scale is the neutral 1.
    EXPECT_EQ(animation->GetObstacleScaleX(Vector2(), 0.0f, 1.0f), 1.0f);
    animation->mTexture = mFrame->MakeTexture("Sprite", 21, 10);
    animation->mLocation = Vector2(100.0f, 50.0f);
    Thing owner;
    owner.mLocation = Vector2(400.0f, 400.0f);
    animation->mOwner = &owner;
    // The rectangle is centred on the animation's own location, not on the owner's 400, 400. For
    // x, 100 - 10.5 = 89.5 becomes 89, where halving the width as an integer would give 90; for y,
    // 50 - 5 = 45.
    EXPECT_EQ(animation->GetDrawRect(), Rectangle(89, 45, 21, 10));
    // The owner is a local object and the animation is not, so the pointer must not outlast this
    // scope.
    animation->mOwner = nullptr;
}

TEST_F(AnimationDrawTest, AnOutlineCopiesEachPreparedDrawableOfTheChain)
{
    AnimationData& record = AddRecord("Outlined", AnimationType::Constant);
    Animation* head = Make(record);
    head->mTexture = mFrame->MakeTexture("Wide", 40, 20);
    head->mBody.SetColor(Color(0xFF112233u));

    // The return value tells whether something was drawn: the head here, null for the halted
    // animation further down.
    EXPECT_EQ(head->DrawOutline(Color(0xFF00FF00u), 4.0f, 0.5f, 1), head);
    ASSERT_EQ(mFrame->mSubmitted.size(), 1u);
    const Drawable& outline = *mFrame->Submitted()[0];
    EXPECT_EQ(outline.mColor, Color(0xFF00FF00u));
    EXPECT_EQ(outline.mDrawMode, 2);
    EXPECT_EQ(outline.mTexture, head->mTexture);
    const DrawableExt* extension = test::AnimationDrawFrame::ExtensionOf(outline);
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(extension->mOutlineThreshold, 0.5f);
    // The step is the thickness divided by the texture's size: 4 / 40 = 0.1 across and 4 / 20 =
    // 0.2 down. The texture is not square so that swapped axes would be noticed.
    EXPECT_EQ(extension->mStepSize, Vector2(0.1f, 0.2f)) << "the thickness across a texel";
    EXPECT_EQ(head->mPrepped.load(), 0) << "the outline's preparation is not a draw of its own";

    head->mHalted = true;
    EXPECT_EQ(head->DrawOutline(Color(0xFF00FF00u), 4.0f, 0.5f, 0), nullptr);
    EXPECT_EQ(mFrame->mSubmitted.size(), 1u) << "a halted animation draws no outline";
}

TEST_F(AnimationDrawTest, AnOutlineWithoutTextureReportsAndDrawsNothing)
{
    Animation* animation = Make(AddRecord("Bare"));
    test::AssertRecorder asserts;
    // A missing texture is a reported condition and not a crash: the call returns null and nothing
    // reaches the frame.
    EXPECT_EQ(animation->DrawOutline(Color(0xFFFFFFFFu), 1.0f, 0.5f, 0), nullptr);
    EXPECT_TRUE(asserts.Saw("null texture found, skipping DrawOutline"));
    EXPECT_TRUE(mFrame->mSubmitted.empty());
}

TEST_F(AnimationDrawTest, UpdateAndPrepareDrawsOnlyWhileActive)
{
    Animation* animation = Make(AddRecord("Gui"));
    animation->mTexture = mFrame->MakeTexture("Gui", 8, 8);
    animation->UpdateAndPrepare(0.5f);
    ASSERT_EQ(mFrame->mSubmitted.size(), 1u);
    // The one call both prepares and submits, so no preparation is left pending and there is no
    // Drawable to fetch afterwards.
    EXPECT_EQ(animation->mPrepped.load(), 0);
    EXPECT_EQ(animation->GetDrawable(), nullptr) << "submitted";
    animation->mHalted = true;
    animation->UpdateAndPrepare(0.5f);
    EXPECT_EQ(mFrame->mSubmitted.size(), 1u);

    Animation* constant = AnimationManager::sManagers[0]->CreateFromData(
        &AddRecord("Steady", AnimationType::Constant), Vector2(), nullptr, true, nullptr);
    ASSERT_EQ(constant->GetType(), ConstantAnimation::kType);
    constant->mHalted = true;
    // The recorder starts after the animation has been created, so the single report counted below
    // comes from UpdateAndPrepare.
    test::AssertRecorder asserts;
    constant->UpdateAndPrepare(0.5f);
    EXPECT_EQ(asserts.Count(), 1u) << "a halted constant animation without child";
    EXPECT_EQ(mFrame->mSubmitted.size(), 1u);
}

TEST_F(AnimationDrawTest, APreparedDrawableCarriesTheDrawValues)
{
    AnimationData& record = AddRecord("Drawn", AnimationType::Constant);
    Animation* animation = Make(record);
    animation->mTexture = mFrame->MakeTexture("Drawn", 8, 8);
    animation->mLocation = Vector2(10.0f, 20.0f);
    animation->mDrawOffset = Vector2(1.0f, 2.0f);
    animation->mZLocation = 3.0f;
    animation->SetScale(2.0f);
    animation->mBody.SetScaleXY(1.5f, 0.5f);
    animation->mBody.SetColor(Color(0x80FF0000u));
    animation->mBody.SetAddColor(Vector4{0.25f, 0.0f, 0.0f, 0.0f});
    animation->mBody.SetFlipFlags(BodyComponent::kFlippedVertically);
    animation->PrepareDraw();
    const Drawable* drawable = animation->GetDrawable();
    ASSERT_NE(drawable, nullptr);
    // The position is the location plus the draw offset, 10 + 1 and 20 + 2, with the z location as
    // third value.
    EXPECT_EQ(drawable->mPosition, (Vector4{11.0f, 22.0f, 3.0f, 0.0f})) << "the location moved by the draw offset";
    // The uniform scale multiplies the scale of each axis: 2 * 1.5 = 3 and 2 * 0.5 = 1.
    EXPECT_EQ(drawable->mScale, Vector2(3.0f, 1.0f));
    EXPECT_EQ(drawable->mColor, Color(0x80FF0000u));
    EXPECT_EQ(drawable->mAddColor, (Vector4{0.25f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(drawable->mFlip, BodyComponent::kFlippedVertically);
    animation->Draw(0.0f);
}

// The view and the grown view the on-screen tests meet, put back afterwards.
class AnimationOnScreenTest : public AnimationDrawTest
{
protected:
    // The camera is one shared instance, so both rectangles are saved before they are replaced.
    // The grown view extends the plain 0 to 800 by 100 on each side, to -100 to 900.
    void SetUp() override
    {
        AnimationDrawTest::SetUp();
        Camera& camera = Camera::Instance();
        mSavedView = camera.mViewRect;
        mSavedExtendedView = camera.mExtendedViewRect;
        camera.mViewRect = Rectangle(0, 0, 800, 800);
        camera.mExtendedViewRect = Rectangle(-100, -100, 1000, 1000);
    }
    // The camera is restored before the base class tears down, so later tests find the views they
    // had.
    void TearDown() override
    {
        Camera& camera = Camera::Instance();
        camera.mViewRect = mSavedView;
        camera.mExtendedViewRect = mSavedExtendedView;
        AnimationDrawTest::TearDown();
    }

    Rectangle mSavedView;
    Rectangle mSavedExtendedView;
};

TEST_F(AnimationOnScreenTest, AChildInTheGrownViewPutsTheChainOnScreen)
{
    AnimationData& record = AddRecord("Trail");
    Animation* head = MakeChainOfThree(record);
    // Every link is put far outside both views first, so that only the link moved afterwards can
    // make the answer true.
    for (Animation* link = head; link != nullptr; link = link->pChildAnimation)
        link->mLocation = Vector2(5000.0f, 5000.0f);
    EXPECT_FALSE(head->IsOnScreen());
    // x = -50 lies inside the grown view, which starts at -100, but outside the plain one, which
    // starts at 0. One link is enough: IsOnScreen answers for the whole chain by the grown view
    // and IsInView by the plain one. At x = 50 the link is inside both.
    head->pChildAnimation->pChildAnimation->mLocation = Vector2(-50.0f, 400.0f);
    EXPECT_TRUE(head->IsOnScreen());
    EXPECT_FALSE(head->IsInView()) << "outside the plain view";
    head->pChildAnimation->pChildAnimation->mLocation = Vector2(50.0f, 400.0f);
    EXPECT_TRUE(head->IsInView());
}

}  // namespace
}  // namespace vel
