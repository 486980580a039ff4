#pragma once
// A projectile that is a line from its location along its facing (mask 0xa11): each step it scans
// the line through the grid, ends at the nearest projectile-stopping obstacle or unit (or at its
// range), damages on a tick of the data's Fuse, may track a target, spin or follow its parent, and
// keeps a tip animation at its end. Pool: 81 objects, a warning above 80 %, owned by the
// projectile manager.
//
// A scan allocates nothing on the heap while scratch memory lasts: the examined ids sit in a
// 512-bucket set on the stack (ids past its capacity are reported and not examined) and the cell
// list in the thread's scratch memory (on the heap once that is exhausted).
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/ECS/Entity.h"
#include "Code/Helpers/Pool.h"

namespace vel
{

class Animation;

class BeamProjectile : public Projectile
{
public:
    static constexpr uint32_t kType = 0xa11;
    static constexpr uint64_t kExaminedBuckets = 512;
    // The collision outline is never thinner than this, so a zero-width beam still has an area.
    static constexpr float kMinimumOutlineWidth = 2.0f;
    static constexpr uint32_t kDebugColour = 0xFFFF0000u;
    static constexpr float kDebugThickness = 4.0f;
    static constexpr float kDebugSegments = 32.0f;

    BeamProjectile() : Projectile(kType) {}

    // The projectile manager launches beams through the overload below (a beam carries no volley).
    using Projectile::Launch;
    void Launch(Entity entity, Weapon* weapon, Vector2 location, const FireRequest& request, HashGuid groupName,
                int32_t fireIndex);
    bool Update(float dt) override;
    // Stretches the attached animations over the beam (their x scale its length over the record's
    // ScaleLength, their y scale its width over ScaleWidth, each while that is above 0), then
    // prepares the thing.
    void PrepareDraw() override;
    // Finds the beam's end; on a tick, damages what it reaches.
    void HitScan(bool tick);
    // The data's ArcSize, times ArcSizeTimeThresholdMultiplier (when above 0) past the time
    // threshold.
    float GetWidth() const;

    Vector2 GetTipLocation() const override { return mTip; }
    Vector2 GetHitLocation() const override { return mTip; }
    // A beam is never turned back.
    bool Reflect(Thing* reflector, bool playEffects, Vector2 direction) override;
    float GetImpactAngle(const Thing* victim) const override;
    void Die(Thing* hitThing) override;
    // With the option DrawExtents (and the editor's extent things shown): the line, its band and
    // the blast ellipse at the tip.
    void DrawDebug() override;
    // Spans the location and the tip, truncated to whole pixels.
    Rectangle GetDrawRect() const override;
    // The tip animation while its entity still lives; null otherwise.
    Animation* GetTipAnimation() const;

    // The thing the beam tracks; 0 for none.
    int32_t mTargetId = 0;
    // Radians per second, within +-MaxAdjustRate.
    float mTurnRate = 0.0f;
    // Radians turned in the current step.
    float mTurnStep = 0.0f;
    // The launch angle relative to the body angle of the thing it is attached to.
    float mParentAngleOffset = 0.0f;
    float mTickTimer = 0.0f;
    Vector2 mTip;

private:
    // Turns toward, spins or follows; false when the beam ends for a lost target.
    bool UpdateAngle(float dt, float& angle);

    Animation* mTipAnimation = nullptr;
    Entity mTipEntity = Entity::Null();
};

template <>
struct PoolName<BeamProjectile>
{
    static constexpr const char* kName = "BeamProjectile";
};

}  // namespace vel
