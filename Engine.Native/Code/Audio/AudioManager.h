#pragma once
// AudioManager: the game's audio, a static class.
//
// Least form: the audio system is not built yet. With no audio system running, no event is
// known; the restart and reload calls do nothing but report through sCallRecorder (see
// Debug/LeastForm.h) under their own names.
#include "Debug/LeastForm.h"

namespace vel
{

class AudioManager
{
public:
    // True when `name` names an event of the audio system (a GUID in braces or an event path);
    // false for null and while no audio system runs.
    static bool IsValidSoundName(const char* name)
    {
        (void)name;
        return false;
    }

    // Unless audio is disabled, disposes the audio system on its next update and starts it again
    // 3.0 seconds later.
    static void Restart();
    // Reads "Game/Audio.sjson" again.
    static void ReloadAudioData();
    // Sets every audio category's bus volume from its option.
    static void ApplyVolumes();

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
