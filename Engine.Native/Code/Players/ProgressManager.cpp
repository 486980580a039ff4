#include "Players/ProgressManager.h"

namespace vel
{

uint8_t ProgressManager::sDebugToolsUsed = 0;

}  // namespace vel
