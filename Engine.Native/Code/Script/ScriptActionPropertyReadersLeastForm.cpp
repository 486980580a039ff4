// Stand-ins of the action bodies of one family: property and data-value readers.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Helpers/Value.h"
#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

// Gives the reader actions bodies that look nothing up: each reports its action's name and returns
// a fixed answer, zero for the float readers and a text Value without text for the others.
// ScriptActionPropertyReaders.cpp defines the same members, so one program can link only one of
// the two files.
float ScriptAction::GetEffectTimeRemaining(ScriptActionArgs&)
{
    ReportScriptActionBody("GetEffectTimeRemaining");
    return 0.0f;
}

float ScriptAction::GetWeaponEffectiveRange(ScriptActionArgs&)
{
    ReportScriptActionBody("GetWeaponEffectiveRange");
    // Zero, where the full body answers -1 when no unit has the weapon; a script that tests for a
    // negative range will not see one from here.
    return 0.0f;
}

Value ScriptAction::GetUnitDataValue(ScriptActionArgs&)
{
    ReportScriptActionBody("GetUnitDataValue");
    // The cast gives the null a text type, so the Value is built from a character pointer. The
    // script receives nil, as it does for an unknown field.
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetThingDataValue(ScriptActionArgs&)
{
    ReportScriptActionBody("GetThingDataValue");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetInteractDataValue(ScriptActionArgs&)
{
    ReportScriptActionBody("GetInteractDataValue");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetLifeDataValue(ScriptActionArgs&)
{
    ReportScriptActionBody("GetLifeDataValue");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetWeaponDataValue(ScriptActionArgs&)
{
    ReportScriptActionBody("GetWeaponDataValue");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetProjectileDataValue(ScriptActionArgs&)
{
    ReportScriptActionBody("GetProjectileDataValue");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetEffectDataValue(ScriptActionArgs&)
{
    ReportScriptActionBody("GetEffectDataValue");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetBaseDataValue(ScriptActionArgs&)
{
    ReportScriptActionBody("GetBaseDataValue");
    // Same empty answer as for a type, record or property that cannot be found.
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetUnitProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("GetUnitProperty");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetWeaponProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("GetWeaponProperty");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetProjectileProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("GetProjectileProperty");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetConfigOptionValue(ScriptActionArgs&)
{
    ReportScriptActionBody("GetConfigOptionValue");
    return Value(static_cast<const char*>(nullptr));
}

float ScriptAction::GetWeaponChargeFraction(ScriptActionArgs&)
{
    ReportScriptActionBody("GetWeaponChargeFraction");
    // As with the range above, the full body's answer without a weapon is -1, so zero reads as an
    // uncharged weapon.
    return 0.0f;
}

}  // namespace vel
