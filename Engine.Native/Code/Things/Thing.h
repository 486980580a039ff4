#pragma once
// Thing: a game object of the world (unit, obstacle, projectile, light, text).
//
// Least form: the thing core is not built yet. A Thing holds only its elapsed-time multiplier,
// which the entity runtime reads through the AttachedToTimeMultiplier component of the
// animations that follow the thing's time.
namespace vel
{

class Thing
{
public:
    float mElapsedTimeMultiplier = 1.0f;  // the thing's current elapsed-time multiplier
};

}  // namespace vel
