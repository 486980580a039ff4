// Stand-ins of the unit status until effects are applied with combat. Nothing blocks the unit:
// CanMove, CanRotate and CanAttack answer true (silent: the unit asks every step). The operations that would end effects, reset the status, reload effect data or begin a charm do
// nothing and report through UnitStatus::sCallRecorder: "Reset <0|1>", "HotLoad <path>",
// "ClearEffect <name>", "ClearAllEffects", "ClearOnCollisionEffects", "SetCharmed <seconds>".
#include "Code/Things/Units/UnitStatus.h"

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

void UnitStatus::SetCharmed(float seconds, Player* player)
{
    ReportStatusCall("SetCharmed " + std::to_string(seconds));
}

}  // namespace vel
