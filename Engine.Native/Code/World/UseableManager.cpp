#include "Code/World/UseableManager.h"

#include "Code/Things/Thing.h"

#include <string>

namespace vel
{

LeastFormCallRecorder UseableManager::sCallRecorder;

namespace
{

std::string ThingCall(const char* operation, const Thing* thing)
{
    return std::string(operation) + " " + std::to_string(thing != nullptr ? thing->mId : -1);
}

}  // namespace

void UseableManager::MarkDirty(Thing* thing)
{
    ReportLeastFormCall(sCallRecorder, "The useable grid", ThingCall("MarkDirty", thing));
}

void UseableManager::Remove(Thing* thing)
{
    ReportLeastFormCall(sCallRecorder, "The useable grid", ThingCall("Remove", thing));
}

}  // namespace vel
