// The leak checker's default suppressions in an address-sanitizer build of the game program: the
// system libraries whose one-time allocations the engine cannot free (the list of tests/lsan.supp,
// built in), so that a run by hand ends with the game's own leaks only. Other builds hold nothing.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEL_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VEL_LEAK_CHECKED 1
#endif

#if defined(VEL_LEAK_CHECKED)
extern "C" const char* __lsan_default_suppressions()
{
    return
#include "LeakSuppressions.inc"
        ;
}
#endif
