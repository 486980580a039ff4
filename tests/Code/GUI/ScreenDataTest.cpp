#include "Code/GUI/ScreenData.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenComponentHost.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

void NoSleep(uint32_t)
{
}

// The fixture content folder as the game content, with file retries that do not sleep.
class ScreenDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSavedGame = FileSystem::GetResourceDirectory(kResourceGame);
        FileSystem::SetResourceDirectory(kResourceGame, test::DataPath("GUI/Game"));
        PlatformFile::SetRetrySleepHook(&NoSleep);
        ScriptManager::HasCrashed = false;
    }

    void TearDown() override
    {
        ScriptManager::HasCrashed = false;
        PlatformFile::SetRetrySleepHook(nullptr);
        FileSystem::SetResourceDirectory(kResourceGame, mSavedGame);
    }

    // The members TestScreen names, registered as a screen registers them.
    void RegisterMembers()
    {
        mHeader = mHost.Register("mHeader", new GUIComponentTextBox());
        mAnchored = mHost.Register("mAnchored", new GUIComponentBox());
    }

    void Load(const char* path) { mHost.mScreenData.Load(&mHost, path); }

    Vector2 PositionOf(const std::string& name)
    {
        GUIComponent* component = mHost.mRegistry.GetComponent(name);
        EXPECT_NE(component, nullptr) << name;
        return component != nullptr ? component->GetPosition() : Vector2();
    }

    std::string mSavedGame;
    ScreenComponentHost mHost;
    GUIComponentTextBox* mHeader = nullptr;
    GUIComponentBox* mAnchored = nullptr;
};

TEST_F(ScreenDataTest, ARecordStartsWithTheScreenDefaults)
{
    const ScreenData screen;
    EXPECT_EQ(screen.Platform, "default");
    EXPECT_TRUE(screen.ValidateCursorLocation);
    EXPECT_EQ(screen.GamepadSelectionStyle, GamepadSelectionStyle::FreeForm);
    EXPECT_EQ(screen.FreeFormSelectSuccessDistance, 64.0f);
    EXPECT_EQ(screen.FreeFormSelectSuccessDistanceStep, 8.0f);
    EXPECT_EQ(screen.FreeFormSelectStepDistance, 16.0f);
    EXPECT_EQ(screen.FreeFormSelectMaxGridDistance, 1920.0f);
    EXPECT_EQ(screen.TransitionOnTime, 0.0f);
    EXPECT_TRUE(screen.Components.empty());
}

TEST_F(ScreenDataTest, AScreenFileReadsItsOwnRootEntryOverItsBaseFile)
{
    RegisterMembers();
    Load("GUI/TestScreen.sjson");
    const ScreenData& screen = mHost.mScreenData;

    // "Other" stands first and is skipped; the base file sets both times and names the screen,
    // then the screen's own TransitionOnTime overrides.
    EXPECT_EQ(screen.Name, "TestBase");
    EXPECT_EQ(screen.TransitionOnTime, 0.5f);
    EXPECT_EQ(screen.TransitionOffTime, 0.4f);
    EXPECT_EQ(screen.InheritFrom, "GUI/TestBase.sjson");
    EXPECT_EQ(screen.GamepadSelectionStyle, GamepadSelectionStyle::VerticalCycle);
    EXPECT_EQ(screen.OpenSound.mName, SoundCue::kEmptyCue.mName);
    EXPECT_TRUE(screen.ValidateCursorLocation);
    EXPECT_EQ(screen.FreeFormSelectMaxGridDistance, 1920.0f);

    // The array became three registered text boxes, each SpacingY below the one before, the later
    // ones at their own x plus SpacingX.
    for (const char* name : {"Items[0]", "Items[1]", "Items[2]"})
    {
        GUIComponent* item = mHost.mRegistry.GetComponent(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->GetComponentType(), TYPE_GUI_TEXT_BOX);
        EXPECT_EQ(item->mDataName, name);
        EXPECT_TRUE(item->mData.HasData);
        EXPECT_EQ(item->mData.Name, name);
        EXPECT_EQ(item->mContainer, &mHost);
        EXPECT_NE(screen.FindComponentData(name), nullptr);
    }
    EXPECT_EQ(PositionOf("Items[0]"), Vector2(30.0f, 100.0f));
    EXPECT_EQ(PositionOf("Items[1]"), Vector2(35.0f, 140.0f));
    EXPECT_EQ(PositionOf("Items[2]"), Vector2(35.0f, 180.0f));

    // Entries naming no component added records only; Header inherited from one of them.
    ASSERT_NE(screen.FindComponentData("BaseEntry"), nullptr);
    EXPECT_EQ(screen.FindComponentData("BaseEntry")->Width, 64.0f);
    ASSERT_NE(screen.FindComponentData("HeaderFormat"), nullptr);
    EXPECT_EQ(mHost.mRegistry.GetComponent("HeaderFormat"), nullptr);
    EXPECT_EQ(mHost.mRegistry.Size(), 5u);
    EXPECT_EQ(mHeader->mData.Name, "Header");
    EXPECT_EQ(mHeader->mData.TextRed, 1.0f);
    EXPECT_EQ(mHeader->mTextColor, Color(255, 0, 0, 255));
    EXPECT_STREQ(mHeader->mFont.c_str(), "Default");
    EXPECT_EQ(mHeader->GetPosition(), Vector2(40.0f, 20.0f));

    // Anchored takes Header's place through AttachTo, then moves by its own offset; the X and Y
    // it took went into the screen's record.
    EXPECT_EQ(mAnchored->GetPosition(), Vector2(40.0f, 30.0f));
    EXPECT_EQ(screen.FindComponentData("Anchored")->X, 40.0f);
    mHost.mRegistry.Exit();
}

TEST_F(ScreenDataTest, LoadingAgainRefillsTheComponentsItMade)
{
    RegisterMembers();
    Load("GUI/TestScreen.sjson");
    GUIComponent* second = mHost.mRegistry.GetComponent("Items[1]");
    ASSERT_NE(second, nullptr);
    const size_t registered = mHost.mRegistry.Size();
    // Array elements are reset before they are read again; object entries are read over.
    second->mData.Red = 0.1f;
    mAnchored->mData.Width = 77.0f;

    Load("GUI/TestScreen.sjson");
    EXPECT_EQ(mHost.mRegistry.Size(), registered);
    EXPECT_EQ(mHost.mRegistry.GetComponent("Items[1]"), second);
    EXPECT_EQ(second->mData.Red, 1.0f);
    EXPECT_EQ(second->mData.Name, "Items[1]");
    EXPECT_TRUE(second->mData.HasData);
    EXPECT_EQ(PositionOf("Items[2]"), Vector2(35.0f, 180.0f));
    EXPECT_EQ(mAnchored->mData.Width, 77.0f);
    EXPECT_EQ(mAnchored->GetPosition(), Vector2(40.0f, 30.0f));
    mHost.mRegistry.Exit();
}

// An element without an x of its own stands at SpacingX on every read: a reread (a hot reload after
// an edit) starts again from its record, not from where the last read left it.
TEST_F(ScreenDataTest, ArrayElementsStandStillOverRereads)
{
    for (int read = 0; read < 3; ++read)
    {
        SCOPED_TRACE(read);
        Load("GUI/SpacedItems.sjson");
        EXPECT_EQ(PositionOf("Items[0]"), Vector2(300.0f, 100.0f));
        EXPECT_EQ(PositionOf("Items[1]"), Vector2(5.0f, 140.0f));
    }
    mHost.mRegistry.Exit();
}

TEST_F(ScreenDataTest, ScreenKeysReadLikeTheirTypes)
{
    JsonGameDataReader reader(R"(
        Name = "null"
        Platform = "pc"
        CloseSound = "null"
        ForceShowCursor = true
        ItemsPerPage = 7
        InteractDelay = 0.75
        InheritFrom = "null"
        FreeFormSelectStepDistance = 4
    )");
    ASSERT_FALSE(reader.HasError()) << reader.mError;
    ScreenData screen;
    screen.Name = "Before";
    screen.Read(reader.mData, reader.GetRoot(), &mHost);
    EXPECT_TRUE(screen.Name.empty());
    EXPECT_TRUE(screen.InheritFrom.empty());
    EXPECT_EQ(screen.Platform, "pc");
    EXPECT_EQ(screen.CloseSound.mName, SoundCue::kEmptyCue.mName);
    EXPECT_TRUE(screen.ForceShowCursor);
    EXPECT_EQ(screen.ItemsPerPage, 7);
    EXPECT_EQ(screen.InteractDelay, 0.75f);
    EXPECT_EQ(screen.FreeFormSelectStepDistance, 4.0f);
    EXPECT_FALSE(ScriptManager::HasCrashed);
}

TEST_F(ScreenDataTest, TheComponentsKeySizesTheListAndReadsNoRecords)
{
    JsonGameDataReader reader(R"(
        GamepadSelectionStyle = "sideways"
        Components = [ { X = 5 } { X = 6 } ]
    )");
    ASSERT_FALSE(reader.HasError()) << reader.mError;
    ScreenData screen;
    screen.AddComponentData("Kept").Width = 3.0f;
    test::AssertRecorder recorder;
    screen.Read(reader.mData, reader.GetRoot(), nullptr);
    EXPECT_TRUE(recorder.Saw("Unknown ScreenData enum value: sideways"));
    EXPECT_EQ(screen.GamepadSelectionStyle, GamepadSelectionStyle::None);
    ASSERT_EQ(screen.Components.size(), 2u);
    EXPECT_EQ(screen.Components[0].Width, 3.0f);
    EXPECT_EQ(screen.Components[1].X, 0.0f);
    EXPECT_EQ(recorder.Count(), 3u);  // the style, then one "false" per element
}

TEST_F(ScreenDataTest, FilesThatCannotBeReadAreReportedAndLoopsAndOutsidePathsRefused)
{
    struct Case
    {
        const char* mPath;
        const char* mReport;
        bool mCrashes;
    };
    const Case cases[] = {
        {"GUI/SelfInherit.sjson", "Screen InheritFrom cycle: GUI/SelfInherit.sjson", false},
        {"GUI/CycleA.sjson", "Screen InheritFrom cycle: GUI/CycleA.sjson", false},
        {"/etc/hostname", "must lie inside the content folder", false},
        {"../GUI/Game/GUI/TestBase.sjson", "must lie inside the content folder", false},
        {"GUI\\..\\..\\TestBase.sjson", "must lie inside the content folder", false},
        {"GUI/Missing.sjson", "ScreenData Missing Create Stream Had Errors.", true},
        {"GUI/Broken.sjson", "[SyntaxError][ScreenData]  Game is NOT playable, Syntax error in", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mPath);
        ScriptManager::HasCrashed = false;
        ScreenData screen;
        test::AssertRecorder recorder;
        screen.Load(&mHost, c.mPath);
        EXPECT_TRUE(recorder.Saw(c.mReport));
        EXPECT_EQ(recorder.Count(), 1u);
        EXPECT_EQ(ScriptManager::HasCrashed, c.mCrashes);
    }

    // The keys around a refused loop are still read.
    ScreenData pair;
    {
        test::AssertRecorder recorder;
        pair.Load(&mHost, "GUI/CycleA.sjson");
    }
    EXPECT_EQ(pair.Name, "CycleB");  // the inherited file names the screen
    EXPECT_EQ(pair.TransitionOnTime, 1.0f);
    EXPECT_EQ(pair.TransitionOffTime, 2.0f);
}

TEST_F(ScreenDataTest, TheDemoDefaultsReadWithoutReports)
{
    FileSystem::SetResourceDirectory(kResourceGame, test::DataPath("../../Content/Game"));
    // No audio here: the cue names are not checked against banks.
    const bool audioWasDisabled = ConfigOptions::DisableAudio;
    ConfigOptions::DisableAudio = true;
    auto* title = mHost.Register("mTitleText", new GUIComponentTextBox());
    auto* background = mHost.Register("mBackground", new GUIComponentBox());
    Load("GUI/MenuScreen.sjson");
    const ScreenData& screen = mHost.mScreenData;
    EXPECT_EQ(screen.Name, "MenuScreen");
    EXPECT_EQ(screen.TransitionOnTime, 0.25f);
    EXPECT_EQ(title->mData.Name, "TitleText");
    EXPECT_STREQ(title->mFont.c_str(), "P22UndergroundSCMedium");
    EXPECT_EQ(title->GetPosition(), Vector2(960.0f, 160.0f));
    EXPECT_EQ(background->GetBounds(), Rectangle(0, 0, 1920, 1080));
    // Formats are records the text markup finds by name through the screen.
    EXPECT_NE(screen.FindComponentData("BoldFormat"), nullptr);
    EXPECT_FALSE(ScriptManager::HasCrashed);
    ConfigOptions::DisableAudio = audioWasDisabled;
    mHost.mRegistry.Exit();
}

// The loading screen's debug hint switches to these formats for its key and action names: each is
// a record of the launch screen's own layout (it loads no menu defaults), in the hint's size.
TEST_F(ScreenDataTest, TheDemoLaunchScreenHoldsTheFormatsOfItsHint)
{
    FileSystem::SetResourceDirectory(kResourceGame, test::DataPath("../../Content/Game"));
    Load("GUI/LaunchScreen.sjson");
    const ComponentData* hint = mHost.mScreenData.FindComponentData("DebugHintText");
    ASSERT_NE(hint, nullptr);
    for (const char* name : {"RareFormat", "EpicFormat"})
    {
        const ComponentData* format = mHost.mScreenData.FindComponentData(name);
        ASSERT_NE(format, nullptr) << name;
        EXPECT_EQ(format->FontSize, hint->FontSize) << name;
    }
    mHost.mRegistry.Exit();
}

}  // namespace
}  // namespace vel
