#pragma once
// TranslateComponent: a scripted straight-line move of its owner at a speed over a distance. The
// owner stays in the translate system while the speed is not 0 and distance remains; a move with
// the distance FLT_MAX runs until Stop. Each step is scaled by the world's speed modifier for a
// thing whose time-modifier fraction is below 1.
#include "Code/Helpers/Vector2.h"
#include "Code/Things/Components/ThingComponent.h"

namespace vel
{

class TranslateComponent : public ThingComponent
{
public:
    explicit TranslateComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::Translate; }
    void Reset() override;

    void Stop();
    // Angle in radians; the direction is (cos angle, -sin angle).
    void StartMove(float speed, float angle, float distance);
    // Adds the move to what remains of the current one; the sum becomes the new move.
    void AddMove(float speed, float angle, float distance);
    // One step of the move; false once there is nothing left to move.
    bool Step(float dt);

    bool mUsePhysics = false;
    float mSpeed = 0.0f;  // world units per second
    float mRemainingDistance = 0.0f;
    Vector2 mDirection;
};

}  // namespace vel
