#pragma once
// SpeechSystem: the things that carry a speech component. The world's step leaves them alone: the
// audio manager counts their cooldowns down in its update, resets them with the audio and clears
// them at its clean-up, so the system's own Update does nothing and no thing ever leaves it
// through a step. Each of the three also reaches the player speech, which belongs to no thing.
#include "Code/Things/Systems/ThingSystem.h"

namespace vel
{

class SpeechSystem : public ThingSystem
{
public:
    SpeechSystem() : ThingSystem(ThingComponentType::Speech, "SpeechSystem") {}

    void Update(float dt) override {}
    bool UpdateThing(Thing* thing, float dt) override { return true; }

    // Every listed thing's component, then the player speech.
    void UpdateCooldowns(float dt);
    // Resets every listed thing's component, then the player speech.
    void ResetAll();
    // Marks every listed thing's component for deletion by its owner and empties the list; the
    // player speech is left to SpeechComponent::CleanUpPlayerSpeech.
    void ClearAll();
};

}  // namespace vel
