/*
 * Stretches and turns animations so that each spans the distance from its own location to a thing
 * named by id. Pairs of animation and thing id sit in a fixed array shared by all callers: Add
 * appends one, Update follows each pair in turn, and Clear drops them all. A pair leaves during
 * Update once its entity is dead or its thing is not found. The last pair fills the gap, so array
 * order is not kept.
 */
#include "Code/Things/Systems/StretchAnimToIdSystem.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <cmath>

namespace vel
{
namespace
{

struct AnimIdPair
{
    Animation* mAnimation = nullptr;
    Entity mEntity = Entity::Null();
    int32_t mThingId = 0;
    // Limits the log to one error per pair, since Follow runs again at every update.
    bool mReportedScaleLength = false;
};

AnimIdPair sAnimIdPairs[StretchAnimToIdSystem::kMaxAnimIdPairs];
int32_t sAnimIdPairCount = 0;

// Stretches and aims the pair's animation at the thing.
void Follow(AnimIdPair& pair, Animation& animation, const Thing& thing)
{
    const Vector2 from = animation.GetLocation();
    const Vector2 to = thing.GetLocation();
    const float scaleLength = animation.pData != nullptr ? animation.pData->mDef.mScaleLength : 0.0f;
    // A zero or negative length would write an infinite or mirrored scale into the body.
    if (scaleLength > 0.0f)
    {
        // A distance of 300 with a scale length of 150 gives a scale of 2.
        animation.mBody.SetScaleX(Vector2Length(to - from) / scaleLength);
    }
    else if (!pair.mReportedScaleLength)
    {
        pair.mReportedScaleLength = true;
        VEL_LOG(kLogError, "Stretched animation %s has ScaleLength %f; its stretch is not applied",
                animation.mName.c_str(), static_cast<double>(scaleLength));
    }
    Animation::SetAngle(&animation, AngleTo(from, to), false);
}

}  // namespace

int32_t StretchAnimToIdSystem::Add(Animation* animation, int32_t thingId)
{
    if (sAnimIdPairCount >= kMaxAnimIdPairs)
    {
        VEL_REPORT("sAnimIdPairCount < kMaxAnimIdPairs", nullptr, "Maximum (%d) stretch anim to id pairs exceeded",
                   kMaxAnimIdPairs);
        return 0;
    }
    sAnimIdPairs[sAnimIdPairCount] =
        AnimIdPair{animation, animation != nullptr ? animation->mEntity : Entity::Null(), thingId, false};
    // Returns the new count, so the first pair yields 1 and 0 can mean that the array was full.
    return ++sAnimIdPairCount;
}

void StretchAnimToIdSystem::Update()
{
    int32_t i = 0;
    while (i < sAnimIdPairCount)
    {
        AnimIdPair& pair = sAnimIdPairs[i];
        // The stored entity is tested before the animation pointer is used.
        Animation* animation = EntityManager::IsAlive(pair.mEntity) ? pair.mAnimation : nullptr;
        const Thing* thing = World::FindThing(pair.mThingId);
        if (animation != nullptr && thing != nullptr)
        {
            Follow(pair, *animation, *thing);
            ++i;
            continue;
        }
        // The last pair moves into this place and is looked at next, so none is skipped.
        pair = sAnimIdPairs[--sAnimIdPairCount];
    }
}

void StretchAnimToIdSystem::Clear()
{
    // Only the count is reset; entries past it are not read until Add overwrites them.
    sAnimIdPairCount = 0;
}

int32_t StretchAnimToIdSystem::GetPairCount()
{
    return sAnimIdPairCount;
}

}  // namespace vel
