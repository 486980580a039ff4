// Dropped saves and archives: the names they are imported under, what is loaded, and that no
// archive entry is ever written outside the import folder.
#include "Linux/Code/HandleDropFile.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/LiveEditorWindow.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Script/ScriptManager.h"
#include "Linux/Code/SaveArchiveImport.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/Pattern.h"
#include "Support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include <zip.h>

namespace vel
{
namespace
{
using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// Writes a zip archive with libzip, the entries' names exactly as given.
void WriteZip(const std::string& path, const ZipEntries& entries)
{
    // The ASSERT macros return from this helper only, so after a failure here the calling test
    // carries on, without a usable archive.
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, content] : entries)
    {
        // The last argument, 0, leaves the buffer with the caller: libzip neither copies nor frees
        // it. The entries must therefore outlive zip_close, which a list written in the call does,
        // since it lives until the whole call has returned.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Returns the names directly inside the folder, files and subfolders alike. They are sorted
// because a directory listing has no promised order and the tests compare the result with literal
// lists.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<FileSystem::DirectoryEntry> entries;
    FileSystem::ListDirectory(folder, entries);
    std::vector<std::string> names;
    for (const FileSystem::DirectoryEntry& entry : entries)
        names.push_back(entry.mName);
    std::sort(names.begin(), names.end());
    return names;
}

// Points the save root at a folder inside a temporary directory, so that a drop writes its copies
// there. What was loaded is read back through Calls(), which joins the editor window's recorded
// calls with the captured log.
class HandleDropFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedSaveRoot = FileSystem::GetResourceDirectory(kResourceSaveRoot);
        FileSystem::SetResourceDirectory(kResourceSaveRoot, mUserData);
        FileSystem::CreateDirectories(mUserData);
        // The recorder is a static that holds this fixture's address. TearDown has to unset it, or
        // a later call would write into a destroyed fixture.
        auto record = [this](const std::string& call) { mCalls.push_back(call); };
        LiveEditorWindow::sCallRecorder = record;
    }
    void TearDown() override
    {
        LiveEditorWindow::sCallRecorder = nullptr;
        // The pending load name and the options that a drop sets are process-wide, so without
        // these resets one test's save would still be set in the next.
        ScriptManager::sDevLoadName.clear();
        FileSystem::SetResourceDirectory(kResourceSaveRoot, mSavedSaveRoot);
        test::RestoreEveryOptionDefault();
    }

    std::string ImportFolder() const { return FileSystem::JoinPath(mUserData, kDroppedSaveImportFolder); }

    // The recorded calls, then the developer loads the script host logged ("StartDevLoad <save>").
    std::vector<std::string> Calls() const
    {
        // The two sources are joined one after the other, not by time: recorded window calls come
        // first even if a load was logged before them.
        std::vector<std::string> calls = mCalls;
        const std::string marker = "StartDevLoad: ";
        for (const std::string& line : mLog.Lines())
        {
            const size_t at = line.find(marker);
            // Takes the text after the marker and drops the line's last character. With
            // "StartDevLoad: a.sav" and one closing character the line is 20 long and the marker
            // 14, so 20 - 0 - 14 - 1 = 5 characters remain, "a.sav".
            if (at != std::string::npos)
                calls.push_back("StartDevLoad " +
                                line.substr(at + marker.size(), line.size() - at - marker.size() - 1));
        }
        return calls;
    }

    test::TempDir mRoot;
    // Initialised from mRoot, so it must stay declared after it; members are built in the order of
    // declaration.
    const std::string mUserData = mRoot.File("userdata");
    std::string mSavedSaveRoot;
    std::vector<std::string> mCalls;
    LogCapture mLog;
};

TEST(DroppedSaveNamesTest, NamesFollowTheSaveTheArchiveAndTheTime)
{
    std::tm time = {};
    // std::tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026. The name
    // gives day, month, two-digit year, hour and minute: 15_12_26_17_30.
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 15;
    time.tm_hour = 17;
    time.tm_min = 30;
    EXPECT_EQ(MakeDroppedSaveName("/home/me/Profile1.sav", time), "Profile1_15_12_26_17_30.sav");

    // Three outcomes: the archive's part after the underscore is appended to the save's name, the
    // whole archive name goes in front of it, or the save's name stays unchanged.
    EXPECT_EQ(MakeImportedSaveName("/x/Profile2.sav", "/d/Orvane II_Report42.zip"), "Profile2_Report42.sav");
    EXPECT_EQ(MakeImportedSaveName("/x/Profile2.sav", "/d/Saves.zip"), "Saves_Profile2.sav");
    EXPECT_EQ(MakeImportedSaveName("Profile3.sav", "Orvane II.zip"), "Profile3.sav");

    // Together the two cases rule out every simple pick. "b.sav" is first and alphabetically last
    // in one list, but last and alphabetically first in the other, and the second list also
    // repeats its names.
    EXPECT_EQ(ChooseExtractedSave({"b.sav", "a.sav"}), "b.sav");
    EXPECT_EQ(ChooseExtractedSave({"c.sav", "b.sav", "c.sav", "b.sav"}), "b.sav");
}

TEST(DroppedSaveNamesTest, OnlyPlainEntryNamesAreImported)
{
    const struct
    {
        const char* mName;
        const char* mBaseName;  // null: refused
    } kCases[] = {
        {"Profile1.sav", "Profile1.sav"},
        {"saves/old/Profile1.sav", "Profile1.sav"},
        {"saves\\Profile1.sav", "Profile1.sav"},
        {"./Profile1.sav", "Profile1.sav"},
        {"../evil.sav", nullptr},
        {"..\\evil.sav", nullptr},
        {"saves/../../evil.sav", nullptr},
        {"saves\\..\\evil.sav", nullptr},
        {"/etc/evil.sav", nullptr},
        {"\\evil.sav", nullptr},
        {"C:\\Users\\evil.sav", nullptr},
        {"c:evil.sav", nullptr},
        {"", nullptr},
        {"folder/", nullptr},
        {"saves/..", nullptr},
        {"evil\n.sav", nullptr},
    };
    // Both slash kinds separate folders, and a ".." part refuses the name wherever it stands, even
    // last. A leading separator, a drive prefix, an empty last part and a line break refuse it
    // too.
    for (const auto& test : kCases)
    {
        std::string baseName;
        const bool accepted = GetImportableEntryName(test.mName, baseName);
        EXPECT_EQ(accepted, test.mBaseName != nullptr) << test.mName;
        // Both conditions are needed: comparing a string with a null expected name would be
        // undefined if a name that should be refused were accepted.
        if (accepted && test.mBaseName)
        {
            EXPECT_EQ(baseName, test.mBaseName) << test.mName;
        }
    }
}

TEST_F(HandleDropFileTest, ADroppedSaveIsCopiedUnderATimeStampedNameAndLoaded)
{
    // The length is given because the content holds a zero byte: 4 + 1 + 5 = 10. Without it the
    // string would end at "save", and a copy cut short at the zero would pass.
    mRoot.Write("drops/Profile1.sav", std::string("save\0bytes", 10));
    HandleDropFile(mRoot.File("drops/Profile1.sav").c_str());

    std::vector<std::string> names = Entries(mUserData);
    ASSERT_EQ(names.size(), 1u);
    const std::string& copy = names[0];
    // The stamp comes from the real clock, so only its shape is checked.
    EXPECT_TRUE(test::Pattern(R"(Profile1_\d\d_\d\d_\d\d_\d\d_\d\d\.sav)").Matches(copy)) << copy;
    EXPECT_EQ(mRoot.Read("userdata/" + copy), std::string("save\0bytes", 10));
    EXPECT_EQ(Calls(), std::vector<std::string>{"StartDevLoad " + copy});
    EXPECT_EQ(ConfigOptions::DirectLoadSave, copy);
    EXPECT_EQ(ConfigOptions::LastManualLoadName, copy);
}

TEST_F(HandleDropFileTest, WithoutCopyingTheDroppedFileIsLoadedWhereItIs)
{
    ConfigOptions::CopyDragAndDroppedSaves = false;
    // This file is never created. With copying off the handler only passes the path on, so a
    // missing file raises no complaint here, unlike in the copying case.
    const std::string save = mRoot.File("my.backup/Profile1.sav");
    HandleDropFile(save.c_str());
    // A backup stands for its save; a folder name with ".bak" in it stays whole.
    HandleDropFile((save + ".bak3").c_str());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"StartDevLoad " + save, "StartDevLoad " + save}));
}

TEST_F(HandleDropFileTest, MarkersAndOtherFilesAreNotLoaded)
{
    test::AssertRecorder recorder;
    // Neither file exists, yet no assertion is raised, so both are turned away by name before
    // anything tries to read them.
    HandleDropFile(mRoot.File("Profile1.v.sav").c_str());
    HandleDropFile(mRoot.File("notes.txt").c_str());
    EXPECT_EQ(recorder.Count(), 0u);
    // A picture goes to the asset swatch as the next obstacle's graphic, which refuses one from
    // outside the game's texture folder.
    HandleDropFile(mRoot.File("Rock.png").c_str());
    EXPECT_TRUE(recorder.Saw("is not located in correct texture path")) << recorder.Count();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(HandleDropFileTest, AnUnreadableSaveIsReportedAndNotLoaded)
{
    test::AssertRecorder recorder;
    HandleDropFile(mRoot.File("missing/Profile1.sav").c_str());
    EXPECT_TRUE(recorder.Saw("Could not read the dropped save"));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(HandleDropFileTest, AnArchiveSaveIsImportedUnderTheArchivesName)
{
    const struct
    {
        const char* mArchive;
        const char* mImported;
    } kCases[] = {
        {"Orvane II_Report42.zip", "Profile2_Report42.sav"},
        {"Saves.zip", "Saves_Profile2.sav"},
    };
    for (const auto& test : kCases)
    {
        // Calls() reads both the recorded calls and the log, so both are emptied; otherwise the
        // second pass would also list the first archive's load.
        mCalls.clear();
        mLog.Clear();
        const std::string archive = mRoot.File(test.mArchive);
        WriteZip(archive, {{"readme.txt", "hello"}, {"Profile2.v.sav", "marker"}, {"Profile2.sav", "payload-2"}});
        HandleDropFile(archive.c_str());
        EXPECT_EQ(mRoot.Read(std::string("userdata/") + test.mImported), "payload-2");
        EXPECT_EQ(Calls(), std::vector<std::string>{std::string("StartDevLoad ") + test.mImported});
    }
    // Both archives hold a Profile2.sav, and one file of that name remains in the import folder.
    // The archive-specific names exist only on the copies in the save root.
    EXPECT_EQ(Entries(ImportFolder()), std::vector<std::string>{"Profile2.sav"});
}

TEST_F(HandleDropFileTest, AnArchiveWithoutSavesLoadsNothing)
{
    const std::string archive = mRoot.File("Markers.zip");
    WriteZip(archive, {{"Profile1.v.sav", "marker"}, {"Profile1.txt", "text"}, {"Profile1", "plain"}});
    HandleDropFile(archive.c_str());
    EXPECT_TRUE(Calls().empty());

    LogCapture capture;
    // Starts with the two letters of a zip signature but has no archive structure, so opening it
    // fails.
    mRoot.Write("Broken.zip", "PK not an archive");
    HandleDropFile(mRoot.File("Broken.zip").c_str());
    EXPECT_TRUE(capture.Contains("HandleDropFile: failed to load zip file: " + mRoot.File("Broken.zip")));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(HandleDropFileTest, AFailedEntryLeavesTheFileOfTheSameNameBeforeIt)
{
    // Both entries stored as they are; the second one's bytes are damaged, so its checksum fails.
    const std::string archive = mRoot.File("Damaged.zip");
    int error = 0;
    zip_t* writer = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(writer, nullptr);
    const std::string first = "first-good";
    const std::string second = "second-bad";
    // libzip reads the contents when it closes the archive.
    const ZipEntries entries = {{"a/Same.sav", first}, {"b/Same.sav", second}};
    for (const auto& [name, content] : entries)
    {
        zip_source_t* source = zip_source_buffer(writer, content.data(), content.size(), 0);
        zip_int64_t index = zip_file_add(writer, name.c_str(), source, 0);
        ASSERT_GE(index, 0);
        // Stored without compression, the content appears literally in the file, which lets the
        // search below find the bytes to damage.
        ASSERT_EQ(zip_set_file_compression(writer, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0), 0);
    }
    ASSERT_EQ(zip_close(writer), 0);
    std::string bytes = mRoot.Read("Damaged.zip");
    const size_t damaged = bytes.find(second);
    ASSERT_NE(damaged, std::string::npos);
    // Changing one letter keeps every length and offset valid, so the archive still opens and only
    // the second entry's checksum no longer matches.
    bytes[damaged] = 'S';
    mRoot.Write("Damaged.zip", bytes);

    const std::string folder = mRoot.File("import");
    FileSystem::CreateDirectories(folder);
    std::vector<std::string> extracted;
    LogCapture capture;
    // One failed entry does not fail the whole extraction: the call returns true and lists only
    // the entry that succeeded.
    ASSERT_TRUE(ExtractArchiveSaves(archive, folder, extracted));
    EXPECT_EQ(extracted, std::vector<std::string>{FileSystem::JoinPath(folder, "Same.sav")});
    EXPECT_EQ(mRoot.Read("import/Same.sav"), first);
    // The folder listing also shows that the failed entry left no partial or temporary file
    // behind.
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"Same.sav"});
    EXPECT_TRUE(capture.Contains("Could not extract entry 'b/Same.sav' from '" + archive + "'"));
}

TEST_F(HandleDropFileTest, EscapingEntriesWriteNothingOutsideTheImportFolder)
{
    ConfigOptions::CopyDragAndDroppedSaves = false;
    const std::string archive = mRoot.File("drops/Escape.zip");
    // libzip does not create parent folders, so "drops" has to exist before the archive is
    // written.
    FileSystem::CreateDirectories(mRoot.File("drops"));
    // Four names are refused: two climb with either slash, one climbs and then names the import
    // folder again, and one is absolute. The fifth is accepted and loses its folders, becoming
    // "Good.sav".
    WriteZip(archive, {
                          {"../evil.sav", "1"},
                          {"..\\evil2.sav", "2"},
                          {"../../" + std::string(kDroppedSaveImportFolder) + "/evil3.sav", "3"},
                          {mRoot.File("absolute.sav"), "4"},
                          {"nested/dir/Good.sav", "good"},
                      });
    LogCapture capture;
    HandleDropFile(archive.c_str());

    EXPECT_EQ(Entries(mRoot.Path()), (std::vector<std::string>{"drops", "userdata"}));
    EXPECT_EQ(Entries(mUserData), std::vector<std::string>{kDroppedSaveImportFolder});
    EXPECT_EQ(Entries(ImportFolder()), std::vector<std::string>{"Good.sav"});
    EXPECT_EQ(Entries(mRoot.File("drops")), std::vector<std::string>{"Escape.zip"});
    EXPECT_EQ(mRoot.Read("userdata/" + std::string(kDroppedSaveImportFolder) + "/Good.sav"), "good");
    // With copying off, the extracted file is loaded straight from the import folder and no copy
    // appears in the save root.
    EXPECT_EQ(Calls(), std::vector<std::string>{"StartDevLoad " + FileSystem::JoinPath(ImportFolder(), "Good.sav")});
    EXPECT_EQ(capture.Count("Refused entry"), 4u);
}
}  // namespace
}  // namespace vel
