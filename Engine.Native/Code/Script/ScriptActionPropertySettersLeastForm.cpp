// Stand-ins of the action bodies of one family: property setting.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Script/ScriptActionLeastForm.h"
#include "Code/Things/Thing.h"

#include <string>
#include <unordered_set>

namespace vel
{

// Reads no argument and touches no thing, as the unnamed parameter shows; a call leaves nothing
// behind but the report.
void ScriptAction::SwitchActiveUnit(ScriptActionArgs&)
{
    ReportScriptActionBody("SwitchActiveUnit");
}

// The destination things get their values; the projectile targets ("AllProjectiles",
// "AllNonPlayerProjectiles") and the animation freeze that follows an "AnimFreeze" write are not
// built yet and report "SetThingProperty Projectiles" and "SetThingProperty AnimFreeze <id>".
void ScriptAction::SetThingProperty(ScriptActionArgs& args)
{
    const std::string property = args.GetString("Property", "");
    // A script that gives no ValueChangeType gets "Absolute". The parsed kind serves both the
    // reflected write and the data write below.
    const ValueChangeType change =
        ReflectionHelper::ParseValueChangeType(args.GetString("ValueChangeType", "Absolute"), false);
    // DataValue chooses the route: left out or true, the write goes to the thing's data; only an
    // explicit false reaches the reflected property of that name. So "AnimFreeze" without
    // DataValue = false lands in SetDataValue and causes no freeze report.
    const bool dataValue = args.GetBool("DataValue", true);
    const Value value = args.GetValue();
    // Either flag ends the call before the destinations are gathered, so ids passed along with it
    // are not written.
    if (args.GetBool("AllProjectiles", false) || args.GetBool("AllNonPlayerProjectiles", false))
    {
        ReportScriptActionBody("SetThingProperty Projectiles");
        return;
    }
    // The set holds a thing once even if it is reached twice, so a change that builds on the old
    // value is not applied twice. The order of the writes is unspecified.
    std::unordered_set<Thing*> things;
    args.GetDestinationThingIds(things);
    for (Thing* thing : things)
    {
        if (!dataValue)
        {
            // The property is written first; the freeze report follows only for a thing that has
            // an animation.
            ReflectionHelper::SetPropertyByName(thing, property.c_str(), value, change, true);
            if (property == "AnimFreeze" && thing->mAnimation != nullptr)
                ReportScriptActionBody("SetThingProperty AnimFreeze " + std::to_string(thing->mId));
        }
        else if (property == "GrannyTexture")
        {
            // The two Granny names have setters of their own, which take the value as a hash and
            // disregard the change type. A missing mesh or model name is passed on as a default
            // HashGuid.
            thing->SetGrannyTexture(value.ToHashGuid(), args.GetHashGuid("AttachmentMeshName", HashGuid()));
        }
        else if (property == "GrannyAlternateModelAttachment")
        {
            thing->SetAlternateModelAttachment(value.ToHashGuid(),
                                               args.GetHashGuid("OriginalAttachmentModel", HashGuid()));
        }
        else
        {
            thing->SetDataValue(property.c_str(), value, change);
        }
    }
}

void ScriptAction::SetLifeProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("SetLifeProperty");
}

void ScriptAction::SetObstacleProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("SetObstacleProperty");
}

void ScriptAction::SetInteractProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("SetInteractProperty");
}

void ScriptAction::SetUnitProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("SetUnitProperty");
}

void ScriptAction::SetWeaponProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("SetWeaponProperty");
}

void ScriptAction::SetProjectileProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("SetProjectileProperty");
}

void ScriptAction::SetEffectProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("SetEffectProperty");
}

void ScriptAction::DisableComponent(ScriptActionArgs&)
{
    ReportScriptActionBody("DisableComponent");
}

void ScriptAction::EnableComponent(ScriptActionArgs&)
{
    ReportScriptActionBody("EnableComponent");
}

}  // namespace vel
