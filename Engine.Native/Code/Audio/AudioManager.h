#pragma once
// AudioManager: the game's audio, a static class.
//
// Least form: the audio system is not built yet. With no audio system running, no event is
// known and the audio version is empty; the restart, reload, focus, reset, pause and clean-up
// calls do nothing but report through sCallRecorder (see Debug/LeastForm.h) under their own
// names, and the per-update turn has nothing to do and stays silent.
#include "Code/Debug/LeastForm.h"

#include <cstdint>

namespace vel
{

class Thing;

class AudioManager
{
public:
    // True when `name` names an event of the audio system (a GUID in braces or an event path);
    // false for null and while no audio system runs, unless sValidSoundNameHook answers.
    static bool IsValidSoundName(const char* name)
    {
        return name != nullptr && sValidSoundNameHook != nullptr && sValidSoundNameHook(name);
    }

    // Unless audio is disabled, disposes the audio system on its next update and starts it again
    // 3.0 seconds later.
    static void Restart();
    // Reads "Game/Audio.sjson" again.
    static void ReloadAudioData();
    // Sets every audio category's bus volume from its option.
    static void ApplyVolumes();
    // The per-update turn of the audio system (callbacks, voices).
    static void StaticUpdate(float dt);
    // The window gained or lost the input focus ("OnFocusChanged <0 or 1>").
    static void OnFocusChanged(bool hasFocus);
    // Shuts the audio system down and releases its channel pools ("CleanUp").
    static void CleanUp();
    // Resets every channel and clears the cue cache and the callback lists ("ResetAll <0 or 1>");
    // the game's reset asks for the full wipe.
    static void ResetAll(bool fullWipe);
    // Pause and resume the master channel group ("PauseAllGameSound", "ResumeAllGameSound").
    static void PauseAllGameSound();
    static void ResumeAllGameSound();
    // Stops every sound of the master channel group ("StopAllGameSound").
    static void StopAllGameSound();
    // True while a debug solo channel is active; none can be without an audio system.
    static bool IsSoloActive() { return false; }
    // Forgets the sounds waiting to start ("ClearPendingList").
    static void ClearPendingList();
    // Loads the sound bank of that name ("LoadBank <name> <0 or 1>"); on the calling thread when
    // `blocking`. Any thread.
    static void LoadBank(const char* name, bool blocking);
    // While suspended the per-update turn leaves the audio system alone ("SetUpdatesSuspended
    // <0 or 1>"). Any thread.
    static void SetUpdatesSuspended(bool suspended);
    // Every playing sound that follows the thing keeps its last position and stops following
    // ("DetachThing <thing id>").
    static void DetachThing(const Thing* thing);
    // Fades the channel to silence over `seconds` and stops it ("FadeOutSound <channel> <seconds>").
    static void FadeOutSound(uint32_t channel, float seconds);
    // The audio package's version text; empty until the audio system reads it.
    static const char* GetAudioVersion() { return ""; }

    static LeastFormCallRecorder sCallRecorder;
    // Test seam: answers IsValidSoundName in place of the absent audio system while set.
    static bool (*sValidSoundNameHook)(const char* name);
};

}  // namespace vel
