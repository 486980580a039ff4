/*
 * Checks which glyph id a control or a gamepad button resolves to under the different controls
 * styles. The fixture fills the static Controls registry before a test and empties it afterwards;
 * in between, a test steers the lookup through ConfigOptions::ControlsStyle and the gamepad-active
 * flag. Glyphs are asked for by control, by button in the current style, by button and controller
 * model, or by translating an Xbox id already placed in content. Expected ids are HashGuids built
 * from path names, so a comparison needs no loaded texture.
 */
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/Helpers/HashGuid.h"

#include "Code/Debug/ConfigOptionTestSupport.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
class InputGlyphsTest : public testing::Test
{
protected:
    void SetUp() override { Controls::Initialize(); }
    // The gamepad-active flag and the style option are process-wide, so both go back here; a test
    // that left the flag on would change what ControlsStyle_Auto shows in the next one.
    void TearDown() override
    {
        Controls::Shutdown();
        Controls::SetGamepadActive(false);
        test::RestoreEveryOptionDefault();
    }

    static HashGuid GlyphOf(const Control& control, float* scale = nullptr)
    {
        HashGuid glyph;
        float glyphScale = 0.0f;
        // Starts at -1 so that the check for 0 below proves GetGlyph wrote the value rather than
        // left it alone.
        float extraWidth = -1.0f;
        control.GetGlyph(glyph, glyphScale, extraWidth);
        EXPECT_EQ(extraWidth, 0.0f);
        if (scale != nullptr)
            *scale = glyphScale;
        return glyph;
    }
    // The pointer is dereferenced unchecked, so the name must belong to a registered control and
    // the registry must still be filled.
    static const Control& Named(const char* name) { return *Controls::GetControl(HashGuid(name)); }
};

TEST_F(InputGlyphsTest, EachStyleShowsItsOwnSet)
{
    struct Case
    {
        const char* mStyle;
        const char* mRush;
        const char* mStart;
    };
    // Rush has both a key and a pad binding, so its glyph shows which side the style picks. Start
    // is asked for as a pad button and needs a pad picture even in keyboard style, where it comes
    // from the plain Xbox file and not the xb1 one of TypeA. Auto matches the keyboard row because
    // no gamepad is active yet.
    const Case cases[] = {
        {"ControlsStyle_TypeA", "Glyphs/XboxController/FaceButton_A_Color",
         "Glyphs/XboxController/xboxController_xb1_Start"},
        {"ControlsStyle_TypeB", "Glyphs/PS4Controller/ps4ControllerX", "Glyphs/PS4Controller/ps4ControllerStart"},
        {"ControlsStyle_TypeC", "Glyphs/SwitchController/switchControllerA",
         "Glyphs/SwitchController/switchControllerPlus"},
        {"ControlsStyle_KeyboardMouse", "Glyphs/KeyboardMouse/Key_Space", "Glyphs/XboxController/xboxControllerStart"},
        {"ControlsStyle_Auto", "Glyphs/KeyboardMouse/Key_Space", "Glyphs/XboxController/xboxControllerStart"},
    };
    for (const Case& c : cases)
    {
        ConfigOptions::ControlsStyle = c.mStyle;
        EXPECT_EQ(GlyphOf(Named("Rush")), HashGuid(c.mRush)) << c.mStyle;
        EXPECT_EQ(Controls::GetGamepadGlyph(GamepadButtonId::Start), HashGuid(c.mStart)) << c.mStyle;
    }
    // The option is the same as in the last row above; the flag alone moves Rush from Key_Space to
    // the A button.
    ConfigOptions::ControlsStyle = "ControlsStyle_Auto";
    Controls::SetGamepadActive(true);
    EXPECT_TRUE(Controls::IsGamepadStyle());
    EXPECT_EQ(GlyphOf(Named("Rush")), HashGuid("Glyphs/XboxController/FaceButton_A_Color")) << "no player: Xbox";
    float scale = 0.0f;
    // A control bound only to keys gets the unknown-button glyph in gamepad style instead of
    // falling back to its key picture.
    EXPECT_EQ(GlyphOf(Named("MoveUp"), &scale), GetUnknownButtonGlyph()) << "no gamepad binding";
    EXPECT_EQ(scale, 0.4f);
}

TEST_F(InputGlyphsTest, ModelsPickTheirSets)
{
    // The model number overrides the style, which is left at its default here. Models 0 and 1 give
    // PlayStation pictures, 4 and -1 Xbox ones, and 5 a Switch one.
    EXPECT_EQ(Controls::GetGamepadGlyphForModel(GamepadButtonId::Start, 1),
              HashGuid("Glyphs/PS4Controller/ps4ControllerStart"));
    EXPECT_EQ(Controls::GetGamepadGlyphForModel(GamepadButtonId::Back, 4),
              HashGuid("Glyphs/XboxController/xboxController_xb1_Back"));
    EXPECT_EQ(Controls::GetGamepadGlyphForModel(GamepadButtonId::RightThumbstick, 5),
              HashGuid("Glyphs/SwitchController/switchControlleRLS"));
    EXPECT_EQ(Controls::GetGamepadGlyphForModel(GamepadButtonId::A, -1),
              HashGuid("Glyphs/XboxController/FaceButton_A_Color"));
    EXPECT_EQ(Controls::GetGamepadGlyphForModel(GamepadButtonId::BigButton, 0),
              HashGuid("Glyphs/PS4Controller/ps4ControllerTouch"));
    // A button with no picture for the model gives a default HashGuid, not the unknown-button
    // glyph, so callers have to handle an empty id.
    EXPECT_EQ(Controls::GetGamepadGlyphForModel(GamepadButtonId::BigButton, 2), HashGuid());
    EXPECT_EQ(Controls::GetGamepadGlyphForModel(GamepadButtonId::Unnamed, 0), HashGuid());

    // The sum over the sets catches a row lost from or added to one of them; adding a glyph means
    // raising this total.
    size_t rows = 0;
    for (const auto& set : Controls::sGamepadGlyphs)
        rows += set.second.size();
    EXPECT_EQ(rows, 91u);
    // Runs with no Shutdown before it, so a fill that added to the old rows could not keep the
    // count at 19.
    Controls::Initialize();
    EXPECT_EQ(Controls::sGamepadGlyphs.at(kGamepadGlyphsPlayStation).size(), 19u) << "a second fill rebuilds";
}

TEST_F(InputGlyphsTest, XboxGlyphsInContentTranslateToTheCurrentStyle)
{
    ConfigOptions::ControlsStyle = "ControlsStyle_TypeC";
    EXPECT_EQ(Controls::TranslateGlyph(HashGuid("Glyphs/XboxController/FaceButton_B_Color")),
              HashGuid("Glyphs/SwitchController/switchControllerB"));
    const HashGuid playStation("Glyphs/PS4Controller/ps4ControllerX");
    // Translation starts from Xbox ids only: the PlayStation id belongs to no button (-1) and so
    // comes back unchanged.
    EXPECT_EQ(Controls::TranslateGlyph(playStation), playStation);
    EXPECT_EQ(Controls::FindGamepadButtonOfGlyph(playStation), -1);
    // TearDown calls Shutdown again, so it has to tolerate an already empty registry.
    Controls::Shutdown();
    const HashGuid xbox("Glyphs/XboxController/FaceButton_B_Color");
    EXPECT_EQ(Controls::TranslateGlyph(xbox), xbox) << "without glyph sets every id is its own";
}

TEST_F(InputGlyphsTest, GamepadStyleGlyphsOfBindings)
{
    ConfigOptions::ControlsStyle = "ControlsStyle_TypeB";
    Control unnamed;
    unnamed.SetGamepadButton(GamepadButtonId::Unnamed);
    float scale = 0.0f;
    // An explicit Unnamed binding differs from having none: the id is empty and the scale 1, where
    // MoveUp above gets the unknown-button glyph at 0.4.
    EXPECT_EQ(GlyphOf(unnamed, &scale), HashGuid());
    EXPECT_EQ(scale, 1.0f);
    Control shoulder;
    shoulder.SetGamepadButton(GamepadButtonId::LeftShoulder);
    EXPECT_EQ(GlyphOf(shoulder, &scale), HashGuid("Glyphs/PS4Controller/ps4ControllerL1"));
    EXPECT_EQ(scale, 0.4f);
}

TEST_F(InputGlyphsTest, KeyboardStyleGlyphsOfBindings)
{
    using namespace KeyboardButtonId;
    ConfigOptions::ControlsStyle = "ControlsStyle_KeyboardMouse";
    struct Case
    {
        std::vector<KeyCode> mKeys;
        MouseButtonCode mMouse;
        HashGuid mGlyph;
    };
    // A mouse button with a picture wins over a key, so KeyA with button 1 shows the right mouse
    // button. Code 9 has no picture, so that row falls through to Escape. A key without its own
    // picture, and a control with no binding, both end at the blank key.
    const Case cases[] = {
        {{KeyA}, 1, HashGuid("Glyphs/KeyboardMouse/RightMouse")},
        {{}, 6, HashGuid("Glyphs/KeyboardMouse/MiddleMouse_Down")},
        {{Insert}, kMouseButtonNone, GetBlankKeyGlyph()},
        {{KeyA}, kMouseButtonNone, GetBlankKeyGlyph()},
        {{}, kMouseButtonNone, GetBlankKeyGlyph()},
        {{LeftShift}, kMouseButtonNone, HashGuid("Glyphs/KeyboardMouse/Key_Shift")},
        {{RightShift}, kMouseButtonNone, HashGuid("Glyphs/KeyboardMouse/Key_Shift")},
        {{Escape}, 9, HashGuid("Glyphs/KeyboardMouse/Key_Esc")},
    };
    for (const Case& c : cases)
    {
        Control control;
        control.mKeys = c.mKeys;
        control.mMouseButton = c.mMouse;
        EXPECT_EQ(GlyphOf(control), c.mGlyph) << c.mMouse << " " << c.mKeys.size();
    }
}

}  // namespace
}  // namespace vel
