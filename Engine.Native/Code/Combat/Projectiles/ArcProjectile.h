#pragma once
// A projectile that sweeps around a centre (mask 0x611): its place is a point on a circle (an
// ellipse with the data's ArcScaleY) around its spawn location or its owner, the angle moving from
// the data's ArcStart toward ArcEnd at |Speed| degrees a second while the radius grows from
// MinRange to MaxRange over the fuse. It may ride on its owner or fly back to it instead. A hit ends
// it only once the sweep is complete. Pool: 81 objects, a warning above 80 %, owned by the
// projectile manager.
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Helpers/Pool.h"

namespace vel
{

class ArcProjectile : public Projectile
{
public:
    static constexpr uint32_t kType = 0x611;

    ArcProjectile() : Projectile(kType) {}

    void Launch(Entity entity, Weapon* weapon, Vector2 location, const FireRequest& request, HashGuid groupName,
                int32_t fireIndex, int32_t volley) override;
    bool Update(float dt) override;
    bool Move(float dt) override;
    // Blocks or deflects the reflectable projectiles inside the circle around the sweep's centre.
    void UpdateProjectileDefense() override;

    // The data's ArcStart and ArcEnd, radians (0 without data).
    float GetStartArcAngle() const;
    float GetTargetArcAngle() const;

    // Radians swept, added to the spawn angle; ArcStart from launch on.
    float mArcAngle = 0.0f;
};

template <>
struct PoolName<ArcProjectile>
{
    static constexpr const char* kName = "ArcProjectile";
};

}  // namespace vel
