#pragma once
// TranslateComponent: moves its owner along a direction at a speed over a distance.
//
// Least form: the move is not built yet. Step answers false at once for speed 0 (nothing to move);
// with a speed it moves nothing, reports "Step <owner id>" through sCallRecorder (see
// Debug/LeastForm.h) and answers true, so the owner stays in the translate system.
#include "Code/Debug/LeastForm.h"
#include "Code/Things/Components/ThingComponent.h"

namespace vel
{

class TranslateComponent : public ThingComponent
{
public:
    explicit TranslateComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::Translate; }

    // One step of the move; false once there is nothing left to move.
    bool Step(float dt);

    float mSpeed = 0.0f;  // world units per second

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
