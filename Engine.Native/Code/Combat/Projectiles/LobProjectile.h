#pragma once
// A projectile that flies a ballistic arc in height toward a target point (mask 0x4211): a
// reticle marks where it will land, it may hang at its apex and then descend at a fixed rate
// without meeting anything, it bounces while jumps remain, and it detonates on landing. Its speed,
// spin rate and height are the projectile's own. Pool: 81 objects, a warning above 80 %, owned by
// the projectile manager.
//
// Bounds: a Gravity of 0 or less is reported once per record and flown as kMinimumGravity; a
// launch speed that comes out not finite or not positive falls back to 45 degrees at the data's
// Speed; a landing prediction takes at most kMaxPredictionSteps steps.
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/ECS/Entity.h"
#include "Code/Helpers/Pool.h"

namespace vel
{

class Animation;

class LobProjectile : public Projectile
{
public:
    static constexpr uint32_t kType = 0x4211;
    // Pixels per second squared.
    static constexpr float kMinimumGravity = 1.0f;
    static constexpr int32_t kMaxPredictionSteps = 10000;
    // The step of the prediction that places the reticle after a reflection (one 60 Hz frame).
    static constexpr float kReticleStep = 0.016666668f;

    LobProjectile() : Projectile(kType) {}

    void Launch(Entity entity, Weapon* weapon, Vector2 location, const FireRequest& request, HashGuid groupName,
                int32_t fireIndex, int32_t volley) override;
    bool Update(float dt) override;
    bool Dispose(bool fromPublicDispose) override;
    void Detonate() override;
    bool Reflect(Thing* reflector, bool playEffects, Vector2 direction) override;
    // Always false: the update decides about landing and dying.
    bool Move(float dt) override;

    // Chooses the launch angle, speed and spin for an arc from the current height toward `target`
    // and restarts the flight clock; the horizontal distance the arc covers before height 0.
    float ComputeLaunch(Vector2 target);
    // The point where the current arc reaches height 0, stepping by `step` seconds.
    Vector2 PredictLanding(float step) const;
    // A new arc from the ground with the speed times `factor`, spending a jump.
    void Bounce(float factor);
    void RemoveReticle();
    float GetTimeRemaining() const { return mFlightDuration - mFlightTime; }
    float GetHorizontalSpeed() const;
    // The reticle while its animation still lives; null otherwise.
    Animation* GetReticle() const;

    // Radians above the ground plane.
    float mTheta = 0.0f;
    // Seconds since the current arc began.
    float mFlightTime = 0.0f;
    // Seconds from the start of the arc until it reaches height 0.
    float mFlightDuration = 0.0f;
    float mLaunchZ = 0.0f;
    bool mLanded = false;

private:
    // Gravity of the data, bounded below.
    float GetGravity() const;
    void StepHeight(float height);
    void CollideInFlight();
    // Detonates when the data asks for it on impact, else hits `thing`.
    void DetonateOrImpact(Thing* thing);
    void Land();
    void CreateEffect(HashGuid name);

    // The reticle and the entity it had when made: an animation whose entity has died or changed
    // was stopped and may serve someone else.
    Animation* mReticle = nullptr;
    Entity mReticleEntity = Entity::Null();
};

template <>
struct PoolName<LobProjectile>
{
    static constexpr const char* kName = "LobProjectile";
};

}  // namespace vel
