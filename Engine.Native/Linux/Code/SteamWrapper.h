#pragma once
// The store integration. No store client exists on this platform: initialisation fails (logged as
// "SteamAPI failed to initialize!") and the integration then answers as absent. Main thread only.
#include <cstdint>

namespace vel
{

class SteamWrapper
{
public:
    static bool Init();
    static void Shutdown();
    static void RunCallbacks();
    // False: no store user.
    static bool GetSteamId(uint64_t& id);
    static bool IsRunningOnSteamDeck();
    static bool IsInBigPictureMode();
};

}  // namespace vel
