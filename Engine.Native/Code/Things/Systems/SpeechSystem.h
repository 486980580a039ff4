#pragma once
// SpeechSystem: the things that carry a speech component. The world's step leaves them alone: the
// audio manager steps their speech itself, so the system's own Update does nothing and no thing
// ever leaves it through a step.
#include "Code/Things/Systems/ThingSystem.h"

namespace vel
{

class SpeechSystem : public ThingSystem
{
public:
    SpeechSystem() : ThingSystem(ThingComponentType::Speech, "SpeechSystem") {}

    void Update(float dt) override {}
    bool UpdateThing(Thing* thing, float dt) override { return true; }
};

}  // namespace vel
