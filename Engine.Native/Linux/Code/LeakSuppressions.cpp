// The leak checker's default suppressions in an address-sanitizer build of the game program: the
// system libraries whose one-time allocations the engine cannot free (the list of tests/lsan.supp,
// built in), so that a run by hand ends with the game's own leaks only. Other builds hold nothing.
#include "Platform/Os/Sanitizers.h"

#if defined(VEL_ADDRESS_SANITIZER)
extern "C" const char* __lsan_default_suppressions()
{
    return
#include "LeakSuppressions.inc"
        ;
}
#endif
