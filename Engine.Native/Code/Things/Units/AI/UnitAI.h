#pragma once
// UnitAI: the holder of a unit's move AI, embedded in every unit; MoveAI: the base of move AIs.
//
// Least form: units do not move by themselves yet. A MoveAI's debug drawing reports through
// MoveAI::sCallRecorder (see Debug/LeastForm.h): "DrawDebug".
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

    static LeastFormCallRecorder sCallRecorder;
};

class UnitAI
{
public:
    Unit* mUnit = nullptr;
    MoveAI* mMoveAI = nullptr;  // owned; null for units without move-AI data
};

}  // namespace vel
