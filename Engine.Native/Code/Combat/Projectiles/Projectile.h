#pragma once
// A projectile of the kind Projectile. Present so far: the type its pool holds (217 objects, a
// warning above 80 %, owned by the projectile manager), a Thing of mask 0x211; flight and hits
// come with combat.
#include "Code/Helpers/Pool.h"
#include "Code/Things/Thing.h"

namespace vel
{

class Projectile : public Thing
{
public:
    static constexpr uint32_t kType = 0x211;

    explicit Projectile(uint32_t type = kType) : Thing(type) {}
};

template <>
struct PoolName<Projectile>
{
    static constexpr const char* kName = "Projectile";
};

}  // namespace vel
