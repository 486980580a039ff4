#include "Code/Debug/AssetRecorder.h"

#include "Code/Helpers/HashGuidHash.h"
#include "Platform/Os/Log.h"

#include <array>
#include <atomic>
#include <mutex>
#include <unordered_set>

namespace vel
{
namespace
{
using NameSet = std::unordered_set<HashGuid, HashGuidHash>;

// Read by the loading workers without a lock, so it is atomic.
std::atomic<bool> sRecording{false};
std::mutex sUsedLock;
std::array<NameSet, static_cast<size_t>(AssetCategory::Count)> sUsed;

bool IsCategory(AssetCategory category)
{
    return category < AssetCategory::Count;
}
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
    std::lock_guard<std::mutex> lock(sUsedLock);
    for (NameSet& names : sUsed)
        names.clear();
}

void AssetRecorder::RecordUse(AssetCategory category, HashGuid name)
{
    if (!sRecording.load() || !IsCategory(category))
        return;
    std::lock_guard<std::mutex> lock(sUsedLock);
    sUsed[static_cast<size_t>(category)].insert(name);
}

bool AssetRecorder::WasUsed(AssetCategory category, HashGuid name)
{
    if (!IsCategory(category))
        return false;
    std::lock_guard<std::mutex> lock(sUsedLock);
    return sUsed[static_cast<size_t>(category)].count(name) != 0;
}

}  // namespace vel
