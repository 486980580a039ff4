#include "Linux/Code/PCSaveDevice.h"

#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
class PCSaveDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, mFolder.Path());
        ASSERT_TRUE(mDevice.Init());
    }
    void TearDown() override { mDevice.Shutdown(); }

    uint8_t SaveText(const std::string& fileName, const std::string& text)
    {
        return mDevice.Save("Profiles", "", fileName, "Profile",
                            [&text](FileStream& stream) { return stream.Write(text.data(), text.size()) == text.size(); });
    }

    uint8_t LoadText(const std::string& fileName, std::string& text)
    {
        return mDevice.Load("Profiles", "", fileName,
                            [&text](FileStream& stream)
                            {
                                text.assign(static_cast<size_t>(stream.GetSize() - stream.Tell()), '\0');
                                return stream.Read(text.data(), text.size()) == text.size();
                            });
    }

    std::vector<std::string> FolderEntries() const
    {
        std::vector<FileSystem::DirectoryEntry> entries;
        FileSystem::ListDirectory(mFolder.Path(), entries);
        std::vector<std::string> names;
        for (const FileSystem::DirectoryEntry& entry : entries)
            names.push_back(entry.mName);
        return names;
    }

    test::TempDir mFolder;
    PCSaveDevice mDevice;
};

TEST_F(PCSaveDeviceTest, ASavedFileReadsBackAndLeavesNoTemporaryFile)
{
    EXPECT_EQ(SaveText("GlobalSettingsWin.sjson", "{\n}\n"), kSaveResultOk);
    EXPECT_EQ(SaveText("GlobalSettingsWin.sjson", "{\n  VSync = false\n}\n"), kSaveResultOk);
    std::string text;
    EXPECT_EQ(LoadText("GlobalSettingsWin.sjson", text), kSaveResultOk);
    EXPECT_EQ(text, "{\n  VSync = false\n}\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"GlobalSettingsWin.sjson"});
}

TEST_F(PCSaveDeviceTest, AFailedWriteKeepsThePreviousFile)
{
    ASSERT_EQ(SaveText("Profile1.sjson", "{\n  EasyMode = true\n}\n"), kSaveResultOk);
    LogCapture capture;
    const uint8_t result = mDevice.Save("Profiles", "", "Profile1.sjson", "Profile",
                                        [](FileStream& stream)
                                        {
                                            stream.Write("{\n  Easy", 8);
                                            return false;
                                        });
    EXPECT_EQ(result, kSaveResultFailed);
    EXPECT_TRUE(capture.Contains("Write to file Failed"));
    EXPECT_EQ(mFolder.Read("Profile1.sjson"), "{\n  EasyMode = true\n}\n");
    // The half-written temporary file stays for inspection.
    EXPECT_EQ(FolderEntries().size(), 2u);
}

TEST_F(PCSaveDeviceTest, SavingIntoAMissingFolderChangesNothing)
{
    LogCapture capture;
    EXPECT_EQ(mDevice.Save("Profiles", "NoSuchFolder", "Profile1.sjson", "Profile",
                           [](FileStream&) { return true; }),
              kSaveResultNone);
    EXPECT_TRUE(capture.Contains("Could not move"));
    EXPECT_FALSE(FileSystem::Exists(mFolder.File("NoSuchFolder/Profile1.sjson")));
    // The written temporary file is kept.
    EXPECT_EQ(FolderEntries().size(), 1u);
}

TEST_F(PCSaveDeviceTest, MissingAndEmptyFilesReportFailure)
{
    LogCapture capture;
    bool called = false;
    auto reader = [&called](FileStream&)
    {
        called = true;
        return true;
    };
    EXPECT_EQ(mDevice.Load("Profiles", "", "Profile2.sjson", reader), kSaveResultFailed);
    EXPECT_TRUE(capture.Contains("Unable to find save file: Profile2.sjson"));
    mFolder.Write("Profile2.sjson", "");
    EXPECT_EQ(mDevice.Load("Profiles", "", "Profile2.sjson", reader), kSaveResultFailed);
    EXPECT_FALSE(called);
}

TEST_F(PCSaveDeviceTest, AFileThatCannotBeOpenedIsCorrupt)
{
    // Something that exists under the name but cannot be opened as a file.
    ASSERT_TRUE(FileSystem::CreateDirectories(mFolder.File("Profile3.sjson")));
    test::AssertRecorder recorder;
    LogCapture capture;
    std::string text;
    EXPECT_EQ(LoadText("Profile3.sjson", text), kSaveResultCorrupt);
    EXPECT_TRUE(recorder.Saw("Save File (Profile3.sjson) is Corrupt"));
    EXPECT_TRUE(capture.Contains("Save File (Profile3.sjson) is Corrupt"));
}

TEST_F(PCSaveDeviceTest, TemporaryNamesKeepEightCharactersOfTheName)
{
    const std::string name = PCSaveDevice::MakeTempSaveFileName("GlobalSettingsWin.sjson");
    ASSERT_EQ(name.size(), 16u);
    EXPECT_EQ(name.substr(0, 8), "GlobalSe");
    EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF", 8), 12u);
    EXPECT_EQ(name.substr(12), ".tmp");
    EXPECT_EQ(PCSaveDevice::MakeTempSaveFileName("a.b").size(), 11u);
    EXPECT_NE(PCSaveDevice::MakeTempSaveFileName("a.b"), PCSaveDevice::MakeTempSaveFileName("a.b"));
}

}  // namespace
}  // namespace vel
