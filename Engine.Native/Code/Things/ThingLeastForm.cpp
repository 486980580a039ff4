// The recorder that the thing stand-ins kept in other folders report through (the projectile's,
// see Combat/Projectiles/ProjectileLeastForm.cpp).
#include "Code/Things/Thing.h"

namespace vel
{

LeastFormCallRecorder Thing::sCallRecorder;

}  // namespace vel
