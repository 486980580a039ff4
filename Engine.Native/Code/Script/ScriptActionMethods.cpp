// Script actions that run a named method of a thing, its physics or interaction, a unit's weapons
// or a developer command, and the by-name method tables of things, interactions, weapons and the
// in-game UI.
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugFunctions.h"
#include "Code/Debug/DebugToolsUsed.h"
#include "Code/GUI/ScreenManager/ScreenType.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Value.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace vel
{
namespace
{

constexpr ScreenType kInGameUIScreenBits = ScreenType::GameScreen | ScreenType::MenuScreen | ScreenType::InGameUI;

Value NoMethodResult()
{
    return Value(static_cast<const char*>(nullptr));
}

// A method without a result answers None, which the call bridge hands back as no result at all
// (the script would see its own argument table); the action answers nil instead.
Value MethodResultOrEmpty(Value value)
{
    return value.GetType() == TypeId::None ? NoMethodResult() : value;
}

void ReportUnknownMethod(const char* method)
{
    VEL_REPORT("false", nullptr, "Method Name Not Found: %s", method != nullptr ? method : "");
}

Thing* FindMethodTarget(const ScriptActionArgs& args)
{
    int32_t id = 0;
    if (!args.mTable.TryGetInt("Id", id))
        return nullptr;
    const World* world = World::Instance();
    return world != nullptr ? world->GetThing(id) : nullptr;
}

// Whole numbers as Int32 and other numbers as Float, at the positions of the keys 1 to the table's
// count of keys; a position without a number stays None.
std::vector<Value> ReadPhysicsParameters(const LuaTable& table)
{
    std::vector<Value> params(static_cast<size_t>(table.Count()));
    for (int32_t index = 1; index <= static_cast<int32_t>(params.size()); ++index)
    {
        if (table.GetType(index) != LuaValueType::Number)
            continue;
        const double number = table.GetDoubleAt(index, 0.0);
        const bool whole = std::trunc(number) == number && number >= INT32_MIN && number <= INT32_MAX;
        params[static_cast<size_t>(index - 1)] =
            whole ? Value(static_cast<int32_t>(number)) : Value(static_cast<float>(number));
    }
    return params;
}

// The numbers from key 1 up to the first key that holds none; a value there that is no number is
// reported and ends the list.
std::vector<Value> ReadWeaponParameters(const LuaTable& table)
{
    std::vector<Value> params;
    if (!table.IsValid())
        return params;
    int32_t index = 1;
    for (double number = 0.0; table.TryGetDoubleAt(index, number); ++index)
        params.emplace_back(static_cast<float>(number));
    VEL_CHECK(!table.HasKey(index), "!luaParameters.HasKey( index )", nullptr);
    return params;
}

// A method may change the unit's weapons (an update that fires and swaps one), so the walk goes
// over a copy and skips a weapon the unit no longer holds; the results are dropped.
void CallOnWeapons(Unit& unit, const char* method, const std::vector<Value>& params, bool skipMultiFireRequest)
{
    const std::vector<Weapon*> weapons = unit.mWeapons.mWeaponList;
    for (Weapon* weapon : weapons)
    {
        const std::vector<Weapon*>& held = unit.mWeapons.mWeaponList;
        if (std::find(held.begin(), held.end(), weapon) == held.end())
            continue;
        if (!skipMultiFireRequest || !weapon->GetWeaponData().mDef.mAllowMultiFireRequest)
            CallWeaponMethod(weapon, method, params);
    }
}

}  // namespace

Value CallThingMethod(Thing*, const char* method)
{
    ReportUnknownMethod(method);
    return Value();
}

Value CallInteractMethod(Interact* interact, const char* method)
{
    if (method != nullptr && std::strcmp(method, "HighlightOn") == 0)
        interact->HighlightOn();
    else
        ReportUnknownMethod(method);
    return Value();
}

Value CallWeaponMethod(Weapon* weapon, const char* method, const std::vector<Value>& params)
{
    return weapon->RunScriptMethod(method, params);
}

Value CallInGameUIMethod(GameScreen* screen, const char* method)
{
    InGameUI* ui = screen != nullptr && IsScreenOfType(screen->GetType(), kInGameUIScreenBits)
                       ? static_cast<InGameUI*>(screen)
                       : nullptr;
    if (ui != nullptr && method != nullptr && std::strcmp(method, "PulseExpiredBiomeTimeText") == 0)
        ui->PulseExpiredBiomeTimeText();
    else if (ui != nullptr && method != nullptr && std::strcmp(method, "PulseElapsedBiomeTimeText") == 0)
        ui->PulseElapsedBiomeTimeText();
    else
        ReportUnknownMethod(method);
    return Value();
}

Value ScriptAction::RunThingMethod(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    if (things.empty())
        return NoMethodResult();
    return MethodResultOrEmpty(CallThingMethod(*things.begin(), args.GetString("Method", "")));
}

Value ScriptAction::RunPhysicsMethod(ScriptActionArgs& args)
{
    LuaAssert(args, args.HasKey("Id") && args.HasKey("Method"), "Unsupported RunPhysicsMethod lookups");
    Thing* thing = FindMethodTarget(args);
    if (thing == nullptr || thing->mPhysics == nullptr)
        return NoMethodResult();
    const LuaTable table = args.GetTable("Parameters", LuaTable());
    if (!table.IsValid())
        return NoMethodResult();
    const std::vector<Value> params = ReadPhysicsParameters(table);
    // Without a parameter no method has anything to work on.
    if (params.empty())
        return NoMethodResult();
    return MethodResultOrEmpty(thing->mPhysics->GetPhysicsValue(args.GetString("Method", ""), params.front()));
}

Value ScriptAction::RunInteractMethod(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    for (Thing* thing : things)
    {
        if (thing->mInteract != nullptr)
            return MethodResultOrEmpty(CallInteractMethod(thing->mInteract, args.GetString("Method", "")));
    }
    return NoMethodResult();
}

Value ScriptAction::RunWeaponMethod(ScriptActionArgs& args)
{
    LuaAssert(args, args.HasKey("Method") && args.HasKey("Weapon"), "Unsupported RunWeaponMethod lookups");
    Thing* thing = FindMethodTarget(args);
    Unit* unit = thing != nullptr ? thing->cast<Unit>() : nullptr;
    if (unit == nullptr)
        return NoMethodResult();
    const std::string method = args.GetString("Method", "");
    const std::vector<Value> params = ReadWeaponParameters(args.GetTable("Parameters", LuaTable()));

    static const HashGuid sNonMultiFireRequestWeapons("NonMultiFireRequestWeapons");
    static const HashGuid sAllWeapons("All");
    const HashGuid weaponName = args.GetHashGuid("Weapon", HashGuid());
    if (weaponName == sNonMultiFireRequestWeapons || weaponName == sAllWeapons)
    {
        CallOnWeapons(*unit, method.c_str(), params, weaponName == sNonMultiFireRequestWeapons);
        return NoMethodResult();
    }
    Weapon* weapon = unit->mWeapons.GetWeapon(weaponName);
    return weapon != nullptr ? MethodResultOrEmpty(CallWeaponMethod(weapon, method.c_str(), params))
                             : NoMethodResult();
}

void ScriptAction::RunDebugFunction(ScriptActionArgs& args)
{
    const std::vector<std::string>& names = args.GetNames();
    if (!LuaAssert(args, !names.empty(), "RunDebugFunction has no function name"))
        return;
    // The commands crash, wipe progress and restart maps: content may run them only where a
    // developer switched the debug keys on, and a run that used one is no longer a fair one.
    if (!LuaAssert(args, ConfigOptions::DebugKeysEnabled, "RunDebugFunction %s needs DebugKeysEnabled",
                   names.front().c_str()))
        return;
    MarkDebugToolsUsed();
    DebugFunctions::CallByName(names.front().c_str());
}

}  // namespace vel
