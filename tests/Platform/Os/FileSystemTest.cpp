/*
 * Exercises path joining, file lookup in numbered resource directories, and file streams, using
 * real files in a temporary folder. Tests that need a resource directory first register their
 * folder under an index, and later calls name files relative to that index.
 */
#include "Platform/Os/FileSystem.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(FileSystemTest, JoinAndSeparators)
{
    EXPECT_EQ(FileSystem::ToSystemPath("a\\b/c"), "a/b/c");
    EXPECT_EQ(FileSystem::JoinPath("dir", "f"), "dir/f");
    EXPECT_EQ(FileSystem::JoinPath("dir/", "f"), "dir/f");
    EXPECT_EQ(FileSystem::JoinPath("dir", "/abs"), "/abs");
    EXPECT_EQ(FileSystem::JoinPath("", "f"), "f");
    EXPECT_EQ(FileSystem::JoinPath("dir", ""), "dir");
}

TEST(FileSystemTest, ResourceDirectoryPathsFallBackToAnotherCase)
{
    test::TempDir dir;
    dir.Write("Game/Text/Names.sjson", "x");
    FileSystem::SetResourceDirectory(3, dir.Path());
    EXPECT_EQ(FileSystem::ResolvePath(3, "Game\\Text\\Names.sjson"), dir.File("Game/Text/Names.sjson"));
    EXPECT_EQ(FileSystem::ResolvePath(3, "game/TEXT/names.SJSON"), dir.File("Game/Text/Names.sjson"));
    // With no match in any case, the result is the plain joined path, so a caller still gets a
    // name it can create or report.
    EXPECT_EQ(FileSystem::ResolvePath(3, "Game/Missing.sjson"), dir.File("Game/Missing.sjson"));
    EXPECT_EQ(FileSystem::GetResourceDirectory(FileSystem::kMaxResourceDirectories), "");
}

TEST(FileSystemTest, StreamWritesReadsAndSeeks)
{
    test::TempDir dir;
    FileSystem::SetResourceDirectory(4, dir.Path());
    {
        // The writer goes out of scope before the reader opens the same file.
        FileStream out;
        ASSERT_TRUE(out.Open(4, "data.bin", kFileWrite | kFileBinary));
        EXPECT_EQ(out.Write("hello world", 11), 11u);
        EXPECT_TRUE(out.Sync());
    }
    FileStream in;
    ASSERT_TRUE(in.Open(4, "DATA.bin", kFileRead | kFileBinary));
    EXPECT_EQ(in.GetSize(), 11);
    ASSERT_TRUE(in.Seek(6));
    // Reading from 6 of 11 leaves 5 bytes, so the zeroed buffer still holds a terminator for the
    // string comparison.
    char buffer[8] = {};
    EXPECT_EQ(in.Read(buffer, sizeof(buffer)), 5u);
    EXPECT_STREQ(buffer, "world");
    EXPECT_TRUE(in.AtEnd());
    FileStream folder;
    EXPECT_FALSE(folder.OpenPath(dir.Path(), kFileRead));
}

TEST(FileSystemTest, CreateDirectoriesMakesParents)
{
    test::TempDir dir;
    std::string nested = dir.File("a/b/c");
    EXPECT_TRUE(FileSystem::CreateDirectories(nested));
    EXPECT_TRUE(FileSystem::IsDirectory(nested));
    // A tree that already exists counts as success.
    EXPECT_TRUE(FileSystem::CreateDirectories(nested));
}
}  // namespace
}  // namespace vel
