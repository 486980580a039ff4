// Stand-ins of the unit status until effects are applied with combat. Nothing blocks the unit:
// CanMove, CanRotate and CanAttack answer true and ShouldLockTrigger false (silent: they are asked
// every step), and no block can be cancelled, so the cancels end nothing and name nothing. The
// operations that would end or give effects, start blocks, reset the status, reload effect data
// or begin a charm do nothing and report through UnitStatus::sCallRecorder: "Reset <0|1>",
// "HotLoad <path>", "ClearEffect <name>", "ClearAllEffects", "ClearOnCollisionEffects",
// "ClearOnAttackEffects", "SetCharmed <seconds>", "EndCharm" (answering false), "DisableMove|DisableRotate|DisableAttack|DisableAll <seconds> <0|1>",
// "ApplyEffect <name> <source weapon>"; ApplyEffect answers null.
#include "Code/Things/Units/UnitStatus.h"

#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/EffectData.h"

#include <string>

namespace vel
{

LeastFormCallRecorder UnitStatus::sCallRecorder;

namespace
{
void ReportStatusCall(const std::string& call)
{
    ReportLeastFormCall(UnitStatus::sCallRecorder, "The unit's status", call);
}
}  // namespace

bool UnitStatus::CanMove(bool canCancel) const
{
    return true;
}

bool UnitStatus::CanRotate(bool canCancel) const
{
    return true;
}

bool UnitStatus::CanAttack(bool canCancel) const
{
    return true;
}

bool UnitStatus::ShouldLockTrigger(const Weapon* weapon) const
{
    return false;
}

namespace
{
void ReportDisable(const char* kind, float seconds, bool cancelable)
{
    ReportStatusCall(std::string(kind) + " " + std::to_string(seconds) + (cancelable ? " 1" : " 0"));
}
}  // namespace

void UnitStatus::DisableMove(float seconds, bool cancelable)
{
    ReportDisable("DisableMove", seconds, cancelable);
}

void UnitStatus::DisableRotate(float seconds, bool cancelable)
{
    ReportDisable("DisableRotate", seconds, cancelable);
}

void UnitStatus::DisableAttack(float seconds, bool cancelable)
{
    ReportDisable("DisableAttack", seconds, cancelable);
}

void UnitStatus::DisableAll(float seconds, bool cancelable)
{
    ReportDisable("DisableAll", seconds, cancelable);
}

std::vector<HashGuid> UnitStatus::CancelDisables(const Weapon* weapon)
{
    return {};
}

std::vector<HashGuid> UnitStatus::CancelRotateDisables(const Weapon* weapon)
{
    return {};
}

Effect* UnitStatus::ApplyEffect(const EffectData& data, Weapon* source, float impactAngle)
{
    ReportStatusCall(std::string("ApplyEffect ") + data.mName.c_str() + " " +
                     (source != nullptr ? source->GetName().c_str() : ""));
    return nullptr;
}

void UnitStatus::Reset(bool resetCharm)
{
    ReportStatusCall(std::string("Reset ") + (resetCharm ? "1" : "0"));
}

void UnitStatus::HotLoad(const char* path)
{
    ReportStatusCall(std::string("HotLoad ") + (path != nullptr ? path : ""));
}

void UnitStatus::ClearEffect(HashGuid name)
{
    ReportStatusCall(std::string("ClearEffect ") + name.c_str());
}

void UnitStatus::ClearAllEffects()
{
    ReportStatusCall("ClearAllEffects");
}

void UnitStatus::ClearOnCollisionEffects()
{
    ReportStatusCall("ClearOnCollisionEffects");
}

void UnitStatus::ClearOnAttackEffects()
{
    ReportStatusCall("ClearOnAttackEffects");
}

void UnitStatus::SetCharmed(float seconds, Player* player)
{
    ReportStatusCall("SetCharmed " + std::to_string(seconds));
}

bool UnitStatus::EndCharm()
{
    ReportStatusCall("EndCharm");
    return false;
}

}  // namespace vel
