#include "Code/Things/Systems/StretchAnimToIdSystem.h"

namespace vel
{

LeastFormCallRecorder StretchAnimToIdSystem::sCallRecorder;

void StretchAnimToIdSystem::Update()
{
    ReportLeastFormCall(sCallRecorder, "The stretched animations", "Update");
}

void StretchAnimToIdSystem::Clear()
{
    ReportLeastFormCall(sCallRecorder, "The stretched animations", "Clear");
}

}  // namespace vel
