/*
 * Drives lights through the light system and checks the rectangle, sort mode, name, colour and
 * draw request they answer. A test makes a texture or an animation record, adds a light under the
 * hash of that name with a Thing or an Animation as its owner, then changes the owner, the camera
 * or the light's own animation and reads the light back. Camera, asset manager and draw manager
 * are shared by the process, so the fixture sets them up and undoes that around each test. A
 * missing owner, texture or animation shows up as a recorded assert, mostly with a fallback value
 * beside it.
 */
#include "Code/Things/Light.h"

#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/DatalessAnimation.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/LightTestSupport.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace vel::test
{
namespace
{

class LightTest : public LightFixture
{
protected:
    // A thing-owned light of a texture of the size.
    Light* LightOn(Thing& thing, const char* texture, int32_t width, int32_t height)
    {
        // The texture is made before the light that names it. The light system deletes the light
        // at tear-down; mLight on the thing is set by hand here to link the two.
        MakeTexture(texture, width, height);
        Light* light = mLights.AddLight(HashGuid(texture), &thing);
        thing.mLight = light;
        return light;
    }
};

TEST_F(LightTest, BoundsAreTheTextureBoxTurnedWithTheOwnerAndLiftedByItsHeight)
{
    Thing& thing = AddThing(1, Vector2(1000.0f, 1000.0f), "A");
    Light* light = LightOn(thing, "Glow", 100, 50);
    // The box is centred on the thing: left is 1000 - 100 / 2 = 950 and top is 1000 - 50 / 2 =
    // 975.
    EXPECT_EQ(light->GetBounds(true), Rectangle(950, 975, 100, 50));

    thing.EnsureBody()->SetAngle(std::numbers::pi_v<float> / 2.0f);
    EXPECT_EQ(light->GetBounds(true), Rectangle(975, 950, 50, 100)) << "a quarter turn swaps the sides";

    thing.EnsureBody()->SetAngle(0.0f);
    thing.mZLocation = 100.0f;
    // Height moves the box up the screen, so only y changes: it loses 100 * kHeightToScreen and
    // half the texture's height, 25. The angle went back to 0 first, so the sides are 100 by 50
    // again.
    const int32_t lifted = static_cast<int32_t>(1000.0f - 100.0f * Light::kHeightToScreen - 25.0f);
    EXPECT_EQ(light->GetBounds(true), Rectangle(950, lifted, 100, 50));
}

TEST_F(LightTest, ParallaxGrowsTheBoundsByTheViewportShareAtTheChosenZoom)
{
    Camera& camera = Camera::Instance();
    camera.mViewportWidth = 1920;
    camera.mViewportHeight = 1080;
    camera.mMinZoom = 0.2f;
    camera.mZoom = 1.0f;
    camera.mDebugZoom = 1.0f;
    Thing& thing = AddThing(1, Vector2(500.0f, 400.0f), "A");
    thing.mParallax = 1.5f;
    // With a texture of size 0 the growth from parallax is the whole rectangle, so the numbers
    // below hold nothing else.
    Light* light = LightOn(thing, "Flat", 0, 0);
    Vector2 at(500.0f, 400.0f);
    // The centre to expect is the location after the camera has shifted it for parallax, not the
    // thing's own (500, 400).
    camera.ApplyParallax(at, 1.5f);
    const int32_t x = static_cast<int32_t>(at.x);
    const int32_t y = static_cast<int32_t>(at.y);

    // (parallax - 1) / zoom of the viewport, plus a pixel, half on each side.
    const float gatherShare = 0.5f / camera.mMinZoom;
    // The share is 0.5 / 0.2 = 2.5, which gives 1920 * 2.5 + 1 = 4801 by 1080 * 2.5 + 1 = 2701.
    const int32_t gatherW = static_cast<int32_t>(1920.0f * gatherShare + 1.0f);
    const int32_t gatherH = static_cast<int32_t>(1080.0f * gatherShare + 1.0f);
    EXPECT_GE(gatherW, 4800);
    EXPECT_EQ(light->GetBounds(true), Rectangle(x - gatherW / 2, y - gatherH / 2, gatherW, gatherH));
    const int32_t drawW = static_cast<int32_t>(1920.0f * 0.5f + 1.0f);
    const int32_t drawH = static_cast<int32_t>(1080.0f * 0.5f + 1.0f);
    // Passing false takes the current zoom of 1 instead of the minimum zoom, so the rectangle is
    // only 961 by 541. Gathering has to use the larger one to cover the furthest the camera can
    // zoom out.
    EXPECT_EQ(light->GetBounds(false), Rectangle(x - drawW / 2, y - drawH / 2, drawW, drawH));
}

TEST_F(LightTest, ExtentsAreComputedAgainOnlyWhenTheAngleOrScaleChanges)
{
    Thing& thing = AddThing(1, Vector2(0.0f, 0.0f), "A");
    Light* light = LightOn(thing, "Small", 20, 20);
    // This first call fills the cached extents: 20 by 20 around the origin.
    EXPECT_EQ(light->ComputeExtents(Vector2(), Vector2(1.0f, 1.0f), 0.0f), Rectangle(-10, -10, 20, 20));

    // A new texture shows only once the scale or the angle moves.
    light->mAnim->mTexture = MakeTexture("Large", 200, 200);
    EXPECT_EQ(light->ComputeExtents(Vector2(), Vector2(1.0f, 1.0f), 0.0f), Rectangle(-10, -10, 20, 20));
    // The new scale forces a fresh computation, which now sees the large texture: 200 * 0.5 = 100
    // a side, starting at -50.
    EXPECT_EQ(light->ComputeExtents(Vector2(), Vector2(0.5f, 0.5f), 0.0f), Rectangle(-50, -50, 100, 100));
    EXPECT_EQ(light->mTextureHandle, light->mAnim->mTexture);

    // The sprite looks an invalid texture up again, so only one whose file is gone stays invalid.
    auto* sprite = dynamic_cast<DatalessAnimation*>(light->mAnim);
    ASSERT_NE(sprite, nullptr);
    sprite->mTexturePath = "Gone";
    sprite->mTexture = TextureHandle();
    AssertRecorder asserts;
    // Both scale and angle differ from the last call, so the cached 100 by 100 box cannot answer
    // and the missing texture is noticed.
    EXPECT_EQ(light->ComputeExtents(Vector2(7.0f, 9.0f), Vector2(1.0f, 1.0f), 1.0f), Rectangle(7, 9, 0, 0))
        << "an invalid texture collapses the light to its location";
    EXPECT_TRUE(asserts.Saw("Missing Texture :Gone"));
}

TEST_F(LightTest, SortModeFollowsTheOwnersVisibilityAndAnimationLightsSortWithTheirParent)
{
    Thing& shown = AddThing(1, Vector2(), "A");
    shown.EnsureText();
    Thing& hidden = AddThing(2, Vector2(), "A");
    // The two things differ only in the text component: the one with something to show gives its
    // light FromParent, the bare one Isometric.
    EXPECT_EQ(LightOn(shown, "T1", 4, 4)->mSortMode, SortMode::FromParent);
    EXPECT_EQ(LightOn(hidden, "T2", 4, 4)->mSortMode, SortMode::Isometric);

    Animation* owner = CreateWorldAnimation("Spark");
    MakeTexture("T3", 4, 4);
    Light* light = mLights.AddLight(HashGuid("T3"), owner);
    EXPECT_EQ(light->mSortMode, SortMode::FromParent);
    EXPECT_EQ(light->mEntity, light->mAnim->mEntity);
    EXPECT_EQ(light->mAnim->mLightMode, Light::kShadowModeNoShadow);
    // The name is the texture's followed by the owner's debug name, for either kind of owner.
    EXPECT_EQ(light->GetDebugName(), "T3 Spark 0");
    EXPECT_EQ(shown.mLight->GetDebugName(), std::string("T1 ") + shown.GetDebugName());
}

TEST_F(LightTest, AnOwnerlessLightReportsAndAnswersItsFallbacks)
{
    Thing dead;  // never given an entity
    MakeTexture("Lost", 8, 8);
    Light* light = mLights.AddLight(HashGuid("Lost"), &dead);
    EXPECT_EQ(light->GetOwnerThing(), nullptr);
    // The group falls back to Overlay. This is asked before the recorder exists, so the assert
    // checked below comes from the location or the parallax.
    EXPECT_EQ(light->GetGroup(), HashGuid("Overlay"));

    AssertRecorder asserts;
    // Without an owner the location is the zero vector and the parallax is 1, which leaves a
    // position unscaled.
    EXPECT_EQ(light->GetLocation(), Vector2());
    EXPECT_EQ(light->GetParallax(), 1.0f);
    EXPECT_TRUE(asserts.Saw("Light must be attached to a either a Thing or an Animation"));
}

TEST_F(LightTest, BoundsOfAnAnimationOwnedLightAndOfAnOwnerlessOne)
{
    Animation* owner =
        CreateWorldAnimation("Spark", Vector2(300.0f, 200.0f));
    MakeTexture("Wide", 40, 20);
    Light* carried = mLights.AddLight(HashGuid("Wide"), owner);
    // Half of 40 by 20 is taken off (300, 200), which gives (280, 190).
    EXPECT_EQ(carried->GetBounds(true), Rectangle(280, 190, 40, 20));

    Thing dead;  // never given an entity
    Light* lost = mLights.AddLight(HashGuid("Wide"), &dead);
    AssertRecorder asserts;
    EXPECT_EQ(lost->GetBounds(true), Rectangle(-20, -10, 40, 20)) << "the box stays at the origin";
    // One bounds query reports the missing owner once, even though it needs more than one value
    // from that owner.
    EXPECT_EQ(asserts.Count(), 1u);
    EXPECT_TRUE(asserts.Saw("Light must be attached to a either a Thing or an Animation"));
}

TEST_F(LightTest, AnimationOwnedLightsTakeTheOwnersPlaceAndColourScaledByIntensity)
{
    Animation* owner = CreateWorldAnimation("Torch", Vector2(30.0f, 40.0f));
    owner->mBody.SetColor(Color(0x80FF0000u));
    owner->SetScale(2.0f);
    owner->mZLocation = 5.0f;
    MakeTexture("Flame", 10, 10);
    Light* light = mLights.AddLight(HashGuid("Flame"), owner);
    light->mIntensity = 0.5f;

    // PrepareDraw copies the owner's place, scale, height and colour to the light's own animation,
    // so the owner has to be set up before this call.
    light->PrepareDraw();
    EXPECT_EQ(light->mAnim->GetLocation(), Vector2(30.0f, 40.0f));
    EXPECT_EQ(light->mAnim->GetScale(), 2.0f);
    EXPECT_EQ(light->mAnim->GetZLocation(), 5.0f);
    // Red, green and blue stay as they are and only alpha is scaled: 128 / 255 * 0.5 is about
    // 0.25.
    EXPECT_EQ(light->mAnim->mBody.GetColor(), Color::WithAlpha(Color(0x80FF0000u), 128.0f / 255.0f * 0.5f));
    EXPECT_EQ(light->mAnim->mPrepped.load(), 1);
    // The light's drawable names an extension of the frame, reset, without a shadow map while none
    // is rendered.
    const uint32_t extIndex = light->mAnim->mDrawableExtIndex;
    // An ASSERT, because the lines below dereference the extension at this index.
    ASSERT_TRUE(DrawManager::IsValidDrawableExtIndex(extIndex));
    EXPECT_EQ(DrawManager::GetDrawable(light->mAnim->mDrawable)->mDrawableExtIndex, extIndex);
    EXPECT_EQ(DrawManager::GetDrawableExt(extIndex)->mShadowMap, nullptr);
    EXPECT_EQ(DrawManager::GetDrawableExt(extIndex)->mLerpColor, Color(0xFFFFFFFFu));

    std::vector<DrawRequest> drawn;
    DrawManager::sRecorder = [&drawn](const DrawRequest& request) { drawn.push_back(request); };
    // The index is read before Draw, so the checks afterwards do not depend on what Draw does with
    // the field.
    const uint32_t drawableIndex = light->mAnim->mDrawable;
    light->Draw(0.25f);
    // The recorder is static and its lambda refers to the local vector, so it must be cleared
    // before the test ends.
    DrawManager::sRecorder = nullptr;
    EXPECT_EQ(light->mAnim->mDrawDepth, 0.25f);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].mKind, DrawRequest::Kind::Drawable);
    EXPECT_EQ(drawn[0].mDrawableIndex, drawableIndex);
    EXPECT_EQ(DrawManager::GetDrawable(drawableIndex)->mDepth, 0.25f);
    EXPECT_EQ(light->GetGroup(), owner->GetGroup());
}

// Lights whose animations are stepped as the world steps them: the entity systems (which move a
// book's frame position), the light system's advance of the lights drawn, then the post-update.
class LightAnimationTest : public LightTest
{
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override
    {
        LightTest::SetUp();
        JobSystem::Initialize(2, 4);
        Systems()->Initialize();
    }
    void TearDown() override
    {
        // Lights and things go first, while the systems still exist; the job system, initialized
        // before the systems, is cleaned up after them.
        LightTest::TearDown();
        Systems()->CleanUp();
        JobSystem::Cleanup();
    }

    static SystemsManager* Systems() { return EntityManager::GetManager(ManagerId::World).GetSystemsManager(); }

    // One world step in which the light counts as drawn in the pass before.
    void Step(Light* light)
    {
        EntityManager::GetManager(ManagerId::World).mQueryRecordCount = 0;
        Systems()->RunSystems(kStep);
        // The light is put in again at each step, as a draw pass would do for a light in view.
        mLights.mToAnimate.insert(light);
        mLights.UpdateAnimations(kStep);
        Systems()->PostUpdate();
    }
};

TEST_F(LightAnimationTest, ADrawnLightsLoopingAnimationPlaysItsFrames)
{
    AnimationData& flicker = AddAnimationRecord("Flicker", AnimationType::Book);
    flicker.mDef.mStartFrame = 1;
    flicker.mDef.mEndFrame = 4;
    flicker.mDef.mNumFrames = 4;
    flicker.mDef.mLoop = true;
    Thing& thing = AddThing(1, Vector2(100.0f, 100.0f), "A");
    // The hash names an animation record here rather than a texture, which gives the light a book
    // with frames to play.
    Light* light = mLights.AddLight(HashGuid("Flicker"), &thing);
    thing.mLight = light;
    ASSERT_NE(light->mAnim, nullptr);

    std::string shown;
    for (int32_t i = 0; i < 60; ++i)
    {
        Step(light);
        shown += std::to_string(light->mAnim->GetFrame());
    }
    // Frames 1 to 4 are single digits, so the string reads as one frame per step. Finding 1234
    // needs each frame to last exactly one step; at half that speed the text would be 11223344.
    // Finding 41 shows the wrap from the end frame to the start.
    EXPECT_NE(shown.find("1234"), std::string::npos) << shown;
    EXPECT_NE(shown.find("41"), std::string::npos) << "it loops: " << shown;
}

TEST_F(LightTest, AnAdvanceWithoutLightAnimationReportsIt)
{
    Thing& thing = AddThing(1, Vector2(), "A");
    Light* light = LightOn(thing, "Gone", 4, 4);
    AnimationManager::sManagers[0]->DestroyAnimation(light->mAnim);
    // The manager destroys the animation, and the pointer is cleared so that neither the advance
    // nor the tear-down reaches the destroyed object.
    light->mAnim = nullptr;
    AssertRecorder asserts;
    light->UpdateLightAnimation(0.1f);
    EXPECT_TRUE(asserts.Saw("has 'pAnim' == nullptr"));
}

}  // namespace
}  // namespace vel::test
