#pragma once
// The light system: builds each step's light draw list from the world's lights. Present so far:
// the update and reset that the application calls, and the two calls by which an owner retires its
// light; there are no lights until things create them. The map's calls report through
// sCallRecorder (see Debug/LeastForm.h): "InitForMap <x> <y> <width> <height>", "SetBrightness
// <value>". Main thread only, except that a map load sizes and fills it from a loading thread
// while mSuspended is set.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"

#include <atomic>

namespace vel
{

class Light;
struct Rectangle;
class Thing;

class LightSystem
{
public:
    // Builds the light draw list for this step.
    void Update(float dt);
    // Advances the animations of the drawn lights; there are none until things create lights.
    void UpdateAnimations(float dt);
    // Forgets every light (a map was cleared).
    void Reset();
    // The light's owner may have changed group: the light is re-filed on the next update.
    void MarkOwnerDirty(Light* light);
    // Creates the light of the thing from the light animation of that name and files it.
    // Least form: lights are not built yet; no light is made (null).
    Light* AddLight(HashGuid animationName, Thing* owner);
    // Queues the light for deletion on the next clean-up; a null light is ignored.
    void RemoveLight(Light* light);
    // Sizes the light grids to a map that loads.
    void InitForMap(const Rectangle& mapArea);
    // Moves the light level to `value` over the next second.
    void SetBrightness(float value);

    static LeastFormCallRecorder sCallRecorder;

    // While set the update and the animation step leave the lights alone: a map load sizes and
    // fills the light system from a loading thread. Set and cleared by the map load.
    std::atomic<bool> mSuspended{false};
};

}  // namespace vel
