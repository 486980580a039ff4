// Stand-ins of the action bodies of one family: projectiles.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

// Gives the projectile actions bodies that read no arguments and touch no projectile: each passes
// its action's name to ReportScriptActionBody and returns. ScriptActionProjectiles.cpp defines the
// same members, so one program can link only one of the two files.
bool ScriptAction::ProjectileExists(ScriptActionArgs&)
{
    ReportScriptActionBody("ProjectileExists");
    // The full body gives the same answer when nothing matches, so scripts take their not-found
    // path.
    return false;
}

void ScriptAction::ExpireProjectiles(ScriptActionArgs&)
{
    ReportScriptActionBody("ExpireProjectiles");
}

void ScriptAction::DetachProjectiles(ScriptActionArgs&)
{
    ReportScriptActionBody("DetachProjectiles");
}

void ScriptAction::ArmAndDetonateProjectiles(ScriptActionArgs&)
{
    ReportScriptActionBody("ArmAndDetonateProjectiles");
}

void ScriptAction::AttachProjectiles(ScriptActionArgs&)
{
    ReportScriptActionBody("AttachProjectiles");
}

void ScriptAction::SetDamageRadiusMultiplier(ScriptActionArgs&)
{
    ReportScriptActionBody("SetDamageRadiusMultiplier");
}

void ScriptAction::SetDamageMultiplier(ScriptActionArgs&)
{
    ReportScriptActionBody("SetDamageMultiplier");
}

void ScriptAction::RefreshProjectile(ScriptActionArgs&)
{
    ReportScriptActionBody("RefreshProjectile");
}

void ScriptAction::SetProjectileScale(ScriptActionArgs&)
{
    // The name is a literal, so renaming the action means changing it here as well.
    ReportScriptActionBody("SetProjectileScale");
}

}  // namespace vel
