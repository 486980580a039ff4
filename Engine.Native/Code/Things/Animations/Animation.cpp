#include "Code/Things/Animations/Animation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Things/Thing.h"

#include <string>

namespace vel
{

LeastFormCallRecorder Animation::sCallRecorder;

void Animation::SetColor(Color colour, HashGuid nameFilter, bool keepAlpha, bool includeChildren)
{
    (void)includeChildren;  // no child chain in this form
    if (!nameFilter.empty() && !(nameFilter == mName))
        return;
    mColor = keepAlpha ? Color::WithAlphaByte(colour, mColor.Alpha()) : colour;
}

void Animation::Stop(Animation* animation, bool chainFlagA, bool chainFlagB)
{
    if (animation != nullptr)
        animation->mStopped = true;
}

void Animation::MarkDirty(Animation* animation)
{
    for (; animation != nullptr; animation = animation->mChild)
        animation->mRenderParamsDirty = true;
}

bool Animation::DiesWithOwner() const
{
    return mData != nullptr && mData->mDieWithOwner;
}

Rectangle Animation::GetBoundsAt(Vector2 location, float zLocation, float scale) const
{
    return Rectangle(TruncateToInt32(location.x), TruncateToInt32(location.y), 0, 0);
}

void Animation::AddOffset(Animation* animation, Vector2 offset)
{
    if (animation != nullptr)
        animation->mOffset += offset;
}

void Animation::ClearFlashSync(Animation* animation)
{
    for (; animation != nullptr; animation = animation->mChild)
        animation->mFlashSync = false;
}

void Animation::HotLoad(const char* key)
{
    mData = GameDataManager::GetAnimationData(mName);
}

float Animation::GetAngle() const
{
    if (mOwner != nullptr && mOwner->mBody != nullptr)
        return mOwner->mBody->GetAngle();
    return mAngle;
}

void Animation::OffsetLocation(Vector2 offset)
{
    for (Animation* animation = this; animation != nullptr; animation = animation->mChild)
        animation->mLocation += offset;
}

void Animation::OnAttachedToPreDispose(Animation* animation)
{
    if (animation == nullptr)
        return;
    if (animation->DiesWithOwner())
        Stop(animation, false, false);
    else
        animation->mOwner = nullptr;
}

void Animation::Flash(const FlashState& flash)
{
    EntityManager* manager = EntityManager::IsAlive(mEntity) ? EntityManager::ForEntity(mEntity) : nullptr;
    if (manager == nullptr)
        return;
    FlasherComponent value;
    value.mAnimation = this;
    value.mFlashState = flash;
    value.mFlashState.mActive = true;
    const ComponentType type = ComponentManager::FlasherComponent;
    manager->AddComponents(mEntity, &type, 1);
    // Stored as it is: an explicit component set would restart the flash and drop its one-cycle flag.
    if (void* address = manager->GetComponent(mEntity, type, nullptr))
        StoreComponentValue<FlasherComponent>(address, value);
}

void Animation::StopFlashing(Animation* animation)
{
    for (; animation != nullptr; animation = animation->mChild)
    {
        EntityManager* manager =
            EntityManager::IsAlive(animation->mEntity) ? EntityManager::ForEntity(animation->mEntity) : nullptr;
        void* address =
            manager != nullptr ? manager->GetComponent(animation->mEntity, ComponentManager::FlasherComponent, nullptr)
                               : nullptr;
        if (address == nullptr)
            continue;
        FlasherComponent value = LoadComponentValue<FlasherComponent>(address);
        value.mFlashState.Init();
        StoreComponentValue<FlasherComponent>(address, value);
    }
}

void Animation::UpdateTimeSpawner(float dt)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime", "UpdateTimeSpawner " + std::to_string(dt));
}

void Animation::UpdateDistanceSpawner()
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime", "UpdateDistanceSpawner");
}

}  // namespace vel
