// Resource directories on the three mounts.
#include "Linux/Code/ContentFolders.h"

#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vel
{
namespace
{
// The roots stand in the order content, debug, documents. The last has a space in it, which must
// pass through to the resolved paths unescaped.
const ContentMounts kMounts = {"/games/orvane/Content", "/games/orvane/bin", "/home/p/.local/share/Orvane II"};

TEST(ContentFoldersTest, ContentPathsLieInsideTheTreeOthersBesideIt)
{
    struct Case
    {
        ResourceMount mMount;
        const char* mRelative;
        const char* mPath;
    };
    // A leading "Content" stands for the content root itself, but only as a whole path component:
    // "Content/Game" becomes the root plus "/Game", while "ContentExtra" merely shares its letters
    // and goes beside the tree as the root plus "/../ContentExtra". Backslashes turn into slashes,
    // a closing slash is dropped, and ".." is kept as written instead of being folded away.
    const Case cases[] = {
        {ResourceMount::Content, "Content", "/games/orvane/Content"},
        {ResourceMount::Content, "Content/Game", "/games/orvane/Content/Game"},
        {ResourceMount::Content, "Content/Shaders/D3D12/bin/", "/games/orvane/Content/Shaders/D3D12/bin"},
        {ResourceMount::Content, "Content\\Maps\\bin", "/games/orvane/Content/Maps/bin"},
        {ResourceMount::Content, "Content/../Code/Engine", "/games/orvane/Content/../Code/Engine"},
        {ResourceMount::Content, "ContentExtra", "/games/orvane/Content/../ContentExtra"},
        {ResourceMount::Content, "Assets", "/games/orvane/Content/../Assets"},
        {ResourceMount::Debug, "", "/games/orvane/bin"},
        {ResourceMount::Documents, "", "/home/p/.local/share/Orvane II"},
        {ResourceMount::Documents, "Map Backups", "/home/p/.local/share/Orvane II/Map Backups"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mRelative);
        EXPECT_EQ(ResolveMountPath(kMounts, c.mMount, c.mRelative), c.mPath);
    }
}

TEST(ContentFoldersTest, ContentTreeNeedNotBeCalledContent)
{
    ContentMounts mounts = kMounts;
    // With this root "Content/Scripts" must lose its first component and give "/tmp/tree/Scripts";
    // code that went up from the root and back down into "Content" would pass the table above but
    // fail here.
    mounts.mContentRoot = "/tmp/tree";
    EXPECT_EQ(ResolveMountPath(mounts, ResourceMount::Content, "Content/Scripts"), "/tmp/tree/Scripts");
}

TEST(ContentFoldersTest, StartUpTableBindsItsDirectories)
{
    RegisterResourceDirectories(kMounts);
    EXPECT_EQ(FileSystem::GetResourceDirectory(kResourceScripts), "/games/orvane/Content/Scripts");
    EXPECT_EQ(FileSystem::GetResourceDirectory(kResourcePackages720), "/games/orvane/Content/Packages/720p");
    EXPECT_EQ(FileSystem::GetResourceDirectory(kResourceSaveRoot), "/home/p/.local/share/Orvane II");
    // Both save roots are bound to the same folder, the documents root with nothing added.
    EXPECT_EQ(FileSystem::GetResourceDirectory(kResourceSaveRootSecond), "/home/p/.local/share/Orvane II");
    EXPECT_EQ(FileSystem::GetResourceDirectory(kResourceTemp), "/home/p/.local/share/Orvane II/Temp");
    EXPECT_EQ(FileSystem::GetResourceDirectory(kResourceDebug), "/games/orvane/bin");
    // The tools lie beside the content tree, so the bound path keeps its ".." step, and a
    // comparison by text has to expect it.
    EXPECT_EQ(FileSystem::GetResourceDirectory(kResourceEditorTools), "/games/orvane/Content/../Builds/Tools/Editor");
}

// Only a folder with one of the tree's own folders in it holds game data: a missing root, a file,
// an empty folder or one with only what lies beside a tree (its "Assets") cannot start the game.
TEST(ContentFoldersTest, OnlyATreeWithOneOfItsFoldersHoldsGameData)
{
    test::TempDir folder;
    folder.Write("file/readme.txt", "");
    std::filesystem::create_directories(folder.File("empty"));
    // Each folder made below is one candidate for the content root, so "assets/Assets" is a root
    // called "assets" whose only entry is "Assets".
    std::filesystem::create_directories(folder.File("assets/Assets"));
    std::filesystem::create_directories(folder.File("game/Game"));
    std::filesystem::create_directories(folder.File("shaders/Shaders/D3D12/src"));
    // Here "Scripts" has the name of a tree folder but is a regular file, so a check by name alone
    // would wrongly accept this root.
    folder.Write("scriptfile/Scripts", "not a folder");
    const std::pair<std::string, bool> cases[] = {
        {folder.File("missing"), false},
        {folder.File("file/readme.txt"), false},
        {folder.File("empty"), false},
        {folder.File("assets"), false},
        {folder.File("scriptfile"), false},
        {folder.File("game"), true},
        {folder.File("shaders"), true},
    };
    for (const auto& [root, holds] : cases)
    {
        ContentMounts mounts = kMounts;
        mounts.mContentRoot = root;
        EXPECT_EQ(HoldsGameData(mounts), holds) << root;
    }
}
}  // namespace
}  // namespace vel
