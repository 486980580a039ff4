// Script actions that answer questions about identities and texts: targets, active units,
// attachments and spawners, the names of things, groups and animations, effects, display texts,
// the language and user, the bloom settings and two audio values.
#include "Code/Script/ScriptAction.h"

#include "Code/App.h"
#include "Code/Audio/AudioManager.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/Rtti.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Rendering/BloomComponent.h"
#include "Code/Script/LuaTableExtentions.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"
#include "Linux/Code/PlatformIdentity.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <unordered_set>

namespace vel
{

namespace
{

World* QueryWorld()
{
    return World::Instance();
}

// Without a world no id can be resolved, so callers get null and need only the one test.
Thing* FindQueryThing(int32_t id)
{
    const World* world = QueryWorld();
    return world != nullptr ? world->GetThing(id) : nullptr;
}

// The first thing of the call's set for which `answer` gives an id other than 0; 0 when none does.
template <class Answer>
int32_t FirstAnsweringThing(ScriptActionArgs& args, Answer answer)
{
    // The set has no fixed order. When several things could answer, which one does is not
    // determined, so a dependable result needs a call that names one thing.
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    for (Thing* thing : things)
    {
        if (const int32_t id = answer(*thing); id != 0)
            return id;
    }
    return 0;
}

}  // namespace

// Things that are not units, and units without an aim target, answer 0 and the search moves on.
// For a crate, an idle unit and a unit aiming at thing 42, the result is 42.
int32_t ScriptAction::GetCurrentTargetId(ScriptActionArgs& args)
{
    return FirstAnsweringThing(args, [](Thing& thing) {
        const Unit* unit = cast<Unit>(&thing);
        const Thing* target = unit != nullptr ? unit->GetAimTarget() : nullptr;
        return target != nullptr ? target->mId : 0;
    });
}

// Reads the first player slot only and takes no parameter. No player and no active unit both give
// 0.
int32_t ScriptAction::GetActiveUnitId(ScriptActionArgs&)
{
    const Player* player = PlayerManager::Instance().GetPlayer(0);
    return player != nullptr && player->mActiveUnit != nullptr ? player->mActiveUnit->mId : 0;
}

int32_t ScriptAction::GetAttachedToId(ScriptActionArgs& args)
{
    return FirstAnsweringThing(args, [](Thing& thing) {
        const Thing* parent = thing.mParent.Get();
        return parent != nullptr ? parent->mId : 0;
    });
}

// FirstAnsweringThing would step past a unit whose mSpawnedBy is 0 and ask the next one. This loop
// skips only things that are not units.
int32_t ScriptAction::GetSpawnedById(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    for (Thing* thing : things)
    {
        // The first unit answers, even with 0.
        if (const Unit* unit = cast<Unit>(thing))
            return unit->mSpawnedBy;
    }
    return 0;
}

// A live thing takes precedence. The map things still waiting are searched only when the call sets
// "CheckInactive".
HashGuid ScriptAction::GetThingName(ScriptActionArgs& args)
{
    LuaAssert(args, args.HasKey("Id"), "Unsupported GetName lookups");
    const int32_t id = args.GetInt("Id", 0);
    if (const Thing* thing = FindQueryThing(id))
        return thing->GetName();
    World* world = QueryWorld();
    if (!args.GetBool("CheckInactive", false) || world == nullptr)
        return HashGuid();
    for (const auto& [inactiveId, mapThing] : world->GetInactiveMapThings())
    {
        // The id is compared with the map thing's own definition, entry by entry, so the cost
        // grows with the number of inactive things.
        if (mapThing != nullptr && mapThing->mDef.mId == id)
            return mapThing->mDef.mName;
    }
    return HashGuid();
}

// The ids are tried in the order given, and the first that resolves to a thing decides.
// "DrawGroup" picks between two different group fields of the thing. Null means that no id
// resolved.
const char* ScriptAction::GetGroupName(ScriptActionArgs& args)
{
    const bool drawGroup = args.GetBool("DrawGroup", false);
    for (const int32_t id : args.GetIds())
    {
        if (const Thing* thing = FindQueryThing(id))
            return (drawGroup ? thing->GetGroup() : thing->GetLastGroup()).c_str();
    }
    return nullptr;
}

HashGuid ScriptAction::GetAnimationName(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    // Only one thing is asked, and with several in the set it is not determined which. An empty
    // set must be caught first, as its begin() may not be dereferenced.
    return things.empty() ? HashGuid() : (*things.begin())->GetAnimationName();
}

bool ScriptAction::HasEffect(ScriptActionArgs& args)
{
    LuaAssert(args, !args.HasKey("Name") && !args.HasKey("Names") && !args.HasKey("Ids"),
              "Unsupported HasEffect lookup");
    int32_t id = 0;
    // "Id" is the only supported lookup, and a call without it answers false before any thing is
    // sought.
    if (!args.IsValid() || !args.mTable.TryGetInt("Id", id))
        return false;
    const Unit* unit = cast<Unit>(FindQueryThing(id));
    const std::string effect = args.GetString("EffectName", "");
    return unit != nullptr && unit->mStatus.GetEffect(HashGuid::Intern(effect.c_str())) != nullptr;
}

// Looks up a text by its key, then fills in numbered placeholders that count from 0. "{0} of {1}"
// with the parameters 3 and 10 becomes "3 of 10".
std::string ScriptAction::GetDisplayName(ScriptActionArgs& args)
{
    const char* name = args.IsValid() ? LuaTableExtentions::GetString(args.mTable, "Text", "") : "";
    const char* found = args.GetBool("GetDescription", false) ? GameDataManager::GetDescription(name)
                                                              : GameDataManager::GetDisplayName(name);
    // The lookup can yield null, and building a std::string from null is undefined, so null
    // becomes an empty text.
    std::string text = found != nullptr ? found : "";
    const std::vector<std::string>& params = args.GetParams();
    // Parameters go in one after another over the whole text, so a "{1}" brought in by parameter 0
    // is itself replaced when parameter 1's turn comes.
    for (size_t index = 0; index < params.size(); ++index)
    {
        // The longest 64-bit number has 20 digits, which with two braces and the terminator takes
        // 23 characters, so the placeholder is never cut short.
        char placeholder[32];
        snprintf(placeholder, sizeof(placeholder), "{%llu}", static_cast<unsigned long long>(index));
        // The search goes on after each inserted parameter, so a parameter that holds its own
        // placeholder is inserted once rather than without end.
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + params[index].size()))
            text.replace(at, std::char_traits<char>::length(placeholder), params[index]);
    }
    return text;
}

bool ScriptAction::HasDisplayName(ScriptActionArgs& args)
{
    const char* name = args.IsValid() ? LuaTableExtentions::GetString(args.mTable, "Text", "") : "";
    return GameDataManager::HasTextData(name);
}

std::string ScriptAction::GetLanguage(ScriptActionArgs&)
{
    return Language::sCurrent.mCode.c_str();
}

std::string ScriptAction::GetUsername(ScriptActionArgs&)
{
    return GetPlatformUserName();
}

std::string ScriptAction::GetBloomSettingName(ScriptActionArgs&)
{
    // The existence check comes first, so that a query made without an app does not ask for its
    // instance.
    const App* app = App::Exists() ? App::Instance() : nullptr;
    if (app == nullptr || app->mBloomComponent == nullptr)
        return std::string();
    const BloomSettings& settings = app->mBloomComponent->GetCurrentValues();
    // Default settings are reported as an empty name, the same answer as without a bloom
    // component, so a script cannot tell the two apart.
    return settings.mIsDefault != 0 ? std::string() : std::string(settings.mName.c_str());
}

int32_t ScriptAction::GetMixingId(ScriptActionArgs&)
{
    return AudioManager::GetMixingChannelId();
}

float ScriptAction::GetSoundCueValue(ScriptActionArgs& args)
{
    const std::vector<std::string>& names = args.GetNames();
    const std::vector<int32_t>& ids = args.GetIds();
    // The -1 stands for "no id", so the one test for a negative id below covers both a missing and
    // an invalid id. Later names and ids are ignored.
    const int32_t id = ids.empty() ? -1 : ids.front();
    if (names.empty() || names.front().empty() || id < 0)
        return 0.0f;
    return AudioManager::GetParameter(id, names.front().c_str());
}

}  // namespace vel
