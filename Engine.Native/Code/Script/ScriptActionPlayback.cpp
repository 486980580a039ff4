// Script actions that start sounds and visual effects, and report the world's ambient light.
#include "Code/Script/ScriptAction.h"

#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundCue.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Rtti.h"
#include "Code/Helpers/Vector3.h"
#include "Code/Script/LuaTableExtentions.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Systems/LightSystem.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"

#include <limits>

namespace vel
{

namespace
{

// Every event kind of a channel's callback.
constexpr uint32_t kAllCallbackKinds = 0xFFFFFFFFu;

// Reads a numeric id under the key and looks it up in the world. Null covers both a missing world
// and a key without a number, so callers must test the result before using it.
Thing* FindPlaybackThing(const LuaTable& table, const char* key)
{
    double id = 0.0;
    const World* world = World::Instance();
    if (world == nullptr || !table.TryGetDouble(key, id))
        return nullptr;
    // Lua numbers arrive as doubles; the cast drops any fraction, so 12.9 looks up thing 12.
    return world->GetThing(static_cast<int32_t>(id));
}

}  // namespace

// Returns the channel id, with 0 for a missing name. A positive delay prepares the sound now and
// resumes it later; otherwise the cue plays at once, and only that path reads ManagerCap.
int32_t ScriptAction::PlaySound(ScriptActionArgs& args)
{
    const char* name = args.GetString("Name", nullptr);
    if (!LuaAssert(args, name != nullptr, "PlaySound requires a Name"))
        return 0;
    // A null thing is allowed: the delayed path then uses a default Vector2 as the location.
    Thing* thing = FindPlaybackThing(args.mTable, "Id");
    SoundCue cue(nullptr, HashGuid::Intern(name));
    const float delay = args.GetDelay();
    int32_t channel = 0;
    if (delay > 0.0f)
    {
        // Made now and only started by the delayed event, so the id holds from the start.
        channel = AudioManager::PrepareSound(cue, thing, thing != nullptr ? thing->GetLocation() : Vector2(), true);
        // The event runs after this call has returned, so the lambda copies the channel id rather
        // than referring to a local. Channel 0 means nothing was prepared, so no event is queued.
        World* world = World::Instance();
        if (channel != 0 && world != nullptr)
            world->AddDelayedEvent(delay, [channel] { AudioManager::ResumeSound(channel); });
    }
    else
        channel = cue.PlayOnThing(thing, nullptr, args.GetInt("ManagerCap", 0));
    if (args.GetBool("AddCallbacks", false))
    {
        // The channel is looked up again by id, since an id does not guarantee a live channel.
        if (AudioChannel* live = AudioManager::FindChannel(channel))
            live->SetCallback(&MarkerCallbackInternal, kAllCallbackKinds);
    }
    return channel;
}

// Checks the arguments and both caps, then picks one of three placements: a single DestinationId,
// a DestinationIds list, or a bare offset. Returns the animation's id, or 0 when none was made.
int32_t ScriptAction::CreateAnimation(ScriptActionArgs& args)
{
    const char* nameText = args.GetString("Name", nullptr);
    if (!LuaAssert(args, nameText != nullptr, "CreateAnimation requires a Name"))
        return 0;
    const HashGuid name = HashGuid::Intern(nameText);
    if (ConfigOptions::EmptyScriptActionAsserts)
        LuaAssert(args,
                  !args.GetDestinationIds().empty() || !args.GetDestinationNames().empty() ||
                      args.GetFloat("OffsetX", 0.0f) != 0.0f || args.GetFloat("OffsetY", 0.0f) != 0.0f,
                  "Empty ScriptAction Call!");
    // The result is ignored on purpose of flow: unlike the missing Name above, an unsupported key
    // is reported and the call carries on.
    LuaAssert(args,
              !args.HasKey("Id") && !args.HasKey("Ids") && !args.HasKey("DestinationName") &&
                  !args.HasKey("DestinationNames"),
              "Unsupported CreateAnimation lookup");
    AnimationManager* animations = GetWorldAnimationManager();
    World* world = World::Instance();
    if (animations == nullptr || !args.IsValid())
        return 0;

    // One multiplier scales both caps. With ManagerCap 40 and a multiplier of 0.5, creation is
    // refused once 20 animations exist; a cap of 0 or less sets no limit.
    const float multiplier = ConfigOptions::VfxManagerCapMultiplier;
    const int32_t cap = args.GetInt("ManagerCap", 0);
    if (cap > 0 && static_cast<float>(animations->GetAnimationCount()) >= static_cast<float>(cap) * multiplier)
        return 0;
    const int32_t frameCap = args.GetInt("ManagerFrameCap", 0);
    if (frameCap > 0)
    {
        if (static_cast<float>(animations->mFrameSpawnCount) >= static_cast<float>(frameCap) * multiplier)
            return 0;
        // Counted even when the creation below fails.
        ++animations->mFrameSpawnCount;
    }

    Animation* animation = nullptr;
    LuaTable destinations;
    // A numeric DestinationId wins over DestinationIds. If it finds no thing, the result is 0; the
    // call does not fall back to the offset placement.
    if (args.mTable.GetType("DestinationId") == LuaValueType::Number)
    {
        if (Thing* thing = FindPlaybackThing(args.mTable, "DestinationId"))
        {
            animation = animations->CreateAnimation(name, thing, thing->GetLocation(), nullptr);
            SetupAnimation(animation, thing, args);
        }
    }
    else if (args.mTable.TryGetTable("DestinationIds", destinations))
    {
        const bool backFx = args.GetBool("BackFx", false);
        double id = 0.0;
        // Lua arrays start at 1, and the walk ends at the first index that yields no number, so
        // entries after a gap are not reached. The upper bound keeps the index from overflowing.
        for (int32_t index = 1; index < std::numeric_limits<int32_t>::max() && destinations.TryGetDoubleAt(index, id);
             ++index)
        {
            Thing* thing = world != nullptr ? world->GetThing(static_cast<int32_t>(id)) : nullptr;
            if (thing == nullptr)
                continue;
            animation = animations->CreateAnimation(name, thing, thing->GetLocation(), nullptr);
            if (animation == nullptr)
                continue;
            // Ordinary effects go through SetupAnimation; with BackFx that step is skipped and the
            // animation is attached behind units only.
            if (!backFx)
                SetupAnimation(animation, thing, args);
            else if (cast<Unit>(thing) != nullptr)
                thing->AttachAnimationBack(animation);
        }
    }
    else
    {
        // Without a destination the offsets serve as the location itself, so missing ones place
        // the animation at (0, 0).
        const Vector2 location(args.GetFloat("OffsetX", 0.0f), args.GetFloat("OffsetY", 0.0f));
        animation = animations->CreateAnimationAtLocation(name, location);
        SetupAnimation(animation, nullptr, args);
    }
    if (animation == nullptr)
        return 0;
    // The component is added only for a speed other than the default 1.0, so ordinary animations
    // carry none.
    float playSpeed = args.GetFloat("PlaySpeed", 1.0f);
    if (playSpeed != 1.0f)
    {
        if (EntityManager* entities = animations->GetEntityManager())
            entities->AddComponent(animation->mEntity, ComponentManager::PlaySpeedMultiplier, &playSpeed);
    }
    return static_cast<int32_t>(animation->mId);
}

// Answers the ambient colour as a three-part table scaled from 0-255 to 0-1: a red of 51 becomes
// 0.2 and 255 becomes 1.0. Alpha is not passed on.
LuaTable ScriptAction::GetAmbientLightColor(ScriptActionArgs&)
{
    // Without a light system the default ambient is used, so the script still gets a colour.
    const LightSystem* lights = World::GetLightSystem();
    const Color colour = lights != nullptr ? lights->GetAmbientColor() : LightSystem::kDefaultAmbient;
    return LuaTableExtentions::MakeVector3Table(Vector3(static_cast<float>(colour.Red()) / 255.0f,
                                                        static_cast<float>(colour.Green()) / 255.0f,
                                                        static_cast<float>(colour.Blue()) / 255.0f));
}

}  // namespace vel
