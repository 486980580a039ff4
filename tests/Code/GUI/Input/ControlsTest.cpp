/*
 * Checks the registry of input controls, the single control and its binary record. The registry is
 * shared static state: the fixture fills it before a test and again after it, and the tests find
 * controls in it by hashed name and edit them in place. Setting the defaults, reverting to them
 * and enabling all undo different parts of such an edit, and the tests mark where each one stops.
 * The later tests use controls outside the registry, then write them to bytes and read them back,
 * with whole, foreign and truncated records. Expected values are written out by hand, so a change
 * to a default or to the byte layout has to be made here too.
 */
#include "Code/GUI/Input/Controls.h"

#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Code/Players/PlayerManager.h"
#include "Platform/Os/MemoryStream.h"

#include "Code/GUI/Input/InputFrames.h"
#include "Linux/Code/VirtualGamepad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{
// For names that must be registered. Tests of a missing name call GetControl directly and compare
// with null. The result refers to the registry's own control, so edits made through it are seen by
// later calls on Controls.
Control& Named(const char* name)
{
    Control* control = Controls::GetControl(HashGuid::InternString(name));
    EXPECT_NE(control, nullptr) << name;
    return *control;
}

class ControlsTest : public testing::Test
{
protected:
    void SetUp() override { Controls::Initialize(); }
    // Initialize and not Shutdown, so the registry is filled again even after the test that
    // empties it.
    void TearDown() override { Controls::Initialize(); }
};

// One control's expected defaults. mPad and mPadInUse are separate because a control can keep a
// button code while its pad binding is off: MoveUp has code 48 and false. In mMouse, 0 is a real
// button, as Attack2 shows with no key at all, and -1 stands for no button.
struct DefaultRow
{
    const char* mName;
    uint32_t mIndex;
    const char* mCategory;
    const char* mShareWith1;
    const char* mShareWith2;
    const char* mToken;
    PadButtonCode mPad;
    bool mPadInUse;
    std::vector<KeyCode> mKeys;
    MouseButtonCode mMouse;
};

TEST_F(ControlsTest, EveryControlHasItsDefaults)
{
    const DefaultRow rows[] = {
        {"MoveUp", 0, "World", "", "", "{UP}", 48, false, {87}, -1},
        {"MoveDown", 1, "World", "", "", "{DN}", 49, false, {83}, -1},
        {"MoveLeft", 2, "World", "", "", "{LT}", 46, false, {65}, -1},
        {"MoveRight", 3, "World", "", "", "{RT}", 47, false, {68}, -1},
        {"Attack1", 23, "World", "", "", "{A1}", 51, true, {81}, -1},
        {"Attack2", 24, "World", "", "", "{A2}", 52, true, {}, 0},
        {"Attack3", 25, "World", "", "", "{A3}", 53, true, {}, 1},
        {"Rush", 28, "World", "", "", "{RU}", 50, true, {32, 129}, -1},
        {"Select", 12, "Menu", "", "", "{SL}", 50, true, {32}, 0},
        {"Confirm", 13, "Menu", "", "", "{CF}", 52, true, {127}, -1},
        {"ContinueText", 21, "Menu", "", "", "{CT}", 52, true, {32}, -1},
        {"Cancel", 14, "Menu", "", "", "{CN}", 51, true, {0}, -1},
        {"MenuLeft", 15, "Menu", "", "", "{ML}", 54, true, {97}, -1},
        {"MenuRight", 16, "Menu", "", "", "{MR}", 55, true, {98}, -1},
        {"MenuUp", 17, "Menu", "", "", "{MU}", 76, false, {}, 5},
        {"MenuDown", 18, "Menu", "", "", "{MD}", 76, false, {}, 6},
        {"MenuInfo", 19, "Menu", "", "", "{MX}", 53, true, {73}, -1},
        {"RankDown", 20, "Menu", "", "", "{RD}", 52, true, {}, 1},
        {"Shout", 26, "World", "Gift", "Reroll", "{SH}", 57, true, {70}, -1},
        {"SpecialInteract", 27, "World", "", "", "{SI}", 54, true, {84}, -1},
        {"ExorcismLeft", 32, "Exorcism", "", "", "{EL}", 56, true, {}, 0},
        {"ExorcismRight", 33, "Exorcism", "", "", "{ER}", 57, true, {}, 1},
        {"AdvancedTooltip", 22, "World", "", "", "{AT}", 46, true, {66}, -1},
        {"Use", 4, "World", "", "", "{I}", 55, true, {69}, -1},
        {"Gift", 5, "", "Reroll", "Shout", "{G}", 57, true, {71}, -1},
        {"Reroll", 6, "", "Gift", "Shout", "{RR}", 57, true, {71}, -1},
        {"Rarify", 7, "Menu", "ItemPin", "", "{RY}", 53, true, {}, 1},
        {"Assist", 31, "World", "", "", "{AS}", 56, true, {49}, -1},
        {"Start", 8, "", "", "", "{ST}", 44, true, {0}, -1},
        {"Codex", 9, "World", "", "", "{CX}", 48, true, {67}, -1},
        {"Inventory", 10, "World", "", "", "{V}", 47, true, {73}, -1},
        {"ItemPin", 11, "Menu", "Rarify", "", "{IP}", 53, true, {}, 1},
        {"ReportFeedback", 29, "", "", "", "{RF}", 59, false, {10}, -1},
        {"TakeScreenshot", 30, "", "", "", "{TS}", 60, false, {11}, -1},
    };
    // The two counts make the table exhaustive: a control registered without a row here fails,
    // even though the loop below only looks up names it knows. The first is an ASSERT, so a table
    // of the wrong length ends the test before the loop.
    ASSERT_EQ(std::size(rows), Controls::kControlCount);
    EXPECT_EQ(Controls::sControlsById.size(), Controls::kControlCount);
    for (const DefaultRow& row : rows)
    {
        SCOPED_TRACE(row.mName);
        const Control& control = Named(row.mName);
        EXPECT_EQ(control.mName, row.mName);
        EXPECT_EQ(control.mIndex, row.mIndex);
        EXPECT_EQ(control.mCategory, row.mCategory);
        EXPECT_EQ(control.mShareWith1, row.mShareWith1);
        EXPECT_EQ(control.mShareWith2, row.mShareWith2);
        EXPECT_EQ(control.mGlyphToken, row.mToken);
        EXPECT_EQ(control.mGamepadButton, row.mPad);
        EXPECT_EQ(control.mHasGamepadButton, row.mPadInUse);
        // The comparison depends on order, so a row must list its keys in rising order, as Rush
        // does with 32 before 129.
        EXPECT_EQ(control.mKeys, row.mKeys);
        EXPECT_EQ(control.mMouseButton, row.mMouse);
        // The snapshot equals the table; only the six controls without a pad binding differ in
        // the flag, and a pad default of "none" stays none.
        const bool noPadBinding = !row.mPadInUse && row.mPad != kPadButtonNone;
        // Three cases arise. Attack1 is in use: no flag, and its default is on. MoveUp is not in
        // use but has code 48: the flag is set, and its default still counts as on. MenuUp is not
        // in use and its code is the none value: no flag, and its default is off.
        EXPECT_EQ(control.mNoGamepadBinding, noPadBinding);
        EXPECT_EQ(control.mDefaultHasGamepadButton, row.mPadInUse || noPadBinding);
        EXPECT_EQ(control.mDefaultGamepadButton, row.mPad);
        EXPECT_EQ(control.mDefaultKeys, row.mKeys);
        EXPECT_EQ(control.mDefaultMouseButton, row.mMouse);
        EXPECT_TRUE(control.mEnabled);
        EXPECT_EQ(control.mRecordFlag, 0);
        EXPECT_FALSE(control.mExcludeFromKeyboardMouseTab);
        EXPECT_FALSE(control.mExcludeFromGamepadTab);
        // A key list holding only code 0, as for Cancel and Start, is not empty: the name then
        // comes from GetKeyName(0) and not from the empty branch.
        EXPECT_EQ(control.mFirstKeyName, row.mKeys.empty() ? "" : GetKeyName(row.mKeys.front()));
        EXPECT_EQ(sControlTokens.count(row.mToken), 1u);
    }
}

TEST_F(ControlsTest, LookupIsByTheExactName)
{
    EXPECT_EQ(Named("Attack1").mIndex, 23u);
    // The lookup is case-sensitive, because the hash is taken from the name as written. An unknown
    // name and a default-built id both give null.
    EXPECT_EQ(Controls::GetControl(HashGuid::InternString("attack1")), nullptr);
    EXPECT_EQ(Controls::GetControl(HashGuid::InternString("Attack4")), nullptr);
    EXPECT_EQ(Controls::GetControl(HashGuid()), nullptr);
    // After a shutdown a lookup must still be a valid call that answers null, and the map must
    // hold no entries.
    Controls::Shutdown();
    EXPECT_EQ(Controls::GetControl(HashGuid::InternString("Attack1")), nullptr);
    EXPECT_TRUE(Controls::sControlsById.empty());
}

// SetDefaultBindings runs on a registry that is already filled, so it has to replace what is
// there. Adding to it would show up as extra entries or as repeated keys.
TEST_F(ControlsTest, SettingTheDefaultsTwiceGivesTheSameRegistry)
{
    std::vector<uint32_t> indices;
    for (const auto& entry : Controls::sControlsById)
        indices.push_back(entry.second->mIndex);
    Controls::SetDefaultBindings();
    ASSERT_EQ(Controls::sControlsById.size(), Controls::kControlCount);
    std::vector<uint32_t> again;
    for (const auto& entry : Controls::sControlsById)
    {
        again.push_back(entry.second->mIndex);
        const std::vector<KeyCode>& keys = entry.second->mKeys;
        // Strictly rising keys are both sorted and free of duplicates, so a second run that
        // appended 32 to Rush again would fail. Starting at 1 skips lists with no key or one key.
        for (size_t i = 1; i < keys.size(); ++i)
            EXPECT_LT(keys[i - 1], keys[i]) << entry.second->mName;
    }
    // The map is keyed by id, so its order says nothing about the indices. Both lists are sorted
    // before they are compared, and the ends then pin the range to 0 through the count less one.
    std::sort(indices.begin(), indices.end());
    std::sort(again.begin(), again.end());
    EXPECT_EQ(indices, again);
    EXPECT_EQ(indices.front(), 0u);
    EXPECT_EQ(indices.back(), Controls::kControlCount - 1);
}

TEST_F(ControlsTest, TheDefaultsUndoWhatAFileAndAScriptChanged)
{
    // MenuUp is used because its default is to have no pad button, so the defaults must remove a
    // binding and not just replace it. The reference is used again after SetDefaultBindings, which
    // therefore has to reset the control in place.
    Control& menuUp = Named("MenuUp");
    menuUp.SetGamepadButton(50);
    menuUp.mRecordFlag = 1;
    menuUp.mEnabled = false;
    Controls::SetDefaultBindings();
    EXPECT_EQ(menuUp.mGamepadButton, kPadButtonNone);
    EXPECT_FALSE(menuUp.mHasGamepadButton);
    EXPECT_FALSE(menuUp.mDefaultHasGamepadButton);
    EXPECT_EQ(menuUp.mRecordFlag, 0);
    EXPECT_TRUE(menuUp.mEnabled);
}

// MoveUp has default code 48 and its default flag is on, so a plain copy of the defaults would
// switch the pad binding on. The revert has to bring back the code but leave the binding off.
TEST_F(ControlsTest, ControlsWithoutAPadBindingKeepItOffThroughRevert)
{
    Control& moveUp = Named("MoveUp");
    EXPECT_TRUE(moveUp.IsGamepadUnbound());
    moveUp.SetGamepadButton(50);
    EXPECT_FALSE(moveUp.IsGamepadUnbound());
    Controls::RevertAllToDefaults();
    EXPECT_FALSE(moveUp.mHasGamepadButton);
    EXPECT_EQ(moveUp.mGamepadButton, 48);
    EXPECT_TRUE(moveUp.IsGamepadUnbound());
    // A control with a pad default gets its binding back.
    Control& use = Named("Use");
    use.ClearGamepadButton();
    EXPECT_TRUE(use.IsGamepadUnbound());
    Controls::RevertAllToDefaults();
    EXPECT_TRUE(use.mHasGamepadButton);
}

// A revert restores bindings only and leaves mEnabled alone, so a control switched off stays off
// until EnableAll. SetDefaultBindings, in contrast, also enables the control again.
TEST_F(ControlsTest, EnableAllUndoesAScriptsToggle)
{
    Control& rush = Named("Rush");
    rush.mEnabled = false;
    Controls::RevertAllToDefaults();
    EXPECT_FALSE(rush.mEnabled);
    Controls::EnableAll();
    EXPECT_TRUE(rush.mEnabled);
}

// SharesBindingWith only reports that two bindings coincide; mShareWith1, mShareWith2 and
// mCategory are separate data. Select and Rush match through key 32, though Rush also has 129.
// Select and ContinueText share that key but have pad codes 50 and 52. Attack1 and Rush both lack
// a mouse button, and that must not count as a match.
TEST_F(ControlsTest, SharedDefaultsAreAllowedPairsOrOtherCategories)
{
    struct Pair
    {
        const char* mFirst;
        const char* mSecond;
        bool mKeyboardMouse;
        bool mGamepad;
    };
    const Pair pairs[] = {
        {"Gift", "Reroll", true, true},    {"Rarify", "ItemPin", true, true},       {"Attack3", "ItemPin", true, true},
        {"Select", "Rush", true, true},    {"Select", "ContinueText", true, false}, {"Shout", "Gift", false, true},
        {"Attack1", "Rush", false, false},
    };
    for (const Pair& pair : pairs)
    {
        SCOPED_TRACE(std::string(pair.mFirst) + " " + pair.mSecond);
        const Control& first = Named(pair.mFirst);
        const Control& second = Named(pair.mSecond);
        EXPECT_EQ(first.SharesBindingWith(second, true, false), pair.mKeyboardMouse);
        // The keyboard and mouse answer must not depend on which control is asked.
        EXPECT_EQ(second.SharesBindingWith(first, true, false), pair.mKeyboardMouse);
        EXPECT_EQ(first.SharesBindingWith(second, false, true), pair.mGamepad);
        // With neither device asked for, even Gift and Reroll, which coincide on both, must answer
        // false.
        EXPECT_FALSE(first.SharesBindingWith(second, false, false));
    }
    // The pairs that share name each other, or differ in category.
    EXPECT_EQ(Named("Gift").mShareWith1, "Reroll");
    EXPECT_EQ(Named("Reroll").mShareWith1, "Gift");
    EXPECT_EQ(Named("Rarify").mShareWith1, "ItemPin");
    EXPECT_EQ(Named("ItemPin").mShareWith1, "Rarify");
    EXPECT_NE(Named("Attack3").mCategory, Named("ItemPin").mCategory);
}

// The swap is decided when the defaults are set and depends on the pad of a player, not on a pad
// merely being attached. Codes 50 and 51 change places, as do 52 and 53: Attack1 goes from 51 to
// 50 and Rush from 50 to 51.
TEST_F(ControlsTest, ASwitchProPadOfTheFirstPlayerSwapsTheFaceButtons)
{
    test::InputSystemScope inputSystem;
    test::VirtualGamepad pad(0x057E, 0x2009, "Switch Pro");
    ASSERT_TRUE(pad.IsAttached());
    test::UpdateInput();
    ASSERT_EQ(PlatformInput::GetGamepadModel(0), 5);
    // Without a player the pad changes nothing.
    Controls::SetDefaultBindings();
    EXPECT_EQ(Named("Attack1").mGamepadButton, 51);

    PlayerManager& players = PlayerManager::Instance();
    // The controller must be assigned before the defaults are set again, since the bindings made
    // earlier are not swapped by the assignment itself in this sequence.
    players.AssignController(players.AddPlayer(0), 0);
    Controls::SetDefaultBindings();
    EXPECT_EQ(Named("Attack1").mGamepadButton, 50);
    EXPECT_EQ(Named("Attack2").mGamepadButton, 53);
    EXPECT_EQ(Named("Attack3").mGamepadButton, 52);
    EXPECT_EQ(Named("Rush").mGamepadButton, 51);
    // The saved default is swapped as well. Otherwise a later revert would bring back the
    // unswapped button.
    EXPECT_EQ(Named("Rush").mDefaultGamepadButton, 51);
    EXPECT_EQ(Named("Select").mGamepadButton, 50);
    EXPECT_EQ(Named("Cancel").mGamepadButton, 51);
    // The player and the pad go before TearDown runs Initialize, so the registry left for later
    // tests is built without the swap.
    players.ShutDown();
    pad.Detach();
    test::UpdateInput();
}

TEST(ControlTest, AFreshControlIsEnabledAndUnbound)
{
    const Control control;
    EXPECT_TRUE(control.mEnabled);
    EXPECT_EQ(control.mGamepadButton, kPadButtonNone);
    EXPECT_EQ(control.mMouseButton, kMouseButtonNone);
    EXPECT_FALSE(control.mHasGamepadButton);
    // The live codes start at the none values but the saved defaults start at 0, which is a real
    // mouse button in the table above. They are not a "no binding" mark.
    EXPECT_EQ(control.mDefaultGamepadButton, 0);
    EXPECT_EQ(control.mDefaultMouseButton, 0);
    EXPECT_TRUE(control.IsKeyboardMouseUnbound());
    // False although no button is set, whereas MoveUp and a cleared Use answer true. Having no
    // button is therefore not enough to count as unbound on the pad.
    EXPECT_FALSE(control.IsGamepadUnbound());
    EXPECT_STREQ(control.GetBindingDisplayName(), "--");
    EXPECT_STREQ(control.GetKeyDisplayName(), "");
    EXPECT_STREQ(control.GetGamepadButtonDisplayName(), "--");
}

TEST(ControlTest, TheFirstKeyNamesTheControl)
{
    Control control;
    control.AddKey(65);
    control.AddKey(87);
    EXPECT_EQ(control.mFirstKeyName, "A");
    EXPECT_STREQ(control.GetKeyDisplayName(), "A");
    EXPECT_STREQ(control.GetBindingDisplayName(), "A");
    // With the keys gone, the binding name has to come from the mouse button instead.
    control.ClearKeyboardMouse();
    control.SetMouseButton(1);
    EXPECT_STREQ(control.GetBindingDisplayName(), GetMouseButtonName(1));
    control.SetGamepadButton(50);
    // This "A" is the pad button's name for code 50. Key 65, which has the same name, was cleared
    // above.
    EXPECT_STREQ(control.GetGamepadButtonDisplayName(), "A");
    // The display name is a separate text: adding bindings does not fill it.
    EXPECT_STREQ(control.GetDisplayName(), "");
}

// Adding a key or setting a pad button stamps the control with the current update count. Clearing
// the button or restoring the defaults does not.
TEST(ControlTest, EditsCarryTheScreenUpdateCount)
{
    ScreenManager screens(nullptr, nullptr);
    screens.Update(1.0f / 60.0f);
    screens.Update(1.0f / 60.0f);
    Control control;
    control.AddKey(65);
    EXPECT_EQ(control.mChangeStamp, static_cast<int32_t>(ScreenManager::GetUpdateCount()));
    // Two updates ran first, so the stamp is at least 2. Without this check the comparison above
    // could pass with both sides at 0.
    EXPECT_GE(control.mChangeStamp, 2);
    control.mChangeStamp = 0;
    control.SetGamepadButton(50);
    EXPECT_EQ(control.mChangeStamp, static_cast<int32_t>(ScreenManager::GetUpdateCount()));
    // Reset to 0 so that a stamp written by either of the next two calls would be visible.
    control.mChangeStamp = 0;
    control.ClearGamepadButton();
    control.RestoreDefaults();
    EXPECT_EQ(control.mChangeStamp, 0);
}

TEST(ControlTest, SharingChecksOnlyTheAskedBindings)
{
    Control first;
    Control second;
    first.SetGamepadButton(50);
    second.SetGamepadButton(50);
    // Clearing one side must end the match, and setting the same button again must bring it back.
    second.ClearGamepadButton();
    EXPECT_FALSE(first.SharesBindingWith(second, false, true));
    second.SetGamepadButton(50);
    EXPECT_TRUE(first.SharesBindingWith(second, false, true));
    EXPECT_FALSE(first.SharesBindingWith(second, true, false));

    first.SetMouseButton(1);
    second.SetMouseButton(1);
    EXPECT_TRUE(first.SharesBindingWith(second, true, false));
    // Both sides now hold the none value. Equal none values are no shared binding.
    second.SetMouseButton(kMouseButtonNone);
    first.SetMouseButton(kMouseButtonNone);
    EXPECT_FALSE(first.SharesBindingWith(second, true, false));

    // One common key is enough, wherever it stands: 129 is the only key of the first control and
    // the second key of the other.
    first.AddKey(129);
    second.AddKey(32);
    second.AddKey(129);
    EXPECT_TRUE(first.SharesBindingWith(second, true, false));
    EXPECT_TRUE(second.SharesBindingWith(first, true, false));
}

// Copying takes the keys, mouse button, pad button with its flag, and record flag. Name, defaults,
// change stamp and enabled state belong to the target and stay.
TEST(ControlTest, CopyBindingsKeepsTheDefaultsAndTheName)
{
    Control target;
    target.InitGamepadDefault("Target", 51);
    target.AddKey(81);
    target.SaveKeyboardMouseAsDefaults();
    // Set after AddKey, which writes a stamp of its own. Finding 7 at the end shows that copying
    // does not count as an edit.
    target.mChangeStamp = 7;
    target.mEnabled = false;
    Control source;
    source.mName = "Source";
    source.AddKey(32);
    source.SetMouseButton(2);
    source.SetGamepadButton(53);
    source.mRecordFlag = 1;
    target.CopyBindings(source);
    EXPECT_EQ(target.mKeys, std::vector<KeyCode>{32});
    EXPECT_EQ(target.mMouseButton, 2);
    EXPECT_EQ(target.mGamepadButton, 53);
    EXPECT_TRUE(target.mHasGamepadButton);
    EXPECT_EQ(target.mRecordFlag, 1);
    EXPECT_EQ(target.mName, "Target");
    EXPECT_EQ(target.mDefaultKeys, std::vector<KeyCode>{81});
    EXPECT_EQ(target.mDefaultGamepadButton, 51);
    EXPECT_EQ(target.mChangeStamp, 7);
    EXPECT_FALSE(target.mEnabled);
    // Releases the saved default keys along with the live ones, so nothing can be restored from
    // them afterwards.
    target.ReleaseKeyStorage();
    EXPECT_TRUE(target.mKeys.empty());
    EXPECT_TRUE(target.mDefaultKeys.empty());
}

// Returns the record alone. The header is cut off the front, and the end is the stream position,
// so buffer space that was never written is not included.
std::vector<uint8_t> RecordBytes(const Control& control)
{
    BinarySaveData data(256, false);
    control.WriteRecord(data);
    const size_t end = static_cast<size_t>(data.mStream.Tell());
    return std::vector<uint8_t>(data.mData.begin() + static_cast<std::ptrdiff_t>(data.mHeaderSize),
                                data.mData.begin() + static_cast<std::ptrdiff_t>(end));
}

// Reads records from `bytes`, prefixed with the container's magic when `withMagic`.
class RecordReader
{
public:
    RecordReader(std::vector<uint8_t> bytes, bool withMagic)
    {
        // The magic goes in before the stream takes the pointer and size, because an insert can
        // move the buffer.
        if (withMagic)
            bytes.insert(bytes.begin(), {'V', 'K', 'B', '1'});
        mBytes = std::move(bytes);
        MemoryStream source;
        source.Open(mBytes.data(), mBytes.size());
        EXPECT_TRUE(mData.Load(source));
    }

    BinaryLoadData mData{false};

private:
    std::vector<uint8_t> mBytes;
};

TEST(ControlRecordTest, ARecordRoundTrips)
{
    Control rush;
    rush.mName = "Rush";
    rush.AddKey(32);
    rush.AddKey(129);
    // Little-endian words: version 1, name length 4, the four letters, key count 2, the keys, two
    // button codes, then two single flag bytes, 34 bytes in all. Key 129 is stored as 160 and must
    // come back as 129, while 32 is the same in both forms.
    const std::vector<uint8_t> expected = {1, 0, 0, 0,   4, 0, 0, 0,    'R',  'u',  's',  'h', 2, 0, 0, 0, 32,
                                           0, 0, 0, 160, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0,   0, 0, 0, 0, 0};
    EXPECT_EQ(RecordBytes(rush), expected);

    RecordReader reader(expected, true);
    bool complete = false;
    const Control read = Control::ReadRecord(reader.mData, complete);
    EXPECT_TRUE(complete);
    EXPECT_TRUE(read.mEnabled);
    EXPECT_EQ(read.mName, "Rush");
    EXPECT_EQ(read.mKeys, (std::vector<KeyCode>{32, 129}));
    EXPECT_EQ(read.mGamepadButton, kPadButtonNone);
    EXPECT_EQ(read.mMouseButton, kMouseButtonNone);
    EXPECT_EQ(reader.mData.BytesLeft(), 0u);
}

TEST(ControlRecordTest, KeysAreStoredAsVirtualKeys)
{
    Control control;
    control.mName = "X";
    control.AddKey(KeyboardButtonId::OemPlus);
    const std::vector<uint8_t> bytes = RecordBytes(control);
    ASSERT_GE(bytes.size(), 17u);
    // Version, name length, one letter and key count take 4 + 4 + 1 + 4 = 13 bytes, so index 13 is
    // the low byte of the first key.
    EXPECT_EQ(bytes[13], 187);
    RecordReader reader(bytes, true);
    bool complete = false;
    EXPECT_EQ(Control::ReadRecord(reader.mData, complete).mKeys, std::vector<KeyCode>{KeyboardButtonId::OemPlus});
}

// A foreign version is not a broken record: complete stays true and the disabled control tells the
// caller to ignore it. Only the version is consumed, so 4 of the 8 bytes are left.
TEST(ControlRecordTest, AnotherVersionIsSkippedAfterItsVersion)
{
    for (uint8_t version : {0, 2})
    {
        RecordReader reader({version, 0, 0, 0, 4, 0, 0, 0}, true);
        bool complete = false;
        const Control read = Control::ReadRecord(reader.mData, complete);
        EXPECT_TRUE(complete);
        EXPECT_FALSE(read.mEnabled);
        EXPECT_EQ(reader.mData.BytesLeft(), 4u);
    }
}

TEST(ControlRecordTest, TheOlderContainerHasNoCodeWords)
{
    // Version, the name in the compact form, two keys without values, the two flag bytes.
    RecordReader reader({1, 0, 0, 0, 4, 'R', 'u', 's', 'h', 2, 0, 0, 0, 1, 1}, false);
    bool complete = false;
    const Control read = Control::ReadRecord(reader.mData, complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(read.mName, "Rush");
    // The count of 2 is kept even without stored values, so the list holds code 0 twice and is not
    // reduced to one entry.
    EXPECT_EQ(read.mKeys, (std::vector<KeyCode>{0, 0}));
    EXPECT_EQ(read.mGamepadButton, kPadButtonNone);
    EXPECT_EQ(read.mMouseButton, kMouseButtonNone);
    // The flag comes from its own byte, so it can be on while the button is none.
    EXPECT_TRUE(read.mHasGamepadButton);
    EXPECT_EQ(read.mRecordFlag, 1);
}

TEST(ControlRecordTest, ARecordCutShortIsIncomplete)
{
    const std::vector<uint8_t> whole = {1, 0, 0, 0, 1, 0, 0, 0, 'W', 1, 0, 0, 0, 87,
                                        0, 0, 0, 1, 0, 0, 0, 0, 0,   0, 0, 1, 0};
    // The cuts fall inside the version, inside the name length, before the key count, inside it,
    // inside the key, inside the first button code and before the last flag byte. The whole record
    // has 27 bytes, so 26 is short by just one.
    for (size_t cut : {2, 6, 9, 12, 15, 20, 26})
    {
        SCOPED_TRACE(cut);
        RecordReader reader(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)),
                            true);
        // Starts as true, so the test passes only if ReadRecord clears it.
        bool complete = true;
        Control::ReadRecord(reader.mData, complete);
        EXPECT_FALSE(complete);
    }
    // A key count beyond the bytes left is refused before anything is reserved for it.
    RecordReader huge({1, 0, 0, 0, 1, 'W', 0xFF, 0xFF, 0xFF, 0x7F}, false);
    bool complete = true;
    // The last four bytes give a count of 2147483647 with no bytes after them.
    Control::ReadRecord(huge.mData, complete);
    EXPECT_FALSE(complete);
}

}  // namespace
}  // namespace vel
