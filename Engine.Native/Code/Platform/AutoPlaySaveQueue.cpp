/*
 * Defines the autoplay save queue's folder and queue, both empty at start.
 */
#include "Code/Platform/AutoPlaySaveQueue.h"

namespace vel
{

std::string sAutoPlaySaveQueueFolder;
std::deque<std::string> sAutoPlaySaveQueue;

}  // namespace vel
