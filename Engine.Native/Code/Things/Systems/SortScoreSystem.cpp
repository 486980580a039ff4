#include "Code/Things/Systems/SortScoreSystem.h"

namespace vel
{

LeastFormCallRecorder SortScoreSystem::sCallRecorder;

namespace
{
void Report(const char* call)
{
    ReportLeastFormCall(SortScoreSystem::sCallRecorder, "The sort-score system", call);
}
}  // namespace

void SortScoreSystem::Add(IRenderComponent* component)
{
    Report("Add");
}

void SortScoreSystem::Remove(IRenderComponent* component)
{
    Report("Remove");
}

void SortScoreSystem::Clear()
{
    Report("Clear");
}

}  // namespace vel
