#pragma once
// FootstepFxSystem: turns the footsteps of walking units into sounds and effects that depend on
// the ground, a static class over two fixed tables of kMaxFootsteps records. Main thread only.
//
// An animation frame that names a footstep queues it (QueueFootstep) while the unit manager
// updates animations; Update, at the end of the same unit-manager update, plays every queued step:
// the ground is the thing under the unit's location in its grid cell (another unit, or the
// visible footstep-reaction obstacle of the highest draw group, the smaller id winning a tie), and
// its data may replace the step's sound and effects, never adding one the frame did not ask for.
// A step that found ground leaves an active record (one per unit); once the unit no longer
// overlaps that ground and no obstacle with the same effects holds its location, the wheat
// emitters the wheat footstep effects started on the unit are stopped and the record goes.
//
// Capacity: a 33rd request of one update and a 33rd active record are reported and dropped; the
// tables are never written past their end. Dead units and grounds are dropped silently.
#include "Code/Audio/SoundCue.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Things/ThingHandle.h"

#include <cstdint>

namespace vel
{

class Thing;

// One queued footstep.
struct FootstepRequest
{
    ThingHandle mUnit;
    SoundCue mSound;
    HashGuid mLeftEffect;
    HashGuid mRightEffect;
};

// A unit standing on a ground thing, with the effects its last step there used.
struct ActiveFootstep
{
    ThingHandle mUnit;
    ThingHandle mSurface;
    HashGuid mLeftEffect;
    HashGuid mRightEffect;
};

class FootstepFxSystem
{
public:
    static constexpr uint32_t kMaxFootsteps = 32;
    // The concurrency cap of one footstep sound.
    static constexpr int32_t kSoundLimit = 26;

    // Queues a footstep of the unit; an effect name of 0 asks for no effect on that side.
    static void QueueFootstep(Thing* unit, const SoundCue& sound, HashGuid leftEffect, HashGuid rightEffect);
    // Plays the queued footsteps, then retires the active records whose unit left its ground.
    static void Update();
    // The index of the unit's active record, appended when it has none; kMaxFootsteps when the
    // table is full (reported).
    static uint32_t FindOrAddActive(Thing* unit);
    // Finds the unit's ground, lets its data replace the sound and effects, plays the sound and
    // spawns the effects on the unit; the record of the step (no surface when there is no ground).
    static ActiveFootstep PlayFootstep(Thing* unit, SoundCue sound, HashGuid leftEffect, HashGuid rightEffect);

    static uint32_t GetQueuedCount();
    // The queued request at the index (below GetQueuedCount), in the order they were queued.
    static const FootstepRequest& GetQueued(uint32_t index);
    static uint32_t GetActiveCount();
    static const ActiveFootstep& GetActive(uint32_t index);
    // Forgets every request and record (the tables themselves are kept).
    static void Reset();
};

}  // namespace vel
