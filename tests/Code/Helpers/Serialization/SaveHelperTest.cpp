// Copying a save between two devices and the cloud-conflict question.
#include "Code/Helpers/Serialization/SaveHelper.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/TextData.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/SaveInfo.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"

#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// A save device over two files of a folder: it hands `mContent` to a load (unless `mHasFile` is
// off) and keeps what a save wrote in `mWritten`; a save fails with `mSaveResult` when that is not
// 3. Every call is recorded with its container, folder, file name (and second name).
class RecordingSaveDevice : public IPlatformSaveDevice
{
public:
    // Only a reference to the folder is kept, so the TempDir must outlive the device. The tests
    // declare it first for that reason.
    explicit RecordingSaveDevice(const test::TempDir& folder) : mFolder(folder) {}

    uint8_t Load(const std::string& owner, const std::string& folder, const std::string& fileName,
                 const SaveReader& reader) override
    {
        mCalls.push_back("Load " + owner + "|" + folder + "|" + fileName);
        if (!mHasFile)
            return kSaveResultFailed;
        // The reader callback wants a FileStream, so the content takes a detour through a real
        // file. Binary mode keeps zero bytes and line ends unchanged.
        mFolder.Write("load.bin", mContent);
        FileStream stream;
        if (!stream.OpenPath(mFolder.File("load.bin"), kFileRead | kFileBinary))
            return kSaveResultCorrupt;
        reader(stream);
        return kSaveResultOk;
    }
    uint8_t Save(const std::string& owner, const std::string& folder, const std::string& fileName,
                 const std::string& displayText, const SaveWriter& writer) override
    {
        // Recorded before the result is decided, so failed saves appear in the list too.
        mCalls.push_back("Save " + owner + "|" + folder + "|" + fileName + "|" + displayText);
        // A forced failure returns before the writer is called, and mWritten stays empty.
        if (mSaveResult != kSaveResultOk)
            return mSaveResult;
        bool written = false;
        {
            // The inner block ends the life of the stream before the file is read back, so the
            // whole output is there to be compared.
            FileStream stream;
            if (!stream.OpenPath(mFolder.File("save.bin"), kFileWrite | kFileBinary))
                return kSaveResultNone;
            written = writer(stream);
        }
        mWritten = mFolder.Read("save.bin");
        return written ? kSaveResultOk : kSaveResultFailed;
    }
    // From here on the overrides give fixed or trivial answers and add nothing to mCalls, which
    // therefore lists loads and saves only.
    bool HasBackup(const std::string&, const std::string&, const std::string&) override { return false; }
    uint8_t RestoreBackup(const std::string&, const std::string&, const std::string&) override
    {
        return kSaveResultNone;
    }
    uint8_t RestoreChosenBackup(const std::string&, const std::string&, const std::string&, const std::string&,
                                const std::string&) override
    {
        return kSaveResultNone;
    }
    void HoldBackup(const std::string&, const std::string&, const std::string&, bool) override {}
    bool Delete(const std::string&, const std::string&, const std::string&) override { return true; }
    bool Exists(const std::string&, const std::string&, const std::string&) override { return mHasFile; }
    std::string GetPath(const std::string&, const std::string& folder, const std::string& fileName) override
    {
        return folder + fileName;
    }
    DateTime GetModifiedTime(const std::string&, const std::string&, const std::string&) override { return {}; }
    std::vector<std::string> ListFiles(const std::string&, const std::string&, const std::string&) override
    {
        return {};
    }

    const test::TempDir& mFolder;
    std::string mContent;
    bool mHasFile = true;
    uint8_t mSaveResult = kSaveResultOk;
    std::string mWritten;
    std::vector<std::string> mCalls;
};

TEST(SaveHelperCopyTest, CopiesTheExactBytesBetweenDevices)
{
    test::TempDir folder;
    RecordingSaveDevice source(folder);
    RecordingSaveDevice destination(folder);
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end: 4 + 1 + 1 + 1 + 7 = 14 bytes.
    source.mContent = std::string("VKB1\0\xFF\x01payload", 14);
    EXPECT_TRUE(SaveHelper::CopySaveBetweenDevices("Profile1.sav", &source, &destination));
    EXPECT_EQ(destination.mWritten, source.mContent);
    // The load names the container "Profiles", while the save passes an empty one and uses the
    // file name as display text as well.
    EXPECT_EQ(source.mCalls, std::vector<std::string>{"Load Profiles||Profile1.sav"});
    EXPECT_EQ(destination.mCalls, std::vector<std::string>{"Save ||Profile1.sav|Profile1.sav"});
}

TEST(SaveHelperCopyTest, AnEmptyOrUnreadableSourceWritesNothing)
{
    test::TempDir folder;
    RecordingSaveDevice source(folder);
    RecordingSaveDevice destination(folder);
    LogCapture capture;
    // The source content is empty here: the load succeeds with zero bytes, and the copy still
    // refuses, so an empty save cannot replace a good one.
    EXPECT_FALSE(SaveHelper::CopySaveBetweenDevices("Profile1.sav", &source, &destination));
    EXPECT_TRUE(capture.Contains("Error reading Profile1.sav, will not write to destination device"));
    source.mHasFile = false;
    // A second file name lets the shared capture tell this message from the earlier one.
    EXPECT_FALSE(SaveHelper::CopySaveBetweenDevices("Profile2.sav", &source, &destination));
    EXPECT_TRUE(capture.Contains("Error reading Profile2.sav"));
    EXPECT_TRUE(destination.mCalls.empty());
}

TEST(SaveHelperCopyTest, AMissingDeviceOrAFailedSaveGivesFalse)
{
    test::TempDir folder;
    RecordingSaveDevice source(folder);
    RecordingSaveDevice destination(folder);
    source.mContent = "bytes";
    EXPECT_FALSE(SaveHelper::CopySaveBetweenDevices("Profile1.sav", nullptr, &destination));
    EXPECT_FALSE(SaveHelper::CopySaveBetweenDevices("Profile1.sav", &source, nullptr));
    // Both devices are checked before anything is loaded, so a null destination does not cause a
    // read of the source either.
    EXPECT_TRUE(source.mCalls.empty());
    destination.mSaveResult = kSaveResultFailed;
    EXPECT_FALSE(SaveHelper::CopySaveBetweenDevices("Profile1.sav", &source, &destination));
}

class StorageConflictTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The dates in the messages depend on the time zone of the process. It is fixed to UTC,
        // and tzset makes the C library take up the changed variable.
        mTimeZone.emplace("TZ", "UTC");
        tzset();
        AddText("CloudSaves_Newer", "[Newer]", "");
        AddText("CloudSaves_Corrupt", "[Corrupt]", "");
        AddText("CloudSaves_Incompatible", "[Old]", "");
        // Six values fill this text in order: run, date and tags of the local save, then the same
        // three of the cloud save.
        AddText("CloudSaveMessage_StorageConflict_WIP", "", "Local run %d, %s %s / Cloud run %d, %s %s");
        mLocal.mTime = DateTime(2026, 12, 15, 17, 30, 0);
        mLocal.mCompletedRuns = 4;
        mRemote.mTime = mLocal.mTime;
        mRemote.mCompletedRuns = 9;
    }
    void TearDown() override
    {
        // The static map holds plain pointers to texts owned by this fixture, so the entries must
        // go before mTexts frees them.
        for (const auto& text : mTexts)
            GameDataManager::sTextDataMap.erase(text->mKey);
        // The old variable has to be restored before tzset reads it again.
        mTimeZone.reset();
        tzset();
    }

    // Carries its id along so that TearDown can find the map entry to erase.
    struct OwnedText : TextData
    {
        std::string mKey;
    };

    void AddText(const char* id, const char* displayName, const char* description)
    {
        auto text = std::make_unique<OwnedText>();
        text->mKey = id;
        text->DisplayName = displayName;
        text->Description = description;
        // Moving the unique_ptr into mTexts afterwards does not move the text itself, so this
        // pointer stays valid.
        GameDataManager::sTextDataMap[id] = text.get();
        mTexts.push_back(std::move(text));
    }
    // Changes the text that SetUp registered; the key must still be in the map.
    void SetDescription(const char* description)
    {
        GameDataManager::sTextDataMap[mConflictKey]->Description = description;
    }

    std::optional<test::ScopedEnv> mTimeZone;
    const std::string mConflictKey = "CloudSaveMessage_StorageConflict_WIP";
    std::vector<std::unique_ptr<OwnedText>> mTexts;
    SaveInfo mLocal;
    SaveInfo mRemote;
};

TEST_F(StorageConflictTest, EqualTimesHaveNoNewerTagAndACorruptSaveShowsNoDate)
{
    mRemote.mCorrupt = 1;
    // The run shown is the one after the completed ones, 4 + 1 = 5. A corrupt save shows run 0 and
    // an empty date, which is why two spaces stand before its tag. With equal times neither side
    // gets [Newer].
    EXPECT_EQ(SaveHelper::GetStorageConflictMessage(mLocal, mRemote),
              "Local run 5, 12/15/26   05:30:00 PM  / Cloud run 0,  [Corrupt]");
}

TEST_F(StorageConflictTest, TheLaterSaveIsMarkedNewer)
{
    // The cloud save is a day older, so the local one is marked. An unsupported save is shown like
    // a corrupt one, with run 0 and no date, but with its own tag.
    mRemote.mTime = DateTime(2026, 12, 14, 9, 5, 0);
    mRemote.mUnsupported = 1;
    EXPECT_EQ(SaveHelper::GetStorageConflictMessage(mLocal, mRemote),
              "Local run 5, 12/15/26   05:30:00 PM [Newer] / Cloud run 0,  [Old]");
    // The times are still compared when a save is corrupt: the date is hidden, yet [Newer] stays
    // and comes before [Corrupt].
    mLocal.mCorrupt = 1;
    EXPECT_EQ(SaveHelper::GetStorageConflictMessage(mLocal, mRemote),
              "Local run 0,  [Newer][Corrupt] / Cloud run 0,  [Old]");
}

TEST_F(StorageConflictTest, TextsWithoutTheirFieldReadAsTheirId)
{
    mRemote.mCorrupt = 1;
    GameDataManager::sTextDataMap["CloudSaves_Corrupt"]->DisplayName = nullptr;
    // Without a description the whole message becomes its id. That has no placeholders, so the run
    // numbers and dates do not appear.
    SetDescription(nullptr);
    EXPECT_EQ(SaveHelper::GetStorageConflictMessage(mLocal, mRemote), "CloudSaveMessage_StorageConflict_WIP");
    // The entry itself is gone now, not just its name. With the message text back, the id of the
    // tag shows in the tag's place.
    GameDataManager::sTextDataMap.erase("CloudSaves_Corrupt");
    SetDescription("Local run %d, %s %s / Cloud run %d, %s %s");
    EXPECT_EQ(SaveHelper::GetStorageConflictMessage(mLocal, mRemote),
              "Local run 5, 12/15/26   05:30:00 PM  / Cloud run 0,  CloudSaves_Corrupt");
}

TEST_F(StorageConflictTest, TranslatedTextsNeverActAsAFormat)
{
    // The values are numbered 1 to 6, so %4$d is the cloud run, 9 + 1 = 10, and %1$d the local
    // run, 5. A text may leave values out, as "run %d" does, but it may not ask for a seventh.
    const struct
    {
        const char* mText;
        const char* mMessage;
    } kCases[] = {
        {"%4$d vs %1$d (%2$s)", "10 vs 5 (12/15/26   05:30:00 PM)"},
        {"100%% sure: run %d", "100% sure: run 5"},
        {"no placeholders", "no placeholders"},
        // Refused, shown as written: a number where a text goes, a writing conversion, a value
        // that does not exist, positional and sequential mixed, a cut placeholder.
        {"%s %d", "%s %d"},
        {"run %d%n", "run %d%n"},
        {"%7$s", "%7$s"},
        {"%1$d %d", "%1$d %d"},
        {"%d %s %s %d %s %s %d", "%d %s %s %d %s %s %d"},
        {"%08d", "%08d"},
        {"ends with %", "ends with %"},
    };
    for (const auto& test : kCases)
    {
        SetDescription(test.mText);
        // A new capture for each case keeps the log of an earlier refusal from counting for this
        // one.
        LogCapture capture;
        EXPECT_EQ(SaveHelper::GetStorageConflictMessage(mLocal, mRemote), test.mMessage) << test.mText;
        const std::string text = test.mText;
        // A refused text comes back unchanged and contains a percent sign. "no placeholders" is
        // unchanged too but has none, so nothing may be logged for it; "100%%" is accepted and
        // changes to "100%".
        const bool refused = text == test.mMessage && text.find('%') != std::string::npos;
        EXPECT_EQ(capture.Contains("placeholders do not match"), refused) << test.mText;
    }
}

TEST_F(StorageConflictTest, SimplifiedChineseHasItsOwnLayout)
{
    mRemote.mCorrupt = 1;
    // The language is global, so it is set back right after the call, before the comparison.
    Language::SetLanguage("zh-CN");
    const std::string message = SaveHelper::GetStorageConflictMessage(mLocal, mRemote);
    Language::SetLanguage("en");
    // This layout does not use the description from SetUp, though the tag still comes from the
    // text map. Each \\n is a backslash followed by an n in the message, not a line break.
    EXPECT_EQ(message,
              "本地存档与云端存档出现冲突，请选择这个存档位要保留哪个版本：\\n {#ExitConfirmItalicFormat}本地存档 - "
              "逃脱行动 5 次{#Prev}：12/15/26   05:30:00 PM  \\n {#ExitConfirmItalicFormat}云端存档 - 逃脱行动 0 "
              "次{#Prev}： [Corrupt]");
}
}  // namespace
}  // namespace vel
