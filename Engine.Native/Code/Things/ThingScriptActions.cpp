// The script actions that change one thing: its colour, scale, angle, height and parallax, flips,
// flashes and shakes, its interaction, its script table and its place among the auto-lock targets.
// Eased height and parallax run as world update events that follow the thing through a handle, so
// a thing that dies (and may come back from its pool as another) is never driven by them.
#include "Code/Things/Thing.h"

#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/ValidValue.h"
#include "Code/Helpers/Vector3.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/FlashComponent.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Components/TranslateComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/ThingCallback.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/World/World.h"

#include <algorithm>
#include <unordered_set>

namespace vel
{

namespace
{

constexpr Color kScriptWhite{0xFFFFFFFFu};
// Scripts give the angles of SetAngle and SetGoalAngle in degrees.
constexpr float kScriptDegreesToRadians = kPi / 180.0f;
// The angle scripts pass when they give none; it is converted like any other.
constexpr float kScriptNoAngle = -999999.0f;

// A body transition request with the call's easing keys.
BodyTransitionParams ScriptTransitionParams(const ScriptActionArgs& args, float target, float start, float duration)
{
    BodyTransitionParams params;
    params.mTarget = target;
    params.mStart = start;
    params.mDuration = duration;
    // Without easing keys in the call, both easings are 0 and smooth stepping is off.
    params.mEaseIn = args.GetFloat("EaseIn", 0.0f);
    params.mEaseOut = args.GetFloat("EaseOut", 0.0f);
    params.mSmoothStep = args.GetBool("SmoothStep", false);
    return params;
}

ThingCallback RefreshGeometryCallback(Thing& thing)
{
    // The lambda captures nothing and receives the thing from the callback, so the callback's own
    // link to the thing is the only one.
    return ThingCallback(&thing, [](Thing* owner) { owner->RefreshGeometry(); });
}

// Runs the thing's transition step every world step for `duration` seconds, or until the thing's
// entity dies.
void QueueTransitionSteps(Thing& thing, float duration, void (Thing::*advance)(float))
{
    World* world = World::Instance();
    if (world == nullptr)
        return;
    // The event outlives this call, so it keeps a handle by value and looks the thing up anew on
    // each step; holding the reference would outlast the thing.
    const ThingHandle handle(&thing);
    world->AddUpdateEvent(
        [handle, advance](float dt)
        {
            Thing* target = handle.Get();
            if (target == nullptr)
                return true;
            (target->*advance)(dt);
            return false;
        },
        duration);
}

void StartThingTransition(std::optional<TransitionHelper>& transition, float from, float to, float duration)
{
    // Emplacing replaces a transition still under way, so the new one starts with none of the old
    // one's settings.
    transition.emplace().Start(from, to, duration, 0.0f);
}

void AdjustZLocationAction(Thing& thing, ScriptActionArgs& args)
{
    const float distance = args.GetFloat("Distance", 0.0f);
    // Without a duration the height changes at once and is checked against the limit; otherwise
    // the thing is moved step by step through AdvanceZTransition.
    if (args.GetDuration() == 0.0f)
    {
        thing.OffsetZLocation(distance, true);
        return;
    }
    // The end is fixed now, from the present height: at 40 with a Distance of 25 the thing eases
    // to 65.
    const float end = thing.mZLocation + distance;
    const float duration = args.GetDuration();
    StartThingTransition(thing.mZTransition, thing.mZLocation, end, duration);
    thing.mZTransition->mEaseIn = args.GetFloat("EaseIn", 0.0f);
    thing.mZTransition->mEaseOut = args.GetFloat("EaseOut", 0.0f);
    thing.mZTransition->mSmoothStep = args.GetBool("SmoothStep", false);
    QueueTransitionSteps(thing, duration, &Thing::AdvanceZTransition);
}

// Eases the parallax and, with matchScale, also scale and height by the ratio of old to new
// parallax. SetParallaxAction has already refused a parallax of 0 in that case, so the division is
// sound.
void EaseParallax(Thing& thing, ScriptActionArgs& args, float parallax, bool matchScale)
{
    const float duration = args.GetDuration();
    if (matchScale)
    {
        // Going from parallax 1 to 0.5 gives a ratio of 2, so a height of 40 eases to 80 and a
        // body scale of 1.5 gets a target of 3.
        const float ratio = thing.mParallax / parallax;
        const float targetZ = thing.mZLocation * ratio;
        if (ratio != 1.0f)
        {
            if (thing.mBody != nullptr)
            {
                const float targetScale = thing.mBody->GetScale() * ratio;
                thing.mBody->StartScaleTransition(ScriptTransitionParams(args, targetScale, 1.0f, duration));
                // The outline follows the changing scale through this callback, since the
                // transition works on the body alone.
                thing.mBody->mScaleTransition.mCallback = RefreshGeometryCallback(thing);
            }
            if (targetZ != thing.mZLocation)
            {
                StartThingTransition(thing.mZTransition, thing.mZLocation, targetZ, duration);
                // Makes AdvanceZTransition pass false to OffsetZLocation, so these steps skip its
                // height limit check.
                thing.mValidateZTransition = false;
                QueueTransitionSteps(thing, duration, &Thing::AdvanceZTransition);
            }
        }
    }
    if (parallax != thing.mParallax)
    {
        StartThingTransition(thing.mParallaxTransition, thing.mParallax, parallax, duration);
        QueueTransitionSteps(thing, duration, &Thing::AdvanceParallaxTransition);
    }
}

// Works out the new parallax and either hands it to EaseParallax or applies it at once together
// with the scale, height and distance from the horizon that go with it. The horizon counts only in
// the immediate case.
void SetParallaxAction(Thing& thing, ScriptActionArgs& args)
{
    float parallax = args.GetFloat("Parallax", 1.0f);
    const bool matchScale = args.GetBool("MatchScale", false);
    // Additive treats the argument as a change: 0.2 on a present parallax of 1 gives 1.2. The
    // validity test below sees this sum.
    if (args.GetBool("Additive", false))
        parallax += thing.mParallax;
    const int32_t horizonId = args.GetInt("HorizonId", 0);
    World* world = World::Instance();
    Thing* horizon = horizonId > 0 && world != nullptr ? world->GetThing(horizonId) : nullptr;
    const bool eased = args.GetDuration() > 0.0f;
    // The scale, height and offset from the horizon follow the ratio of the old parallax to the
    // new one, which a parallax of 0 cannot give.
    const bool usesRatio = matchScale || (!eased && horizon != nullptr);
    if (!IsValid(parallax) || (usesRatio && parallax == 0.0f))
    {
        LuaAssert(args, false, "SetParallax refused: parallax %g cannot replace %g on thing %d", parallax,
                  thing.mParallax, thing.mId);
        return;
    }
    if (eased)
    {
        EaseParallax(thing, args, parallax, matchScale);
        return;
    }
    // A parallax of 0 can get here only without matchScale and without a horizon. The ratio is
    // then not finite, but neither block that uses it runs.
    const float ratio = thing.mParallax / parallax;
    if (matchScale && ratio != 1.0f)
    {
        if (thing.mBody != nullptr)
            thing.SetScale(thing.mBody->GetScale() * ratio, true);
        const float targetZ = thing.mZLocation * ratio;
        // OffsetZLocation takes a difference, so the target is turned into one: from 40 to 80 it
        // is given 40.
        if (targetZ != thing.mZLocation)
            thing.OffsetZLocation(targetZ - thing.mZLocation, true);
    }
    if (horizon != nullptr && ratio != 1.0f)
    {
        // Stretches the distance from the horizon by the ratio. A thing 300 to the right of it
        // with a ratio of 2 moves by 600 - 300 = 300 and ends 600 away.
        const Vector2 offset = thing.GetLocation() - horizon->GetLocation();
        thing.MoveBy(offset * ratio - offset);
    }
    thing.SetParallax(parallax);
}

// Offers three ways to colour: SetBase replaces the body's own colour, MultiplyBase multiplies
// into it, and otherwise a transition runs over it. SetBase wins if both keys are given, and
// MultiplyBase ignores the duration.
void SetColorAction(Thing& thing, BodyComponent& body, ScriptActionArgs& args)
{
    const Color colour = args.GetColorByName("Color", kScriptWhite);
    if (args.GetBool("SetBase", false))
    {
        const float duration = args.GetDuration();
        // Written as a negation so that zero, negative and not-a-number durations all set the
        // colour at once.
        if (!(duration > 0.0f))
        {
            body.SetColor(colour);
            return;
        }
        // The four transitions carry the whole colour over a white base.
        const Color current = body.GetColor();
        const auto channel = [](uint8_t value) { return static_cast<float>(value) / 255.0f; };
        // Channels run as fractions: from red 255 to red 51 the transition goes from 1.0 to 0.2.
        body.StartRedTransition(thing.mEntity,
                                ScriptTransitionParams(args, channel(colour.Red()), channel(current.Red()), duration));
        body.StartGreenTransition(
            thing.mEntity, ScriptTransitionParams(args, channel(colour.Green()), channel(current.Green()), duration));
        body.StartBlueTransition(
            thing.mEntity, ScriptTransitionParams(args, channel(colour.Blue()), channel(current.Blue()), duration));
        body.StartAlphaTransition(
            thing.mEntity, ScriptTransitionParams(args, channel(colour.Alpha()), channel(current.Alpha()), duration));
        // Comes after the present colour has been read into the transitions. If the base kept that
        // colour, it would count twice, once in the base and once in the transitions.
        body.SetColor(kScriptWhite);
        return;
    }
    if (args.GetBool("MultiplyBase", false))
    {
        body.MultiplyColor(colour);
        return;
    }
    body.StartColorTransition(thing.mEntity, colour, ScriptTransitionParams(args, 0.0f, 1.0f, args.GetDuration()));
}

void SetHsvAction(BodyComponent& body, ScriptActionArgs& args)
{
    const LuaTable table = args.GetTable("HSV", LuaTable());
    if (!table.IsValid())
        return;
    // Lua tables count from 1. A missing entry becomes 0, which leaves its component alone under
    // Add but sets it to 0 under Multiply.
    const Vector4 hsv{table.GetFloatAt(1, 0.0f), table.GetFloatAt(2, 0.0f), table.GetFloatAt(3, 0.0f), 0.0f};
    const float duration = args.GetDuration();
    if (duration > 0.0f)
    {
        // The eased form takes the values as its target and does not look at ValueChangeType.
        body.StartHSVTransition(Vector3(hsv.x, hsv.y, hsv.z), ScriptTransitionParams(args, 0.0f, 0.0f, duration));
        return;
    }
    const ValueChangeType change =
        ReflectionHelper::ParseValueChangeType(args.GetString("ValueChangeType", "Absolute"), true);
    const Vector4 current = body.GetHsv();
    switch (change)
    {
    case ValueChangeType::Add:
        body.SetHsv(Vector4{current.x + hsv.x, current.y + hsv.y, current.z + hsv.z, current.w + hsv.w});
        break;
    case ValueChangeType::Multiply:
        body.SetHsv(Vector4{current.x * hsv.x, current.y * hsv.y, current.z * hsv.z, current.w * hsv.w});
        break;
    case ValueChangeType::Absolute: body.SetHsv(hsv); break;
    }
}

// Turns the body toward the mean position of the destinations, either at once or through an angle
// transition.
void AngleTowardTargetAction(Thing& thing, BodyComponent& body, ScriptActionArgs& args)
{
    // A set, so a destination named twice weighs once in the mean.
    std::unordered_set<Thing*> destinations;
    args.GetDestinationThingIds(destinations);
    if (destinations.empty())
        return;
    const bool useMoveTarget = args.GetBool("UseTargetMoveTarget", false);
    Vector2 sum;
    for (Thing* destination : destinations)
    {
        const Obstacle* obstacle = useMoveTarget ? cast<Obstacle>(destination) : nullptr;
        sum += obstacle != nullptr ? obstacle->GetMoveTarget() : destination->GetLocation();
    }
    // Destinations at (100, 0) and (300, 200) give (200, 100). The set is known not to be empty
    // here, so the division is sound.
    const Vector2 target = sum / static_cast<float>(destinations.size());
    if (target.x == 0.0f && target.y == 0.0f)
        return;
    float angle = AngleTo(thing.GetLocation(), target);
    // Mirrors the angle about the vertical to match a body that is already flipped: 0.5 becomes
    // about 2.64.
    if (args.GetBool("FollowFlips", false) && body.IsFlippedHorizontally())
        angle = kPi - angle;
    if (!args.GetBool("SetBase", false))
    {
        body.StartAngleTransition(ScriptTransitionParams(args, angle, 0.0f, args.GetDuration()));
        return;
    }
    const float duration = args.GetDuration();
    if (duration > 0.0f)
    {
        // The present angle moves into the transition as its start and the base is cleared
        // afterwards, so it is not counted twice. The read must come before SetAngle(0).
        body.StartAngleTransition(ScriptTransitionParams(args, angle, body.GetAngle(), duration));
        body.SetAngle(0.0f);
    }
    else
    {
        // Sets the angle on the body alone; unlike Thing::SetAngle, this leaves the outline and
        // mDirection as they are.
        body.SetAngle(angle);
    }
}

// Replaces the script table outright unless OnlyNullKeys asks for a merge into a valid one. A
// plain replacement accepts an invalid source too, which leaves the thing without a table.
void AttachLuaAction(Thing& thing, ScriptActionArgs& args)
{
    const LuaTable source = args.GetTable("Table", LuaTable());
    if (!thing.mScriptTable.IsValid() || !args.GetBool("OnlyNullKeys", false))
    {
        thing.mScriptTable = source;
        return;
    }
    if (!source.IsValid())
        return;
    // Keys the thing already has keep their values: merging {a, b} into a table with a adds only
    // b.
    for (LuaKey key = source.Next(LuaKey()); key.IsSet(); key = source.Next(key))
    {
        if (!thing.mScriptTable.HasKey(key))
            thing.mScriptTable.CopyField(source, key);
    }
}

void UnattachAction(Thing& thing, ScriptActionArgs& args)
{
    const int32_t parentId = args.GetInt("AttachedToId", 0);
    const Thing* parent = thing.mParent.Get();
    // With an AttachedToId of 1 or more, the thing is released only from that parent; with none
    // given, whichever parent it has will do.
    if (parentId >= 1 && parent != nullptr && parent->mId != parentId)
        return;
    thing.Detach();
    if (args.GetBool("CenterGeometry", false))
        thing.SyncGeometryToLocation();
}

void FlashAction(Thing& thing, ScriptActionArgs& args)
{
    const float duration = args.GetDuration();
    const float speed = args.GetFloat("Speed", 0.0f);
    const Color colour = args.GetColor();
    const float maximum = args.GetFloat("MaxFraction", 0.0f);
    const float minimum = args.GetFloat("MinFraction", 0.0f);
    // With a duration the flash ends by time, so ExpireAfterCycle is looked at only for a flash
    // without one.
    if (duration != 0.0f)
        thing.FlashFor(colour, speed, duration);
    else
        thing.Flash(colour, speed);
    thing.SetFlashRange(minimum, maximum);
    // mFlash is tested after the flash was started, because the flag belongs to the component that
    // carries it.
    if (duration == 0.0f && args.GetBool("ExpireAfterCycle", false) && thing.mFlash != nullptr)
        thing.mFlash->mFlash.mExpireAfterCycle = true;
}

// The actions that scale the body; true when `action` is one of them.
bool ScaleAction(Thing& thing, BodyComponent& body, ScriptActionType action, ScriptActionArgs& args)
{
    switch (action)
    {
    case ScriptActionType::SetScale:
    {
        const float duration = args.GetDuration();
        body.StartScaleTransition(ScriptTransitionParams(args, args.GetFraction(), 1.0f, duration));
        // Returns before the callback is set and before the refresh, so the outline keeps its size
        // throughout.
        if (args.GetBool("SkipGeometryUpdate", false))
            return true;
        // A timed change refreshes the outline through the callback as it runs; an immediate one
        // has to refresh it here.
        if (duration > 0.0f)
            body.mScaleTransition.mCallback = RefreshGeometryCallback(thing);
        else
            thing.RefreshGeometry();
        return true;
    }
    case ScriptActionType::SetScaleX:
    case ScriptActionType::SetScaleY:
    {
        const float duration = args.GetDuration();
        const BodyTransitionParams params = ScriptTransitionParams(args, args.GetFraction(), 1.0f, duration);
        const bool alongX = action == ScriptActionType::SetScaleX;
        if (alongX)
            body.StartScaleXTransition(params);
        else
            body.StartScaleYTransition(params);
        if (duration > 0.0f)
            (alongX ? body.mScaleXTransition : body.mScaleYTransition).mCallback = RefreshGeometryCallback(thing);
        else
            thing.RefreshGeometry();
        return true;
    }
    case ScriptActionType::MultiplyScale:
    {
        const float duration = args.GetDuration();
        // The target is worked out from the body's own scale, without a running transition: a
        // fraction of 2 on a scale of 1.5 gives 3.
        const float target = args.GetFraction() * body.GetScale();
        if (duration != 0.0f)
        {
            body.StartScaleTransition(ScriptTransitionParams(args, target, 1.0f, duration));
            body.mScaleTransition.mCallback = RefreshGeometryCallback(thing);
        }
        else
        {
            // The immediate form writes the scale into the body itself and rebuilds the outline,
            // with no transition involved.
            thing.SetScale(target, true);
        }
        return true;
    }
    default: return false;
    }
}

// The actions that only need the body; true when `action` is one of them.
bool BodyAction(Thing& thing, BodyComponent& body, ScriptActionType action, ScriptActionArgs& args)
{
    const Entity entity = thing.mEntity;
    switch (action)
    {
    case ScriptActionType::SetRed:
        body.StartRedTransition(entity, ScriptTransitionParams(args, args.GetFraction(), 1.0f, args.GetDuration()));
        return true;
    case ScriptActionType::SetGreen:
        body.StartGreenTransition(entity, ScriptTransitionParams(args, args.GetFraction(), 1.0f, args.GetDuration()));
        return true;
    case ScriptActionType::SetBlue:
        body.StartBlueTransition(entity, ScriptTransitionParams(args, args.GetFraction(), 1.0f, args.GetDuration()));
        return true;
    case ScriptActionType::SetAlpha:
        body.StartAlphaTransition(entity, ScriptTransitionParams(args, args.GetFraction(), 1.0f, args.GetDuration()));
        return true;
    case ScriptActionType::SetRGB:
        body.StartRGBTransition(entity, args.GetColorByName("Color", kScriptWhite),
                                ScriptTransitionParams(args, 0.0f, 1.0f, args.GetDuration()));
        return true;
    case ScriptActionType::SetColor: SetColorAction(thing, body, args); return true;
    case ScriptActionType::SetHSV: SetHsvAction(body, args); return true;
    // An angle of 90 becomes about 1.571 radians. Only the immediate form goes through
    // Thing::SetAngle, which also turns the outline and sets mDirection.
    case ScriptActionType::SetAngle:
    {
        const float duration = args.GetDuration();
        const float angle = args.GetFloat("Angle", kScriptNoAngle) * kScriptDegreesToRadians;
        if (duration != 0.0f)
            body.StartAngleTransition(ScriptTransitionParams(args, angle, 0.0f, duration));
        else
            thing.SetAngle(angle);
        return true;
    }
    case ScriptActionType::SetGoalAngle:
    {
        const float angle = args.GetFloat("Angle", kScriptNoAngle) * kScriptDegreesToRadians;
        // Goes through the transition even with a duration of 0, where SetAngle would set the
        // thing's own angle.
        body.StartAngleTransition(ScriptTransitionParams(args, angle, 0.0f, args.GetDuration()));
        return true;
    }
    case ScriptActionType::AngleTowardTarget: AngleTowardTargetAction(thing, body, args); return true;
    case ScriptActionType::FlipHorizontal: body.FlipHorizontal(); return true;
    case ScriptActionType::FlipVertical: body.FlipVertical(); return true;
    // Scaling actions are tried last, and their answer tells SetProperty whether the action still
    // needs a taker.
    default: return ScaleAction(thing, body, action, args);
    }
}

// The actions on the life component and the interaction; true when `action` is one of them.
bool LifeOrUseAction(Thing& thing, ScriptActionType action, ScriptActionArgs& args)
{
    LifeComponent* life = thing.mLife;
    Interact* interact = thing.mInteract;
    // An action listed here counts as handled even when the component it needs is missing, so it
    // does nothing further and SetProperty stops there.
    switch (action)
    {
    case ScriptActionType::SetInvulnerable:
        if (life != nullptr)
            life->SetInvulnerable();
        return true;
    case ScriptActionType::SetVulnerable:
        if (life != nullptr)
            life->ClearInvulnerable();
        return true;
    case ScriptActionType::SetTargetable:
    case ScriptActionType::SetUntargetable:
        if (life != nullptr)
            life->mTargetable = action == ScriptActionType::SetTargetable;
        return true;
    case ScriptActionType::Use:
        if (interact != nullptr)
            interact->Use(nullptr, false);
        return true;
    case ScriptActionType::UseableOn:
        // Enable and Disable are called only on a real change of state, so repeating the action
        // has no second effect.
        if (interact != nullptr && !interact->IsUseable())
            interact->Enable();
        return true;
    case ScriptActionType::UseableOff:
        if (interact != nullptr && interact->IsUseable())
            interact->Disable(args.GetBool("ForceHighlightOff", false));
        return true;
    case ScriptActionType::ToggleUseable:
        if (interact == nullptr)
            return true;
        if (interact->IsUseable())
            interact->Disable(false);
        else
            interact->Enable();
        return true;
    default: return false;
    }
}

}  // namespace

// Offers the action to the life and interaction group, then to the body group, then to the switch.
// Without a body the body actions fall through to the default case and do nothing.
void Thing::SetProperty(ScriptActionType action, ScriptActionArgs& args)
{
    if (LifeOrUseAction(*this, action, args))
        return;
    if (mBody != nullptr && BodyAction(*this, *mBody, action, args))
        return;
    switch (action)
    {
    case ScriptActionType::Destroy: MarkDead(); break;
    case ScriptActionType::SetAnimation:
    {
        const std::vector<std::string>& names = args.GetNames();
        // LuaAssert hands back the condition, so a call without a usable name is reported and
        // leaves the animation as it is. The empty test comes first because front needs an
        // element.
        if (!LuaAssert(args, !names.empty() && !names.front().empty(), "SetAnimation on thing %d names no animation",
                       mId))
            break;
        SetAnimation(HashGuid(names.front().c_str()), false, true, false, HashGuid());
        break;
    }
    case ScriptActionType::DrawScreenRelative: mUseScreenLocation = true; break;
    case ScriptActionType::DrawWorldRelative:
        mUseScreenLocation = false;
        // The animation keeps a screen setting of its own, which has to be cleared along with the
        // thing's.
        if (mAnimation != nullptr)
            Animation::ClearUseScreenLocation(mAnimation);
        break;
    case ScriptActionType::Stop:
        // Stop ends the movement of the translate component, while Halt below acts on physics; a
        // thing moved by both needs both actions.
        if (mTranslate != nullptr)
            mTranslate->Stop();
        break;
    case ScriptActionType::Halt:
        if (mPhysics != nullptr)
            mPhysics->Halt();
        break;
    case ScriptActionType::Unattach: UnattachAction(*this, args); break;
    case ScriptActionType::UpdateSortScore:
        // Only things placed by a map record are sorted anew by this action.
        if (mMapThing != nullptr)
            AddToDrawSystems();
        break;
    case ScriptActionType::AdjustZLocation: AdjustZLocationAction(*this, args); break;
    case ScriptActionType::SetParallax: SetParallaxAction(*this, args); break;
    case ScriptActionType::Flash: FlashAction(*this, args); break;
    case ScriptActionType::StopFlashing: StopFlashing(); break;
    case ScriptActionType::Shake:
    {
        const float angle = args.GetFloat("Angle", kScriptNoAngle);
        const float distance = args.GetFloat("Distance", 0.0f);
        const float speed = args.GetFloat("Speed", 0.0f);
        // The angle goes to Shake as the script gave it, without the conversion to radians that
        // SetAngle applies.
        Shake(speed, distance, args.GetDuration(), angle);
        break;
    }
    case ScriptActionType::AttachLua: AttachLuaAction(*this, args); break;
    case ScriptActionType::AddAutoLockTarget:
        // The search keeps a thing from being listed twice. The list holds plain pointers, so a
        // thing has to be taken out before its memory serves something else.
        if (std::find(ThingEntityMap::sAutoLockables.begin(), ThingEntityMap::sAutoLockables.end(), this) ==
            ThingEntityMap::sAutoLockables.end())
            ThingEntityMap::sAutoLockables.push_back(this);
        break;
    case ScriptActionType::RemoveAutoLockTarget:
        std::erase(ThingEntityMap::sAutoLockables, this);
        break;
    default: break;
    }
}

void Thing::AdvanceZTransition(float dt)
{
    if (!mZTransition)
        return;
    mZTransition->Update(dt);
    // The difference is taken from the present height, so the thing lands on the transition's
    // value even if something else moved it between steps: at 42 with a value of 50 it moves by 8.
    // Going through OffsetZLocation also drops the light bounds and refiles the thing in the draw
    // grid.
    OffsetZLocation(mZTransition->GetValue() - mZLocation, mValidateZTransition);
    VEL_ASSERT_VALID(mZLocation);
}

void Thing::AdvanceParallaxTransition(float dt)
{
    if (!mParallaxTransition)
        return;
    mParallaxTransition->Update(dt);
    // The parallax is set outright on each step, so a change made between steps is overwritten by
    // the transition's value.
    SetParallax(mParallaxTransition->GetValue());
    VEL_ASSERT_VALID(mParallax);
}

// The immediate action and the eased steps both end here, so the draw grid and, for a thing with
// an interaction, the useable state are brought up to date either way.
void Thing::SetParallax(float parallax)
{
    mParallax = parallax;
    UpdateDrawGrid();
    if (mInteract != nullptr)
        MarkUseableDirty();
}

}  // namespace vel
