#pragma once
// AudioManager: the game's audio, a static class.
//
// Least form: the audio system is not built yet; the calls below do nothing but report through
// sCallRecorder (see Debug/LeastForm.h) under their own names.
#include "Debug/LeastForm.h"

namespace vel
{

class AudioManager
{
public:
    // Unless audio is disabled, disposes the audio system on its next update and starts it again
    // 3.0 seconds later.
    static void Restart();
    // Reads "Game/Audio.sjson" again.
    static void ReloadAudioData();

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
