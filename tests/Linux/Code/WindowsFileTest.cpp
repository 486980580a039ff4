/*
 * Checks which names WindowsFile::DirectoryGetFiles returns for a pattern and how it spells them.
 * The fixture fills a fresh folder for each test and registers it as resource directory kSaves,
 * through which the calls find it. Whole vectors are compared, so the order of the results counts
 * too.
 */
#include "Linux/Code/WindowsFile.h"

#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
constexpr uint32_t kSaves = 26;

class WindowsFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mDir.Write("Profile1.sav", "1");
        mDir.Write("profile2.SAV", "2");
        mDir.Write("Profile1.sav.bak", "b");
        // Makes a folder whose own name ends in .sav, which the .sav patterns must leave out.
        mDir.Write("old.sav/inside.txt", "folder named like a save");
        mDir.Write("Settings", "no extension");
        mDir.Write("Saves/Profile3.sav", "3");
        FileSystem::SetResourceDirectory(kSaves, mDir.Path());
    }
    test::TempDir mDir;
};

TEST_F(WindowsFileTest, PatternWithLeadingDotListsMatchingFilesOnly)
{
    std::vector<std::string> expected = {"Profile1.sav", "profile2.SAV"};
    EXPECT_EQ(WindowsFile::DirectoryGetFiles(kSaves, "", ".sav"), expected);
    EXPECT_EQ(WindowsFile::DirectoryGetFiles(kSaves, "", "*.sav"), expected);
    // The trailing * also matches nothing, so Profile1.sav is listed beside Profile1.sav.bak, and
    // profile2.SAV shows that case is ignored.
    EXPECT_EQ(WindowsFile::DirectoryGetFiles(kSaves, "", "Profile?.sav*"),
              (std::vector<std::string>{"Profile1.sav", "Profile1.sav.bak", "profile2.SAV"}));
}

TEST_F(WindowsFileTest, ResultsCarryTheSubdirectory)
{
    EXPECT_EQ(WindowsFile::DirectoryGetFiles(kSaves, "Saves", "Profile*.sav"),
              (std::vector<std::string>{"Saves\\Profile3.sav"}));
    // The folder on disk is "Saves", yet the result keeps the caller's spelling "saves".
    EXPECT_EQ(WindowsFile::DirectoryGetFiles(kSaves, "saves", ".sav"),
              (std::vector<std::string>{"saves\\Profile3.sav"}));
}

TEST_F(WindowsFileTest, EmptyPatternListsNamesWithoutADot)
{
    // Saves is a folder, so this pattern, unlike .sav, lists folders as well.
    EXPECT_EQ(WindowsFile::DirectoryGetFiles(kSaves, "", ""), (std::vector<std::string>{"Saves", "Settings"}));
}

TEST_F(WindowsFileTest, LogsTheCallAndToleratesAMissingFolder)
{
    LogCapture capture;
    EXPECT_TRUE(WindowsFile::DirectoryGetFiles(kSaves, "Nowhere", "*.sav").empty());
    EXPECT_TRUE(capture.Contains("WindowsFile::DirectoryGetFiles(  " + mDir.Path() + "  , Nowhere , *.sav  )"));
}
}  // namespace
}  // namespace vel
