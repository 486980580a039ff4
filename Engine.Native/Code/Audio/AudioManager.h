#pragma once
// The audio manager. Present so far: applying the volume options, which has nothing to act on
// until the audio system exists (its buses read the volume options when they are created). Banks,
// events and channels come with the audio system. Main thread only.

namespace vel
{

class AudioManager
{
public:
    // Sets every audio category's bus volume from its option; no buses exist yet.
    static void ApplyVolumes();
};

}  // namespace vel
