#pragma once
// The base texture packages of a content folder ("Packages/1080p"), for the GUI tools that draw
// its screens with their real textures. Header only: tools/Common holds no program of its own.
#include "Code/Audio/AudioManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"

#include <string>

namespace vel
{

// The packages the launch loads before any map.
inline constexpr const char* kToolBasePackages[] = {"Base", "Launch", "Dev", "GUI", "GUI_Mouse", "Fx"};

// Prepares `assets` on the content's package folder and loads the base packages, when the folder
// exists; false (and nothing loaded) without it. Unloading a package also unloads the audio bank
// of its name: stop the audio manager before `assets.Dispose()`.
inline bool LoadContentBasePackages(GameAssetManager& assets, const std::string& content)
{
    const std::string packages = FileSystem::JoinPath(content, "Packages/1080p");
    if (!FileSystem::IsDirectory(packages))
        return false;
    FileSystem::SetResourceDirectory(kResourcePackages1080, packages);
    GameAssetManager::Initialize(&assets, kResourcePackages1080);
    for (const char* package : kToolBasePackages)
        assets.LoadPackage(HashGuid(package), static_cast<int32_t>(PackageGroup::Base));
    return true;
}

}  // namespace vel
