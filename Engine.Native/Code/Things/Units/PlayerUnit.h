#pragma once
// PlayerUnit: the player's unit, driven by its PlayerUnitInput.
//
// Least form: the player's input is not built yet; its debug drawing reports through
// PlayerUnitInput::sCallRecorder (see Debug/LeastForm.h): "DrawDebug".
#include "Code/Debug/LeastForm.h"
#include "Code/Things/Units/Unit.h"

namespace vel
{

class PlayerUnitInput
{
public:
    // Draws the pathfinder's debug records and the followed path.
    void DrawDebug();

    static LeastFormCallRecorder sCallRecorder;

    // The step applies movement only while set; the script action ToggleMove switches it.
    bool mMovementEnabled = true;
};

class PlayerUnit : public Unit
{
public:
    static constexpr uint32_t kType = 0x200111;

    PlayerUnit() : Unit(kType) {}

    PlayerUnitInput mInput;
};

}  // namespace vel
