// The input watcher's windows over the platform input system, with and without a virtual pad.
#include "Code/Debug/InputWatcher.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/Helpers/Color.h"

#include "Code/GUI/Input/InputFrames.h"
#include "Linux/Code/VirtualGamepad.h"
#include "Support/ImGuiCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using testing::HasSubstr;
using testing::Not;

// Feeds the platform input state, either through a virtual SDL pad or by setting an axis directly,
// and checks what the input watcher makes of it. The rows are read as data through
// ReadInputWatcherRow, while the windows are drawn in a captured ImGui frame whose text, tabs and
// window names are then searched. A virtual pad's changes show only after an input update, and the
// captured names only after a frame. The dead zone and the input state are shared, so the fixture
// resets them after each test.
bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Finds a row by its label, so the tests do not depend on the table's order. An unknown label
// fails the test but still returns an empty row, and the caller runs on.
InputWatcherRow Row(uint8_t slot, const char* label)
{
    for (int32_t row = 0; row < kInputWatcherRowCount; ++row)
    {
        const InputWatcherRow shown = ReadInputWatcherRow(slot, row);
        if (std::string(shown.mLabel) == label)
            return shown;
    }
    ADD_FAILURE() << "no row " << label;
    return {};
}

class InputWatcherTest : public testing::Test
{
protected:
    void TearDown() override
    {
        ConfigOptions::DeadZone = 0.27f;
        // Values set directly on a slot belong to no pad that could be detached, so they have to
        // be cleared here.
        ClearPlatformInputState();
    }

    // Members are built in this order and destroyed in reverse, so the input system outlives the
    // ImGui capture.
    test::InputSystemScope mInputSystem;
    test::ImGuiCapture mImGui;
};

TEST_F(InputWatcherTest, WithoutPadsEverySlotHasARedTabAndNoDiagramWindow)
{
    const std::string text = mImGui.Frame([] { DrawInputWatcher(); });
    const std::vector<std::string> tabs = test::ImGuiCapture::DrawnTabs();
    for (const char* label : {"Pad: 0", "Pad: 1", "Pad: 2", "Pad: 3", "Pad: 4"})
        EXPECT_TRUE(Contains(tabs, label)) << label;
    EXPECT_THAT(text, HasSubstr("Status: Not Connected"));
    EXPECT_THAT(text, HasSubstr("Gamepad: <none>"));
    // The table still lists every control of the empty slot.
    EXPECT_THAT(text, HasSubstr("Dpad Down"));
    const std::vector<std::string> windows = test::ImGuiCapture::DrawnWindows();
    EXPECT_TRUE(Contains(windows, "Input Watcher"));
    // rfind with position 0 can match only at the start of the name, so this is a prefix test.
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(),
                             [](const std::string& name) { return name.rfind("Controller", 0) == 0; }));

    // The red of the empty tabs, scaled alpha and all.
    const Color red(187, 30, 16, 255);
    // Each component is multiplied and cut: 187 * 0.8 = 149.6 gives 149, and 16 * 0.8 = 12.8 gives
    // 12. The alpha is scaled as well, 255 to 204.
    EXPECT_EQ(Color::Scaled(red, 0.8f), Color(149, 24, 12, 204));
    EXPECT_EQ(Color::Scaled(red, 0.4f).Alpha(), 102);
    EXPECT_EQ(Color::Scaled(red, 0.6f).Alpha(), 153);
    // Above 1 the result is capped: 187 doubled would be 374 and stops at 255.
    EXPECT_EQ(Color::Scaled(red, 2.0f), Color(255, 60, 32, 255));
}

TEST_F(InputWatcherTest, AConnectedPadShowsItsStickAndGetsAControllerWindow)
{
    test::VirtualGamepad pad(0x045E, 0x02EA, "Watched Pad");
    ASSERT_TRUE(pad.IsAttached());
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    // The pad's axes and button reach PlatformInput only through this update, so every read comes
    // after it.
    test::UpdateInput();
    ASSERT_TRUE(PlatformInput::IsGamepadConnected(0));

    const InputWatcherRow leftX = Row(0, "Left X");
    EXPECT_NEAR(std::stof(leftX.mValue), 1.0f, 1e-3f);
    EXPECT_TRUE(leftX.mActive);
    EXPECT_FALSE(Row(0, "Left Y").mActive);
    // The right stick's rows read its own two axes (SDL's y grows downward, ours upward).
    EXPECT_FALSE(Row(0, "Right X").mActive);
    EXPECT_TRUE(Row(0, "Right Y").mActive);
    EXPECT_EQ(Row(0, "A").mValue, "1");
    EXPECT_TRUE(Row(0, "A").mActive);
    EXPECT_EQ(Row(0, "B").mValue, "0");

    const std::string text = mImGui.Frame([] { DrawInputWatcher(); });
    EXPECT_THAT(text, HasSubstr("Status: Connected"));
    EXPECT_THAT(text, HasSubstr("Gamepad: Watched Pad"));
    EXPECT_THAT(text, Not(HasSubstr("<none>")));
    EXPECT_TRUE(Contains(test::ImGuiCapture::DrawnWindows(), "Controller 0"));
    pad.Detach();
    // One more update lets the input system handle the pad's removal before the fixture takes the
    // system down.
    test::UpdateInput();
}

TEST_F(InputWatcherTest, AnAxisLightsItsRowOnlyBeyondTheDeadZone)
{
    // 0.25 has an exact float value, so the cases at plus and minus 0.25 sit right on the limit
    // and show that the limit itself is still inactive.
    ConfigOptions::DeadZone = 0.25f;
    const struct
    {
        float mValue;
        bool mActive;
    } cases[] = {{0.25f, false}, {-0.25f, false}, {0.2501f, true}, {-0.9f, true}, {0.0f, false}};
    for (const auto& c : cases)
    {
        // Slot 3 has no pad. The row reads the stored state, so it works without a connection.
        PlatformInput::SetAxis(InputDeviceKind::Gamepad, GamepadButtonId::RightStickX, c.mValue, 3);
        EXPECT_EQ(Row(3, "Right X").mActive, c.mActive) << c.mValue;
    }
    // Triggers read the analogue value kept on their buttons.
    PlatformInput::SetAxis(InputDeviceKind::Gamepad, GamepadButtonId::LeftTrigger, 0.5f, 3);
    EXPECT_EQ(Row(3, "L2/LT").mValue, "0.500000");
}

TEST(InputWatcherDiagramTest, TheDiagramScalesByTheSmallerRatio)
{
    EXPECT_FLOAT_EQ(GetControllerDiagramUnit(541.0f, 294.0f), 1.0f);
    // Twice the width at the same height keeps the scale.
    EXPECT_FLOAT_EQ(GetControllerDiagramUnit(1082.0f, 294.0f), 1.0f);
    EXPECT_FLOAT_EQ(GetControllerDiagramUnit(1082.0f, 588.0f), 2.0f);
    // The width ratio is 270.5 / 541 = 0.5 and the height ratio 588 / 294 = 2. The smaller one
    // wins, so the diagram fits both ways.
    EXPECT_FLOAT_EQ(GetControllerDiagramUnit(270.5f, 588.0f), 0.5f);
}

}  // namespace
}  // namespace vel
