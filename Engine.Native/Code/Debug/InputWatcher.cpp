/*
 * Draws the debug view of the gamepads: first a window with a tabbed table, then a controller
 * picture for each connected slot. The table takes its text and highlights from
 * ReadInputWatcherRow, which looks a row up in kRows and polls the pad, while the picture polls
 * through the same two helpers, PadDown and Axis. Shapes go through Diagram, which turns the
 * picture's own units into screen positions. No pad state is kept between calls, so a released
 * button or an unplugged pad shows at the next draw.
 */
#include "Code/Debug/InputWatcher.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/Helpers/Color.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vel
{
namespace
{
namespace Pad = GamepadButtonId;

constexpr Color kStatusGreen{51, 165, 50, 255};
constexpr Color kStatusRed{187, 30, 16, 255};
constexpr Color kRowHighlight{255, 90, 90, 187};
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kPressedRed{255, 0, 0, 255};
constexpr Color kStickButton{233, 150, 122, 255};
constexpr Color kBackStart{106, 90, 205, 255};
constexpr Color kButtonX{95, 158, 160, 255};
constexpr Color kButtonB{233, 150, 122, 255};
constexpr Color kButtonY{218, 165, 32, 255};
constexpr Color kButtonA{124, 252, 0, 255};

// These two are both the window's first size and the coordinate space DrawDiagram is laid out in,
// so changing one affects the picture's scale as well as the window.
constexpr float kDiagramWidth = 541.0f;
constexpr float kDiagramHeight = 294.0f;

// kRows is indexed by row number, so its order is the order on screen. Its length is fixed by
// kInputWatcherRowCount: raising the count without adding an entry would leave a row with a null
// label.
struct RowSource
{
    const char* mLabel;
    PadButtonCode mCode;
    // Chooses the read: true polls Axis and tests against the dead zone, false polls PadDown.
    bool mAxis;
};

// The triggers' rows read the analogue value the input system keeps on the trigger buttons.
constexpr RowSource kRows[kInputWatcherRowCount] = {
    {"A", Pad::A, false},
    {"B", Pad::B, false},
    {"X", Pad::X, false},
    {"Y", Pad::Y, false},
    {"Left X", Pad::LeftStickX, true},
    {"Left Y", Pad::LeftStickY, true},
    {"Right X", Pad::RightStickX, true},
    {"Right Y", Pad::RightStickY, true},
    {"Start", Pad::Start, false},
    {"Select", Pad::Back, false},
    {"L1/LB", Pad::LeftShoulder, false},
    {"L2/LT", Pad::LeftTrigger, true},
    {"L3/LS", Pad::LeftStick, false},
    {"R1/RB", Pad::RightShoulder, false},
    {"R2/RT", Pad::RightTrigger, true},
    {"R3/RS", Pad::RightStick, false},
    {"Dpad Left", Pad::DPadLeft, false},
    {"Dpad Right", Pad::DPadRight, false},
    {"Dpad Up", Pad::DPadUp, false},
    {"Dpad Down", Pad::DPadDown, false},
};

bool PadDown(uint8_t slot, PadButtonCode button)
{
    return PlatformInput::IsButtonDown(InputDeviceKind::Gamepad, button, slot);
}

float Axis(uint8_t slot, PadButtonCode axis)
{
    return PlatformInput::GetAxis(InputDeviceKind::Gamepad, axis, slot);
}

void DrawTable(uint8_t slot)
{
    if (!ImGui::BeginTable("input_watcher", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders))
        return;
    for (int32_t row = 0; row < kInputWatcherRowCount; ++row)
    {
        const InputWatcherRow shown = ReadInputWatcherRow(slot, row);
        ImGui::TableNextRow();
        // Has to follow TableNextRow, since it colours the current row; it replaces the stripe
        // that ImGuiTableFlags_RowBg gave it.
        if (shown.mActive)
            ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, ColorToImU32(kRowHighlight));
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(shown.mLabel);
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(shown.mValue.c_str());
    }
    ImGui::EndTable();
}

void DrawWatcherWindow()
{
    ImGui::SetNextWindowBgAlpha(ConfigOptions::DebugOverlayBackgroundAlpha);
    // ImGui wants End after every Begin, even one that returned false, but EndTabBar only after a
    // BeginTabBar that returned true. That is why End sits outside this block.
    if (ImGui::Begin("Input Watcher") && ImGui::BeginTabBar("Gamepads"))
    {
        for (uint8_t slot = 0; slot < kInputWatcherSlots; ++slot)
        {
            char label[16];
            snprintf(label, sizeof(label), "Pad: %d", slot);
            // Read once per slot and reused below, so the five colours pushed before the tab and
            // the five popped after it stay in balance.
            const bool connected = PlatformInput::IsGamepadConnected(slot);
            if (!connected)
            {
                ImGui::PushStyleColor(ImGuiCol_Tab, ColorToImVec4(Color::Scaled(kStatusRed, 0.8f)));
                ImGui::PushStyleColor(ImGuiCol_TabActive, ColorToImVec4(Color::Scaled(kStatusRed, 0.9f)));
                ImGui::PushStyleColor(ImGuiCol_TabHovered, ColorToImVec4(Color::Scaled(kStatusRed, 1.0f)));
                ImGui::PushStyleColor(ImGuiCol_TabUnfocusedActive, ColorToImVec4(Color::Scaled(kStatusRed, 0.6f)));
                ImGui::PushStyleColor(ImGuiCol_TabUnfocused, ColorToImVec4(Color::Scaled(kStatusRed, 0.4f)));
            }
            // True for the selected tab only, so at most one slot's table is built per call. The
            // tab colours must already be pushed here, because this call draws the tab.
            if (ImGui::BeginTabItem(label))
            {
                if (connected)
                    ImGui::TextColored(ColorToImVec4(kStatusGreen), "Status: %s", "Connected");
                else
                    ImGui::TextColored(ColorToImVec4(kStatusRed), "Status: %s", "Not Connected");
                ImGui::Text("Gamepad: %s", connected ? PlatformInput::GetGamepadName(slot) : "<none>");
                DrawTable(slot);
                ImGui::EndTabItem();
            }
            if (!connected)
                ImGui::PopStyleColor(5);
        }
        ImGui::EndTabBar();
    }
    ImGui::End();
}

// The diagram's shapes on the current window's draw list, at `origin` with `unit` per diagram unit.
class Diagram
{
public:
    Diagram(ImDrawList& list, ImVec2 origin, float unit) : mList(list), mOrigin(origin), mUnit(unit) {}

    // With the origin at (10, 20) and a unit of 2, the point (75, 20) lands at (160, 60).
    ImVec2 At(float x, float y) const { return ImVec2(mOrigin.x + x * mUnit, mOrigin.y + y * mUnit); }

    void Box(float x0, float y0, float x1, float y1, Color colour, bool filled) const
    {
        // Sorting the corners lets callers give them in either order: the Start box passes x from
        // 313 to 283 and is drawn from 283 to 313.
        const ImVec2 a = At(std::min(x0, x1), std::min(y0, y1));
        const ImVec2 b = At(std::max(x0, x1), std::max(y0, y1));
        if (filled)
            mList.AddRectFilled(a, b, ColorToImU32(colour));
        else
            mList.AddRect(a, b, ColorToImU32(colour), 0.0f, 0, 1.0f);
    }

    void Triangle(ImVec2 a, ImVec2 b, ImVec2 c, Color colour, bool filled) const
    {
        if (filled)
            mList.AddTriangleFilled(At(a.x, a.y), At(b.x, b.y), At(c.x, c.y), ColorToImU32(colour));
        else
            mList.AddTriangle(At(a.x, a.y), At(b.x, b.y), At(c.x, c.y), ColorToImU32(colour), 1.0f);
    }

    // The radius scales with the unit but the outline stays 1 pixel thick, as for the other
    // shapes. The segment count of 0 leaves it to ImGui to pick one from the radius.
    void Circle(float x, float y, float radius, Color colour, bool filled) const
    {
        if (filled)
            mList.AddCircleFilled(At(x, y), radius * mUnit, ColorToImU32(colour), 0);
        else
            mList.AddCircle(At(x, y), radius * mUnit, ColorToImU32(colour), 0, 1.0f);
    }

private:
    ImDrawList& mList;
    ImVec2 mOrigin;
    float mUnit;
};

constexpr float kStickRadius = 40.0f;
// Half the ring's radius, and also the knob's travel: pushed fully along one axis, the knob's
// centre is 20 units out and its edge just touches the ring at 40.
constexpr float kKnobRadius = kStickRadius / 2.0f;
constexpr float kFaceRadius = 0.45f * kStickRadius;

void DrawStick(const Diagram& d, uint8_t slot, float x, float y, PadButtonCode xAxis, PadButtonCode yAxis,
               PadButtonCode button)
{
    d.Circle(x, y, kStickRadius, kWhite, false);
    const float knobX = x + kKnobRadius * Axis(slot, xAxis);
    // Subtracted because screen y grows downwards, so a positive axis value moves the knob up. The
    // left stick at (100, 128) reading x 0.5 and y 1 puts the knob at (110, 108).
    const float knobY = y - kKnobRadius * Axis(slot, yAxis);
    d.Circle(knobX, knobY, kKnobRadius, kWhite, true);
    // One unit smaller than the knob, so a white rim remains around the pressed colour.
    if (PadDown(slot, button))
        d.Circle(knobX, knobY, kKnobRadius - 1.0f, kStickButton, true);
}

void DrawFaceButton(const Diagram& d, uint8_t slot, float x, float y, PadButtonCode button, Color colour)
{
    // The fill goes first so that the outline is drawn over it and stays visible while the button
    // is held.
    if (PadDown(slot, button))
        d.Circle(x, y, kFaceRadius, colour, true);
    d.Circle(x, y, kFaceRadius, kWhite, false);
}

void DrawPressedBox(const Diagram& d, uint8_t slot, float x0, float y0, float x1, float y1, PadButtonCode button,
                    Color colour)
{
    if (PadDown(slot, button))
        d.Box(x0, y0, x1, y1, colour, true);
    d.Box(x0, y0, x1, y1, kWhite, false);
}

void DrawDiagram(const Diagram& d, uint8_t slot)
{
    // Triggers fill from their left edge by their pull.
    d.Box(75.0f, 20.0f, 75.0f + 75.0f * Axis(slot, Pad::LeftTriggerAxis), 45.0f, kPressedRed, true);
    // The frame keeps its full width of 75 units whatever the pull; a pull of 0.4 fills it from 75
    // to 105.
    d.Box(75.0f, 20.0f, 150.0f, 45.0f, kWhite, false);
    d.Box(370.0f, 20.0f, 370.0f + 75.0f * Axis(slot, Pad::RightTriggerAxis), 45.0f, kPressedRed, true);
    d.Box(370.0f, 20.0f, 445.0f, 45.0f, kWhite, false);

    const ImVec2 leftShoulder[3] = {ImVec2(50.0f, 65.0f), ImVec2(150.0f, 65.0f), ImVec2(150.0f, 45.0f)};
    const ImVec2 rightShoulder[3] = {ImVec2(370.0f, 45.0f), ImVec2(370.0f, 65.0f), ImVec2(470.0f, 65.0f)};
    if (PadDown(slot, Pad::LeftShoulder))
        d.Triangle(leftShoulder[0], leftShoulder[1], leftShoulder[2], kPressedRed, true);
    d.Triangle(leftShoulder[0], leftShoulder[1], leftShoulder[2], kWhite, false);
    if (PadDown(slot, Pad::RightShoulder))
        d.Triangle(rightShoulder[0], rightShoulder[1], rightShoulder[2], kPressedRed, true);
    d.Triangle(rightShoulder[0], rightShoulder[1], rightShoulder[2], kWhite, false);

    DrawStick(d, slot, 100.0f, 128.0f, Pad::LeftStickX, Pad::LeftStickY, Pad::LeftStick);
    DrawPressedBox(d, slot, 213.0f, 118.0f, 243.0f, 138.0f, Pad::Back, kBackStart);
    DrawPressedBox(d, slot, 313.0f, 118.0f, 283.0f, 138.0f, Pad::Start, kBackStart);

    DrawFaceButton(d, slot, 389.0f, 128.0f, Pad::X, kButtonX);
    DrawFaceButton(d, slot, 461.0f, 128.0f, Pad::B, kButtonB);
    DrawFaceButton(d, slot, 425.0f, 92.0f, Pad::Y, kButtonY);
    DrawFaceButton(d, slot, 425.0f, 164.0f, Pad::A, kButtonA);

    struct DpadBox
    {
        float mX;
        float mY;
        PadButtonCode mButton;
    };
    // Top left corners of 20-unit boxes, placed evenly around (200, 225). A held direction is
    // drawn filled, a released one as an outline.
    const DpadBox dpad[] = {{160.0f, 215.0f, Pad::DPadLeft},
                            {220.0f, 215.0f, Pad::DPadRight},
                            {190.0f, 185.0f, Pad::DPadUp},
                            {190.0f, 245.0f, Pad::DPadDown}};
    for (const DpadBox& box : dpad)
        d.Box(box.mX, box.mY, box.mX + 20.0f, box.mY + 20.0f, kWhite, PadDown(slot, box.mButton));

    DrawStick(d, slot, 350.0f, 225.0f, Pad::RightStickX, Pad::RightStickY, Pad::RightStick);
}

void DrawControllerWindow(uint8_t slot)
{
    char title[24];
    // ImGui identifies a window by its title, so the slot number is what keeps the pads' windows
    // apart.
    snprintf(title, sizeof(title), "Controller %d", slot);
    ImGui::SetNextWindowBgAlpha(ConfigOptions::DebugOverlayBackgroundAlpha);
    // Applies only while ImGui has no remembered size for this window, so a size the user has
    // dragged it to is kept.
    ImGui::SetNextWindowSize(ImVec2(kDiagramWidth, kDiagramHeight), ImGuiCond_FirstUseEver);
    if (ImGui::Begin(title))
    {
        ImGui::TextUnformatted(PlatformInput::GetGamepadName(slot));
        // Measured after the name is printed, so its line is already taken off the space and the
        // cursor stands below it. The cursor's position is in screen coordinates, as the draw list
        // needs.
        const ImVec2 available = ImGui::GetContentRegionAvail();
        const Diagram diagram(*ImGui::GetWindowDrawList(), ImGui::GetCursorScreenPos(),
                              GetControllerDiagramUnit(available.x, available.y));
        DrawDiagram(diagram, slot);
    }
    ImGui::End();
}
}  // namespace

// A row outside the table returns the default row, which is not highlighted. The pad is polled
// once per call, so the value shown and the highlight always agree.
InputWatcherRow ReadInputWatcherRow(uint8_t slot, int32_t row)
{
    InputWatcherRow shown;
    if (row < 0 || row >= kInputWatcherRowCount)
        return shown;
    const RowSource& source = kRows[row];
    shown.mLabel = source.mLabel;
    // Wide enough for any finite float under "%f": a sign, 39 digits, the point, 6 decimals and
    // the terminator make 48.
    char value[48];
    if (source.mAxis)
    {
        const float axis = Axis(slot, source.mCode);
        snprintf(value, sizeof(value), "%f", static_cast<double>(axis));
        // The sign is ignored, and a value exactly at DeadZone does not count as active.
        shown.mActive = std::fabs(axis) > ConfigOptions::DeadZone;
    }
    else
    {
        const bool down = PadDown(slot, source.mCode);
        snprintf(value, sizeof(value), "%d", down ? 1 : 0);
        shown.mActive = down;
    }
    shown.mValue = value;
    return shown;
}

// Taking the smaller ratio keeps the proportions and fits both ways: 541 x 588 gives min(2, 1) =
// 1, leaving spare height.
float GetControllerDiagramUnit(float availableWidth, float availableHeight)
{
    return std::min(availableHeight / kDiagramHeight, availableWidth / kDiagramWidth);
}

// Connection is tested on each call, so the window of a pad that went away is simply not submitted
// again.
void DrawInputWatcher()
{
    DrawWatcherWindow();
    for (uint8_t slot = 0; slot < kInputWatcherSlots; ++slot)
    {
        if (PlatformInput::IsGamepadConnected(slot))
            DrawControllerWindow(slot);
    }
}

}  // namespace vel
