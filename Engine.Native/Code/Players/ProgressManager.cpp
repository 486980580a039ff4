#include "Code/Players/ProgressManager.h"

#include "Code/Debug/DebugToolsUsed.h"
#include "Code/Debug/LeastForm.h"

namespace vel
{

uint8_t ProgressManager::sDebugToolsUsed = 0;

void MarkDebugToolsUsed()
{
    ProgressManager::sDebugToolsUsed = 1;
}

void ProgressManager::CleanUp()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The save system", "ProgressManager CleanUp");
}

bool ProgressManager::SaveValidCheckpoint(const std::string& name, bool valid)
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The save system",
                        "SaveValidCheckpoint " + name + (valid ? " true" : " false"));
    return false;
}

}  // namespace vel
