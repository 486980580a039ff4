#pragma once
// AudioManager: the game's audio, a static class.
//
// The audio system itself (events, banks, buses, voices) is not built; until it is, the calls
// that would reach it are stand-ins (AudioManagerLeastForm.cpp).
//
// The channels are kept as bookkeeping, so that callers see a playing budget: a sound that
// SoundCue::PlayOnThing starts gets the next channel id (from 1) and counts as playing until
// StopSound or FadeOutSound ends it. Event distances come from a table that SetEventMaxDistance
// fills. The listener follows its thing while the thing's entity lives. CleanUp and ResetAll
// forget every channel; CleanUp also the listener and the cached distances. Main thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <string_view>

namespace vel
{

class Thing;
struct SoundCue;

class AudioManager
{
public:
    // True when `name` names an event of the audio system (a GUID in braces or an event path);
    // false for null.
    static bool IsValidSoundName(const char* name);

    // Unless audio is disabled, disposes the audio system on its next update and starts it again
    // 3.0 seconds later.
    static void Restart();
    // Reads "Game/Audio.sjson" again.
    static void ReloadAudioData();
    // Sets every audio category's bus volume from its option.
    static void ApplyVolumes();
    // The per-update turn of the audio system (callbacks, voices).
    static void StaticUpdate(float dt);
    // The window gained or lost the input focus.
    static void OnFocusChanged(bool hasFocus);
    // Shuts the audio system down and releases its channel pools.
    static void CleanUp();
    // Resets every channel and clears the cue cache and the callback lists; the game's reset asks
    // for the full wipe.
    static void ResetAll(bool fullWipe);
    // Pause and resume the master channel group.
    static void PauseAllGameSound();
    static void ResumeAllGameSound();
    // Stops every sound of the master channel group.
    static void StopAllGameSound();
    // True while a debug solo channel is active.
    static bool IsSoloActive();
    // Forgets the sounds waiting to start.
    static void ClearPendingList();
    // Loads the sound bank of that name; on the calling thread when `blocking`. Any thread.
    static void LoadBank(const char* name, bool blocking);
    // Unloads the sound bank of that name; a bank that is not loaded is left alone.
    static void UnloadBank(std::string_view name);
    // While suspended the per-update turn leaves the audio system alone. Any thread.
    static void SetUpdatesSuspended(bool suspended);
    // Every playing sound that follows the thing keeps its last position and stops following.
    static void DetachThing(const Thing* thing);
    // Fades the channel to silence over `seconds` and stops it.
    static void FadeOutSound(uint32_t channel, float seconds);
    // Stops the channel, fading it out unless `immediate`; false for channel 0 or one that is not
    // playing.
    static bool StopSound(uint32_t channel, bool immediate);

    // --- Channels ---
    // Starts a channel of the cue on the thing unless `cap` (0 = none) channels are live already;
    // its id, 0 when refused. Called by SoundCue::PlayOnThing.
    static uint32_t StartChannel(HashGuid cue, const Thing* thing, int32_t cap);
    static bool IsPlaying(uint32_t channel);
    static int32_t GetPlayingSoundCount();

    // --- Listener ---
    // The listener follows the thing while its entity lives (a null thing is ignored) and moves
    // to its location now.
    static void SetListener(Thing* thing);
    static void SetListenerLocation(Vector2 location);
    // The listener thing's location while its entity lives, else the last listener location.
    static Vector2 GetListenerLocation();

    // --- Event distances ---
    // The event's maximum distance, capped at AmbienceDistanceMax and cached per cue. Distances of
    // 99 or less, an unknown event's 0 among them, are reported (and cached all the same).
    static float GetEventMaxDistance(const SoundCue& cue);
    // Enters an event's maximum distance in the table the audio banks would give.
    static void SetEventMaxDistance(HashGuid cue, float distance);
    // The audio package's version text.
    static const char* GetAudioVersion();

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
    // Test seam: answers IsValidSoundName in place of the absent audio system while set.
    static bool (*sValidSoundNameHook)(const char* name);
};

}  // namespace vel
