/*
 * Drives a GUI component through its whole behaviour on a fixture with audio, a record marked as
 * present and bounds set by the test. Requests such as a fade, a scale or a move mostly set a
 * target, and Update then brings the current value toward it, so the tests change a field, step
 * the time and read the value back. Sounds are checked by draining the list of those started since
 * the last look. The camera zoom and the fixed-step option are shared by the whole process, so the
 * fixture puts them back after each test.
 */
#include "Code/GUI/GUIComponent.h"

#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/World/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vel
{
namespace
{

constexpr float kFrame = 1.0f / 60.0f;

// A component of fixed bounds, as the kinds answer theirs.
class BoundedComponent : public GUIComponent
{
public:
    Rectangle GetBounds() override { return mBounds; }
    uint32_t GetComponentType() override { return mType; }
    // Counts the requests to lay the text out again, so a test can tell which updates caused one.
    void InvalidateText() override { ++mInvalidations; }

    Rectangle mBounds;
    // Tests may change the kind: as a text box the component has its text invalidated when its
    // scale changes.
    uint32_t mType = TYPE_GUI_BOX;
    int mInvalidations = 0;
};

class GUIComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mAudio.StartReady();
        mSounds.Begin();
        // A component without data plays no selection sound and does not take its scale from the
        // record, so the fixture starts with data present.
        mComponent.mData.HasData = true;
    }

    void TearDown() override
    {
        Camera::Instance().mZoom = mSavedZoom;
        Camera::Instance().mDebugZoom = mSavedDebugZoom;
        // Reset to a plain false, not to a saved value, so tests here may rely on the option being
        // off.
        ConfigOptions::NoFixedStep = false;
    }

    // Taking the sounds also empties the list, so a second call reports just what started in
    // between.
    std::vector<std::string> NewSounds() { return mSounds.Take(); }

    void Step(int updates, float seconds = kFrame)
    {
        for (int i = 0; i < updates; ++i)
            mComponent.Update(seconds);
    }

    test::AudioSession mAudio;
    test::StartedSounds mSounds;
    BoundedComponent mComponent;
    // Member initialisers run before SetUp and the test body, so these hold the zoom from before
    // the test touched it.
    float mSavedZoom = Camera::Instance().mZoom;
    float mSavedDebugZoom = Camera::Instance().mDebugZoom;
};

using Sounds = std::vector<std::string>;

TEST_F(GUIComponentTest, ANewComponentIsVisibleButDisabled)
{
    GUIComponent component(Vector2(3.0f, 4.0f));
    EXPECT_EQ(component.mPosition, Vector2(3.0f, 4.0f));
    EXPECT_TRUE(component.IsVisible());
    // Being disabled does not keep a component from being drawn; it makes Press fail.
    EXPECT_TRUE(component.ShouldDraw());
    EXPECT_FALSE(component.IsEnabled());
    EXPECT_EQ(component.mColor, component.mDefaultColor);
    EXPECT_EQ(component.mDefaultColor, Color(3, 2, 1, 0));
    component.Enable();
    EXPECT_TRUE(component.IsEnabled());
    component.HideAndDisable();
    EXPECT_FALSE(component.IsVisible());
    EXPECT_FALSE(component.IsEnabled());
    component.ShowAndEnable();
    EXPECT_TRUE(component.IsEnabled());

    std::string name;
    component.mData.Name = "Title";
    EXPECT_EQ(component.GetDebugName(name), "GUComponent DatamName = Title");
}

TEST_F(GUIComponentTest, FadeInPlaysItsSoundOnceAsTheOpacityLeavesZero)
{
    mComponent.mData.FadeInSound = test::AudioSession::Cue("/GUI/Click");
    // The component is already opaque, so nothing leaves zero and no sound starts. The single
    // click found further down belongs to the later fade.
    mComponent.FadeIn(0.0f);
    EXPECT_EQ(mComponent.mOpacity, 1.0f);

    mComponent.FadeOut(0.0f);
    EXPECT_EQ(mComponent.mOpacity, 0.0f);
    mComponent.FadeIn(0.5f);
    // The duration becomes a speed in opacity per second: 1 / 0.5 = 2.
    EXPECT_EQ(mComponent.mData.FadeSpeed, 2.0f);
    Step(1);
    EXPECT_EQ(NewSounds(), Sounds{"/GUI/Click"});
    // With the step above this makes 15 updates, a quarter of a second: 15 / 60 * 2 = 0.5. The
    // tolerance covers the rounding of 1/60 added up.
    Step(14);
    EXPECT_NEAR(mComponent.mOpacity, 0.5f, 1e-5f);
    Step(15);
    EXPECT_EQ(mComponent.mOpacity, 1.0f);
    EXPECT_TRUE(NewSounds().empty());
}

TEST_F(GUIComponentTest, FadeDelayHoldsTheOpacity)
{
    mComponent.mFadeDelay = 1.0f;
    mComponent.SetTargetOpacityZero();
    // Visibility follows the target, which is already zero, while drawing follows the current
    // opacity, so a component fading out is still drawn.
    EXPECT_FALSE(mComponent.IsVisible());
    EXPECT_TRUE(mComponent.ShouldDraw());
    // These four updates use up the delay of one second exactly. The fade begins with the next
    // one, at the default speed of 4 per second: 0.125 * 4 = 0.5.
    Step(4, 0.25f);
    EXPECT_EQ(mComponent.mOpacity, 1.0f);
    Step(1, 0.125f);
    EXPECT_EQ(mComponent.mOpacity, 0.5f);
    Step(1, 0.125f);
    EXPECT_EQ(mComponent.mOpacity, 0.0f);
    EXPECT_FALSE(mComponent.ShouldDraw());
}

TEST_F(GUIComponentTest, FadeTimersSetTheTarget)
{
    mComponent.mFadeOutTimer = 0.5f;
    Step(1, 0.25f);
    EXPECT_EQ(mComponent.mTargetOpacity, 1.0f);
    // The timer runs 0.5, 0.25, 0 and fires on reaching zero, not one update later.
    Step(1, 0.25f);
    EXPECT_EQ(mComponent.mTargetOpacity, 0.0f);
    // A step longer than the time left fires the timer as well: 0.1 is used up by one update of
    // 0.25.
    mComponent.mFadeInTimer = 0.1f;
    Step(1, 0.25f);
    EXPECT_EQ(mComponent.mTargetOpacity, 1.0f);
}

TEST_F(GUIComponentTest, ScaleModifierMovesAtScaleSpeed)
{
    mComponent.mScaleTarget = 2.0f;
    mComponent.mType = TYPE_GUI_TEXT_BOX;
    // The default speed is 4 per second, so the modifier goes from 1 to 1 + 0.125 * 4 = 1.5.
    Step(1, 0.125f);
    EXPECT_EQ(mComponent.mScaleModifier, 1.5f);
    EXPECT_EQ(mComponent.mInvalidations, 1);
    // The first of these updates reaches 2.0 and invalidates the text. The second finds nothing to
    // change, so the count rises by one, not two.
    Step(2, 0.125f);
    EXPECT_EQ(mComponent.mScaleModifier, 2.0f);
    EXPECT_EQ(mComponent.mInvalidations, 2);

    // A speed of zero freezes the modifier where it is instead of jumping to the target.
    mComponent.mData.ScaleSpeed = 0.0f;
    mComponent.mScaleTarget = 0.0f;
    Step(10);
    EXPECT_EQ(mComponent.mScaleModifier, 2.0f);
    // A modifier of zero hides the component on its own, although its opacity is still 1.
    mComponent.mScaleModifier = 0.0f;
    EXPECT_FALSE(mComponent.ShouldDraw());
    EXPECT_FALSE(mComponent.IsVisible());
}

TEST_F(GUIComponentTest, MovesReachTheirDestinationAndNeverPassIt)
{
    // The component is still at its record's offset, so this move jumps. The next one starts away
    // from the offset and would have to travel, but without a MoveSpeed it never sets off.
    mComponent.MoveTo(Vector2(10.0f, 10.0f), false);
    EXPECT_EQ(mComponent.mPosition, Vector2(10.0f, 10.0f));
    mComponent.MoveTo(Vector2(0.0f, 0.0f), false);
    Step(10);
    EXPECT_EQ(mComponent.mPosition, Vector2(10.0f, 10.0f));

    mComponent.mData.MoveSpeed = 100.0f;
    mComponent.MoveTo(Vector2(20.0f, 10.0f), false);
    // Without easing MoveSpeed is in pixels per second: 100 / 60 is about 1.67 pixels an update,
    // so six updates cover the 10 pixels.
    Step(1);
    EXPECT_NEAR(mComponent.mPosition.x, 10.0f + 100.0f / 60.0f, 1e-4f);
    Step(5);
    EXPECT_NEAR(mComponent.mPosition.x, 20.0f, 1e-4f);
    // Rounding may leave the sixth update just short of the destination. One more must land on it
    // exactly, without passing it.
    Step(1);
    EXPECT_EQ(mComponent.mPosition, Vector2(20.0f, 10.0f));

    // Eased: MoveSpeed is progress per second, whatever the distance.
    mComponent.mData.MoveSpeed = 2.0f;
    // Setting an ease switches to progress: at 2 per second the move takes half a second, whether
    // it covers 10 pixels or 500. The first quarter second ends on the way, the second at progress
    // 1.
    mComponent.mData.MoveEaseIn = 0.2f;
    mComponent.MoveTo(Vector2(520.0f, 310.0f), false);
    Step(1, 0.25f);
    EXPECT_GT(mComponent.mPosition.x, 20.0f);
    EXPECT_LT(mComponent.mPosition.x, 520.0f);
    Step(1, 0.25f);
    EXPECT_EQ(mComponent.mPosition, Vector2(520.0f, 310.0f));

    // A component still at its record's offset jumps.
    mComponent.mData.OffsetX = 520.0f;
    mComponent.mData.OffsetY = 310.0f;
    mComponent.MoveTo(Vector2(1.0f, 2.0f), false);
    EXPECT_EQ(mComponent.mPosition, Vector2(1.0f, 2.0f));
}

// A component moved by an offset (a menu placed anew in the picture on a window change) takes its
// move with it: one that jumped to its place stays where it was moved, and one under way ends at its
// destination moved the same way.
TEST_F(GUIComponentTest, AMoveByTakesTheMoveUnderWayWithIt)
{
    mComponent.mData.MoveSpeed = 100.0f;
    mComponent.MoveTo(Vector2(960.0f, 200.0f), true);
    // The destination must shift along with the position. Were it left at y = 200, the 30 updates
    // below would pull the component up by 50 pixels, at 100 pixels per second for half a second.
    mComponent.MoveBy(Vector2(0.0f, 180.0f));
    Step(30);
    EXPECT_EQ(mComponent.mPosition, Vector2(960.0f, 380.0f));

    mComponent.MoveTo(Vector2(1000.0f, 380.0f), false);
    // Six updates bring x to about 970. The 30 pixels left need 18 more, so the 30 updates after
    // the shift are enough to arrive.
    Step(6);
    mComponent.MoveBy(Vector2(0.0f, -180.0f));
    Step(30);
    EXPECT_EQ(mComponent.mPosition, Vector2(1000.0f, 200.0f));
}

TEST_F(GUIComponentTest, SelectionSoundsCallbacksAndColour)
{
    std::vector<std::string> calls;
    mComponent.mSelectedCallbacks.push_back([&] { calls.emplace_back("selected"); });
    mComponent.mSelectedComponentCallbacks.push_back(
        [&](GUIComponent* c) { calls.emplace_back(c == &mComponent ? "component" : "?"); });
    mComponent.mUnselectedCallbacks.push_back([&] { calls.emplace_back("unselected"); });
    mComponent.mData.SelectionSound = test::AudioSession::Cue("/GUI/Click");
    mComponent.mData.UnselectedSound = test::AudioSession::Cue("/GUI/Mouse/Hover");
    mComponent.mData.SelectedRed = 1.0f;
    mComponent.mData.SelectedGreen = 1.0f;

    // Handing the component itself to OnSelected suppresses the sound, but both kinds of callback
    // still run, the plain ones before those that take the component.
    mComponent.OnSelected(&mComponent);
    EXPECT_TRUE(NewSounds().empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"selected", "component"}));
    // Blue is left unset: the selected colour is never used.
    EXPECT_EQ(mComponent.mColor, mComponent.mDefaultColor);

    // Zero is a set value, unlike the unset default. With all three channels present the colour
    // applies, scaled from 0..1 to 0..255.
    mComponent.mData.SelectedBlue = 0.0f;
    mComponent.OnSelected(nullptr);
    EXPECT_EQ(NewSounds(), Sounds{"/GUI/Click"});
    EXPECT_EQ(mComponent.mColor, Color(255, 255, 0, 255));
    mComponent.OnUnselected();
    EXPECT_EQ(NewSounds(), Sounds{"/GUI/Mouse/Hover"});
    EXPECT_EQ(mComponent.mColor, Color(255, 255, 255, 255));
    EXPECT_EQ(calls.back(), "unselected");

    // Without data the component is silent.
    mComponent.mData.HasData = false;
    mComponent.OnSelected(nullptr);
    EXPECT_TRUE(NewSounds().empty());
}

TEST_F(GUIComponentTest, PressTestsVisibleThenEnabled)
{
    std::vector<std::string> calls;
    mComponent.mPressAttemptCallbacks.push_back([&] { calls.emplace_back("attempt"); });
    mComponent.mPressedCallbacks.push_back([&] { calls.emplace_back("pressed"); });
    mComponent.mPressedComponentCallbacks.push_back([&](GUIComponent*) { calls.emplace_back("component"); });
    mComponent.mData.PressSound = test::AudioSession::Cue("/GUI/Click");

    // A hidden component refuses the press before anything else, so not even the attempt callbacks
    // run.
    mComponent.Hide();
    EXPECT_FALSE(mComponent.Press(Vector2()));
    EXPECT_TRUE(calls.empty());
    mComponent.Show();
    // Visible but disabled: the attempt is announced, then the press fails without a sound or a
    // pressed callback.
    EXPECT_FALSE(mComponent.Press(Vector2()));
    EXPECT_EQ(calls, std::vector<std::string>{"attempt"});
    EXPECT_TRUE(NewSounds().empty());
    mComponent.Enable();
    EXPECT_TRUE(mComponent.Press(Vector2()));
    EXPECT_EQ(calls, (std::vector<std::string>{"attempt", "attempt", "pressed", "component"}));
    EXPECT_EQ(NewSounds(), Sounds{"/GUI/Click"});
}

TEST_F(GUIComponentTest, MouseOverKeepsItsChannelAndMouseOffFadesIt)
{
    int overs = 0;
    mComponent.mMouseOverCallbacks.push_back([&](GUIComponent*) { ++overs; });
    mComponent.mData.MouseOverSound = test::AudioSession::Cue("/GUI/Mouse/Hover");
    mComponent.OnMouseOver();
    EXPECT_EQ(NewSounds(), Sounds{"/GUI/Mouse/Hover"});
    // The channel is kept after the sound starts so that OnMouseOff can find it again.
    EXPECT_NE(mComponent.mMouseOverSoundChannel, 0);
    EXPECT_EQ(overs, 1);

    // With no stop duration in the record the sound is left to play and its channel stays known.
    // Once a duration is set, the sound is faded and the channel forgotten.
    mComponent.OnMouseOff();
    EXPECT_NE(mComponent.mMouseOverSoundChannel, 0);
    mComponent.mData.StopSoundOnMouseOffDuration = 0.2f;
    mComponent.OnMouseOff();
    EXPECT_EQ(mComponent.mMouseOverSoundChannel, 0);
}

TEST_F(GUIComponentTest, PointTestsTruncateAndAreHalfOpen)
{
    // A single pixel, column 10 and row 5. The right and bottom edges, 11 and 6, already lie
    // outside.
    mComponent.mBounds = Rectangle(10, 5, 1, 1);
    struct Case
    {
        Vector2 mPoint;
        bool mOver;
    };
    // Points are truncated toward zero: 9.99 is column 9, left of the rectangle.
    const Case cases[] = {
        {{10.9f, 5.2f}, true},  {{11.0f, 5.2f}, false}, {{10.0f, 5.0f}, true},
        {{9.99f, 5.0f}, false}, {{10.5f, 6.0f}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(mComponent.IsPointOver(c.mPoint), c.mOver) << c.mPoint.x << "," << c.mPoint.y;
        EXPECT_EQ(mComponent.ContainsPoint(c.mPoint), c.mOver) << c.mPoint.x << "," << c.mPoint.y;
    }
}

TEST_F(GUIComponentTest, WorldSpaceGoesThroughTheCamera)
{
    Camera& camera = Camera::Instance();
    camera.mZoom = 2.0f;
    // Set explicitly so that a debug zoom left from earlier cannot enter the scale: in world space
    // it is 3 / 2 = 1.5.
    camera.mDebugZoom = 1.0f;
    mComponent.mScale = 3.0f;
    EXPECT_EQ(mComponent.GetEffectiveScale(), 3.0f);
    mComponent.mIsInWorldSpace = true;
    EXPECT_EQ(mComponent.GetEffectiveScale(), 1.5f);

    mComponent.mBounds = Rectangle(10, 10, 4, 4);
    const Rectangle screen = camera.WorldToScreenRect(mComponent.mBounds);
    EXPECT_EQ(mComponent.GetScreenBounds(), screen);
    // If the camera left the rectangle unchanged, the checks below could not tell screen space
    // from world space.
    ASSERT_NE(screen, mComponent.mBounds);
    const Vector2 insideScreen(static_cast<float>(screen.x), static_cast<float>(screen.y));
    // IsPointOver compares with the bounds on the screen, while ContainsPoint compares with the
    // raw bounds even for a component in world space.
    EXPECT_TRUE(mComponent.IsPointOver(insideScreen));
    // Where the rectangle lands on the screen depends on the camera, so the expected answer is
    // computed from the raw bounds 10 to 14 instead of being fixed.
    EXPECT_EQ(mComponent.ContainsPoint(insideScreen),
              screen.x >= 10 && screen.x < 14 && screen.y >= 10 && screen.y < 14);
    EXPECT_TRUE(mComponent.ContainsPoint(Vector2(11.0f, 11.0f)));
    EXPECT_EQ(mComponent.GetScreenPosition(), camera.WorldToScreen(mComponent.GetPosition()));
}

TEST_F(GUIComponentTest, NoFixedStepNeverStandsStill)
{
    mComponent.mTargetOpacity = 0.0f;
    mComponent.mData.FadeSpeed = 1.0f;
    // An update of zero seconds changes nothing as long as the fixed step is on.
    Step(1, 0.0f);
    EXPECT_EQ(mComponent.mOpacity, 1.0f);
    ConfigOptions::NoFixedStep = true;
    // With the option set, a zero step is raised to 0.0001 seconds, which at a fade speed of 1
    // takes 0.0001 off the opacity.
    Step(1, 0.0f);
    EXPECT_FLOAT_EQ(mComponent.mOpacity, 1.0f - 0.0001f);
}

TEST_F(GUIComponentTest, DataFlashPulsesBetweenItsRange)
{
    mComponent.mData.FlashSpeed = 2.0f;
    mComponent.mData.FlashMin = 0.3f;
    mComponent.mData.FlashMax = 0.8f;
    // Starts the pulse at its low end. At speed 2 a pulse from low to high and back takes pi / 2
    // seconds, so the steps of 0.785398, pi / 4, land on its ends.
    mComponent.RestartDataFlash();
    Step(1, 0.0f);
    EXPECT_NEAR(mComponent.mFlash.GetValue(), 0.3f, 1e-5f);
    Step(1, 0.785398f);
    EXPECT_NEAR(mComponent.mFlash.GetValue(), 0.8f, 1e-5f);
    Step(1, 0.785398f);
    EXPECT_NEAR(mComponent.mFlash.GetValue(), 0.3f, 1e-5f);

    // Applying the record again keeps the phase, changing only colour and range.
    Step(1, 0.3f);
    const float phase = mComponent.mFlash.mPhase;
    mComponent.mData.FlashMax = 1.0f;
    mComponent.mData.FlashRed = 0.0f;
    mComponent.ApplyDataFlash();
    EXPECT_EQ(mComponent.mFlash.mPhase, phase);
    EXPECT_EQ(mComponent.mFlash.mMaxValue, 1.0f);
    // Channels the test leaves unset come out at 255, so one channel is enough to colour the
    // flash. The selected colour, by contrast, needs all three.
    EXPECT_EQ(mComponent.mFlash.mColor, Color(0, 255, 255, 255));
    mComponent.RestartDataFlash();
    EXPECT_NE(mComponent.mFlash.mPhase, phase);

    // A one-shot flash ends once its value rises again.
    mComponent.mFlash.mExpireAfterCycle = true;
    // The bound of 200 updates, about 3.3 seconds or two pulses, makes a flash that never expires
    // fail the check below instead of hanging the test.
    for (int i = 0; i < 200 && mComponent.mFlash.mRemaining >= 0.0f; ++i)
        Step(1);
    EXPECT_EQ(mComponent.mFlash.mRemaining, -1.0f);

    mComponent.StopFlash();
    EXPECT_FALSE(mComponent.mFlash.mActive);
    // The range of a stopped flash stays.
    mComponent.SetFlashRange(0.0f, 0.1f);
    EXPECT_EQ(mComponent.mFlash.mMaxValue, 1.0f);
}

TEST_F(GUIComponentTest, ResetStateKeepsPlacementAndRecord)
{
    mComponent.SetPosition(Vector2(5.0f, 6.0f));
    mComponent.Enable();
    mComponent.mIsSetUp = true;
    mComponent.mSkipDraw = true;
    mComponent.mData.Width = 9.0f;
    mComponent.mDataName = "Title";
    mComponent.mTag = "map";
    mComponent.mIsInWorldSpace = true;
    mComponent.mOpacity = 0.5f;
    mComponent.mColor = Color(1, 2, 3, 4);
    // This pointer just has to be other than null, so that the reset to null shows.
    mComponent.mAttachedComponent = &mComponent;
    mComponent.Hide();
    mComponent.ResetState();
    EXPECT_EQ(mComponent.mPosition, Vector2(5.0f, 6.0f));
    // Enabled and hidden are treated differently: the first survives the reset, while the second
    // is cleared.
    EXPECT_TRUE(mComponent.mIsEnabled);
    EXPECT_TRUE(mComponent.mIsSetUp);
    EXPECT_TRUE(mComponent.mSkipDraw);
    EXPECT_EQ(mComponent.mData.Width, 9.0f);
    EXPECT_TRUE(mComponent.mDataName.empty());
    EXPECT_TRUE(mComponent.mTag.empty());
    EXPECT_FALSE(mComponent.mIsInWorldSpace);
    EXPECT_FALSE(mComponent.mIsHidden);
    EXPECT_EQ(mComponent.mOpacity, 1.0f);
    EXPECT_EQ(mComponent.mColor, mComponent.mDefaultColor);
    EXPECT_EQ(mComponent.mAttachedComponent, nullptr);
}

TEST_F(GUIComponentTest, AttachedComponentsFollowTheirOwner)
{
    GUIComponent owner(Vector2(100.0f, 50.0f));
    GUIComponent child(Vector2(1.0f, 1.0f));
    child.mData.OffsetX = 10.0f;
    child.mData.OffsetY = -5.0f;
    child.mAttachedComponent = &owner;
    // The owner's position plus the record's offset: 100 + 10 and 50 - 5. The child's own position
    // (1, 1) takes no part while it is attached.
    EXPECT_EQ(child.GetPosition(), Vector2(110.0f, 45.0f));
    child.MoveBy(Vector2(2.0f, 0.0f));
    EXPECT_EQ(child.mPosition, Vector2(3.0f, 1.0f));

    // Parent and attachment are separate links: the parent decides whether the child is shown, the
    // attachment where it lies.
    child.mParent = &owner;
    EXPECT_TRUE(child.IsShownWithParents());
    // The child disappears as soon as the owner's target is zero, even though the owner has not
    // been updated and is still opaque.
    owner.SetTargetOpacityZero();
    EXPECT_FALSE(child.IsShownWithParents());
}

TEST_F(GUIComponentTest, ScaleOperations)
{
    mComponent.mData.Scale = 2.5f;
    mComponent.SetScale(2.0f);
    // Multiplies the current scale, 2 * 3 = 6, and leaves the record's 2.5 alone, which ResetScale
    // then brings back.
    mComponent.MultiplyScale(3.0f);
    EXPECT_EQ(mComponent.mScale, 6.0f);
    mComponent.ResetScale();
    EXPECT_EQ(mComponent.mScale, 2.5f);
    // The record still holds 2.5, but without data ResetScale must not use it.
    mComponent.mData.HasData = false;
    mComponent.SetScale(1.0f);
    mComponent.ResetScale();
    EXPECT_EQ(mComponent.mScale, 1.0f);
}

}  // namespace
}  // namespace vel
