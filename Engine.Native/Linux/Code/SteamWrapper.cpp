#include "Linux/Code/SteamWrapper.h"

#include "Code/Debug/LeastForm.h"
#include "Platform/Os/Log.h"

namespace vel
{

bool SteamWrapper::Init()
{
    VEL_LOG(kLogError, "SteamAPI failed to initialize!");
    return false;
}

void SteamWrapper::Shutdown()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The store integration", "Shutdown");
}

void SteamWrapper::RunCallbacks()
{
}

bool SteamWrapper::GetSteamId(uint64_t& id)
{
    id = 0;
    return false;
}

bool SteamWrapper::IsRunningOnSteamDeck()
{
    return false;
}

bool SteamWrapper::IsInBigPictureMode()
{
    return false;
}

}  // namespace vel
