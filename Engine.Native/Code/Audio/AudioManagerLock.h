#pragma once
// The audio manager's start-up lock, private to Code/Audio. It serialises start-up, event-bank and
// voice-bank loads (loading thread, the world's load task) with the main thread's per-step bank
// check, script bank actions and the sound browser, so mLoadedBanks and mVoiceBanks are never
// changed while another thread reads them. Recursive: a restart runs Initialize inside
// StaticUpdate, and start-up loads the voice banks.
#include <mutex>

namespace vel
{

std::recursive_mutex& AudioStartupMutex();

}  // namespace vel
