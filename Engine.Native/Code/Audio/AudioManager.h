#pragma once
// The audio manager (a static class). Present so far: the check of event names that data readers
// make, and applying the volume options; with no audio system running, no event is known and no
// bus exists to set. Banks, events and channels come with the audio system.

namespace vel
{

class AudioManager
{
public:
    // True when `name` names an event of the audio system (a GUID in braces or an event path);
    // false for null and while no audio system runs.
    static bool IsValidSoundName(const char* name) { return false; }
    // Sets every audio category's bus volume from its option; the buses read the options when the
    // audio system creates them, so there is nothing to set yet.
    static void ApplyVolumes() {}
};

}  // namespace vel
