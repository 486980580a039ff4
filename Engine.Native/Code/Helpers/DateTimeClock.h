#pragma once
// The clock seam of DateTime::UtcNow: while a test or a tool sets it, UtcNow answers its Unix
// seconds instead of the system clock's. Never set in the game.
#include <cstdint>

namespace vel
{

using UnixClock = int64_t (*)();
extern UnixClock sUtcNowSource;

}  // namespace vel
