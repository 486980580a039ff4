#pragma once
// The per-user folder of the game: settings, saves, logs and screenshots live under
// $XDG_DATA_HOME/Orvane II/ (by default ~/.local/share/Orvane II/).
#include <string>

namespace vel
{
namespace UserFolders
{
constexpr const char* kProductFolderName = "Orvane II";

// The folder's path without a trailing '/'; it is not created here.
std::string GetDataFolder();
// GetDataFolder, created with its parents when missing; empty when that fails.
std::string EnsureDataFolder();
}  // namespace UserFolders
}  // namespace vel
