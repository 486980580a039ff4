/*
 * Slides the owner along a straight line until a set distance is used up. StartMove and AddMove
 * set the speed, direction and distance that each Step consumes, and they mark the owner changed
 * in the world.
 */
#include "Code/Things/Components/TranslateComponent.h"

#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>

namespace vel
{

namespace
{

void MarkChanged(Thing* owner)
{
    if (World* world = World::Instance(); world != nullptr && owner != nullptr)
        world->MarkComponentsChanged(owner);
}

}  // namespace

void TranslateComponent::Reset()
{
    mSpeed = 0.0f;
    mDirection = Vector2();
}

void TranslateComponent::Stop()
{
    mSpeed = 0.0f;
    MarkChanged(mOwner);
}

void TranslateComponent::StartMove(float speed, float angle, float distance)
{
    mSpeed = speed;
    // The sine is negated, so a quarter turn points toward negative y.
    mDirection = Vector2(std::cos(angle), -std::sin(angle));
    mRemainingDistance = distance;
    MarkChanged(mOwner);
}

void TranslateComponent::AddMove(float speed, float angle, float distance)
{
    mSpeed = speed;
    // Adds the unfinished motion and the new one as vectors: 3 units left at angle 0 plus 4 at a
    // quarter turn make one move of 5.
    const Vector2 motion = mDirection * mRemainingDistance + Vector2(std::cos(angle), -std::sin(angle)) * distance;
    mRemainingDistance = Vector2Length(motion);
    // Opposite moves of one distance cancel: nothing remains, and the direction stays.
    if (mRemainingDistance > 0.0f)
        mDirection = motion / mRemainingDistance;
    MarkChanged(mOwner);
}

bool TranslateComponent::Step(float dt)
{
    if (mSpeed == 0.0f || mOwner == nullptr)
        return false;
    const float fraction = mOwner->GetTimeModifierFraction();
    if (fraction < 1.0f)
    {
        const World* world = World::Instance();
        const float speed = world != nullptr ? world->mSpeedModifier : 1.0f;
        // Lengthens dt to offset the world's slowdown: at world speed 0.5, fraction 0 doubles dt,
        // and fraction 0.5 divides it by 0.75.
        dt = dt / (speed + std::max(fraction, 0.0f) * (1.0f - speed));
    }
    // The cap keeps the last step from overshooting.
    const float step = std::min(mRemainingDistance, mSpeed * dt);
    const Vector2 delta = mDirection * step;
    if (Obstacle* obstacle = mOwner->cast<Obstacle>())
    {
        if (mUsePhysics)
            obstacle->ShiftWithCollision(delta);
        else
            obstacle->ShiftWithChildren(delta);
    }
    else
    {
        mOwner->MoveBy(delta);
    }
    mRemainingDistance -= step;
    return mRemainingDistance > 0.0f;
}

}  // namespace vel
