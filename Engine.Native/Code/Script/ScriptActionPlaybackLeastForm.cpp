// Stand-ins of the action bodies of one family: sounds, animations, time and ambient light.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Helpers/LuaTable.h"
#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

int32_t ScriptAction::PlaySound(ScriptActionArgs&)
{
    ReportScriptActionBody("PlaySound");
    return 0;
}

int32_t ScriptAction::CreateAnimation(ScriptActionArgs&)
{
    ReportScriptActionBody("CreateAnimation");
    return 0;
}

LuaTable ScriptAction::GetAmbientLightColor(ScriptActionArgs&)
{
    ReportScriptActionBody("GetAmbientLightColor");
    return LuaTable();
}

}  // namespace vel
