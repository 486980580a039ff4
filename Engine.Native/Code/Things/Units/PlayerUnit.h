#pragma once
// PlayerUnit: the player's unit, driven by its PlayerUnitInput. The player's input comes with
// input; until then its debug drawing is a stand-in (PlayerUnitLeastForm.cpp) and its aim point and
// lock target are whatever their writer (or a test) sets.
#include "Code/Debug/LeastForm.h"
#include "Code/Things/Units/Unit.h"

namespace vel
{

class PlayerUnitInput
{
public:
    // Draws the pathfinder's debug records and the followed path.
    void DrawDebug();

    // Sees the calls of the stand-in (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    // The step applies movement only while set; the script action ToggleMove switches it.
    bool mMovementEnabled = true;
    // Where the player aims: the cursor's or reticle's point, or the thing under it.
    TargetPoint mAimPoint;
    // The thing the player's aim is locked to; empty when none.
    ThingHandle mLockTarget;
};

class PlayerUnit : public Unit
{
public:
    static constexpr uint32_t kType = 0x200111;

    PlayerUnit() : Unit(kType) {}

    // The thing the player's input acts on (the unit itself, or what it controls); null while the
    // player's input is not built.
    Thing* GetInputFocusThing() const;
    TargetPoint GetAimPoint() const { return mInput.mAimPoint; }

    PlayerUnitInput mInput;
};

}  // namespace vel
