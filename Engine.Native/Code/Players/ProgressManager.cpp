#include "Code/Players/ProgressManager.h"

#include "Code/Debug/DebugToolsUsed.h"
#include "Code/Debug/LeastForm.h"

namespace vel
{

uint8_t ProgressManager::sDebugToolsUsed = 0;
DateTime ProgressManager::sLastLoadTime;
LeastFormCallRecorder ProgressManager::sCallRecorder;

void MarkDebugToolsUsed()
{
    ProgressManager::sDebugToolsUsed = 1;
}

void ProgressManager::Reset()
{
    sDebugToolsUsed = 0;
    ReportLeastFormCall(sCallRecorder, "The save system", "ProgressManager Reset");
}

void ProgressManager::CleanUp()
{
    ReportLeastFormCall(sCallRecorder, "The save system", "ProgressManager CleanUp");
}

bool ProgressManager::SaveValidCheckpoint(const std::string& name, bool valid)
{
    ReportLeastFormCall(sCallRecorder, "The save system",
                        "SaveValidCheckpoint " + name + (valid ? " true" : " false"));
    return false;
}

std::string ProgressManager::sLoadedFileName;
std::string ProgressManager::sLoadedFolder;

bool ProgressManager::PreScriptLoad()
{
    ReportLeastFormCall(sCallRecorder, "The save system", "PreScriptLoad");
    return true;
}

}  // namespace vel
