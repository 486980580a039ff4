// The recorder that the stand-ins of things and their kinds report through (see Thing.h); the
// tests of things watch it. No stand-in of this folder is left to report.
#include "Code/Things/Thing.h"

namespace vel
{

LeastFormCallRecorder Thing::sCallRecorder;

}  // namespace vel
