/*
 * Gathers name and count pairs from three animation managers into one list, then writes the list
 * out as text. Everything is collected before the file is opened. A name live in two managers
 * gives two records, since the lists are joined and not summed.
 */
#include "Code/Debug/AnimationCountDump.h"

#include "Code/Platform/ResourceDirectories.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Platform/Os/FileSystem.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <string>

namespace vel
{
namespace
{
constexpr AnimationLayer kDumpedLayers[] = {AnimationLayer::World, AnimationLayer::GUI, AnimationLayer::Debug};
}  // namespace

void DumpAnimationCounts()
{
    AnimationManager::NameCounts counts;
    for (const AnimationLayer layer : kDumpedLayers)
    {
        const AnimationManager* manager = AnimationManager::sManagers[static_cast<uint32_t>(layer)];
        // A layer without a manager adds nothing; with no managers at all the file is still opened
        // but gets no records.
        if (manager == nullptr)
            continue;
        const AnimationManager::NameCounts layerCounts = manager->CountAnimationsByName();
        counts.insert(counts.end(), layerCounts.begin(), layerCounts.end());
    }

    // The time is taken once: the seconds name the file.
    const long long seconds = static_cast<long long>(static_cast<uint32_t>(time(nullptr)));
    // The longest name, with a ten-digit time, takes 20 characters and the terminator, so 32 bytes
    // are enough.
    char name[32];
    std::snprintf(name, sizeof(name), "anims_%lld.txt", seconds);
    FileStream file;
    if (!file.Open(kResourceDebug, name, kFileWrite | kFileBinary))
        return;
    for (const auto& [animation, count] : counts)
    {
        // Names are written as they are, whatever bytes they hold.
        const std::string record = std::string("{") + animation.c_str() + "}:\t{" + std::to_string(count) + "}";
        file.Write(record.data(), record.size());
    }
    file.Close();
}

}  // namespace vel
