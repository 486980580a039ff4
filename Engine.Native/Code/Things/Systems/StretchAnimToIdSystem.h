#pragma once
// StretchAnimToIdSystem: keeps a few animations stretched from their own place to a thing that may
// move (a beam, tether or chain), a static class over one fixed table of kMaxAnimIdPairs pairs.
//
// Each world step, Update re-measures every pair: the animation's body x scale becomes the
// distance to the thing over the data's "ScaleLength", and its angle points at the thing. A pair
// whose animation entity died or whose thing id no longer names a thing of the world is dropped
// (the animation keeps its last scale and angle). A pair whose data has no positive
// "ScaleLength" keeps its scale (the error is logged once per pair) but still turns. A fifth pair
// is refused with an assertion. Clear forgets every pair without touching the animations. Main
// thread only.
#include "Code/ECS/Entity.h"

#include <cstdint>

namespace vel
{

class Animation;

class StretchAnimToIdSystem
{
public:
    static constexpr int32_t kMaxAnimIdPairs = 4;

    // Registers the animation to follow the thing of that id; the new pair count, or 0 when the
    // table is full (reported).
    static int32_t Add(Animation* animation, int32_t thingId);
    static void Update();
    static void Clear();
    static int32_t GetPairCount();
};

}  // namespace vel
