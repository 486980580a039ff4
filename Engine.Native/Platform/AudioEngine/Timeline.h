#pragma once
// The timeline of an event instance, private to the layer: its play head in frames of the output
// clock, its states, sustain points, loop region and end, the voices of its instruments and the
// callbacks they queue. Called under the layer's lock.
//
// Instruments are voices with their own sample cursors. A voice starts when the play head enters its
// instrument (or lands inside it after a jump), at the offset the play head has gone into it, and
// ends when the play head leaves it, its condition fails, or (length 0) its sound ends. While a
// sustain point holds the play head, voices play on. Jumps (loop wrap, setTimelinePosition) place
// the cursors of sample voices again; a programmer voice that stays inside its instrument plays on.
#include "Platform/AudioEngine/LayerObjects.h"

#include <cstdint>

namespace vel::AudioEngine::Layer
{

inline double MsToFrames(uint32_t milliseconds)
{
    return double(milliseconds) * kFramesPerMillisecond;
}

// Playing, Sustaining or Stopping: the states in which the clock moves an instance.
bool IsRunning(const InstanceState& instance);

// start: Starting at position 0; voices that played end.
void PrepareStart(InstanceState& instance);
// Starting becomes Playing (at the next update, with the sample data loaded).
void BeginPlaying(InstanceState& instance);
// Stopped now; every voice ends.
void StopInstance(InstanceState& instance);
// stop: Stopping over the fade-out, or Stopped at the next update.
void RequestStop(InstanceState& instance, StopMode mode);
// keyOff: a held sustain point lets go.
void ReleaseSustain(InstanceState& instance);
// setTimelinePosition, in timeline frames.
void JumpTimeline(InstanceState& instance, double position);
// Moves the parameters toward their targets for `seconds` of playing.
void SeekParameters(InstanceState& instance, double seconds);
// Advances a running instance by `frames` output frames, adding its sound to `out` (interleaved,
// `channels` per frame) unless `out` is null; `scratch` holds 2 x `frames` floats.
void AdvanceInstance(InstanceState& instance, const InstanceMix& mix, float* out, uint32_t channels, uint32_t frames,
                     float* scratch);
// After the create-programmer-sound callback for `request` ran (`given`: what it set) or was not
// delivered (`given` null: the callback or its mask changed since). The waiting voice plays the
// sound given; a voice that stopped waiting owes the destroy callback at once.
void BindProgrammerSound(InstanceState& instance, uint32_t voice, uint32_t request,
                         const Studio::ProgrammerSoundProperties* given);

}  // namespace vel::AudioEngine::Layer
