#pragma once
// The store the game was started from, recorded at start-up from the command line.
#include <cstdint>

namespace vel
{
enum LaunchPlatform : uint8_t
{
    kLaunchPlatformSteam = 0,
    kLaunchPlatformEpic = 1,
    kLaunchPlatformNone = 2,
};
}  // namespace vel
