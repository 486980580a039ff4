#pragma once
// UnitAI: the holder of a unit's move AI, embedded in every unit; MoveAI: the base of move AIs.
// Units do not move by themselves until the move AIs are built; until then a MoveAI's debug
// drawing is a stand-in (UnitAILeastForm.cpp).
#include "Code/Debug/LeastForm.h"

namespace vel
{

class Unit;

class MoveAI
{
public:
    virtual ~MoveAI() = default;
    // Draws the current path (debug draw pass, option DebugDrawPathfinding).
    virtual void DrawDebug();

    // Sees the calls of the stand-in (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

class UnitAI
{
public:
    Unit* mUnit = nullptr;
    MoveAI* mMoveAI = nullptr;  // owned; null for units without move-AI data
};

}  // namespace vel
