/*
 * Exercises a number box as a clamped value with a step, as a list of strings indexed by that
 * value, and as a focused control that steps on key or stick input. Each route ends in the same
 * places, which the tests read back: the value, its text, the two arrows, the sounds and the
 * change callback. Whether a step sounds depends on the repeat timer, so some tests set that timer
 * by hand. A dropdown is checked at the end for its lack of input handling of its own.
 */
#include "Code/GUI/GenericComponents/GUIComponentNumBox.h"

#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentDropdown.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputFrames.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/Localization/Language.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using Sounds = std::vector<std::string>;
constexpr float kNumBoxFrame = 1.0f / 60.0f;

// Holds one ready box that counts its change callbacks; tests that need a fresh first value make
// their own. The box is declared after the audio and input helpers, so it is destroyed before
// them.
class GUIComponentNumBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mAudio.StartReady();
        mSounds.Begin();
        Controls::Initialize();
        mBox.mData.HasData = true;
        // The on sound goes with steps up and with gaining focus, the off sound with steps down
        // and with losing it, so the cue tells the direction.
        mBox.mData.ToggleOnSound = test::AudioSession::Cue("/GUI/Click");
        mBox.mData.ToggleOffSound = test::AudioSession::Cue("/GUI/Mouse/Hover");
        mBox.mValueChangedCallbacks.push_back([this](GUIComponent*) { ++mCallbacks; });
    }
    void TearDown() override
    {
        Controls::Shutdown();
        ClearPlatformInputState();
        test::RestoreEveryOptionDefault();
        // The language is global and one test switches it to Turkish, which would change how later
        // tests see percentages.
        Language::SetLanguage("en");
    }

    std::vector<std::string> NewSounds() { return mSounds.Take(); }

    std::string Shown() const { return mBox.GetValueText()->GetText(); }
    // Reads the opacity the arrow is heading for, not the present one, because an arrow that is
    // fading out already counts as hidden.
    bool LeftShown() const { return mBox.GetLeftArrow()->mTargetOpacity > 0.0f; }
    bool RightShown() const { return mBox.GetRightArrow()->mTargetOpacity > 0.0f; }

    test::AudioSession mAudio;
    test::StartedSounds mSounds;
    test::InputSystemScope mInputSystem;
    GUIComponentNumBox mBox{nullptr};
    int mCallbacks = 0;
};

TEST_F(GUIComponentNumBoxTest, TheRangeSetsTheStepAndABadRangeIsRefused)
{
    struct Case
    {
        bool mInteger;
        float mMin;
        float mMax;
        float mStep;
    };
    // An integer step is a fiftieth of the span rounded up: 101 / 50 = 2.02 gives 3. For the float
    // spans 2, 4 and 10 it is a two-hundredth, so 10 gives 0.05; the span of 4900 gives 10, not
    // 24.5.
    const Case cases[] = {
        {true, 0.0f, 100.0f, 2.0f}, {true, 0.0f, 101.0f, 3.0f},      {false, 0.0f, 10.0f, 0.05f},
        {false, 0.0f, 2.0f, 0.01f}, {false, 100.0f, 5000.0f, 10.0f}, {false, 0.0f, 4.0f, 0.02f},
    };
    for (const Case& c : cases)
    {
        GUIComponentNumBox box(nullptr);
        if (c.mInteger)
            box.SetIntegerMode();
        box.SetRange(c.mMin, c.mMax);
        EXPECT_FLOAT_EQ(box.mStep, c.mStep) << c.mMin << ".." << c.mMax;
        EXPECT_EQ(box.mMax, c.mMax);
    }

    const float nan = std::nanf("");
    const float infinity = std::numeric_limits<float>::infinity();
    mBox.SetRange(0.0f, 10.0f);
    // An empty span, a reversed one, a NaN and two infinite ends. NaN needs its own care because
    // comparisons such as less-than are false for it, so an order check alone may let it through.
    // A refusal must leave minimum, maximum and step as they were.
    for (const auto& [minimum, maximum] : {std::pair{5.0f, 5.0f}, std::pair{10.0f, 0.0f}, std::pair{nan, 1.0f},
                                           std::pair{0.0f, infinity}, std::pair{-infinity, 1.0f}})
    {
        mBox.SetRange(minimum, maximum);
        EXPECT_EQ(mBox.mMin, 0.0f);
        EXPECT_EQ(mBox.mMax, 10.0f);
        EXPECT_FLOAT_EQ(mBox.mStep, 0.05f);
    }
}

TEST_F(GUIComponentNumBoxTest, AValueAboveTheRangeStopsAtTheTopAndHidesTheRightArrow)
{
    mBox.SetIntegerMode();
    mBox.SetRange(0.0f, 100.0f);
    // As just after a Select press: steps made now sound.
    mBox.mRepeatTimer = mBox.mRepeatDelay;
    // The value stops at 100. Being the first one, it sets the arrows without a fade and makes no
    // sound, even with the timer set to allow one.
    mBox.SetValue(150.0f, true);
    EXPECT_EQ(mBox.GetValue(), 100.0f);
    EXPECT_EQ(Shown(), "100");
    EXPECT_TRUE(LeftShown());
    EXPECT_FALSE(RightShown());
    EXPECT_EQ(mBox.GetRightArrow()->mOpacity, 0.0f) << "the first value hides at once";
    EXPECT_TRUE(NewSounds().empty()) << "the first value is silent";

    mBox.SetValue(98.0f, true);
    EXPECT_EQ(NewSounds(), Sounds{"/GUI/Mouse/Hover"});
    EXPECT_TRUE(RightShown());
    mBox.SetValue(99.0f, true);
    EXPECT_EQ(NewSounds(), Sounds{"/GUI/Click"});
    mBox.SetValue(0.0f, true);
    EXPECT_FALSE(LeftShown());
    // The left arrow's target is already 0 here, but its present opacity has not moved yet.
    EXPECT_EQ(mBox.GetLeftArrow()->mOpacity, 1.0f) << "later the arrow fades";
    EXPECT_EQ(NewSounds(), Sounds{"/GUI/Mouse/Hover"});
    // Clamping turns -5 into 0, the value the box already has, so nothing sounds although the
    // callback still runs.
    mBox.SetValue(-5.0f, true);
    EXPECT_EQ(mBox.GetValue(), 0.0f);
    EXPECT_TRUE(NewSounds().empty()) << "a step at the limit plays nothing";
    mBox.mRepeatTimer = 0.0f;
    mBox.SetValue(50.0f, true);
    EXPECT_TRUE(NewSounds().empty()) << "below the repeat interval steps are silent";
    // The six are the calls so far with 150, 98, 99, 0, -5 and 50.
    EXPECT_EQ(mCallbacks, 6) << "a step at the limit still notifies";

    mBox.SetValue(std::nanf(""), false);
    EXPECT_EQ(mBox.GetValue(), 100.0f) << "a NaN goes to the top";
}

TEST_F(GUIComponentNumBoxTest, TheValueShowsAsDecimalsOrAPercentage)
{
    struct Case
    {
        bool mPercent;
        const char* mLanguage;
        float mValue;
        const char* mText;
    };
    // Below 10 the text has two decimals and from 10 on none, and the rest is cut, not rounded:
    // 9.999 shows 9.99 and 12.7 shows 12. Percent mode shows 0.75 as 75, with the sign in front
    // for Turkish.
    const Case cases[] = {
        {false, "en", 0.0f, "0.00"},   {false, "en", 1.5f, "1.50"}, {false, "en", 0.27f, "0.27"},
        {false, "en", 9.999f, "9.99"}, {false, "en", 10.0f, "10"},  {false, "en", 12.7f, "12"},
        {false, "en", 250.0f, "250"},  {true, "en", 0.75f, "75%"},  {true, "tr", 0.75f, "%75"},
    };
    for (const Case& c : cases)
    {
        Language::SetLanguage(c.mLanguage);
        GUIComponentNumBox box(nullptr);
        box.mPercentMode = c.mPercent;
        box.SetRange(0.0f, 1000.0f);
        box.SetValue(c.mValue, false);
        EXPECT_EQ(box.GetValueText()->GetText(), c.mText) << c.mValue;
    }
}

TEST_F(GUIComponentNumBoxTest, AStringListShowsItsEntryAndStepsOncePerPress)
{
    const char* const items[] = {"Item0", "Item1", "Item2"};
    // The index becomes the value, so three entries give a maximum of 2. Setting the list already
    // notifies once.
    mBox.SetStringList(items, 3, 1);
    EXPECT_EQ(Shown(), "Item1");
    EXPECT_EQ(mCallbacks, 1);
    EXPECT_EQ(mBox.mMax, 2.0f);

    mBox.Focus();
    EXPECT_EQ(NewSounds(), Sounds{"/GUI/Click"});
    InputHandler input(0);
    // Runs one whole frame: the keys go to the platform state, the handler picks them up, and the
    // box then answers whether it stepped.
    const auto frame = [&](std::initializer_list<KeyCode> keys) {
        test::InputFrame(keys);
        input.Update(0.0f);
        return mBox.HandleInput(input, kNumBoxFrame);
    };
    EXPECT_TRUE(frame({KeyboardButtonId::KeyD}));  // MoveRight
    EXPECT_EQ(Shown(), "Item2");
    EXPECT_FALSE(frame({KeyboardButtonId::KeyD})) << "holding does not step again";
    EXPECT_TRUE(frame({KeyboardButtonId::KeyA}));  // MoveLeft
    EXPECT_EQ(Shown(), "Item1");
    EXPECT_TRUE(NewSounds().empty()) << "focused steps run below the repeat interval: silent";

    mBox.mInputLocked = true;
    // The empty frame releases the keys, so D is newly down in the next one and only the lock can
    // explain why it does not step.
    EXPECT_FALSE(frame({}));
    EXPECT_FALSE(frame({KeyboardButtonId::KeyD}));
    EXPECT_EQ(Shown(), "Item1");
    mBox.Unfocus();
    EXPECT_EQ(NewSounds(), Sounds{"/GUI/Mouse/Hover"});
}

TEST_F(GUIComponentNumBoxTest, ABadStringListIsReportedAndNeverReadOutside)
{
    const char* const items[] = {"Item0", "Item1", "Item2"};
    {
        test::AssertRecorder asserts;
        // Index 7 is past the last entry, so it is reported and then brought down to 2.
        mBox.SetStringList(items, 3, 7);
        EXPECT_TRUE(
            asserts.Saw("Unable to set string list: strArray[0] = Item0, strArrayLength = 3, currentIndex = 7"));
        EXPECT_EQ(Shown(), "Item2") << "clamped into the list";
    }
    {
        test::AssertRecorder asserts;
        // An empty list is a valid request: no assert, no text and a maximum of 0.
        mBox.SetStringList(items, 0, 0);
        EXPECT_EQ(asserts.Count(), 0u);
        EXPECT_TRUE(Shown().empty());
        EXPECT_EQ(mBox.mMax, 0.0f);
    }
    {
        test::AssertRecorder asserts;
        // The length claims three entries, so the null array must be caught before an entry is
        // read.
        mBox.SetStringList(nullptr, 3, 0);
        EXPECT_TRUE(asserts.Saw("strArray"));
        EXPECT_TRUE(Shown().empty());
    }
}

TEST_F(GUIComponentNumBoxTest, AFocusedFloatBoxRepeatsWhileThePushLasts)
{
    mBox.SetRange(0.0f, 10.0f);
    mBox.SetValue(5.0f, false);
    mBox.Focus();
    InputHandler input(0);
    // Sets the stick directly on the handler and runs one box frame, without an input update in
    // between.
    const auto push = [&](float x) {
        input.mLeftStick = Vector2(x, 0.0f);
        return mBox.HandleInput(input, kNumBoxFrame);
    };
    // The step for 0 to 10 is 0.05, so the value goes from 5 to 5.05 at once. Two frames then pass
    // without a step and the third brings 5.1, where a string list would have stayed put.
    EXPECT_TRUE(push(1.0f)) << "the first frame of a push steps";
    EXPECT_FLOAT_EQ(mBox.GetValue(), 5.05f);
    EXPECT_FALSE(push(1.0f));
    EXPECT_FALSE(push(1.0f));
    EXPECT_TRUE(push(1.0f)) << "then each time the interval ran out";
    EXPECT_FLOAT_EQ(mBox.GetValue(), 5.1f);
    EXPECT_FALSE(push(0.0f));
    EXPECT_EQ(mBox.mRepeatTimer, mBox.mRepeatInterval) << "the timer keeps its value while nothing pushes";
}

TEST_F(GUIComponentNumBoxTest, BottomJustificationPlacesTheBoundsAsCenterDoes)
{
    mBox.SetPosition(Vector2(500.0f, 500.0f));
    mBox.mFixedWidth = 100;
    mBox.mFixedHeight = 40;
    mBox.mData.AddTextArea = false;
    mBox.mData.VerticalJustification = VerticalJustification::CENTER;
    const Rectangle centred = mBox.GetBounds();
    // Centred on 500, the box starts at 500 - 50 = 450 across and 500 - 20 = 480 down.
    EXPECT_EQ(centred, Rectangle(450, 480, 100, 40));
    mBox.mData.VerticalJustification = VerticalJustification::BOTTOM;
    EXPECT_EQ(mBox.GetBounds(), centred);
}

TEST_F(GUIComponentNumBoxTest, ADropdownHasNoInputOfItsOwnAndPressesAsAnyComponent)
{
    GUIComponentDropdown dropdown(nullptr);
    EXPECT_EQ(dropdown.GetComponentType(), 1024u);
    dropdown.GetValueText()->SetText("1920 x 1080");
    InputHandler input(0);
    test::InputFrame({KeyboardButtonId::KeyD, KeyboardButtonId::Space});
    input.Update(0.0f);
    dropdown.Focus();
    // D moved the focused number box in the string list test, but here the dropdown ignores it and
    // keeps its text.
    EXPECT_FALSE(dropdown.HandleInput(input, kNumBoxFrame));
    EXPECT_EQ(dropdown.GetValueText()->GetText(), "1920 x 1080");
    int presses = 0;
    dropdown.mPressedComponentCallbacks.push_back([&presses](GUIComponent*) { ++presses; });
    // Pressing goes through the general component callbacks, so it works even though the dropdown
    // handles no keys.
    EXPECT_TRUE(dropdown.Press(Vector2()));
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace vel
