/*
 * Checks how control bindings are saved to a profile's .ctrls file and loaded back, down to the
 * bytes, including older, damaged and odd files. The helpers build file images by hand, the
 * fixture places them in a temporary folder behind a save device, and Controls loads them into the
 * registered controls, which the tests look up by name. A load applies a file only while the reset
 * revision counts as viewed, saved controls are on and saving is allowed, so the fixture sets or
 * restores these options. The controls are shared by the process and are initialised again before
 * and after each test.
 */
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/Debug/RegisteredDefaults.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/GamepadHandler.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/Players/ProfileManager.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include "Code/GUI/Input/InputFrames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using Bytes = std::vector<uint8_t>;

// Low byte first, whatever the machine's own order: 0x1000 becomes 00 10 00 00.
void AddWord(Bytes& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// One record of the current form.
Bytes Record(const std::string& name, std::initializer_list<uint32_t> virtualKeys, uint32_t padWord, uint32_t mouseWord,
             uint8_t padFlag, uint8_t recordFlag = 0)
{
    // Apart from the two flag bytes and the name's characters everything is a 32-bit word. The
    // name has its length in front and no terminator, and the keys have their count in front.
    Bytes bytes;
    AddWord(bytes, 1);
    AddWord(bytes, static_cast<uint32_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    AddWord(bytes, static_cast<uint32_t>(virtualKeys.size()));
    for (uint32_t key : virtualKeys)
        AddWord(bytes, key);
    AddWord(bytes, padWord);
    AddWord(bytes, mouseWord);
    bytes.push_back(padFlag);
    bytes.push_back(recordFlag);
    return bytes;
}

// "VKB1", the count, then the records.
Bytes ControlsFile(uint32_t count, std::initializer_list<Bytes> records)
{
    // The count is passed separately and not taken from the list, so a test can build a file whose
    // count does not match its records.
    Bytes bytes = {'V', 'K', 'B', '1'};
    AddWord(bytes, count);
    for (const Bytes& record : records)
        bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

Control& FileControl(const char* name)
{
    // The pointer is dereferenced unchecked, so the name must be that of a registered control. The
    // reference is to the live control, so changes through it last until the controls are reset.
    return *Controls::GetControl(HashGuid::InternString(name));
}

class ControlsFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, mFolder.Path());
        ASSERT_TRUE(mDevice.Init());
        sLocalSaveDevice = &mDevice;
        // Lets loads apply by default; tests about the revision lower it themselves.
        ConfigOptions::ControlsResetRevisionViewed = kCodeVersion;
        Controls::Initialize();
    }

    void TearDown() override
    {
        Controls::Initialize();
        ConfigOptions::ControlsResetRevisionViewed = 0;
        ConfigOptions::LoadSavedControls = true;
        ConfigOptions::AllowSaveLoad = true;
        // Cleared before the device shuts down, as the global points at a member of this fixture.
        sLocalSaveDevice = nullptr;
        mDevice.Shutdown();
        ProfileManager::CleanUp();
    }

    void WriteFile(const std::string& fileName, const Bytes& bytes)
    {
        // The string is built from a byte range, so zero bytes inside the file survive.
        mFolder.Write(fileName, std::string(bytes.begin(), bytes.end()));
    }

    Bytes ReadFile(const std::string& fileName)
    {
        const std::string text = mFolder.Read(fileName);
        return Bytes(text.begin(), text.end());
    }

    // Must agree with the reset revision the code compares against, or loads return kSaveResultOk
    // and change nothing. The profile switch test writes the same number into its settings text,
    // so change both together.
    static constexpr int32_t kCodeVersion = 90279;

    test::TempDir mFolder;
    PCSaveDevice mDevice;
    test::RegisteredDefaults mDefaults;
};

TEST_F(ControlsFileTest, RushAloneIsFortyTwoBytes)
{
    // The header takes 8 bytes and the record 34: four words of leading word, name length, name
    // and key count (16), two keys (8), the pad and mouse words (8) and two flag bytes.
    Controls::SaveControlsFile("Profile2", {&FileControl("Rush")});
    // The file holds virtual key codes, not the key codes in mKeys: 129 is stored as 0xA0, while
    // 32 is the same in both. The pad button A is stored as 0x1000.
    const Bytes expected = {'V', 'K', 'B', '1', 1, 0, 0, 0,    1, 0, 0, 0, 4,    0, 0, 0, 'R', 'u', 's', 'h', 2,
                            0,   0,   0,   32,  0, 0, 0, 0xA0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0,   0,   0,   1,   0};
    EXPECT_EQ(ReadFile("Profile2.ctrls"), expected);
    EXPECT_EQ(Controls::LoadControlsFile("Profile2", false), kSaveResultOk);
}

TEST_F(ControlsFileTest, AFileAppliesOnlyOnceTheResetRevisionWasViewed)
{
    Control& rush = FileControl("Rush");
    rush.ClearKeyboardMouse();
    rush.AddKey(KeyboardButtonId::KeyQ);
    rush.SetMouseButton(2);
    rush.SetGamepadButton(GamepadButtonId::Y);
    rush.mRecordFlag = 1;
    Controls::SaveControlsFile("Profile1", {&rush});
    Controls::RevertAllToDefaults();
    // The flag is cleared by hand so that the 1 checked at the end must come from the file.
    rush.mRecordFlag = 0;

    // The result is kSaveResultOk although the file is not applied, so callers cannot tell from it
    // whether bindings changed.
    ConfigOptions::ControlsResetRevisionViewed = 0;
    EXPECT_EQ(Controls::LoadControlsFile("Profile1", false), kSaveResultOk);
    EXPECT_EQ(rush.mKeys, (std::vector<KeyCode>{32, 129}));
    EXPECT_EQ(rush.mGamepadButton, GamepadButtonId::A);

    ConfigOptions::ControlsResetRevisionViewed = kCodeVersion;
    // The revision is accepted now, so this option alone holds the file back.
    ConfigOptions::LoadSavedControls = false;
    EXPECT_EQ(Controls::LoadControlsFile("Profile1", true), kSaveResultOk);
    EXPECT_EQ(rush.mKeys, (std::vector<KeyCode>{32, 129}));

    ConfigOptions::LoadSavedControls = true;
    EXPECT_EQ(Controls::LoadControlsFile("Profile1", true), kSaveResultOk);
    EXPECT_EQ(rush.mKeys, std::vector<KeyCode>{KeyboardButtonId::KeyQ});
    EXPECT_EQ(rush.mMouseButton, 2);
    EXPECT_EQ(rush.mGamepadButton, GamepadButtonId::Y);
    EXPECT_TRUE(rush.mHasGamepadButton);
    EXPECT_EQ(rush.mRecordFlag, 1);
    // Only the current bindings change.
    EXPECT_EQ(rush.mDefaultKeys, (std::vector<KeyCode>{32, 129}));
    EXPECT_EQ(rush.mDefaultGamepadButton, GamepadButtonId::A);
}

TEST_F(ControlsFileTest, AFileCanGiveAPadBindingToAControlWithoutOne)
{
    // Pad word 1 is the up direction of the pad, and the flag byte of 1 is what sets
    // mHasGamepadButton.
    WriteFile("Profile1.ctrls", ControlsFile(1, {Record("MoveUp", {}, 1, 0, 1)}));
    EXPECT_EQ(Controls::LoadControlsFile("Profile1", false), kSaveResultOk);
    const Control& moveUp = FileControl("MoveUp");
    EXPECT_EQ(moveUp.mGamepadButton, GamepadButtonId::DPadUp);
    EXPECT_TRUE(moveUp.mHasGamepadButton);
    EXPECT_TRUE(moveUp.mKeys.empty());
}

TEST_F(ControlsFileTest, RecordsNamingNoControlAreSkipped)
{
    // The unknown name stands in the middle and has a key of its own, so the reader must step over
    // that whole record to reach Attack2.
    WriteFile("Profile1.ctrls", ControlsFile(3, {Record("Attack1", {}, 0x8000, 0, 1), Record("Nobody", {87}, 0, 0, 0),
                                                 Record("Attack2", {81}, 0, 0, 0)}));
    EXPECT_EQ(Controls::LoadControlsFile("Profile1", false), kSaveResultOk);
    EXPECT_EQ(FileControl("Attack1").mGamepadButton, GamepadButtonId::Y);
    // Attack1 has Q by default. The record's empty key list replaces it; lists are not merged.
    EXPECT_TRUE(FileControl("Attack1").mKeys.empty());
    EXPECT_EQ(FileControl("Attack2").mKeys, std::vector<KeyCode>{KeyboardButtonId::KeyQ});
    EXPECT_FALSE(FileControl("Attack2").mHasGamepadButton);
    // Looking up a name from a file must not add it to the interned strings.
    EXPECT_TRUE(HashGuid::FindString("Nobody").empty());
}

TEST_F(ControlsFileTest, AFileWithoutTheMagicIsTheOlderForm)
{
    Bytes file;
    AddWord(file, 1);
    AddWord(file, 1);
    // Here the length of the name is a single byte, not a word as in the current form.
    file.insert(file.end(), {4, 'R', 'u', 's', 'h'});
    AddWord(file, 1);
    file.insert(file.end(), {0, 0});
    WriteFile("Profile1.ctrls", file);
    EXPECT_EQ(Controls::LoadControlsFile("Profile1", false), kSaveResultOk);
    const Control& rush = FileControl("Rush");
    // The load replaces both default keys with the single key 0 and leaves no pad or mouse
    // binding.
    EXPECT_EQ(rush.mKeys, std::vector<KeyCode>{0});
    EXPECT_EQ(rush.mGamepadButton, kPadButtonNone);
    EXPECT_FALSE(rush.mHasGamepadButton);
    EXPECT_EQ(rush.mMouseButton, kMouseButtonNone);
}

// A file that does not read whole is damaged: nothing of it applies, it is logged and reported as
// 2. A rebinding the player saves is written over it, and its bytes, which had no backup, are
// kept as the backup; a whole file loads again.
TEST_F(ControlsFileTest, AFileThatDoesNotReadWholeIsDamagedAndItsBytesAreKept)
{
    // Each record takes 33 bytes, so the file has 74. Cutting 3 damages the second record, while
    // the 37 bytes of the half end inside the first. The messages count records from 0, so "record
    // 1 of 2" is the second.
    const Bytes two = ControlsFile(2, {Record("Attack1", {87}, 0, 0, 0), Record("Attack2", {81}, 0, 0, 0)});
    Bytes cut = two;
    cut.resize(cut.size() - 3);
    Bytes half = two;
    half.resize(half.size() / 2);
    Bytes trailing = two;
    trailing.push_back(0);
    Bytes noise;
    // A fixed seed gives the same noise in every run, so a failure can be repeated.
    uint32_t state = 0x2545F491u;
    for (int i = 0; i < 64; ++i)
    {
        state = state * 1664525u + 1013904223u;
        noise.push_back(static_cast<uint8_t>(state >> 24));
    }
    const struct
    {
        const char* mWhat;
        Bytes mFile;
        const char* mLogged;
    } kCases[] = {
        {"cut inside its last record", cut, "ends inside record 1 of 2"},
        {"cut in half", half, "ends inside record"},
        {"a byte after its records", trailing, "holds 1 bytes after its 2 records"},
        {"more records counted than held", ControlsFile(0x7FFFFFFFu, {Record("Attack1", {87}, 0, 0, 0)}),
         "ends inside record 1 of 2147483647"},
        {"a record after a count of none", ControlsFile(0x80000000u, {Record("Attack1", {87}, 0, 0, 0)}),
         "bytes after its 0 records"},
        {"random bytes", noise, "The controls file"},
        {"the magic alone", Bytes{'V', 'K', 'B', '1'}, "ends before its record count"},
        {"empty", Bytes{}, "Profile1.ctrls is empty"},
    };
    for (const auto& entry : kCases)
    {
        SCOPED_TRACE(entry.mWhat);
        // Each case starts from the defaults, so bindings left by the case before cannot hide a
        // wrong result.
        Controls::RevertAllToDefaults();
        WriteFile("Profile1.ctrls", entry.mFile);
        LogCapture errors(kLogError);
        EXPECT_EQ(Controls::LoadControlsFile("Profile1", false), kSaveResultCorrupt);
        // The first record binds W, and in several cases it is whole. Q staying in place shows
        // that the file is checked to its end before anything is applied.
        EXPECT_EQ(FileControl("Attack1").mKeys, std::vector<KeyCode>{KeyboardButtonId::KeyQ}) << "no record applies";
        EXPECT_TRUE(FileControl("Attack2").mKeys.empty());
        EXPECT_TRUE(errors.Contains(entry.mLogged));
        EXPECT_TRUE(errors.Contains("Controls file Profile1.ctrls is damaged; the default controls are used"));

        Controls::SaveControlsFile("Profile1", {&FileControl("Rush")});
        EXPECT_EQ(ReadFile("Profile1.ctrls").size(), 42u) << "the player's mapping is written";
        EXPECT_EQ(mFolder.Read("Profile1.ctrls.bak"), std::string(entry.mFile.begin(), entry.mFile.end()))
            << "an empty file has nothing to keep";
        // The next case must start without a backup. For the empty file there may be none to
        // remove, which is not an error for this call.
        std::filesystem::remove(mFolder.File("Profile1.ctrls.bak"));
        EXPECT_FALSE(std::filesystem::exists(mFolder.File("Profile1.ctrls.held")));
    }

    // W instead of the default Q shows that the earlier damage does not stop a whole file from
    // being applied.
    WriteFile("Profile1.ctrls", ControlsFile(1, {Record("Attack1", {87}, 0, 0, 0)}));
    EXPECT_EQ(Controls::LoadControlsFile("Profile1", false), kSaveResultOk);
    EXPECT_EQ(FileControl("Attack1").mKeys, std::vector<KeyCode>{KeyboardButtonId::KeyW});
    Controls::SaveControlsFile("Profile1", {&FileControl("Rush")});
    EXPECT_EQ(ReadFile("Profile1.ctrls").size(), 42u) << "a whole file is written again";
}

// A damaged controls file keeps its last good backup while the game runs on the defaults: its
// loads, the settings writes (the player's choices included: they are not the controls) and a
// restart keep the hold. The mapping the player saves is written over the file, the backup still
// the last good file, and ends the hold: the next save backs up the player's file.
TEST_F(ControlsFileTest, TheMappingThePlayerSavesEndsTheHoldOfADamagedFilesBackup)
{
    const Bytes good = ControlsFile(1, {Record("Attack1", {87}, 0, 0, 0)});
    Bytes damaged = good;
    damaged.resize(damaged.size() - 3);
    WriteFile("Profile1.ctrls", damaged);
    WriteFile("Profile1.ctrls.bak", good);
    // The hold is visible as a marker file beside the controls file.
    const auto held = [this] { return std::filesystem::exists(mFolder.File("Profile1.ctrls.held")); };
    // Loading twice shows that a repeated failure neither ends the hold nor touches the backup.
    for (int load = 0; load < 2; ++load)
        EXPECT_EQ(Controls::LoadControlsFile("Profile1", false), kSaveResultCorrupt) << load;
    ConfigOptions::EasyMode = true;
    ConfigOptions::NotePlayerChoice("EasyMode");
    // This writes the profile's settings, not its controls, so it must leave the hold alone.
    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
    // Restarting the device stands for a restart of the game: the hold has to be found again on
    // disk.
    mDevice.Shutdown();
    ASSERT_TRUE(mDevice.Init());
    EXPECT_EQ(Controls::LoadControlsFile("Profile1", false), kSaveResultCorrupt);
    EXPECT_TRUE(held());
    EXPECT_EQ(ReadFile("Profile1.ctrls.bak"), good);

    // An ordinary save would move the file it replaces into the backup. Here that file is the
    // damaged one, so the good backup stays.
    Controls::SaveControlsFile("Profile1", {&FileControl("Rush")});
    const Bytes players = ReadFile("Profile1.ctrls");
    EXPECT_EQ(players.size(), 42u);
    EXPECT_EQ(ReadFile("Profile1.ctrls.bak"), good) << "the last good file is still the backup";
    EXPECT_FALSE(held());
    EXPECT_EQ(Controls::LoadControlsFile("Profile1", false), kSaveResultOk);
    // A different control is saved, so the new file cannot be mistaken for the one expected in the
    // backup.
    Controls::SaveControlsFile("Profile1", {&FileControl("Attack1")});
    EXPECT_EQ(ReadFile("Profile1.ctrls.bak"), players) << "the next save backs up the player's file";
}

// A count of 2^31 or more is a file of no records.
TEST_F(ControlsFileTest, ACountOfNoRecordsReadsNothing)
{
    // The last two counts are negative when read as signed numbers and are treated as 0. With no
    // bytes after the count the file is whole; the same count followed by a record is damaged, as
    // tested above.
    for (uint32_t count : {0u, 0x80000000u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(count);
        WriteFile("Profile1.ctrls", ControlsFile(count, {}));
        EXPECT_EQ(Controls::LoadControlsFile("Profile1", false), kSaveResultOk);
        EXPECT_EQ(FileControl("Attack1").mKeys, std::vector<KeyCode>{KeyboardButtonId::KeyQ});
    }
}

// Switching to a profile whose controls file is damaged puts the defaults in force, not the
// bindings of the profile before.
TEST_F(ControlsFileTest, AProfileSwitchToADamagedFileGivesTheDefaults)
{
    // The settings every profile load reads say the player has seen the key-mapping screen.
    mFolder.Write("GlobalSettingsWin.sjson", "{\n  ControlsResetRevisionViewed = 90279\n}\n");
    WriteFile("Profile2.ctrls", ControlsFile(1, {Record("Attack1", {87}, 0, 0, 0)}));
    // The cut record asks for Z, so the three outcomes differ: W from the profile before, Z from
    // the damaged file, Q from the defaults.
    Bytes damaged = ControlsFile(1, {Record("Attack1", {90}, 0, 0, 0)});
    damaged.resize(damaged.size() / 2);
    WriteFile("Profile3.ctrls", damaged);
    ProfileManager::ActivateProfile("Profile2", false);
    // Makes sure Profile2 really took effect; otherwise Q after the second switch would prove
    // nothing.
    EXPECT_EQ(FileControl("Attack1").mKeys, std::vector<KeyCode>{KeyboardButtonId::KeyW});
    LogCapture capture;
    ProfileManager::ActivateProfile("Profile3", false);
    EXPECT_EQ(FileControl("Attack1").mKeys, std::vector<KeyCode>{KeyboardButtonId::KeyQ});
    EXPECT_TRUE(capture.Contains("controls not loaded"));
    // Switching profiles must not write over the damaged file, whose bytes are still there to be
    // kept.
    EXPECT_EQ(ReadFile("Profile3.ctrls"), damaged);
}

TEST_F(ControlsFileTest, AnUnknownPadBitWithTheFlagReadsNothing)
{
    // Pad word 0x3 has two bits set and matches no single button, so the binding becomes
    // kPadButtonNone. The flag byte is taken over separately, which leaves a control that has a
    // pad binding but no button.
    WriteFile("Profile1.ctrls", ControlsFile(1, {Record("Attack1", {}, 0x3, 0x12345, 1)}));
    EXPECT_EQ(Controls::LoadControlsFile("Profile1", false), kSaveResultOk);
    const Control& attack = FileControl("Attack1");
    EXPECT_EQ(attack.mGamepadButton, kPadButtonNone);
    EXPECT_TRUE(attack.mHasGamepadButton);
    // The unknown mouse code comes back as it was stored.
    EXPECT_EQ(attack.mMouseButton, 0x12345);

    // The fixture opens no input system, and the pad queries below need one.
    test::InputSystemScope inputSystem;
    const GamepadHandler pad(0);
    EXPECT_FALSE(pad.IsButtonDown(attack.mGamepadButton));
    EXPECT_FALSE(pad.IsButtonPressed(attack.mGamepadButton));
    EXPECT_FALSE(pad.IsButtonReleased(attack.mGamepadButton));
}

TEST_F(ControlsFileTest, RecordsThatDoNotFitLeaveThePreviousFile)
{
    Controls::SaveControlsFile("Profile1", {&FileControl("Rush")});
    const Bytes previous = ReadFile("Profile1.ctrls");
    Control crowded;
    crowded.mName = "Crowded";
    // The keys alone come to 600 * 4 = 2400 bytes, more than the file's limit. This control is
    // local and not registered, which is enough for saving.
    for (int i = 0; i < 600; ++i)
        crowded.AddKey(KeyboardButtonId::KeyA);
    LogCapture capture(kLogError);
    Controls::SaveControlsFile("Profile1", {&crowded});
    EXPECT_TRUE(capture.Contains("do not fit the controls file"));
    // Records that do not fit are given up as a whole: the old file is neither cut short nor
    // replaced.
    EXPECT_EQ(ReadFile("Profile1.ctrls"), previous);
}

TEST_F(ControlsFileTest, WithoutSaveLoadNothingIsReadOrWritten)
{
    Controls::SaveControlsFile("Profile1", {&FileControl("Rush")});
    const Bytes previous = ReadFile("Profile1.ctrls");
    ConfigOptions::AllowSaveLoad = false;
    // The extra key makes the bindings differ from the file, so a save that went through would
    // show.
    FileControl("Rush").AddKey(KeyboardButtonId::KeyZ);
    Controls::SaveControlsFile("Profile1", {&FileControl("Rush")});
    EXPECT_EQ(ReadFile("Profile1.ctrls"), previous);
    EXPECT_EQ(Controls::LoadControlsFile("Profile1", false), kSaveResultNone);
    ConfigOptions::AllowSaveLoad = true;
    // A missing device gives the same result as saving being switched off.
    sLocalSaveDevice = nullptr;
    EXPECT_EQ(Controls::LoadControlsFile("Profile1", false), kSaveResultNone);
}

TEST_F(ControlsFileTest, LoadingNamesTheFileAfterThePlainProfileName)
{
    // No such file exists yet, which is reported as kSaveResultFailed, apart from a damaged file
    // and from saving being off.
    EXPECT_EQ(Controls::LoadControlsFile("Profile2", false), kSaveResultFailed);
    Controls::SaveControlsFile("Profile2", {&FileControl("Rush")});
    EXPECT_EQ(Controls::LoadControlsFile("Profile2", false), kSaveResultOk);
    // Folder and extension are dropped, so this path also leads to Profile2.ctrls.
    EXPECT_EQ(Controls::LoadControlsFile("Saves/Profile2.sjson", false), kSaveResultOk);
}

TEST_F(ControlsFileTest, AnEmptyListIsReportedAndSavedAsNoRecords)
{
    test::AssertRecorder asserts;
    Controls::SaveControlsFile("Profile1", {});
    EXPECT_TRUE(asserts.Saw("!controlsToSave.empty()"));
    // The save goes on after the report and writes the magic and a count of 0. Those 8 bytes load
    // as a whole file, while an empty file would count as damaged.
    EXPECT_EQ(ReadFile("Profile1.ctrls"), (Bytes{'V', 'K', 'B', '1', 0, 0, 0, 0}));
}

TEST_F(ControlsFileTest, ADisabledControlStaysDisabledAcrossALoad)
{
    Controls::SaveControlsFile("Profile1", {&FileControl("Rush")});
    // The enabled state is not part of a record, so applying the bindings must leave it as the
    // game set it.
    FileControl("Rush").mEnabled = false;
    EXPECT_EQ(Controls::LoadControlsFile("Profile1", false), kSaveResultOk);
    EXPECT_FALSE(FileControl("Rush").mEnabled);
}

}  // namespace
}  // namespace vel
