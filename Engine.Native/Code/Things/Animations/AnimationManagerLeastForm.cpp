// The managers have no stand-ins left: creation, stepping, gathering and reloading are built. The
// recorder stays for the callers' tests that watch the managers through it.
#include "Code/Things/Animations/AnimationManager.h"

namespace vel
{

LeastFormCallRecorder AnimationManager::sCallRecorder;

}  // namespace vel
