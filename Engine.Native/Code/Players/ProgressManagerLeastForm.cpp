// Stand-ins of saving and loading until the save system is built. A reset clears only the
// debug-tools-used mark, as there is no developer save name or pending load to drop; no progress
// buffer is held, so the clean-up frees nothing; no checkpoint marker is written, so the answer is
// false; nothing is ever pending, so the pre-script load answers true. Each call reports through
// ProgressManager::sCallRecorder: "ProgressManager Reset", "ProgressManager CleanUp",
// "SaveValidCheckpoint <name> <true or false>", "PreScriptLoad". No save is written or found either
// ("Save <path> <next map>" answering false, "HasSaveFile <name>" answering false).
#include "Code/Players/ProgressManager.h"

namespace vel
{

LeastFormCallRecorder ProgressManager::sCallRecorder;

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

bool ProgressManager::PreScriptLoad()
{
    ReportLeastFormCall(sCallRecorder, "The save system", "PreScriptLoad");
    return true;
}

uint8_t ProgressManager::Save(const std::string& savePath, const std::string& nextMap, bool, bool)
{
    std::string call = "Save ";
    call.append(savePath).append(" ").append(nextMap);
    ReportLeastFormCall(sCallRecorder, "The save system", call);
    return false;
}

bool ProgressManager::HasSaveFile(const std::string& name)
{
    ReportLeastFormCall(sCallRecorder, "The save system", "HasSaveFile " + name);
    return false;
}

}  // namespace vel
