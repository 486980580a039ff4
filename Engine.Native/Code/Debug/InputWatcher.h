#pragma once
// The input watcher: while the debug display shows Input, the "Input Watcher" window lists every
// button and axis of the five pad slots (a tab per slot, red for an empty one), and each connected
// pad gets a "Controller <slot>" window with a drawn controller whose parts light up as they are
// used. It only reads input. Main thread only, inside the debug GUI's ImGui frame.
#include <cstdint>
#include <string>

namespace vel
{

// One row of a slot's table: its label, the value as shown ("%d" of a button's down state, "%f" of
// an axis) and whether it is highlighted (a button down, an axis beyond DeadZone).
struct InputWatcherRow
{
    const char* mLabel = "";
    std::string mValue;
    bool mActive = false;
};

constexpr int32_t kInputWatcherRowCount = 20;
constexpr uint8_t kInputWatcherSlots = 5;

// Row `row` (0 to kInputWatcherRowCount - 1, in the table's order "A" ... "Dpad Down") of pad slot
// `slot` as the input system reports it now.
InputWatcherRow ReadInputWatcherRow(uint8_t slot, int32_t row);

// The controller diagram's unit: it is laid out on 541 x 294 units and scaled to fit the space
// available, by the smaller of the two ratios.
float GetControllerDiagramUnit(float availableWidth, float availableHeight);

void DrawInputWatcher();

}  // namespace vel
