// Texture files newer than the packages: asked of the version-control client once at start-up, so
// that package reading leaves their packed copies out and hot loading creates them from the loose
// files instead.
#include "Code/Helpers/GameAssetManager.h"

#include "Code/Helpers/Perforce.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Log.h"

#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{
constexpr std::string_view kTextureDepotPrefix = "//depot/main/Assets/Textures/";
constexpr size_t kDepotExtensionLength = 4;
constexpr uint32_t kP4OutputBytes = 1048576;
constexpr uint32_t kP4ClientBytes = 64;
constexpr uint32_t kP4DateBytes = 12;

void AddModifiedTextures(std::string_view output, std::unordered_set<HashGuid, HashGuidHash>& names)
{
    for (std::string_view name : GameAssetManager::ReadModifiedTextureNames(output))
        names.insert(HashGuid::InternString(name));
}

uint32_t RunP4Words(std::initializer_list<const char*> words, char* output, uint32_t size)
{
    return RunP4Command(words.begin(), static_cast<uint32_t>(words.size()), output, size);
}
}  // namespace

std::vector<std::string_view> GameAssetManager::ReadModifiedTextureNames(std::string_view output)
{
    std::vector<std::string_view> names;
    size_t start = 0;
    while (start < output.size())
    {
        size_t end = output.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = output.size();
        const std::string_view token = output.substr(start, end - start);
        start = end + 1;
        // Messages of the client do not begin with "//"; a path too short to hold a name after the
        // prefix and before the extension has none.
        if (token.substr(0, 2) != "//" || token.size() <= kTextureDepotPrefix.size() + kDepotExtensionLength)
            continue;
        const std::string_view name = token.substr(
            kTextureDepotPrefix.size(), token.size() - kTextureDepotPrefix.size() - kDepotExtensionLength);
        // No texture name holds a NUL; one would name a different texture than it reads.
        if (name.find('\0') != std::string_view::npos)
            continue;
        names.push_back(name);
    }
    return names;
}

void GameAssetManager::DetermineModifiedFiles()
{
    std::lock_guard<std::recursive_mutex> lock(mPackageMutex);
    const uint64_t start = Clock::GetTimeUs();
    std::unique_ptr<char[]> output(new char[kP4OutputBytes]);

    RunP4Words({"-zTag", "-F", "%depotFile%", "opened", "-s", "//depot/main/Assets/Textures/..."}, output.get(),
               kP4OutputBytes);
    AddModifiedTextures(output.get(), mModifiedTextures);

    char client[kP4ClientBytes] = {};
    GetThisP4Client(client, kP4ClientBytes);
    // Without a workspace (no version-control client here) only opened textures are hot loaded.
    if (client[0] == '\0')
        VEL_LOG(kLogInfo, "No version-control workspace; only opened textures are hot loaded");
    else if (!IsUsableP4ClientName(client))
        VEL_LOG(kLogError, "The version-control workspace name \"%s\" cannot be used in a query; only opened "
                           "textures are hot loaded", client);
    else
    {
        char date[kP4DateBytes] = {};
        const std::string packages = std::string("//depot/main/Content/Packages/1080p/....pkg@") + client;
        RunP4Words({"-zTag", "-F", "%date%", "changes", "-m1", packages.c_str()}, date, kP4DateBytes);
        if (!IsP4Date(date))
            VEL_LOG(kLogError, "The version-control client gave no package date (\"%s\"); only opened textures "
                               "are hot loaded", date);
        else
        {
            const std::string textures = std::string("//depot/main/Assets/Textures/...@") + date + ",@now";
            RunP4Words({"-zTag", "-F", "%depotFile%", "files", "-e", textures.c_str()}, output.get(),
                       kP4OutputBytes);
            AddModifiedTextures(output.get(), mModifiedTextures);
        }
    }
    output.reset();
    VEL_LOG(kLogInfo, "p4 commands took %fs", static_cast<double>(Clock::GetTimeUs() - start) / 1000000.0);
}

bool GameAssetManager::IsModifiedTexture(HashGuid name) const
{
    return mModifiedTextures.count(name) != 0;
}

size_t GameAssetManager::GetModifiedTextureCount() const
{
    return mModifiedTextures.size();
}

}  // namespace vel
