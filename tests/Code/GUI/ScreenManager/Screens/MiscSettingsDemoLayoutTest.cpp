// The options menu on the demo's own layouts: every kind of value row edited with the pad and the
// keys, a slider taking the mouse along its drawn track, one label colour and the open category's
// marker, the keys walking the page with the selection shown, and the places of the components in
// a letterboxed window.
#include "Code/GUI/ScreenManager/Screens/MiscSettingsScreen.h"
#include "Code/GUI/ScreenManager/Screens/MiscSettingsScreenTestSupport.h"

#include "Code/Debug/ConfigOptionSettings.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentOptionFrame.h"
#include "Code/GUI/GenericComponents/GUIComponentSlider.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/Player.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Platform/Os/FileSystem.h"

#include "Code/GUI/Input/InputFrames.h"
#include "Support/LetterboxPlaces.h"
#include "Support/TempDir.h"
#include "Support/TextureDrawScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vel
{
namespace
{

// The screen on the demo's own layouts, with the pictures its rows ask for at the demo's sizes, and
// one player's input driven a frame at a time as the window would.
class MiscSettingsDemoLayoutTest : public MiscSettingsScreenTest
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        MiscSettingsScreenTest::SetUp();
        FileSystem::SetResourceDirectory(kResourceGame, test::DataPath("../../Content/Game"));
        // The layouts' sounds name cues of the demo's banks, which these tests do not load.
        ConfigOptions::DisableAudio = true;
        mDraw.MakeTexture("GUI/SliderTrack", 101, 64);
        mDraw.MakeTexture("GUI/SliderFill", 101, 64);
        mDraw.MakeTexture("GUI/Button", 240, 48);
        mDraw.MakeTexture("GUI/Toggle_On", 64, 32);
        mDraw.MakeTexture("GUI/Toggle_Off", 64, 32);
        mDraw.MakeTexture("GUI/HUD/tooltip_arrow", 16, 16);
        mDraw.MakeTexture("GUI/Cursor", 32, 32);
        mDraw.MakeTexture("Fx/Glow", 32, 32);
        Resolution::sDesignWidth = 1920;
        Resolution::sDesignHeight = 1080;
        Resolution::Resize(1920, 1080);
    }
    void TearDown() override
    {
        MiscSettingsScreenTest::TearDown();
        ClearPlatformInputState();
        Resolution::sDesignWidth = mSavedDesign.first;
        Resolution::sDesignHeight = mSavedDesign.second;
        Resolution::Resize(1920, 1080);
    }

    // One update of the screen's input, as the game runs it, with exactly these keys and pad
    // buttons down, and with the mouse's left button going down over `clicked` when one is given:
    // the input is read, the player's input-method detection follows (a click, or a key that moves
    // nothing, puts the game in the keyboard-and-mouse mode), then the menu takes the input.
    bool Frame(MiscSettingsScreen* screen, std::initializer_list<KeyCode> keys,
               std::initializer_list<PadButtonCode> pad = {}, GUIComponent* clicked = nullptr)
    {
        if (clicked != nullptr)
            test::InputFrame(keys, {0});
        else
            test::InputFrame(keys);
        for (const PadButtonCode button : {GamepadButtonId::A, GamepadButtonId::B, GamepadButtonId::DPadLeft,
                                           GamepadButtonId::DPadRight, GamepadButtonId::DPadDown})
            mInput.SetGamepadButtonState(button, std::find(pad.begin(), pad.end(), button) != pad.end());
        mInput.Update(kFrame);
        if (clicked != nullptr)
            mInput.mCursor.SetPosition(clicked->GetPosition());
        if (Player::DetectKeyboardMouseActivity(mInput))
            ConfigOptions::UseMouse = true;
        return screen->HandleInput(&mInput, kFrame);
    }

    static GUIComponent* Row(MiscSettingsScreen* screen, const std::string& option)
    {
        for (GUIComponent* row : screen->mRows)
            if (row->mTag == option)
                return row;
        return nullptr;
    }

    // Whether the row shows that it has the selection: a toggle's text, a slider's or a number
    // box's label in the selected colour.
    static bool ShowsSelection(MiscSettingsScreen* screen, GUIComponent* row)
    {
        if (auto* toggle = dynamic_cast<GUIComponentButton*>(row))
            return toggle->IsSelected();
        if (auto* slider = dynamic_cast<GUIComponentSlider*>(row))
            return slider->GetLabel()->mIsSelected && screen->GetSelectedComponent() == row;
        if (auto* frame = dynamic_cast<GUIComponentOptionFrame*>(row))
            return frame->GetLabel()->mIsSelected && screen->GetSelectedComponent() == row;
        return false;
    }

    // The label's colour a row draws its name in.
    static uint32_t LabelColour(GUIComponent* row)
    {
        if (auto* toggle = dynamic_cast<GUIComponentButton*>(row))
            return toggle->GetTextBox()->mTextColor.ToArgb();
        if (auto* slider = dynamic_cast<GUIComponentSlider*>(row))
            return slider->GetLabel()->mTextColor.ToArgb();
        return dynamic_cast<GUIComponentOptionFrame*>(row)->GetLabel()->mTextColor.ToArgb();
    }

    test::InputSystemScope mInputSystem;
    test::TextureDrawScope mDraw;
    InputHandler mInput{0};
    const std::pair<int32_t, int32_t> mSavedDesign{Resolution::sDesignWidth, Resolution::sDesignHeight};
};

// Every kind of row that holds a value is changed with the pad and with the keys: A or Enter edits
// the row (the keys' press has put the game in the keyboard-and-mouse mode by then, as the
// player's input does), Left lowers the value, B or Escape ends the edit with the row still
// selected and the settings open, and Left then changes the value no more. A click on the row
// never starts an edit, and the mouse taken up ends one.
TEST_F(MiscSettingsDemoLayoutTest, EveryValueRowIsEditedWithThePadAndTheKeys)
{
    struct Case
    {
        int32_t mCategory;
        const char* mOption;
        int32_t mLeftFrames;  // frames Left is held; a number box of steps takes one per press
    };
    const Case cases[] = {
        {kAudio, "MasterVolume", 30},          // slider
        {kAudio, "AmbienceDistanceMax", 1},    // number box over a float range
        {kAudio, "AudioMaxVirtualVoices", 1},  // number box of whole numbers
        {0x80, "ControlsStyle", 1},            // number box stepping through texts
    };
    // The option's value as a number (a text by its position among the choices).
    const auto value = [](const char* option) {
        const ConfigOption* found = ConfigOptions::FindOption(option);
        if (const auto* text = std::get_if<std::string*>(&found->mVariable))
            return **text == "ControlsStyle_TypeA" ? 2.0f : (**text == "ControlsStyle_KeyboardMouse" ? 1.0f : -1.0f);
        if (const auto* integer = std::get_if<int32_t*>(&found->mVariable))
            return static_cast<float>(**integer);
        return *std::get<float*>(found->mVariable);
    };
    for (const bool pad : {true, false})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.mOption) + (pad ? " pad" : " keys"));
            ConfigOptions::ControlsStyle = "ControlsStyle_TypeA";
            mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
            MiscSettingsScreen* screen = Open(c.mCategory);
            GUIComponent* row = Row(screen, c.mOption);
            ASSERT_NE(row, nullptr);
            ConfigOptions::UseMouse = false;
            screen->MoveCursorToComponent(&mInput, row);
            Frame(screen, {});
            ASSERT_EQ(screen->GetSelectedComponent(), row);

            // The mouse's click on the row changes it by its track or arrows, never by an edit.
            Frame(screen, {}, {}, row);
            Frame(screen, {});
            EXPECT_EQ(screen->mEditedRow, nullptr);
            EXPECT_TRUE(ConfigOptions::UseMouse);

            // The keys or the pad brought the cursor back onto the row.
            ConfigOptions::UseMouse = false;
            screen->MoveCursorToComponent(&mInput, row);
            if (pad)
                Frame(screen, {}, {GamepadButtonId::A});
            else
                Frame(screen, {KeyboardButtonId::Enter});
            ASSERT_EQ(screen->mEditedRow, row);
            Frame(screen, {});
            const float before = value(c.mOption);
            for (int32_t i = 0; i < c.mLeftFrames; ++i)
            {
                if (pad)
                    Frame(screen, {}, {GamepadButtonId::DPadLeft});
                else
                    Frame(screen, {KeyboardButtonId::Left});
            }
            Frame(screen, {});
            const float edited = value(c.mOption);
            EXPECT_LT(edited, before);
            EXPECT_EQ(screen->mEditedRow, row) << "Left changes the row, it does not leave it";

            if (pad)
                Frame(screen, {}, {GamepadButtonId::B});
            else
                Frame(screen, {KeyboardButtonId::Escape});
            EXPECT_EQ(screen->mEditedRow, nullptr);
            EXPECT_FALSE(Leaving(screen)) << "the Cancel that ends the edit does not close the settings";
            Frame(screen, {});
            EXPECT_EQ(screen->GetSelectedComponent(), row);
            EXPECT_TRUE(ShowsSelection(screen, row));
            if (pad)
                Frame(screen, {}, {GamepadButtonId::DPadLeft});
            else
                Frame(screen, {KeyboardButtonId::Left});
            Frame(screen, {});
            EXPECT_EQ(value(c.mOption), edited) << "Left after the edit moves the selection, not the value";

            // In an edit, the mouse's click ends it and acts on the menu.
            if (pad)
                Frame(screen, {}, {GamepadButtonId::A});
            else
                Frame(screen, {KeyboardButtonId::Enter});
            ASSERT_EQ(screen->mEditedRow, row);
            Frame(screen, {}, {}, row);
            EXPECT_EQ(screen->mEditedRow, nullptr);
        }
    }
}

// A slider takes the mouse along its whole drawn track: the track picture of the demo (101 pixels, a
// 96-pixel bar) is drawn stretched to the 240-unit bar, and holding Select at either end of the
// drawn bar gives 0 % and 100 %; beside the track the value stays.
TEST_F(MiscSettingsDemoLayoutTest, ASliderTakesTheMouseAlongItsWholeDrawnTrack)
{
    MiscSettingsScreen* screen = Open(kAudio);
    auto* slider = dynamic_cast<GUIComponentSlider*>(Row(screen, "MasterVolume"));
    ASSERT_NE(slider, nullptr);
    slider->mAwaitSelectRelease = false;
    const Rectangle track = slider->GetBackImage()->GetScreenBounds();
    EXPECT_EQ(track.width, 252) << "101 pixels stretched 2.5 times";
    ConfigOptions::UseMouse = true;
    struct Case
    {
        float mX;  // from the track's left edge
        float mValue;
    };
    const float bar = 240.0f;  // the 96-pixel bar of the picture, stretched
    const Case cases[] = {{2.0f, 0.0f}, {bar - 2.0f, 1.0f}, {bar / 2.0f, -1.0f}, {-6.0f, -2.0f}, {bar + 20.0f, -2.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mX);
        slider->SetValue(0.3f, false);
        test::InputFrame({}, {0});
        mInput.Update(kFrame);
        mInput.mCursor.SetPosition(Vector2(static_cast<float>(track.x) + c.mX, static_cast<float>(track.y + 12)));
        slider->HandleInput(mInput, kFrame);
        if (c.mValue >= 0.0f)
            EXPECT_EQ(slider->GetValue(), c.mValue);
        else if (c.mValue == -1.0f)
            EXPECT_NEAR(slider->GetValue(), 0.5f, 0.05f) << "the middle of the bar";
        else
            EXPECT_EQ(slider->GetValue(), 0.3f) << "beside the track nothing changes";
        if (c.mValue > -2.0f)
        {
            EXPECT_EQ(ConfigOptions::MasterVolume, slider->GetValue()) << "the option follows";
        }
        test::InputFrame({});
    }
}

// The value the player sets is the one written, even when it equals what a switch gave at the
// start: the settings file held 0.25, the start had -MasterVolume=0.75, and the player slides to
// 0.5 and back to 0.75 in one visit. Untouched, the switch's value is never written.
TEST_F(MiscSettingsDemoLayoutTest, ThePlayersValueIsWrittenEvenWhenItEqualsTheSwitchs)
{
    ConfigOptions::MasterVolume = 0.25f;
    ConfigOptions::RecordCommandLineChanges([] { ConfigOptions::MasterVolume = 0.75f; });
    const auto written = [] {
        const std::string text = ConfigOptions::BuildSettingsText(ConfigOptions::SettingsFile::Global);
        const size_t at = text.find("MasterVolume = ");
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    };
    MiscSettingsScreen* screen = Open(kAudio);
    auto* slider = dynamic_cast<GUIComponentSlider*>(Row(screen, "MasterVolume"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(written(), "MasterVolume = 0.250000") << "the switch alone is not written";
    for (const float value : {0.5f, 0.75f})
    {
        slider->SetValue(value, false);
        screen->SliderOptionValueChanged(slider);
    }
    EXPECT_EQ(ConfigOptions::MasterVolume, 0.75f);
    EXPECT_EQ(written(), "MasterVolume = 0.750000");
    ConfigOptions::ForgetCommandLineChanges();
}

// The Audio page's labels are all in one colour, the toggles' too after a press; the open category
// shows its marker beside its button, after the mouse left it as before.
TEST_F(MiscSettingsDemoLayoutTest, ThePagesRowsShareOneLabelColourAndTheOpenCategoryIsMarked)
{
    MiscSettingsScreen* screen = Open(kAudio);
    ASSERT_EQ(screen->mRows.size(), 15u);
    const auto colours = [&] {
        std::set<uint32_t> found;
        for (GUIComponent* row : screen->mRows)
            found.insert(LabelColour(row));
        return found;
    };
    EXPECT_EQ(colours().size(), 1u);
    screen->ToggleOptionPressed(Row(screen, "AllowPlaySpeech"));
    EXPECT_EQ(colours().size(), 1u) << "a press refreshes the rows";
    EXPECT_EQ(LabelColour(Row(screen, "AllowPlaySpeech")), LabelColour(Row(screen, "MasterVolume")));

    for (GUIComponentButton* category : {screen->mAudioOptionsButton, screen->mGameplayOptionsButton})
    {
        Press(category);
        screen->ClearMouseOver();
        const Vector2 marker = screen->mActiveMarker->GetPosition();
        EXPECT_EQ(marker.y, category->GetPosition().y);
        EXPECT_LT(marker.x, static_cast<float>(category->GetBounds().x)) << "beside the button, left of it";
        EXPECT_FALSE(screen->mActiveMarker->mData.Graphic.empty());
        EXPECT_GT(screen->mActiveMarker->mTargetOpacity, 0.0f);
    }
}

// The keys and the pad walk the page with the selection always shown: Right from the category
// column onto the first row, Down row by row to the last one and on to the page's Down arrow, Left
// back to the open category's button, Right back to the row last on. The cursor stays where they
// put it, also when the game was in the keyboard-and-mouse mode before.
TEST_F(MiscSettingsDemoLayoutTest, TheKeysWalkThePageForwardWithTheSelectionShown)
{
    MiscSettingsScreen* screen = Open(kAudio);
    ConfigOptions::UseMouse = true;
    const auto press = [&](KeyCode key) {
        Frame(screen, {key});
        Frame(screen, {});
    };
    press(KeyboardButtonId::Right);
    EXPECT_FALSE(ConfigOptions::UseMouse);
    for (int32_t i = 0; i < screen->mVisibleRows; ++i)
    {
        GUIComponent* row = screen->mRows[static_cast<size_t>(i)];
        SCOPED_TRACE(row->mTag);
        EXPECT_EQ(screen->GetSelectedComponent(), row);
        EXPECT_TRUE(ShowsSelection(screen, row));
        press(KeyboardButtonId::Down);
    }
    EXPECT_EQ(screen->GetSelectedComponent(), screen->mDownArrow) << "past the page's last row";
    press(KeyboardButtonId::Up);
    GUIComponent* last = screen->mRows[static_cast<size_t>(screen->mVisibleRows - 1)];
    EXPECT_EQ(screen->GetSelectedComponent(), last);
    press(KeyboardButtonId::Left);
    EXPECT_EQ(screen->GetSelectedComponent(), screen->mAudioOptionsButton);
    press(KeyboardButtonId::Right);
    EXPECT_EQ(screen->GetSelectedComponent(), last);
    EXPECT_TRUE(ShowsSelection(screen, last));
}

// In a window of another shape than the design's (1024 x 768: 4:3), the picture stands in the
// middle between bars: every component of the screen is drawn inside it, each where it is at 16:9
// plus the bar's height, whether the screen was built in that window or the window changed while
// it was open.
TEST_F(MiscSettingsDemoLayoutTest, InALetterboxedWindowEveryComponentKeepsItsPlaceInThePicture)
{
    const auto positions = [](MiscSettingsScreen* screen) { return test::PlacesOf(screen->GetComponents()); };
    const std::vector<Vector2> wide = positions(Open(kAudio));
    MiscSettingsScreen* screen = nullptr;
    test::ForBothLetterboxRoads(
        [&] {
            mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
            screen = Open(kAudio);
        },
        [this]() -> ScreenManager& { return *mScreens; },
        [&](Vector2 bar) {
            test::ExpectLetterboxedPlaces(screen->GetComponents(), wide, bar);
            test::ExpectCoversTheWindow(screen->mBack->GetBounds(), bar);
            const std::vector<Vector2> boxed = positions(screen);
            screen->RefreshScrollWindow();
            EXPECT_EQ(positions(screen), boxed) << "the rows' window places them the same";
        });
}

}  // namespace
}  // namespace vel
