#include "Code/Players/ProgressManager.h"

#include "Code/Debug/DebugToolsUsed.h"

namespace vel
{

uint8_t ProgressManager::sDebugToolsUsed = 0;
DateTime ProgressManager::sLastLoadTime;
std::string ProgressManager::sLoadedFileName;
std::string ProgressManager::sLoadedFolder;
std::string ProgressManager::sSaveName;
std::string ProgressManager::sDevSaveName;
bool ProgressManager::sSaveOnNextMapBegin = false;

void MarkDebugToolsUsed()
{
    ProgressManager::sDebugToolsUsed = 1;
}

}  // namespace vel
