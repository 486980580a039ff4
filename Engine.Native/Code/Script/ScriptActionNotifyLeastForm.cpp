// Stand-ins of the action bodies of one family: wait registrations.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

// The parameter stays unnamed because the body never reads it: ids, names and distances given by
// the script change nothing here, and no wait is registered by this body itself.
void ScriptAction::NotifyOnStopped(ScriptActionArgs&)
{
    // The name is a hand-written literal, not derived from the method, so renaming a method means
    // editing its string too.
    ReportScriptActionBody("NotifyOnStopped");
}

void ScriptAction::NotifyOnRotationComplete(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyOnRotationComplete");
}

// The distance variants differ only in the reported string; no distance is read or compared in any
// of them.
void ScriptAction::NotifyWithinDistance(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyWithinDistance");
}

void ScriptAction::NotifyWithinDistanceAny(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyWithinDistanceAny");
}

void ScriptAction::NotifyOutsideDistance(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyOutsideDistance");
}

// Returning void, this gives its caller no result to test; the report is the only trace of the
// call.
void ScriptAction::NotifyOutsideDistanceAll(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyOutsideDistanceAll");
}

void ScriptAction::NotifyOnCollide(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyOnCollide");
}

void ScriptAction::NotifyNotColliding(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyNotColliding");
}

void ScriptAction::NotifyOnAllDead(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyOnAllDead");
}

void ScriptAction::NotifyOnProjectilesDead(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyOnProjectilesDead");
}

void ScriptAction::NotifyOnPlayerInput(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyOnPlayerInput");
}

void ScriptAction::NotifyOnInputAllowed(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyOnInputAllowed");
}

void ScriptAction::NotifyOnControlPressed(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyOnControlPressed");
}

// Pressed and released report under separate names, so the two stay distinguishable in whatever
// the report produces.
void ScriptAction::NotifyOnControlReleased(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyOnControlReleased");
}

void ScriptAction::NotifyOnInteract(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyOnInteract");
}

void ScriptAction::NotifyOnAnimationTimeRemaining(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyOnAnimationTimeRemaining");
}

void ScriptAction::NotifyOnFramePassed(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyOnFramePassed");
}

void ScriptAction::NotifyOnEffectExpired(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyOnEffectExpired");
}

void ScriptAction::NotifyOnCanAttack(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyOnCanAttack");
}

// Like the bodies above, this keeps no state, so repeated calls with any arguments run the same
// single report.
void ScriptAction::NotifyOnWeaponCharge(ScriptActionArgs&)
{
    ReportScriptActionBody("NotifyOnWeaponCharge");
}

}  // namespace vel
