#pragma once
// SoundCue: a sound event reference, plain data copied by value everywhere. mName is the interned
// event path (0 = no cue); mChannel is set only in a channel's own copy of its cue, where it points
// back to that channel. The empty cue {null, "/EmptyCue"} stands for no sound. A cue is valid when
// its name is neither 0 nor "/EmptyCue"; two cues are equal when both are valid and their names
// are equal, so invalid cues equal nothing, not even themselves (maps keyed by cue rely on this).
#include "Code/Helpers/HashGuid.h"

#include <cstddef>
#include <cstdint>

namespace vel
{

class AudioChannel;
class Thing;

struct SoundCue
{
    AudioChannel* mChannel = nullptr;
    HashGuid mName;

    // Interned during static initialisation.
    static const HashGuid kEmptyCueName;
    static const SoundCue kEmptyCue;

    constexpr SoundCue() = default;
    constexpr SoundCue(AudioChannel* channel, HashGuid name) : mChannel(channel), mName(name) {}

    bool IsValid() const { return !mName.empty() && mName != kEmptyCueName; }
    // Plays the cue on the thing (2D without one), unless `limit` (0 = none) channels are live
    // already or the thing suppresses its sounds; the channel id, 0 when nothing plays.
    static uint32_t PlayOnThing(const SoundCue& cue, Thing* thing, int32_t limit);
    bool operator==(const SoundCue& other) const { return IsValid() && other.IsValid() && mName == other.mName; }
    // 0 for an invalid cue; otherwise a mix of the name id alone.
    uint32_t Hash() const
    {
        if (!IsValid())
            return 0;
        uint32_t x = mName.GetId();
        x ^= x >> 16;
        x *= 0x7FEB352Du;
        x ^= x >> 15;
        x *= 0x846CA68Bu;
        x ^= x >> 16;
        return x;
    }
};

inline const HashGuid SoundCue::kEmptyCueName = HashGuid::Intern("/EmptyCue");
inline const SoundCue SoundCue::kEmptyCue = SoundCue(nullptr, SoundCue::kEmptyCueName);

// Hash functor for containers keyed by cue.
struct SoundCueHash
{
    size_t operator()(const SoundCue& cue) const { return cue.Hash(); }
};

}  // namespace vel
