/*
 * Passes a cooldown step, a reset or a shutdown mark on to the speech component of each listed
 * thing, skipping null entries and things without speech.
 */
#include "Code/Things/Systems/SpeechSystem.h"

#include "Code/Audio/SpeechComponent.h"
#include "Code/Things/Thing.h"

namespace vel
{

void SpeechSystem::UpdateCooldowns(float dt)
{
    for (Thing* thing : mThings)
    {
        if (thing != nullptr && thing->mSpeech != nullptr)
            thing->mSpeech->UpdateCooldown(dt);
    }
    SpeechComponent::sPlayerSpeech->UpdateCooldown(dt);
}

void SpeechSystem::ResetAll()
{
    for (Thing* thing : mThings)
    {
        if (thing != nullptr && thing->mSpeech != nullptr)
            thing->mSpeech->Reset();
    }
    SpeechComponent::sPlayerSpeech->Reset();
}

void SpeechSystem::ClearAll()
{
    for (Thing* thing : mThings)
    {
        if (thing != nullptr && thing->mSpeech != nullptr)
            thing->mSpeech->ClearForShutdown();
    }
    // The list is emptied last because the loop needs it to reach the components.
    mThings.clear();
}

}  // namespace vel
