#include "Code/ECS/Systems/BodyModifierSystems.h"

#include "Code/Debug/Assert.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"

#include <cmath>

namespace vel
{

namespace
{

// A NaN on either side counts as equal.
bool Differs(float a, float b)
{
    return a < b || a > b;
}

template <typename F>
void ForEachColorChannel(BodyComponent& body, F&& f)
{
    f(body.mRedTransition, body.mRed);
    f(body.mGreenTransition, body.mGreen);
    f(body.mBlueTransition, body.mBlue);
    f(body.mAlphaTransition, body.mAlpha);
}

}  // namespace

BodyModifierSystem::BodyModifierSystem(EntityManager* entityManager)
    : TimeDependentJobSystem(entityManager, "BodyModifierSystem", false,
                             ExcludeComponent(ComponentManager::AnimFraction))
{
}

void BodyModifierSystem::Update(BodyComponent** body, float dt)
{
    if (*body == nullptr)
        return;
    bool changed = false;
    ForEachColorChannel(**body, [&changed, dt](BodyTransition& transition, float& value) {
        if (!transition.mActive)
        {
            value = 1.0f;
            return;
        }
        // A NaN duration counts as 0: such a transition is not advanced.
        const float duration = transition.mDuration;
        if (duration == duration && duration != 0.0f && transition.mRemaining >= 0.0f)
            transition.Update(dt);
        if (Differs(transition.mEndValue, value))
            changed = true;
        value = transition.GetValueAt(transition.mProgress);
    });
    if (changed)
        (*body)->MarkChanged();
}

BodyModifierAnimFractionSystem::BodyModifierAnimFractionSystem(EntityManager* entityManager)
    : IndependentSystem2(entityManager, "BodyModifierSystem")
{
}

void BodyModifierAnimFractionSystem::Update(BodyComponent** body, float* fraction)
{
    if (*body == nullptr)
        return;
    VEL_ASSERT_MSG(!(*body)->HasOwner(), "BodyModifierAnimFractionSystem has an attached Thing! What?");
    bool changed = false;
    const float t = *fraction;
    ForEachColorChannel(**body, [&changed, t](BodyTransition& transition, float& value) {
        if (!transition.mActive)
        {
            value = 1.0f;
            return;
        }
        if (!changed)
            changed = Differs(transition.mEndValue, value);
        value = transition.GetValueAt(t);
    });
    if (changed)
        (*body)->MarkChanged();
}

FlasherSystem::FlasherSystem(EntityManager* entityManager)
    : TimeDependentJobSystem(entityManager, "FlasherSystem", true)
{
}

void FlasherSystem::Update(FlasherComponent* flasher, float dt)
{
    flasher->mFlashState.Update(dt);
}

bool FlasherSystem::IsWorkDone(FlasherComponent* flasher)
{
    FlashState& flash = flasher->mFlashState;
    if (!flash.mActive)
        return true;
    if (flash.mRemaining < 0.0f)
    {
        // The own block is reset here (the value is written back when the check leaves the row);
        // the child chain's blocks belong to other entities and wait for the main thread.
        flash.Init();
        Animation* animation = flasher->mAnimation;
        if (animation != nullptr && animation->pChildAnimation != nullptr)
        {
            std::lock_guard<std::mutex> lock(mEndedLock);
            mEnded.push_back(animation);
        }
        return true;
    }
    flash.mExpiredCount = 0;
    return false;
}

void FlasherSystem::StopChildChainFlashes()
{
    // Resetting a block twice gives the same result, so the order the checks ended in is irrelevant.
    for (Animation* animation : mEnded)
        Animation::StopFlashing(animation->pChildAnimation);
    mEnded.clear();
}

}  // namespace vel
