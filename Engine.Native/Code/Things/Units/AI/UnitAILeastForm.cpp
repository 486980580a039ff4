// Stand-ins of the path-following move AI until it is built. UnitAI::Init gives a unit whose data
// has a move-AI record the base move AI, which never has a path (reported through
// MoveAI::sCallRecorder as "Init <unit id>"); no path is ever searched, so CheckRepath
// ("CheckRepath") and the path's debug drawing ("DrawDebug") do nothing.
#include "Code/Things/Units/AI/UnitAI.h"

#include "Code/DataStructures/UnitData.h"
#include "Code/Things/Units/Unit.h"
#include "Platform/Os/Memory.h"

#include <string>

namespace vel
{

LeastFormCallRecorder MoveAI::sCallRecorder;

void UnitAI::Init(const UnitData& data, Unit* unit)
{
    mUnit = unit;
    VEL_DELETE(mMoveAI);
    mMoveAI = nullptr;
    if (data.mDef.mMoveAI == nullptr)
        return;
    ReportLeastFormCall(MoveAI::sCallRecorder, "The move AI",
                        "Init " + std::to_string(unit != nullptr ? unit->mId : -1));
    mMoveAI = VEL_NEW(MoveAI, *data.mDef.mMoveAI, unit);
}

void MoveAI::CheckRepath()
{
    ReportLeastFormCall(sCallRecorder, "The move AI", "CheckRepath");
}

void MoveAI::DrawDebug()
{
    ReportLeastFormCall(sCallRecorder, "The move AI", "DrawDebug");
}

}  // namespace vel
