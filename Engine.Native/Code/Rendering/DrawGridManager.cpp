#include "Code/Rendering/DrawGridManager.h"

#include "Code/Things/Thing.h"

#include <string>

namespace vel
{

LeastFormCallRecorder DrawGridManager::sCallRecorder;

void DrawGridManager::QueueRemove(ThingHandle handle)
{
    const Thing* thing = handle.Get();
    ReportLeastFormCall(sCallRecorder, "The draw grid",
                        "QueueRemove " + std::to_string(thing != nullptr ? thing->mId : -1));
}

void DrawGridManager::QueueRefile(ThingHandle handle)
{
    const Thing* thing = handle.Get();
    ReportLeastFormCall(sCallRecorder, "The draw grid",
                        "QueueRefile " + std::to_string(thing != nullptr ? thing->mId : -1));
}

}  // namespace vel
