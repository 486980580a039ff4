/*
 * Exercises a GUI element that owns an animation, and a line that draws through such an element.
 * SetAnimation takes an id, finds its record or a texture, and starts an animation in a layer of
 * the animation manager. The element's own Update then steps it, follows its chain and fades its
 * tint, and Draw submits it at the element's place and scale. Records, layers and the camera are
 * global state, so the fixture sets up and clears the first two, and the line test restores the
 * viewport itself.
 */
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"

#include "Code/GUI/GenericComponents/GUIComponentLine.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/World/Camera.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/TextureDrawScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel
{
namespace
{

class GUIComponentAnimationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        AnimationManager::Init();
        mDraw.MakeTexture("Picture", 100, 50);
    }

    void TearDown() override
    {
        // The animations end first and the records they were started from go last. The GUI entity
        // manager is updated in between, after the layers have given up their entities.
        AnimationManager::Exit();
        EntityManager::GetManager(ManagerId::Gui).Update(0.0f);
        GameDataManager::Release();
    }

    // A book record of `frames` frames from frame 0.
    static AnimationData& AddRecord(const char* name, int32_t frames = 10)
    {
        AnimationData* record = VEL_NEW(AnimationData);
        record->mName = HashGuid(name);
        record->mDef.mType = AnimationType::Book;
        record->mDef.mNumFrames = frames;
        record->mDef.mStartFrame = 0;
        // The end frame is inclusive: 10 frames run from 0 to 9.
        record->mDef.mEndFrame = frames - 1;
        // The map stores a bare pointer, so a name should be added once per test: assigning over
        // an entry would lose the earlier record.
        GameDataManager::sAnimationDataMap[record->mName] = record;
        return *record;
    }

    // True while the entity carries the SkipUpdate component, which the element's stepping
    // removes.
    static bool Skipped(const Animation& animation)
    {
        return EntityManager::ForEntity(animation.mEntity)
            ->HasComponent(animation.mEntity, ComponentManager::SkipUpdate);
    }

    test::TextureDrawScope mDraw;
};

TEST_F(GUIComponentAnimationTest, TheSameIdRestartsInPlaceAndAnUnknownIdLeavesNone)
{
    // Restarting in place is what this flag permits. With it the same id must keep both the
    // animation object and its entity.
    AddRecord("Pulse").mDef.mAllowRestart = true;
    AddRecord("Glow");
    GUIComponentAnimation component(Vector2(10.0f, 20.0f));
    component.SetAnimation(HashGuid("Pulse"), 0, false);
    Animation* first = component.GetAnimation();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(component.GetAnimationName(), "Pulse");
    EXPECT_TRUE(first->mScreenSpace) << "a screen element's animation lies in screen pixels";
    EXPECT_EQ(first->GetManager(), AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::GUI)]);
    EXPECT_TRUE(Skipped(*first)) << "the layer's systems leave it alone until the element steps it";
    const Entity entity = first->mEntity;

    // Moves off the first frame; otherwise the restart below would leave no trace.
    first->SetFrame(4.0f);
    component.SetAnimation(HashGuid("Pulse"), 0, false);
    EXPECT_EQ(component.GetAnimation(), first);
    EXPECT_EQ(first->mEntity, entity);
    EXPECT_EQ(first->GetFrame(), 0) << "restarted from its first frame";

    component.SetAnimation(HashGuid(), 0, false);
    EXPECT_EQ(component.GetAnimation(), first) << "id 0 leaves the playing animation alone";

    // A different id replaces the animation, and the second argument gives the frame it begins on.
    component.SetAnimation(HashGuid("Glow"), 3, false);
    ASSERT_TRUE(component.HasAnimation());
    EXPECT_EQ(component.GetAnimationName(), "Glow");
    EXPECT_EQ(component.GetAnimation()->GetFrame(), 3) << "the start offset";

    {
        test::AssertRecorder recorder;
        component.SetAnimation(HashGuid("Nowhere"), 0, false);
        EXPECT_TRUE(recorder.Saw("Unable to find animation data: Nowhere"));
    }
    EXPECT_FALSE(component.HasAnimation()) << "the previous animation was released first";
    EXPECT_EQ(component.GetAnimationName(), "");
}

TEST_F(GUIComponentAnimationTest, AnEndedAnimationHandsOnToItsChainWithOrWithoutItsFrame)
{
    AnimationData& chained = AddRecord("Ending");
    chained.mDef.mChainTo = HashGuid("Next");
    // Twenty frames, so that the frame 7 handed over is a valid one here too.
    AddRecord("Next", 20);
    AddRecord("Alone");
    const struct
    {
        const char* mAnimation;
        bool mTransfer;
        const char* mAfter;
        int32_t mFrame;
    } kCases[] = {
        {"Ending", true, "Next", 7},
        {"Ending", false, "Next", 0},
        {"Alone", false, "", 0},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.mAnimation);
        // The record is shared by all the cases, so the flag has to be set before the component
        // starts the animation.
        chained.mDef.mTransferFrameFromThis = test.mTransfer;
        GUIComponentAnimation component;
        component.SetAnimation(HashGuid(test.mAnimation), 0, false);
        ASSERT_TRUE(component.HasAnimation());
        component.GetAnimation()->SetFrame(7.0f);
        // Stopping only marks the end; the component notices it and moves on in its next Update.
        // That update lasts zero seconds so that the new animation's frame is not advanced before
        // it is read.
        Animation::Stop(component.GetAnimation(), false, false);
        component.Update(0.0f);
        EXPECT_EQ(component.GetAnimationName(), test.mAfter);
        if (component.HasAnimation())
        {
            EXPECT_EQ(component.GetAnimation()->GetFrame(), test.mFrame);
        }
    }
}

TEST_F(GUIComponentAnimationTest, AnAnimationShownOnlyWhenVisibleWaitsForTheOpacity)
{
    AddRecord("Shy").mDef.mOnlyWhenVisible = true;
    GUIComponentAnimation component;
    component.SetAnimation(HashGuid("Shy"), 0, false);
    ASSERT_TRUE(component.HasAnimation());
    // The visibility test comes before the fade within one update. The first update therefore sees
    // opacity 0 and does not step the animation, although the same update then raises the opacity.
    component.mOpacity = 0.0f;
    component.mTargetOpacity = 1.0f;
    component.mData.FadeSpeed = 100.0f;
    component.Update(0.1f);
    EXPECT_TRUE(Skipped(*component.GetAnimation())) << "not stepped at opacity 0";
    EXPECT_GT(component.mOpacity, 0.0f) << "the fade of the same update";
    component.Update(0.1f);
    EXPECT_FALSE(Skipped(*component.GetAnimation())) << "stepped from the update after the opacity rose";
}

TEST_F(GUIComponentAnimationTest, ItDrawsTheTextureTintedByTheOpacityWithinItsScaledBounds)
{
    GUIComponentAnimation component(Vector2(500.0f, 300.0f));
    // Without an animation there is no size to measure, so the bounds are empty, no point is
    // inside and nothing is drawn.
    EXPECT_EQ(component.GetBounds(), Rectangle());
    EXPECT_FALSE(component.ContainsPoint(Vector2(500.0f, 300.0f)));
    EXPECT_TRUE(test::TextureDrawScope::Recorded([&component] { component.Draw(); }).empty());

    // No record has this name here, so the texture itself is shown. The other tests pass false as
    // the last argument and rely on records.
    component.SetAnimation(HashGuid("Picture"), 0, true);
    ASSERT_TRUE(component.HasAnimation());
    component.mScale = 2.0f;
    // The bounds are centred on the position: 100 x 50 at scale 2 is 200 x 100, and half of that
    // off (500, 300) gives the corner (400, 250).
    EXPECT_EQ(component.GetBounds(), Rectangle(400, 250, 200, 100));
    EXPECT_TRUE(component.ContainsPoint(Vector2(400.0f, 250.0f)));
    // The right edge, 400 + 200 = 600, is already outside.
    EXPECT_FALSE(component.ContainsPoint(Vector2(600.0f, 300.0f)));

    component.mOpacity = 0.5f;
    const std::vector<Drawable> drawn = test::TextureDrawScope::Recorded([&component] { component.Draw(); });
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].mTexture, mDraw.mAssets.GetTexture(HashGuid("Picture"), "test"));
    // Half of 255 is 127.5, which is cut to 127.
    EXPECT_EQ(drawn[0].mColor.Alpha(), 127);
    EXPECT_EQ(drawn[0].mScreenSpace, 1u);
    EXPECT_FLOAT_EQ(drawn[0].mPosition.x, 500.0f);
    EXPECT_FLOAT_EQ(drawn[0].mPosition.y, 300.0f);
    EXPECT_FLOAT_EQ(drawn[0].mScale.x, 2.0f);
}

TEST_F(GUIComponentAnimationTest, TheTintFadesTowardASetColourAndSurvivesAReset)
{
    AddRecord("Pulse");
    const struct
    {
        float mSpeed;
        int mAfterQuarter;
        int mAfterHalf;
    } kCases[] = {{2.0f, 127, 255}, {0.0f, 0, 0}};
    for (const auto& test : kCases)
    {
        GUIComponentAnimation component;
        component.mData.ColorChangeSpeed = test.mSpeed;
        // SetColor changes the tint at once. The direct assignment to mColor after it moves just
        // the target, which leaves a distance to fade across.
        component.SetColor(Color(0, 0, 0, 255));
        component.mColor = Color(255, 255, 255, 255);
        component.Update(0.25f);
        EXPECT_NEAR(component.mAnimationColor.Red(), test.mAfterQuarter, 1);
        component.Update(0.25f);
        EXPECT_NEAR(component.mAnimationColor.Red(), test.mAfterHalf, 1) << "half a second from 0 to 255";
    }

    GUIComponentAnimation component;
    component.SetColor(Color(10, 20, 30, 255));
    component.SetAnimation(HashGuid("Pulse"), 0, false);
    // The reset lets the animation go but keeps the tint that was set, so the next animation
    // starts with it.
    component.ResetState();
    EXPECT_FALSE(component.HasAnimation());
    EXPECT_EQ(component.mAnimationColor, Color(10, 20, 30, 255));
}

TEST_F(GUIComponentAnimationTest, TheLaunchLayerAndTheEndOfTheLayersAreHonoured)
{
    AddRecord("Pulse");
    GUIComponentAnimation launch;
    // Set before SetAnimation, which chooses the layer when it makes the animation.
    launch.mUseLaunchManager = true;
    launch.SetAnimation(HashGuid("Pulse"), 0, false);
    ASSERT_TRUE(launch.HasAnimation());
    EXPECT_EQ(launch.GetAnimation()->GetManager(),
              AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::Launch)]);

    // The layers end before the element: it forgets the animation without touching it.
    GUIComponentAnimation outliving;
    outliving.SetAnimation(HashGuid("Pulse"), 0, false);
    // A second Init ends the animations of both elements while the elements live on, and leaves
    // layers in place for the Exit in TearDown.
    AnimationManager::Init();
    EXPECT_FALSE(outliving.HasAnimation());
    EXPECT_FALSE(launch.HasAnimation());
    // Neither call may reach for the animation that is gone; both have to get by without one.
    outliving.Update(0.1f);
    outliving.Draw();
}

TEST_F(GUIComponentAnimationTest, ALineStretchesItsChildAnimationAlongItselfOrDrawsWhite)
{
    AnimationData* record = VEL_NEW(AnimationData);
    record->mName = HashGuid("Beam");
    // The record names the texture to show, so the frame is that picture's 100 x 50.
    record->mDef.mFilePath = HashGuid("Picture");
    GameDataManager::sAnimationDataMap[record->mName] = record;
    Camera& camera = Camera::Instance();
    // The camera is shared with other tests, so its viewport is kept here and put back at the end.
    const int32_t width = camera.mViewportWidth;
    const int32_t height = camera.mViewportHeight;
    camera.SetViewportSize(1920, 1080);

    GUIComponentLine line(Vector2(100.0f, 100.0f), Vector2(300.0f, 100.0f));
    line.Show();
    line.SetAnimation(HashGuid("Beam"));
    ASSERT_NE(line.mAnimation, nullptr);
    ASSERT_TRUE(line.mAnimation->HasAnimation());
    std::vector<Drawable> drawn = test::TextureDrawScope::Recorded([&line] { line.Draw(); });
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].mTexture, mDraw.mAssets.GetTexture(HashGuid("Picture"), "test"));
    EXPECT_FLOAT_EQ(drawn[0].mScale.x, 2.0f) << "200 pixels over a frame 100 wide";
    EXPECT_FLOAT_EQ(drawn[0].mScale.y, 1.0f);

    // The record is changed while the animation runs, and the next draw picks it up without a
    // restart. The length now counts as 50, so 200 / 50 = 4, and uniform scaling applies the same
    // factor to the height.
    record->mDef.mScaleLength = 50.0f;
    record->mDef.mScaleUniform = true;
    drawn = test::TextureDrawScope::Recorded([&line] { line.Draw(); });
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0].mScale.x, 4.0f);
    EXPECT_FLOAT_EQ(drawn[0].mScale.y, 4.0f);

    // Once the animation failed to start, the line is a white quad again.
    {
        // Takes the report of the unknown id, which is expected here.
        test::AssertRecorder recorder;
        line.SetAnimation(HashGuid("Nowhere"));
    }
    EXPECT_FALSE(line.mAnimation->HasAnimation());
    std::vector<DrawRequest> requests;
    DrawManager::sRecorder = [&requests](const DrawRequest& request) { requests.push_back(request); };
    line.Draw();
    // The recorder is static and refers to a local vector, so it has to be cleared before the test
    // returns.
    DrawManager::sRecorder = nullptr;
    DrawManager::EndFrameRecording();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].mKind, DrawRequest::Kind::Line);
    camera.SetViewportSize(width, height);
}

}  // namespace
}  // namespace vel
