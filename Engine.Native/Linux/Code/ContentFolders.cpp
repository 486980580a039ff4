/*
 * Turns the resource directories of one fixed table into system paths and registers them with the
 * file system at start-up. The caller supplies the three mount roots; a table row picks one of
 * them and adds a relative folder, and ResolveMountPath joins the two. Registration and the check
 * for game data both go through that function, so the folders tested are the folders the game will
 * later open. Nothing is stored here besides the constant table, and HoldsGameData registers
 * nothing, so it can be asked before the directories are bound.
 */
#include "Linux/Code/ContentFolders.h"

#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"

namespace vel
{
namespace
{
// Compared byte for byte, so a path spelled "content/..." counts as lying beside the tree.
constexpr std::string_view kContentFolderName = "Content";

struct DirectoryBinding
{
    // The id under which FileSystem keeps the resolved path.
    uint32_t mDirectory;
    ResourceMount mMount;
    // Relative to the mount; "" stands for the mount itself. It must not be null, because it is
    // turned into a string_view.
    const char* mRelative;
};

// In the order the start-up binds them.
constexpr DirectoryBinding kBindings[] = {
    {kResourceShaderSources, ResourceMount::Content, "Content/Shaders/D3D12/src/"},
    {kResourceShaderBinaries, ResourceMount::Content, "Content/Shaders/D3D12/bin/"},
    {kResourceAudio, ResourceMount::Content, "Content/Audio/Desktop"},
    {kResourceGame, ResourceMount::Content, "Content/Game"},
    {kResourceText, ResourceMount::Content, "Content/Game/Text"},
    {kResourceAnimations, ResourceMount::Content, "Content/Game/Animations"},
    {kResourceModelAnimations, ResourceMount::Content, "Content/Game/Animations/Model"},
    {kResourceOptimisedModels, ResourceMount::Content, "Content/GR2/_Optimized"},
    {kResourceModels, ResourceMount::Content, "Content/GR2"},
    {kResourceWeapons, ResourceMount::Content, "Content/Game/Weapons"},
    {kResourceUnits, ResourceMount::Content, "Content/Game/Units"},
    {kResourceProjectiles, ResourceMount::Content, "Content/Game/Projectiles"},
    {kResourceObstacles, ResourceMount::Content, "Content/Game/Obstacles"},
    {kResourceScripts, ResourceMount::Content, "Content/Scripts"},
    {kResourceMaps, ResourceMount::Content, "Content/Maps"},
    {kResourceMapsBinary, ResourceMount::Content, "Content/Maps/bin"},
    {kResourceSubtitles, ResourceMount::Content, "Content/Subtitles"},
    {kResourceFonts, ResourceMount::Content, "Content/Fonts/bin"},
    {kResourceMovies1080, ResourceMount::Content, "Content/Movies/1080p"},
    {kResourceMovies720, ResourceMount::Content, "Content/Movies/720p"},
    {kResourcePackages1080, ResourceMount::Content, "Content/Packages/1080p"},
    {kResourcePackages720, ResourceMount::Content, "Content/Packages/720p"},
    {kResourceContent, ResourceMount::Content, "Content"},
    {kResourceEngine, ResourceMount::Content, "Content/../Code/Engine"},
    {kResourceEditorTools, ResourceMount::Content, "Builds/Tools/Editor"},
    {kResourceDebug, ResourceMount::Debug, ""},
    {kResourceAssets, ResourceMount::Content, "Assets"},
    {kResourceSaveRoot, ResourceMount::Documents, ""},
    {kResourceScreenshots, ResourceMount::Documents, "Screenshots"},
    {kResourceDataDumps, ResourceMount::Documents, "Data Dumps"},
    {kResourceMapBackups, ResourceMount::Documents, "Map Backups"},
    {kResourceTemp, ResourceMount::Documents, "Temp"},
    {kResourceSaveRootSecond, ResourceMount::Documents, ""},
};

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// A lone "/" survives because the loop stops at one character, and the same test keeps back() off
// an empty string. "Maps//" becomes "Maps".
std::string TrimTrailingSeparators(std::string path)
{
    while (path.size() > 1 && IsSeparator(path.back()))
        path.pop_back();
    return path;
}

// Whether `relative` of the content mount names a folder inside the content tree ("Content" first).
bool IsInsideContentTree(std::string_view relative)
{
    // substr clamps to the length, so a shorter path simply compares unequal. The second test
    // demands a whole path component: "Content" and "Content/Maps" match, "ContentOld" does not.
    // The size comparison comes first so that the index is only read when a character is there.
    return relative.substr(0, kContentFolderName.size()) == kContentFolderName &&
           (relative.size() == kContentFolderName.size() || IsSeparator(relative[kContentFolderName.size()]));
}

// `relative` of the content mount: inside the content tree when it names "Content" first,
// beside it otherwise.
std::string ResolveContentPath(const std::string& root, std::string_view relative)
{
    if (IsInsideContentTree(relative))
    {
        // The leading "Content" is dropped because the root already is that folder, whatever its
        // name. With the root "/opt/game/Data", "Content/Maps/bin" becomes
        // "/opt/game/Data/Maps/bin".
        std::string_view inside = relative.substr(kContentFolderName.size());
        // Leading separators go too, so that the rest joins as a relative path and "Content/"
        // yields the root itself.
        while (!inside.empty() && IsSeparator(inside.front()))
            inside.remove_prefix(1);
        return inside.empty() ? root : FileSystem::JoinPath(root, inside);
    }
    // Beside the tree means in the root's parent: "Assets" becomes the root followed by
    // "../Assets".
    return FileSystem::JoinPath(FileSystem::JoinPath(root, ".."), relative);
}
}  // namespace

std::string ResolveMountPath(const ContentMounts& mounts, ResourceMount mount, std::string_view relative)
{
    std::string path;
    switch (mount)
    {
        case ResourceMount::Content:
            path = ResolveContentPath(mounts.mContentRoot, relative);
            break;
        case ResourceMount::Debug:
            // An empty relative path returns the mount without a join; the documents case does the
            // same.
            path = relative.empty() ? mounts.mDebugRoot : FileSystem::JoinPath(mounts.mDebugRoot, relative);
            break;
        case ResourceMount::Documents:
            path = relative.empty() ? mounts.mDocumentsRoot : FileSystem::JoinPath(mounts.mDocumentsRoot, relative);
            break;
    }
    // Trimming comes last, so it covers slashes from the table ("Content/Shaders/D3D12/src/") as
    // well as from a root given with one.
    return TrimTrailingSeparators(FileSystem::ToSystemPath(path));
}

void RegisterResourceDirectory(const ContentMounts& mounts, uint32_t directory, ResourceMount mount,
                               std::string_view relative)
{
    FileSystem::SetResourceDirectory(directory, ResolveMountPath(mounts, mount, relative));
}

void RegisterResourceDirectories(const ContentMounts& mounts)
{
    for (const DirectoryBinding& binding : kBindings)
        RegisterResourceDirectory(mounts, binding.mDirectory, binding.mMount, binding.mRelative);
}

bool HoldsGameData(const ContentMounts& mounts)
{
    // A missing root, or one that is a plain file, is turned down before the table is walked.
    if (!FileSystem::IsDirectory(mounts.mContentRoot))
        return false;
    for (const DirectoryBinding& binding : kBindings)
    {
        // "Content/../Code/Engine" passes the inside test by its first component but leads out of
        // the tree, hence the search for "..". Without it a Code/Engine folder next to an empty
        // content folder would count as game data.
        const std::string_view relative = binding.mRelative;
        // The tree's own root proves nothing, and folders beside the tree are not its data.
        if (binding.mMount != ResourceMount::Content || !IsInsideContentTree(relative) ||
            relative.size() == kContentFolderName.size() || relative.find("..") != std::string_view::npos)
            continue;
        // One existing folder is enough, so a partial content tree is accepted as well.
        if (FileSystem::IsDirectory(ResolveMountPath(mounts, binding.mMount, relative)))
            return true;
    }
    return false;
}

}  // namespace vel
