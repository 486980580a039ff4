#include "Debug/AssetRecorder.h"

#include "Platform/Os/Log.h"

#include <atomic>

namespace vel
{
namespace
{
// Read by the loading workers without a lock, so it is atomic.
std::atomic<bool> sRecording{false};
}  // namespace

void AssetRecorder::Start()
{
    sRecording.store(true);
    VEL_LOG(kLogInfo, "Asset recording started (used-asset lists are not written by this build)");
}

bool AssetRecorder::IsRecording()
{
    return sRecording.load();
}

void AssetRecorder::Stop()
{
    sRecording.store(false);
}

}  // namespace vel
