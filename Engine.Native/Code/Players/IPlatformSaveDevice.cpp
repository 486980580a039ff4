/*
 * Defines the shared device pointers, null until something assigns them.
 */
#include "Code/Players/IPlatformSaveDevice.h"

namespace vel
{

IPlatformSaveDevice* sLocalSaveDevice = nullptr;
IPlatformSaveDevice* sDevSaveDevice = nullptr;
IPlatformSaveDevice* sRemoteSaveDevice = nullptr;

}  // namespace vel
