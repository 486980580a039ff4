// Script actions that move things: a velocity along an angle, a move of a group to a destination
// keeping its formation, a shift by an offset, and the units' tracking of other things. The
// actions work out target points and hand them to the things' own moves.
#include "Code/Script/ScriptAction.h"

#include "Code/DataStructures/MoveAIData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Things/Components/TranslateComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Units/AI/PlayerPathFollower.h"
#include "Code/Things/Units/AI/UnitAI.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace vel
{
namespace
{

// The scripts' "no angle given".
constexpr float kMoveNoAngle = -999999.0f;
constexpr float kMoveDegreesToRadians = static_cast<float>(0.017453292519943295);

// A script number as a thing id; numbers beyond the 32-bit range (and NaN) name no thing.
bool MovementNumberToId(double number, int32_t& id)
{
    if (!(number > static_cast<double>(std::numeric_limits<int32_t>::min()) - 1.0 &&
          number < static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0))
        return false;
    id = static_cast<int32_t>(number);
    return true;
}

Thing* MovementThingOfNumber(double number)
{
    const World* world = World::Instance();
    int32_t id = 0;
    return world != nullptr && MovementNumberToId(number, id) ? world->GetThing(id) : nullptr;
}

Vector2 MeanMovementLocation(const std::unordered_set<Thing*>& things)
{
    Vector2 sum;
    for (const Thing* thing : things)
        sum += thing->GetLocation();
    return things.empty() ? sum : sum / static_cast<float>(things.size());
}

// The thing's own scripted move toward `target`, with the move keys read again for this thing:
// obstacles move over time, units path there, other things do not move by script.
void MoveThingTo(Thing& thing, Vector2 target, Thing* targetThing, ScriptActionArgs& args)
{
    const bool smoothStep = args.GetBool("SmoothStep", false);
    const float speed = args.GetFloat("Speed", 0.0f);
    const float timeModifierFraction = args.GetFloat("TimeModifierFraction", 1.0f);
    const float easeOut = args.GetFloat("EaseOut", 0.0f);
    const float easeIn = args.GetFloat("EaseIn", 0.0f);
    const float duration = args.GetDuration();
    if (Unit* unit = thing.cast<Unit>())
        unit->Move(target, targetThing != nullptr ? targetThing->mId : -1, args);
    else if (Obstacle* obstacle = thing.cast<Obstacle>())
        obstacle->Move(target, targetThing, duration, speed, smoothStep, easeIn, easeOut, args, timeModifierFraction);
}

// A target that is not finite would carry NaN into the thing and the grid: it is reported and the
// thing is not moved.
bool CheckMoveTarget(const ScriptActionArgs& args, const Thing& thing, Vector2 target)
{
    if (IsFinite(target))
        return true;
    VEL_REPORT("IsValid( target )", nullptr, "invalid value at %s:%d", __FILE__, __LINE__);
    LuaAssert(args, false, "Move target of %s is not a finite point", thing.GetDebugName());
    return false;
}

void MoveByVelocity(ScriptActionArgs& args, float angle, float speed)
{
    std::unordered_set<Thing*> movers;
    args.GetThingIds(movers);
    const bool ignoreChildren = args.GetBool("IgnoreChildren", true);
    const bool additive = args.GetBool("Additive", false);
    for (Thing* mover : movers)
    {
        const Obstacle* obstacle = mover->cast<Obstacle>();
        // An attached obstacle rides along with its parent.
        if (ignoreChildren && obstacle != nullptr && obstacle->mParentHandle != Obstacle::kInvalidHandle)
            continue;
        // Without a distance the movement runs until something stops it.
        const float distance = args.GetFloat("Distance", FLT_MAX);
        if (!LuaAssert(args, !std::isnan(distance), "Move distance of %s is not a number", mover->GetDebugName()))
            continue;
        TranslateComponent* translate = mover->EnsureTranslate();
        if (additive)
            translate->AddMove(speed, angle, std::min(distance, FLT_MAX));
        else
            translate->StartMove(speed, angle, std::min(distance, FLT_MAX));
        translate->mUsePhysics = args.GetBool("UsePhysics", false);
    }
}

// The move-AI settings a destination move writes on a unit; omitted keys reset them.
void ApplyMoveAISettings(const ScriptActionArgs& args, MoveAI& moveAI)
{
    moveAI.mLiveOffsetFromId = args.GetInt("LiveOffsetFromId", 0);
    moveAI.mLiveOffsetDistance = args.GetFloat("LiveOffsetDistance", 0.0f);
    moveAI.mLiveOffsetAngle = args.GetFloat("LiveOffsetAngle", 0.0f) * kMoveDegreesToRadians;
    moveAI.mSuccessDistanceOverride = args.GetFloat("SuccessDistance", 0.0f);
    moveAI.mLookAheadScale = args.GetFloat("LookAheadMultiplier", 1.0f);
    moveAI.mTrackAtPathEnd = args.GetBool("TrackAtPathEnd", false);
    moveAI.mStopOnBackwardsProgress = args.GetBool("StopOnBackwardsProgress", false);
    if (args.GetBool("OnFailGoToNearestToGoal", false))
        moveAI.mData.mDef.mOnFailBehavior = MoveAIFailBehavior::GOTO_NEAREST_TO_GOAL;
}

// The mean point of the destinations (a moving obstacle's move target when asked), and the first
// destination visited as the target thing.
Vector2 MeanDestination(const std::unordered_set<Thing*>& destinations, bool useTargetMoveTarget, Thing*& targetThing)
{
    Vector2 sum;
    for (Thing* thing : destinations)
    {
        const Obstacle* obstacle = useTargetMoveTarget ? thing->cast<Obstacle>() : nullptr;
        sum += obstacle != nullptr ? obstacle->GetMoveTarget() : thing->GetLocation();
        if (targetThing == nullptr)
            targetThing = thing;
    }
    return sum / static_cast<float>(destinations.size());
}

// "Distance" along "Angle" (degrees); none unless both are given.
Vector2 ShiftAlongAngle(const ScriptActionArgs& args)
{
    const float distance = args.GetFloat("Distance", 0.0f);
    const float angle = args.GetFloat("Angle", kMoveNoAngle);
    if (distance == 0.0f || angle == kMoveNoAngle)
        return Vector2();
    return OffsetByAngle(Vector2(), angle * kMoveDegreesToRadians, distance);
}

void MoveToDestination(ScriptActionArgs& args)
{
    Vector2 destination;
    Vector2 shift;
    Thing* targetThing = nullptr;
    const bool shiftByOffset = args.GetBool("ShiftThingsByOffset", false);
    const bool useTargetMoveTarget = args.GetBool("UseTargetMoveTarget", false);
    const Vector2 offset(args.GetFloat("OffsetX", 0.0f), args.GetFloat("OffsetY", 0.0f));
    std::unordered_set<Thing*> destinations;
    if (!shiftByOffset)
        args.GetDestinationThingIds(destinations);
    if (shiftByOffset)
        shift = offset;
    else if (!destinations.empty())
        destination = MeanDestination(destinations, useTargetMoveTarget, targetThing);
    else
        shift = ShiftAlongAngle(args);
    destination += offset;
    if (args.GetBool("DestinationIsScreenRelative", false))
        destination = Camera::Instance().ScreenToWorld(destination);

    std::unordered_set<Thing*> movers;
    args.GetThingIds(movers);
    const Vector2 centre = shiftByOffset ? Vector2() : MeanMovementLocation(movers);
    for (Thing* mover : movers)
    {
        // Either every thing moves by the shift, or the group keeps its formation and its centre
        // lands on the destination.
        const Vector2 target = shift != Vector2() ? mover->GetLocation() + shift
                                                  : mover->GetLocation() - centre + destination;
        if (PlayerUnit* player = mover->cast<PlayerUnit>())
        {
            const float successDistance = args.GetFloat("SuccessDistance", 0.0f);
            if (successDistance > 0.0f && player->mInput.mPathFollower != nullptr)
                player->mInput.mPathFollower->mData.mDef.mSuccessDistance = successDistance;
        }
        else if (Unit* unit = mover->cast<Unit>(); unit != nullptr && unit->mAI.mMoveAI != nullptr)
        {
            ApplyMoveAISettings(args, *unit->mAI.mMoveAI);
        }
        if (CheckMoveTarget(args, *mover, target))
            MoveThingTo(*mover, target, targetThing, args);
    }
}

void ShiftThing(ScriptActionArgs& args, Thing& thing)
{
    const Vector2 target = thing.GetLocation() + Vector2(args.GetFloat("OffsetX", 0.0f), args.GetFloat("OffsetY", 0.0f));
    if (CheckMoveTarget(args, thing, target))
        MoveThingTo(thing, target, nullptr, args);
}

}  // namespace

void ScriptAction::Move(ScriptActionArgs& args)
{
    const float angle = args.GetFloat("Angle", kMoveNoAngle);
    const float speed = args.GetFloat("Speed", 0.0f);
    if (angle == kMoveNoAngle || speed == 0.0f)
    {
        MoveToDestination(args);
        return;
    }
    // A velocity that is not finite would carry NaN into every step of the things' movement.
    if (!LuaAssert(args, IsFinite(Vector2(angle, speed)), "Move velocity is not finite"))
        return;
    MoveByVelocity(args, angle * kMoveDegreesToRadians, speed);
}

void ScriptAction::Shift(ScriptActionArgs& args)
{
    LuaAssert(args, !args.HasKey("Name") && !args.HasKey("Names"), "Unsupported Shift lookup");
    double number = 0.0;
    if (args.mTable.TryGetDouble("Id", number))
    {
        if (Thing* thing = MovementThingOfNumber(number))
            ShiftThing(args, *thing);
        return;
    }
    LuaTable ids;
    if (!args.mTable.TryGetTable("Ids", ids))
        return;
    for (int32_t index = 1; index < std::numeric_limits<int32_t>::max() && ids.TryGetDoubleAt(index, number); ++index)
    {
        if (Thing* thing = MovementThingOfNumber(number))
            ShiftThing(args, *thing);
    }
}

void ScriptAction::Track(ScriptActionArgs& args)
{
    const bool supported = !args.HasKey("Name") && !args.HasKey("Names") && !args.HasKey("DestinationName") &&
                           !args.HasKey("DestinationNames") && !args.HasKey("Id") && !args.HasKey("DestinationId");
    LuaAssert(args, supported, "Track does not support Names or Id (only Ids)");
    LuaTable ids;
    if (!args.mTable.TryGetTable("Ids", ids))
        return;
    LuaTable destinations;
    const bool hasDestinations = args.mTable.TryGetTable("DestinationIds", destinations);
    const Vector2 offset(args.GetFloat("OffsetX", 0.0f), args.GetFloat("OffsetY", 0.0f));
    // The move AI turns its units toward the followed things plus this offset.
    if (!LuaAssert(args, IsFinite(offset), "Track offset is not finite"))
        return;
    double number = 0.0;
    for (int32_t index = 1; index < std::numeric_limits<int32_t>::max() && ids.TryGetDoubleAt(index, number); ++index)
    {
        Thing* thing = MovementThingOfNumber(number);
        Unit* unit = thing != nullptr ? thing->cast<Unit>() : nullptr;
        if (unit == nullptr || unit->mAI.mMoveAI == nullptr)
            continue;
        MoveAI& moveAI = *unit->mAI.mMoveAI;
        moveAI.mFollowIds.clear();
        double destinationNumber = 0.0;
        for (int32_t at = 1; hasDestinations && at < std::numeric_limits<int32_t>::max() &&
                             destinations.TryGetDoubleAt(at, destinationNumber);
             ++at)
        {
            if (const Thing* followed = MovementThingOfNumber(destinationNumber))
                moveAI.mFollowIds.push_back(followed->mId);
        }
        moveAI.mFollowOffset = offset;
    }
}

}  // namespace vel
