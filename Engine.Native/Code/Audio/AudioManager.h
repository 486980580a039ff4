#pragma once
// The audio manager (a static class). Present so far: the check of event names that data readers
// make; with no audio system running, no event is known. Banks, events and channels come with the
// audio system.

namespace vel
{

class AudioManager
{
public:
    // True when `name` names an event of the audio system (a GUID in braces or an event path);
    // false for null and while no audio system runs.
    static bool IsValidSoundName(const char* name) { return false; }
};

}  // namespace vel
