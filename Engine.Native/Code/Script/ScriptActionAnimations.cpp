// Script actions that change the animations things play, and the swaps between animations.
#include "Code/Script/ScriptAction.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <string>
#include <unordered_set>

namespace vel
{

namespace
{

// The frame target's default eases of a SetAnimation call.
constexpr float kSetAnimationEaseIn = 0.33f;
// Carries out script actions on the animations of things: switching the main animation, changing
// speed or frame, stopping animations or their loops, blocking effects, recolouring, and editing
// the shared swap table. Actions that take ids resolve them through the current world and pass
// over things that don't exist, so one missing target doesn't hold up the rest. Where the result
// of LuaAssert is tested, a failed check ends the action or skips the thing; elsewhere the result
// is not consulted. IsThingFlipped and GetWorldAnimationManager also serve the actions that create
// animations.
constexpr float kSetAnimationEaseOut = 0.66f;

// Null when there is no world or no such thing; callers must test for it.
Thing* FindAnimationThing(int32_t id)
{
    const World* world = World::Instance();
    return world != nullptr ? world->GetThing(id) : nullptr;
}

// The speed lives in a component on the animation's entity, not in the animation. Normal speed is
// expressed by having no such component, so 1 removes it instead of storing 1.
void SetAnimationPlaySpeed(Animation& animation, float playSpeed)
{
    const AnimationManager* manager = AnimationManager::ForEntity(animation.mEntity);
    EntityManager* entities = manager != nullptr ? manager->GetEntityManager() : nullptr;
    if (entities == nullptr)
        return;
    if (playSpeed == 1.0f)
    {
        // Checked first so that setting normal speed on an animation that already has it does
        // nothing.
        if (entities->HasComponent(animation.mEntity, ComponentManager::PlaySpeedMultiplier))
            entities->RemoveComponent(animation.mEntity, ComponentManager::PlaySpeedMultiplier);
        return;
    }
    entities->AddComponent(animation.mEntity, ComponentManager::PlaySpeedMultiplier, &playSpeed);
}

// The offset of an animation on the thing, mirrored for a flipped thing.
void ApplyAnimationOffset(Animation& animation, const Thing& thing, const ScriptActionArgs& args)
{
    float x = args.GetFloat("OffsetX", 0.0f);
    const float y = args.GetFloat("OffsetY", 0.0f);
    // Only x is mirrored: an offset of 40, 10 becomes -40, 10 on a flipped thing.
    if (IsThingFlipped(thing))
        x = -x;
    // Offsets of 0, 0, which is also what absent keys give, leave the animation's present offset
    // alone.
    if (x != 0.0f || y != 0.0f)
        animation.SetOffset(x, y);
}

// A record can name the animations it creates in a single field and in a list, so both have to be
// searched.
bool NamesCreatedAnimation(const AnimationData& data, HashGuid name)
{
    if (data.mDef.mCreateAnimation == name)
        return true;
    for (const HashGuid created : data.mDef.mCreateAnimations)
    {
        if (created == name)
            return true;
    }
    return false;
}

}  // namespace

bool IsThingFlipped(const Thing& thing)
{
    // Either sign is enough, and the two don't cancel out: a flipped body with a mirrored
    // animation still counts as flipped. A thing without a body is judged by its animation alone.
    return (thing.mBody != nullptr && thing.mBody->IsFlippedHorizontally()) || thing.IsAnimationMirrored();
}

// The slot can be null, so callers test the result before using it.
AnimationManager* GetWorldAnimationManager()
{
    return AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
}

void ScriptAction::SetAnimation(ScriptActionArgs& args)
{
    const char* nameText = args.GetString("Name", nullptr);
    // Only a missing "Name" stops the call here; an empty string passes.
    if (!LuaAssert(args, nameText != nullptr, "SetAnimation requires a Name"))
        return;
    const HashGuid name = HashGuid::Intern(nameText);
    const std::vector<int32_t>& destinations = args.GetDestinationIds();
    if (ConfigOptions::EmptyScriptActionAsserts)
        LuaAssert(args, !destinations.empty() || !args.GetDestinationNames().empty(), "Empty ScriptAction Call!");
    LuaAssert(args, args.GetDestinationNames().empty(), "DestinationNames not supported by SetAnimation");
    LuaAssert(args, args.GetIds().empty(), "Ids not supported by ScriptAction::SetAnimation");

    const HashGuid model = args.GetHashGuid("GrannyModel", HashGuid());
    const bool suppressSounds = args.GetBool("SuppressSounds", false);
    const bool suppressIfInvisible = args.GetBool("SuppressSoundsIfInvisible", true);
    const float duration = args.GetDuration();
    const float scale = args.GetFloat("Scale", 1.0f);
    const float scaleRadius = args.GetFloat("ScaleRadius", 0.0f);
    const float playSpeed = args.GetFloat("PlaySpeed", 1.0f);
    // The negative defaults here and for "FrameTarget" mean "not given", which keeps 0 usable as a
    // real fraction.
    const float startFrameFraction = args.GetFloat("StartFrameFraction", -1.0f);
    const float frameTarget = args.GetFloat("FrameTarget", -1.0f);
    const float speedMultiplier = args.GetFloat("SpeedMultiplier", 1.0f);
    const bool copyFromPrevious = args.GetBool("CopyFromPrev", false);
    for (const int32_t id : destinations)
    {
        Thing* thing = FindAnimationThing(id);
        if (thing == nullptr)
            continue;
        // The settings below go to the animation returned here, so they must come after the
        // switch. When it returns null, this thing gets none of them, its colour and sound id
        // included.
        Animation* animation = thing->SetAnimation(name, suppressSounds, suppressIfInvisible, copyFromPrevious, model);
        if (animation == nullptr)
            continue;
        if (duration > 0.0f)
            animation->SetDuration(duration);
        ApplyAnimationOffset(*animation, *thing, args);
        if (scale != 1.0f)
            animation->SetScale(scale);
        if (scaleRadius > 0.0f)
            animation->SetScaleRadius(scaleRadius);
        if (playSpeed != 1.0f)
            SetAnimationPlaySpeed(*animation, playSpeed);
        // The start frame is set before the target: with a start of 0.25 and a target of 0.75, the
        // animation stands at 0.25 when the target is given. With "Instant" the target fraction is
        // set directly afterwards and decides the frame.
        if (startFrameFraction >= 0.0f)
            animation->SetFrame(animation->FractionToFrame(startFrameFraction));
        if (frameTarget >= 0.0f)
        {
            if (args.GetBool("Instant", false))
                animation->SetFrameFromFraction(frameTarget, true);
            else
                animation->SetFrameTarget(frameTarget, -1.0f, kSetAnimationEaseIn, kSetAnimationEaseOut);
        }
        if (speedMultiplier != 1.0f)
            animation->SetModelSpeed(speedMultiplier);
        // The colour is set as a property of the thing, not on the animation, and the whole
        // argument set is handed on for it.
        if (args.HasKey("Color"))
            thing->SetProperty(ScriptActionType::SetColor, args);
        // Written on each call, so leaving out "SoundId" puts it back to 0.
        animation->mScriptSoundId = args.GetInt("SoundId", 0);
    }
}

void ScriptAction::SetAnimationSpeedMultiplier(ScriptActionArgs& args)
{
    if (ConfigOptions::EmptyScriptActionAsserts)
        LuaAssert(args,
                  !args.GetDestinationIds().empty() || !args.GetDestinationNames().empty() ||
                      args.GetFloat("OffsetX", 0.0f) != 0.0f || args.GetFloat("OffsetY", 0.0f) != 0.0f,
                  "Empty ScriptAction Call!");
    LuaAssert(args,
              !args.HasKey("Id") && !args.HasKey("Ids") && !args.HasKey("DestinationName") &&
                  !args.HasKey("DestinationNames"),
              "Unsupported %s lookup", GetName(ScriptActionType::SetAnimationSpeedMultiplier));
    // This action works on a single "DestinationId"; without that key nothing changes, even if a
    // list of ids was given.
    if (!args.HasKey("DestinationId"))
        return;
    Thing* thing = FindAnimationThing(args.GetInt("DestinationId", 0));
    Animation* main = thing != nullptr ? thing->mAnimation : nullptr;
    if (main == nullptr)
        return;
    // Despite the action's name the value is read from "PlaySpeed". Leaving it out gives 1, which
    // returns the animations to normal speed.
    const float playSpeed = args.GetFloat("PlaySpeed", 1.0f);
    SetAnimationPlaySpeed(*main, playSpeed);
    // The main animation already has its new speed at this point; the record is needed only to
    // choose which created animations follow it.
    const AnimationData* data = main->Data();
    if (data == nullptr)
        return;
    for (Animation* created : main->GetLiveCreatedAnimations())
    {
        // Live created animations that the main animation's record doesn't name keep their own
        // speed.
        if (NamesCreatedAnimation(*data, created->mName))
            SetAnimationPlaySpeed(*created, playSpeed);
    }
}

void ScriptAction::PlayPropertyAnimation(ScriptActionArgs& args)
{
    const std::vector<std::string>& names = args.GetNames();
    // Without a field name there is no animation to look up.
    if (!LuaAssert(args, !names.empty(), "PlayPropertyAnimation requires a Name"))
        return;
    // Only the first name is used. It is the name of a field in each thing's data, and the text in
    // that field names the animation, so one call can play different animations on different
    // things.
    const std::string& field = names.front();
    const float duration = args.GetDuration();
    // Being a set, it handles a thing once even if the arguments reach it several times. The order
    // of the things is unspecified.
    std::unordered_set<Thing*> things;
    args.GetDestinationThingIds(things);
    for (Thing* thing : things)
    {
        ThingData* data = thing->GetData();
        if (data == nullptr)
            continue;
        Value value = ReflectionHelper::GetValue(data->GetFieldByName(field.c_str()));
        // The text is taken into a string of its own before the value is cleared, because the name
        // is still needed below.
        const std::string animationName = value.ToString();
        value.Clear();
        Animation* animation = thing->SetAnimation(HashGuid::Intern(animationName.c_str()), false, true, false);
        if (animation == nullptr)
            continue;
        if (duration > 0.0f)
            animation->SetDuration(duration);
        ApplyAnimationOffset(*animation, *thing, args);
    }
}

void ScriptAction::StopAnimation(ScriptActionArgs& args)
{
    LuaAssert(args, args.GetDestinationNames().empty(),
              "DestinationNames not supported by ScriptAction::StopAnimation");
    const bool preventChain = args.GetBool("PreventChain", false);
    const std::vector<std::string>& names = args.GetNames();
    AnimationManager* animations = GetWorldAnimationManager();
    for (const int32_t id : args.GetDestinationIds())
    {
        Thing* thing = FindAnimationThing(id);
        if (thing == nullptr)
            continue;
        // Without names this loop does nothing, and the reset below takes its place.
        for (const std::string& name : names)
        {
            if (animations != nullptr)
                animations->StopAnimations(HashGuid::Intern(name.c_str()), thing, preventChain);
        }
        const ThingData* data = thing->GetData();
        // The reset applies only to a call without names, and only when the thing shows something
        // other than its own graphic. A thing already showing its graphic is left undisturbed.
        if (names.empty() && data != nullptr && thing->mAnimation != nullptr &&
            thing->GetAnimationName() != data->mDef.mGraphic)
            thing->ResetToGraphic();
    }
}

void ScriptAction::SetAnimationFrameTarget(ScriptActionArgs& args)
{
    LuaAssert(args,
              !args.HasKey("DestinationName") && !args.HasKey("DestinationNames") && !args.HasKey("DestinationIds") &&
                  !args.HasKey("Names"),
              "Unsupported SetAnimationFrameTarget lookup");
    // Both keys are required: one finds the thing, the other picks among its spawned animations.
    if (!args.HasKey("DestinationId") || !args.HasKey("Name"))
        return;
    Thing* thing = FindAnimationThing(args.GetInt("DestinationId", 0));
    if (thing == nullptr)
        return;
    const HashGuid name = args.GetHashGuid("Name", HashGuid());
    const bool instant = args.GetBool("Instant", false);
    const float fraction = args.GetFloat("Fraction", 0.0f);
    const float duration = args.GetFloat("Duration", -1.0f);
    const float easeIn = args.GetFloat("EaseIn", kSetAnimationEaseIn);
    const float easeOut = args.GetFloat("EaseOut", kSetAnimationEaseOut);
    // There is no early exit, so if several spawned animations share the name, all of them get the
    // frame.
    for (Animation* animation : thing->mSpawnedAnimations)
    {
        if (animation == nullptr || animation->mName != name)
            continue;
        // An instant change uses the fraction alone; "Duration", "EaseIn" and "EaseOut" matter
        // only when moving towards the target.
        if (instant)
            animation->SetFrameFromFraction(fraction, true);
        else
            animation->SetFrameTarget(fraction, duration, easeIn, easeOut);
    }
}

void ScriptAction::StopLoopingAnimation(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> things;
    args.GetDestinationThingIds(things);
    const std::vector<std::string>& names = args.GetNames();
    AnimationManager* animations = GetWorldAnimationManager();
    for (Thing* thing : things)
    {
        // The loop over names would do nothing for an empty list, so this case makes the same two
        // calls with a default HashGuid in place of a name.
        if (names.empty())
        {
            thing->StopMainAnimationLoop(HashGuid());
            if (animations != nullptr)
                animations->StopLoopingAnimations(HashGuid(), thing);
            continue;
        }
        for (const std::string& text : names)
        {
            const HashGuid name = HashGuid::Intern(text.c_str());
            // Two calls are needed per name: one for the thing's main animation, one for the
            // animations the manager holds for that thing.
            thing->StopMainAnimationLoop(name);
            if (animations != nullptr)
                animations->StopLoopingAnimations(name, thing);
        }
    }
}

namespace
{

// Shared body of BlockVfx and UnblockVfx. "ResetCap" is read only when unblocking, so it has no
// effect on a block.
void SetVfxBlocked(ScriptActionArgs& args, bool blocked)
{
    const bool resetCap = !blocked && args.GetBool("ResetCap", false);
    std::unordered_set<Thing*> things;
    args.GetDestinationThingIds(things);
    for (Thing* thing : things)
    {
        // A thing without an animation fails the check and is skipped, which also keeps the null
        // pointer from being used below; the other things are still handled.
        if (!LuaAssert(args, thing->mAnimation != nullptr, "%s needs a thing with an animation",
                       blocked ? "BlockVfx" : "UnblockVfx"))
            continue;
        if (blocked)
            thing->mAnimation->BlockVfx();
        else
            thing->mAnimation->UnblockVfx(resetCap);
    }
}

}  // namespace

void ScriptAction::BlockVfx(ScriptActionArgs& args)
{
    SetVfxBlocked(args, true);
}

void ScriptAction::UnblockVfx(ScriptActionArgs& args)
{
    SetVfxBlocked(args, false);
}

void ScriptAction::ColorAnimation(ScriptActionArgs& args)
{
    const HashGuid name = args.GetHashGuid("Animation", HashGuid());
    const std::string applyTo = args.GetString("ApplyToName", "");
    LuaAssert(args, !name.empty(), "ColorAnimation requires an Animation name.");
    // Without a "Color" key the animations are given white at full strength.
    const Color colour = args.GetColorByName("Color", Color(0xFFFFFFFFu));
    // "ApplyToName" is optional; when it is empty, a default HashGuid is passed in its place.
    if (AnimationManager* animations = GetWorldAnimationManager())
        animations->ColorAnimations(name, applyTo.empty() ? HashGuid() : HashGuid::Intern(applyTo.c_str()), colour);
}

void ScriptAction::StopUnattachedAnimations(ScriptActionArgs& args)
{
    const HashGuid name = args.GetHashGuid("Animation", HashGuid());
    LuaAssert(args, !name.empty(), "StopUnattachedAnimation requires an Animation name.");
    // Passes null where StopAnimation passes a thing, so this call is tied to no owner.
    if (AnimationManager* animations = GetWorldAnimationManager())
        animations->StopAnimations(name, nullptr, args.GetBool("PreventChain", false));
}

void ScriptAction::SwapAnimation(ScriptActionArgs& args)
{
    LuaAssert(args, args.HasKey("Name") && (args.HasKey("DestinationName") || args.HasKey("Reverse")),
              "Unsupported SwapAnimation lookup");
    const HashGuid name = args.GetHashGuid("Name", HashGuid());
    // "Reverse" is looked at first, so it wins when a "DestinationName" is given as well.
    if (args.GetBool("Reverse", false))
    {
        // Removes the swap altogether and doesn't bring back an earlier one: after A to B and then
        // A to C, reversing A leaves A with no swap.
        AnimationManager::sSwapTable.erase(name);
        return;
    }
    // The table is static, so a swap outlasts this call and isn't tied to one thing. It stays
    // until the same name is reversed or given another destination, which overwrites it.
    AnimationManager::sSwapTable[name] = args.GetHashGuid("DestinationName", HashGuid());
}

}  // namespace vel
