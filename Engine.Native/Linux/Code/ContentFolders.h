#pragma once
// The mapping of the resource directories onto the three mounts at start-up:
// - content: the content tree, `Content/` beside the program or the "-content=" folder. Paths the
//   table gives as "Content/..." lie inside it; the few others ("Assets", "Builds/Tools/Editor")
//   lie beside it, in its parent folder.
// - debug: the program's folder.
// - documents: the per-user folder ($XDG_DATA_HOME/Orvane II).
// Main thread, during start-up.
#include <cstdint>
#include <string>
#include <string_view>

namespace vel
{

enum class ResourceMount
{
    Content,
    Debug,
    Documents,
};

struct ContentMounts
{
    std::string mContentRoot;    // the content tree's own folder (its name need not be "Content")
    std::string mDebugRoot;
    std::string mDocumentsRoot;
};

// The folder of `relative` on `mount`, without a trailing '/' (the mount itself for "").
std::string ResolveMountPath(const ContentMounts& mounts, ResourceMount mount, std::string_view relative);

void RegisterResourceDirectory(const ContentMounts& mounts, uint32_t directory, ResourceMount mount,
                               std::string_view relative);
// Binds every directory of the start-up table, in the start-up order.
void RegisterResourceDirectories(const ContentMounts& mounts);

// Whether the content root is a folder that holds game data: at least one of the table's folders
// inside the content tree (its Game, Scripts, Shaders, ... folders) is there. A root that is
// missing, is a file or holds none of them cannot start the game.
bool HoldsGameData(const ContentMounts& mounts);

}  // namespace vel
