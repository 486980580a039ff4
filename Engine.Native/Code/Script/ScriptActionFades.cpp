// Script actions that fade the screen through the camera and fade things in and out.
#include "Code/Script/ScriptAction.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/BodyTransition.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"

#include <unordered_set>

namespace vel
{

namespace
{

// "Angle" and "Direction" hold this when the call gives none.
constexpr float kNoFadeAngle = -999999.0f;

// Gives the thing's body one alpha transition. Mind the argument order, target before start:
// HideObstacle passes 0 and then 1 to go from shown to hidden.
void StartBodyAlpha(Thing& thing, float target, float start, float duration)
{
    BodyTransitionParams params;
    params.mTarget = target;
    params.mStart = start;
    params.mDuration = duration;
    thing.EnsureBody()->StartAlphaTransition(thing.mEntity, params);
}

}  // namespace

void ScriptAction::FadeOut(ScriptActionArgs& args)
{
    const Color colour = args.GetColor();
    Camera::Instance().FadeOut(args.GetDuration(), colour);
}

void ScriptAction::FadeIn(float duration)
{
    Camera::Instance().FadeIn(duration);
}

void ScriptAction::HideObstacle(ScriptActionArgs& args)
{
    // A set, so a thing named twice in the call is faded once.
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    // The check is optional. With it off, a call that names nothing runs through and the loop
    // below has nothing to do.
    if (ConfigOptions::EmptyScriptActionAsserts)
        LuaAssert(args, !args.GetIds().empty() || !args.GetNames().empty(), "Empty ScriptAction Call!");

    const bool includeText = args.GetBool("IncludeText", false);
    const float duration = args.GetFloat("Duration", 0.0f);
    const float angle = args.GetFloat("Angle", kNoFadeAngle);
    const float distance = args.GetFloat("Distance", 0.0f);
    // Text fades by rate where bodies fade by duration: 0.5 gives a rate of 2. A duration of zero
    // or less gives 0 and avoids the division.
    const float textRate = duration > 0.0f ? 1.0f / duration : 0.0f;
    // The things also move while they fade, but only when the call gives both an angle and a
    // distance other than zero.
    if (angle != kNoFadeAngle && distance != 0.0f)
        Shift(args);
    for (Thing* thing : things)
    {
        StartBodyAlpha(*thing, 0.0f, 1.0f, duration);
        if (includeText && thing->mText != nullptr)
            thing->mText->SetFadeTarget(0.0f, textRate);
    }
}

// Fades in the single thing of Id, unlike HideObstacle, which takes a whole set.
void ScriptAction::FadeObstacleIn(ScriptActionArgs& args)
{
    if (ConfigOptions::EmptyScriptActionAsserts)
        LuaAssert(args, args.HasKey("Id"), "Empty ScriptAction Call!");
    const float duration = args.GetFloat("Duration", 0.0f);
    const float direction = args.GetFloat("Direction", kNoFadeAngle);
    const float distance = args.GetFloat("Distance", 0.0f);
    const bool includeText = args.GetBool("IncludeText", false);
    // The call must have a table here, since the next lines write into it.
    if (direction != kNoFadeAngle && distance != 0.0f && args.IsValid())
    {
        // The shift reads its smoothing and angle from the call's own table.
        args.mTable.SetBool("SmoothStep", true);
        // This action names its angle "Direction" while Shift reads "Angle", so the value is
        // passed on under that key before the call.
        args.mTable.SetDouble("Angle", direction);
        Shift(args);
    }
    World* world = World::Instance();
    Thing* thing = world != nullptr ? world->GetThing(args.GetInt("Id", 0)) : nullptr;
    if (thing == nullptr)
        return;
    // Order matters: the thing is first sent to alpha 0 with no duration, then given the
    // transition to 1. Swapped, the last target it received would be 0.
    StartBodyAlpha(*thing, 0.0f, 1.0f, 0.0f);
    StartBodyAlpha(*thing, 1.0f, 1.0f, duration);
    if (includeText && thing->mText != nullptr)
        thing->mText->SetFadeTarget(1.0f, 0.0f);
}

}  // namespace vel
