#pragma once
// PhysicsComponent: the planar velocity, the vertical (height) velocity of its owner and the rules
// by which forces change them: the force multiplier and immunity, a speed cap per push, upward
// forces under a terminal velocity, bounces, and the predictions gameplay and the interface ask for
// (where a sliding thing stops, how long a jump lasts, what push covers a distance).
//
// Units: world units and seconds, 32-bit floats throughout; height grows upwards. The per-step
// motion (friction, gravity, take-off and touchdown) is PhysicsSystem's; moving the owner by
// mVelocity is its manager's.
//
// Every prediction stops after kMaxPredictionSteps steps, so a thing that never stops (no grip, no
// gravity) still yields an answer. Invalid velocities are reported and stay in use.
#include "Code/Helpers/Vector2.h"
#include "Code/Things/Components/ThingComponent.h"

#include <cfloat>
#include <cstdint>
#include <vector>

namespace vel
{

class Value;
struct Vector3;

class PhysicsComponent : public ThingComponent
{
public:
    // The highest valid height of a thing.
    static constexpr float MAX_Z_LOCATION = 200000.0f;
    static constexpr float kDefaultGravity = 1024.0f;
    static constexpr float kPredictionStep = 1.0f / 60.0f;
    // Ten minutes of sixtieth-second steps.
    static constexpr uint32_t kMaxPredictionSteps = 36000;
    // Grip at or above this makes a thing deaf to upward forces.
    static constexpr float kUnmovableGrip = 99999.0f;

    explicit PhysicsComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::Physics; }
    // Back to rest: velocities, gravity, lose-footing time and flags; the sound channel stops.
    void Reset() override;

    void SetGravity(float gravity) { mGravity = gravity; }
    float GetGravity() const { return mGravity; }

    // --- Forces ---
    // Direction (cos angle, -sin angle); a negative force pushes the opposite way.
    void ApplyForceAtAngle(float angle, float force, bool ignoreMultiplier, float maxSpeed, float loseFootingTime);
    void ApplyForce(Vector2 direction, float force, bool ignoreMultiplier, float maxSpeed);
    // A push never raises the speed above both the speed before it and the smaller of its own size
    // and maxSpeed.
    void AddVelocity(Vector2 force, float maxSpeed);
    // Nothing for the rest velocity (Halt stops a thing).
    void SetVelocity(Vector2 velocity, bool forced);
    void ApplyUpwardForce(float force, bool ignoreImmunity, float maxUpwardVelocity);
    // Mirrors the velocity about the normal; a zero normal is ignored.
    void Bounce(Vector2 normal);
    void ScaleVelocity(float factor);
    void Halt();

    // --- Queries ---
    bool IsStationary() const;
    bool IsImmuneToForce() const;
    float GetGrip() const;
    // The height at which the owner rests: its data's OffsetZ, raised onto a live parent.
    float GetGroundZ() const;
    float GetAirTime(float extraUpward) const;
    // startZ below 0: from the current height.
    float GetAirDistance(float speed, float extraUpward, float startZ) const;
    // The launch speed whose slide under the grip covers more than `distance`; 0 without grip.
    float GetRequiredForce(float distance) const;
    // "GetRequiredForce" with a numeric argument answers a Float; other names answer None.
    Value GetPhysicsValue(const char* name, const Value& argument) const;
    Vector2 PredictStopLocation(Vector2 velocity, float maxTime) const;
    Vector2 PredictStopLocation() const { return PredictStopLocation(mVelocity, FLT_MAX); }
    // The landing point of a launch; every pointInterval seconds of flight an airborne point
    // (x, y, height) is appended to `points`. The grid's collision queries are not built, so
    // checkCollision ends no flight early yet.
    Vector2 PredictTouchdownLocation(float angle, float speed, float extraUpward, std::vector<Vector3>* points,
                                     float pointInterval, bool checkCollision, float step) const;
    // The location after moving at the launch velocity for `duration`.
    Vector2 PredictTouchdownLocation(float angle, float speed, float duration, float step) const;

    Vector2 mRestVelocity;
    float mPredictionStep = kPredictionStep;
    bool mBeingVacuumed = false;
    bool mIgnoreGravity = false;
    bool mForced = false;
    int32_t mSoundChannel = 0;
    // While above 0 the owner stays in the physics system.
    float mLoseFootingTime = 0.0f;
    // Height units per second; above 0 while the owner rises.
    float mUpwardVelocity = 0.0f;
    Vector2 mVelocity;
    Vector2 mPreviousVelocity;

private:
    void StopSoundChannel();
    void CheckVelocity(Vector2 value, const char* expression) const;

    float mGravity = kDefaultGravity;
};

}  // namespace vel
