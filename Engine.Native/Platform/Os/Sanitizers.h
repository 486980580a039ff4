#pragma once

// VEL_ADDRESS_SANITIZER is defined in a build checked by AddressSanitizer, whichever compiler made
// it: GCC names the sanitizer with __SANITIZE_ADDRESS__, clang answers __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEL_ADDRESS_SANITIZER 1
#endif
#endif
