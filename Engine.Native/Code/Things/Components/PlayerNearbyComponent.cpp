/*
 * Turns the owner's ambient sound on and off by comparing the squared distance to the listener
 * with a squared radius fixed at construction. mNear carries the state between updates, so start
 * and stop are each called once per crossing.
 */
#include "Code/Things/Components/PlayerNearbyComponent.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/Thing.h"

namespace vel
{

PlayerNearbyComponent::PlayerNearbyComponent(Thing* owner) : ThingComponent(owner)
{
    const ThingData* data = owner != nullptr ? owner->GetData() : nullptr;
    if (data == nullptr || !data->mDef.mAmbientSound.IsValid())
        return;
    const float radius = AudioManager::GetAmbienceMaxDistance(data->mDef.mAmbientSound);
    mRadiusSquared = radius * radius;
}

void PlayerNearbyComponent::Reset()
{
    // The radius is read only in the constructor, so after a reset the next Update removes the
    // component.
    mRadiusSquared = 0.0f;
    mNear = false;
    mEnabled = true;
}

bool PlayerNearbyComponent::Update(float dt)
{
    Thing* owner = mOwner;
    if (owner == nullptr)
        return true;
    const float distanceSquared = Vector2LengthSquared(owner->GetLocation() - AudioManager::GetListenerLocation());
    if (mEnabled)
    {
        const int32_t playing = AudioManager::GetChannelCount();
        // With a radius of 1000 the sound starts below about 949 units and stops beyond about
        // 1049.
        if (!mNear && HasRadius() && distanceSquared < kStartFactor * mRadiusSquared)
        {
            if (owner->HasVisibleColor() && playing < kStartBudget)
            {
                mNear = true;
                owner->StartAmbientSound(Thing::kAmbientSoundLimit);
            }
        }
        else if (mNear && (distanceSquared > kStopFactor * mRadiusSquared || playing > kStopBudget))
        {
            mNear = false;
            owner->StopAmbientSound();
        }
    }
    if (!HasRadius())
        owner->RemoveComponent(this);
    return true;
}

}  // namespace vel
