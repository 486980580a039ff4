/*
 * Builds trigger handler records from the tables that scripts register, decides by name which of
 * them an event concerns, and calls them through the scripts' dispatch function. A constructed
 * record is tested with MatchesName and then run by Run or RunForThing; both log the call first
 * and end in CallDispatch, which makes the protected Lua call and measures its time.
 * CreateTriggerArgs supplies the argument table when RunForThing gets none. Shared state is the
 * script host's crash and in-call flags and one log text buffer, which is reused between calls and
 * is why logging belongs on a single thread.
 */
#include "Code/Script/Script.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"
#include "Platform/Os/Clock.h"

#include <lua.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <strings.h>

namespace vel
{

namespace
{

constexpr uint32_t kScriptLogCategory = 4;
// The first frames of a map are slow by nature; slow handlers are reported from this frame on.
constexpr int32_t kHandlerSpikeFirstFrame = 30;
// Characters of one value that the call log shows.
constexpr int kLoggedValueLength = 50;

// A constant rather than a freed static: a host started again after its shut-down still names the
// same global.
constexpr const char* kTriggerArgsGlobal = "global_triggerArgs";
std::string sCallLogText;

// Indexed by Trigger.
constexpr const char* kTriggerNames[] = {
    "OnPreThingCreation",
    "OnAnyLoad",
    "OnProjectileCreation",
    "OnProjectileDeath",
    "OnHit",
    "OnDodge",
    "OnTakeoff",
    "OnTouchdown",
    "OnFall",
    "OnComeToRest",
    "OnAutoUseFailed",
    "OnActiveUseTarget",
    "OnActiveUseTargetLost",
    "OnUsed",
    "OnMouseOver",
    "OnMouseOff",
    "OnSpawn",
    "OnMusicMarker",
    "OnPlayerMoveStarted",
    "OnPlayerMoveStopped",
    "OnPlayerInput",
    "OnFinishedPath",
    "OnCollisionReaction",
    "OnObstacleCollision",
    "OnMovementReaction",
    "OnUnitCollision",
    "OnCollisionEnd",
    "OnWeaponEquipped",
    "OnWeaponUnequipped",
    "OnWeaponCharging",
    "OnWeaponChargeCanceled",
    "OnWeaponFired",
    "OnBlinkFinished",
    "OnRamWeaponComplete",
    "OnWeaponFailedToFire",
    "OnWeaponTriggerRelease",
    "OnWeaponClipEmpty",
    "OnPerfectChargeWindowEntered",
    "OnProjectileReflect",
    "OnProjectileBlock",
    "OnProjectileArm",
    "OnAllegianceFlip",
    "OnEffectApply",
    "OnEffectStackDecrease",
    "OnEffectCanceled",
    "OnEffectCleared",
    "OnEffectDelayedKnockbackForce",
    "OnPlayerDistance",
    "OnPlayerDistanceAny",
    "OnPlayerDistanceAll",
    "OnKeyPressed",
    "OnControlPressed",
    "OnControlReleased",
    "OnControlHotSwap",
    "OnPackageLoaded",
    "OnMenuOpened",
    "OnMenuClosed",
    "OnMenuCloseFinished",
};

// Only the number of names is checked. A name in the wrong row still compiles and mislabels a
// trigger: row 4 must be "OnHit" because Trigger::OnHit is 4.
static_assert(sizeof(kTriggerNames) / sizeof(kTriggerNames[0]) == kTriggerCount);

void AppendFormat(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

void AppendFormat(std::string& text, const char* format, ...)
{
    char piece[512];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(piece, sizeof(piece), format, arguments);
    va_end(arguments);
    // vsnprintf returns the length the whole text would have had, not what fits. A 600-character
    // text leaves 511 characters and a terminator in the buffer, so min(600, 511) appends 511; a
    // negative result, an encoding error, appends nothing.
    if (length > 0)
        text.append(piece, std::min(static_cast<size_t>(length), sizeof(piece) - 1));
}

void WarnOfSlowHandler(uint64_t startUs)
{
    // Zero or a negative limit switches the warning off. With a limit of 5, a call of 5.2 ms is
    // reported and one of exactly 5 ms is not.
    if (ConfigOptions::LuaSpikeWarningMs <= 0)
        return;
    const World* world = World::Instance();
    if (world == nullptr || world->mFrameCount < kHandlerSpikeFirstFrame)
        return;
    const float elapsedMs = static_cast<float>(Clock::GetTimeUs() - startUs) / 1000.0f;
    if (elapsedMs > static_cast<float>(ConfigOptions::LuaSpikeWarningMs))
        DebugPrintf(kDebugPrintCategoryDefault, "Script::Run took %f ms", static_cast<double>(elapsedMs));
}

// Sets and clears the host's in-call flag around a handler call.
class InLuaCallScope
{
public:
    InLuaCallScope() { ScriptManager::sInLuaCall = true; }
    ~InLuaCallScope() { ScriptManager::sInLuaCall = false; }
    // A copy would clear the flag when it died, while the original scope was still running its
    // handler.
    InLuaCallScope(const InLuaCallScope&) = delete;
    InLuaCallScope& operator=(const InLuaCallScope&) = delete;
};

}  // namespace

const char* Script::GetTriggerName(Trigger trigger)
{
    const int32_t index = static_cast<int32_t>(trigger);
    return index >= 0 && index < kTriggerCount ? kTriggerNames[index] : "";
}

}  // namespace vel

namespace vel
{

void Script::ReleaseStatics()
{
    // clear() would keep the storage; the swap hands it to a temporary that frees it at the end of
    // the statement.
    std::string().swap(sCallLogText);
}

LuaTable Script::CreateTriggerArgs()
{
    lua_State* state = ScriptManager::LuaInterface.GetState();
    if (state == nullptr)
        return LuaTable();
    // Stored raw, as CreateGlobalTable stores it but without its two extra registry references: a
    // raise builds one table per handler.
    lua_newtable(state);
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushstring(state, kTriggerArgsGlobal);
    // The stack holds the new table at -3, the globals at -2 and the key on top, so this copies
    // the table as the value. rawset then consumes key and value, the pop removes the globals, and
    // the original table is left on top for the LuaTable below.
    lua_pushvalue(state, -3);
    lua_rawset(state, -3);
    lua_pop(state, 1);
    return LuaTable(state);
}

Script::Script(Trigger trigger, const LuaTable& table, std::string file, int32_t line)
    : mLine(line), mTrigger(trigger), mFile(std::move(file))
{
    const char* namesText = nullptr;
    if (table.GetType(1) == LuaValueType::String && table.TryGetStringAt(1, namesText))
    {
        mNameText = namesText;
        size_t start = 0;
        // Tracing "A  B" (two spaces, size 4): start 0 finds the space at 1 and stores "A"; start
        // 2 finds a space at once, an empty piece; start 3 finds none, so the end becomes 4 and
        // "B" is stored; start 5 ends the loop.
        while (start <= mNameText.size())
        {
            size_t end = mNameText.find(' ', start);
            if (end == std::string::npos)
                end = mNameText.size();
            if (end > start)
                mNames.emplace_back(mNameText.substr(start, end - start).c_str());
            start = end + 1;
        }
    }
    for (LuaKey key = table.Next(LuaKey()); key.IsSet(); key = table.Next(key))
    {
        if (key.type == LuaKeyStr)
        {
            bool safe = false;
            if (strcasecmp(key.strVal, "safe") == 0 && table.TryGetBoolByKey(key, safe))
                mSafe = safe;
            else if (strcasecmp(key.strVal, "NAME") == 0 && table.GetType(key) == LuaValueType::String)
                mName = table.GetString(key, "");
        }
        else
        {
            // A fresh reference for each key, so that a failed read, such as the names text at
            // entry 1, leaves the handler found so far alone.
            LuaFunction function;
            if (table.TryGetFunctionByKey(key, function))
                mFunction = std::move(function);
        }
    }
}

bool Script::MatchesName(const char* name) const
{
    // Null counts as the empty text. No stored name is empty, so null matches only a handler
    // without names.
    return MatchesName(HashGuid(name != nullptr ? name : ""));
}

bool Script::MatchesName(HashGuid name) const
{
    if (mNames.empty())
        return true;
    for (const HashGuid& candidate : mNames)
    {
        if (candidate == name)
            return true;
    }
    return false;
}

int Script::CallDispatch(const LuaTable& triggerArgs) const
{
    ProfileZone luaZone;
    ProfileZone::Begin(luaZone, "Lua", __FILE__, __LINE__);
    const uint64_t startUs = Clock::GetTimeUs();
    // "dispatch"( handler, args ) as CallWithFunctionsAndTable makes it, pushed from the registry
    // without the copies of the three references that its by-value arguments cost. A missing
    // "dispatch" pushes nil, whose call fails and is reported.
    const ::vel::LuaInterface& lua = ScriptManager::LuaInterface;
    lua_State* state = lua.GetState();
    if (state == nullptr)
        return LUA_ERRRUN;
    // Function first, then its two arguments, the order the call below expects. An invalid
    // reference still pushes nil, so three values are on the stack whatever is missing.
    for (const LuaReference* reference :
         {static_cast<const LuaReference*>(&ScriptManager::sDispatchFunction), static_cast<const LuaReference*>(&mFunction),
          static_cast<const LuaReference*>(&triggerArgs)})
    {
        if (reference->IsValid())
            lua_rawgeti(state, LUA_REGISTRYINDEX, reference->ref);
        else
            lua_pushnil(state);
    }
    const int status = lua.PCall(2, 1);
    lua.Pop(1);
    WarnOfSlowHandler(startUs);
    return status;
}

bool Script::Run(const LuaTable& triggerArgs)
{
    // No exception for OnKeyPressed here, unlike in both RunForThing forms.
    if (ScriptManager::HasCrashed)
        return false;
    const InLuaCallScope inCall;
    LogCall(nullptr, nullptr, triggerArgs);
    ProfileZone triggerZone;
    ProfileZone::Begin(triggerZone, GetTriggerName(mTrigger), __FILE__, __LINE__);
    CallDispatch(triggerArgs);
    return true;
}

bool Script::RunForThing(Thing* thing, HashGuid name, LuaTable triggerArgs)
{
    if (ScriptManager::HasCrashed && mTrigger != Trigger::OnKeyPressed)
        return false;
    // The conditional has type const char*, which selects the text form and not this function
    // again.
    RunForThing(thing, name.empty() ? nullptr : name.c_str(), std::move(triggerArgs));
    return true;
}

bool Script::RunForThing(Thing* thing, const char* name, LuaTable triggerArgs)
{
    if (ScriptManager::HasCrashed && mTrigger != Trigger::OnKeyPressed)
        return false;
    const InLuaCallScope inCall;
    ProfileZone triggerZone;
    ProfileZone::Begin(triggerZone, GetTriggerName(mTrigger), __FILE__, __LINE__);
    if (name != nullptr && name[0] == '\0')
        name = nullptr;
    // Logged before the thing and the name are written into the table, so that they do not show up
    // a second time among its fields.
    LogCall(thing, name, triggerArgs);
    // A handler without a function has been logged and counts as a success; no argument table is
    // made for it.
    if (!mFunction.IsValid())
        return true;
    if (!triggerArgs.IsValid())
    {
        triggerArgs = CreateTriggerArgs();
        VEL_CHECK(triggerArgs.IsValid(), "triggerArgs.IsValid() && \"triggerArgs should be valid\"", nullptr);
    }
    if (thing != nullptr)
    {
        triggerArgs.SetInt("triggeredById", thing->mId);
        triggerArgs.SetTable("TriggeredByTable", thing->mScriptTable);
    }
    if (name != nullptr)
        triggerArgs.SetString("name", name);
    return CallDispatch(triggerArgs) == LUA_OK;
}

void Script::LogCall(const Thing* thing, const char* name, const LuaTable& triggerArgs) const
{
    if (!ConfigOptions::VerboseScriptLogging)
        return;
    std::string& text = sCallLogText;
    text.clear();
    text += GetTriggerName(mTrigger);
    text += "{ ";
    text += mNameText;
    text += " }";
    // Chooses between opening the bracket and adding a comma, and whether to close it. A full line
    // reads: OnUsed{ 40 } ( triggeredById = 7, name = Door )  [Room.lua, Ln 12].
    bool hasPieces = false;
    if (thing != nullptr)
    {
        AppendFormat(text, " ( triggeredById = %d", thing->mId);
        hasPieces = true;
    }
    if (name != nullptr && name[0] != '\0')
    {
        AppendFormat(text, "%sname = %s", hasPieces ? ", " : " ( ", name);
        hasPieces = true;
    }
    if (triggerArgs.IsValid())
    {
        for (LuaKey key = triggerArgs.Next(LuaKey()); key.IsSet(); key = triggerArgs.Next(key))
        {
            std::string value;
            const LuaTable nested = triggerArgs.GetTable(key);
            const char* nestedName = nullptr;
            if (nested.IsValid() && nested.GetType("Name") != LuaValueType::Nil && nested.TryGetString("Name", nestedName))
                value = nestedName;
            else
                value = triggerArgs.GetValueText(key);
            AppendFormat(text, "%s%s = %.*s", hasPieces ? ", " : " ( ", key.toString().c_str(), kLoggedValueLength,
                         value.c_str());
            hasPieces = true;
        }
    }
    const std::string file = mFile.empty() ? std::string() : PlatformFile::GetFileNameWithExtension(mFile);
    DebugPrintf(kScriptLogCategory, "%s%s [%s, Ln %d]", text.c_str(), hasPieces ? " ) " : "", file.c_str(), mLine);
}

}  // namespace vel
