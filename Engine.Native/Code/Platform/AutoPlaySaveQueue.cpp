#include "Platform/AutoPlaySaveQueue.h"

namespace vel
{

std::string sAutoPlaySaveQueueFolder;

}  // namespace vel
