/*
 * Drives hot loading step by step on one thread. A test hands paths to the change callbacks and
 * then runs Debug::UpdateHotLoad, or calls Debug::HotLoadFile directly, and compares the calls
 * gathered in mCalls with lists built by HotLoadCalls. The callbacks filter and record changes,
 * and the update reloads them, data files before scripts; audio differs, as its callback asks for
 * the restart at once. Options, directories, scripts and pending changes are static, so the
 * fixture sets them up and resets them around each test, and cases in a loop must drain what they
 * record.
 */
#include "Code/Debug/DebugHotLoad.h"

#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/Debug.h"
#include "HotLoadCalls.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/FileWatcher.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/FixtureFonts.h"
#include "Support/SettingsFiles.h"
#include "Support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

constexpr uint32_t kGameDirectory = 13;
constexpr uint32_t kTextDirectory = 28;
constexpr uint32_t kAnimationsDirectory = 29;
constexpr uint32_t kUnitsDirectory = 32;

// Hot loading started without watchers: the tests call the watcher callbacks themselves, with the
// paths a watcher reports (the watched folder, '\' and the path inside it).
class DebugHotLoadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedOptions = {ConfigOptions::AutoHotLoad, ConfigOptions::HotLoadScripts, ConfigOptions::LiveCreateTextures};
        for (uint32_t directory : {kGameDirectory, kTextDirectory, kAnimationsDirectory, kUnitsDirectory})
            mSavedDirectories.push_back(FileSystem::GetResourceDirectory(directory));
        FileSystem::SetResourceDirectory(kGameDirectory, mContent.File("Content/Game"));
        test::WriteEmptySettingsFiles(mContent, "Content/Game");
        FileSystem::SetResourceDirectory(kTextDirectory, mContent.File("Content/Game/Text"));
        FileSystem::SetResourceDirectory(kAnimationsDirectory, mContent.File("Content/Game/Animations"));
        FileSystem::SetResourceDirectory(kUnitsDirectory, mContent.File("Content/Game/Units"));

        // Off while Initialize runs, so that no watcher starts, and on again afterwards, because
        // the callbacks look at the option each time they are called and would otherwise record
        // nothing.
        ConfigOptions::AutoHotLoad = false;
        Debug::Initialize();
        ConfigOptions::AutoHotLoad = true;
        ConfigOptions::HotLoadScripts = true;
        ConfigOptions::LiveCreateTextures = true;
        AnimationManager::Init();
        mSavedScripts = FileSystem::GetResourceDirectory(kResourceScripts);
        FileSystem::SetResourceDirectory(kResourceScripts, mContent.File("Content/Scripts"));
        // Both scripts must exist before Reset loads them. That puts them among the loaded
        // scripts, which OnlyLoadedScriptsAreReloaded relies on.
        mContent.Write("Content/Scripts/Main.lua", "mainLoads = ( mainLoads or 0 ) + 1");
        mContent.Write("Content/Scripts/RoomLogic.lua", "function update() end function dispatch() end");
        ScriptManager::Reset();
        // Set-up may have recorded calls of its own; taking them here lets a test that calls
        // HotLoadFile directly start from an empty list.
        mCalls.Take();
    }

    void TearDown() override
    {
        Debug::Shutdown();
        AnimationManager::Exit();
        ScriptManager::ClearState();
        ScriptManager::LuaInterface.Close();
        ScriptManager::sLoadedScripts.clear();
        // A nonzero value left behind would hold back hot loading in the tests that follow.
        ScriptManager::sLoadInProgress = 0;
        FileSystem::SetResourceDirectory(kResourceScripts, mSavedScripts);
        ConfigOptions::AutoHotLoad = mSavedOptions[0];
        ConfigOptions::HotLoadScripts = mSavedOptions[1];
        ConfigOptions::LiveCreateTextures = mSavedOptions[2];
        // Must keep the order of the list in SetUp, because the saved paths are matched by index.
        const uint32_t directories[] = {kGameDirectory, kTextDirectory, kAnimationsDirectory, kUnitsDirectory};
        for (size_t i = 0; i < mSavedDirectories.size(); ++i)
            FileSystem::SetResourceDirectory(directories[i], mSavedDirectories[i]);
    }

    std::string GamePath(const std::string& inside) const { return mContent.File("Content/Game") + "\\" + inside; }

    // Runs one update and returns its calls alone; whatever was recorded earlier is thrown away
    // first. An empty result means that the update reloaded nothing.
    std::vector<std::string> UpdateCalls()
    {
        mCalls.Take();
        Debug::UpdateHotLoad();
        return mCalls.Take();
    }

    test::TempDir mContent;
    test::HotLoadCalls mCalls;
    std::vector<bool> mSavedOptions;
    std::vector<std::string> mSavedDirectories;
    std::string mSavedScripts;
};

// Joins the parts in the order given, which matters because the call lists are compared element by
// element. With no parts the result is empty, as the ignored-file cases expect.
std::vector<std::string> Concat(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(DebugHotLoadTest, DataChangesBeforeAnUpdateAreEachLoadedOnce)
{
    const std::string units = GamePath("Units\\Hero.sjson");
    const std::string weapons = GamePath("Weapons.sjson");
    struct Case
    {
        const char* name;
        std::vector<std::string> changes;
        std::vector<std::string> loaded;
    };
    // A path loses its '~' and what follows, and must then end in lower-case .sjson. Hero.sjson~
    // becomes Hero.sjson and counts; Hero~.sjson becomes Hero and does not. HERO.SJSON fails by
    // its case and Hero.sjson.bak by its ending.
    const Case cases[] = {
        {"one file", {units}, {units}},
        {"a backup copy, then the file", {units + "~", units}, {units}},
        {"the same file saved twice", {units, units}, {units}},
        // Two files changed before one update: neither is lost, and the first change goes first.
        {"two files", {weapons, units, weapons}, {weapons, units}},
        {"ignored files",
         {GamePath("Notes.txt"), GamePath("Units\\HERO.SJSON"), GamePath("Units\\Hero.sjson.bak")},
         {}},
        {"a backup name cut to no data file", {GamePath("Units\\Hero~.sjson")}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const std::string& change : c.changes)
            Debug::OnGameDataChanged(change.c_str(), kFileWatcherModified);
        std::vector<std::vector<std::string>> expected;
        for (const std::string& path : c.loaded)
            expected.push_back(test::HotLoadCalls::FileReloadCalls(path));
        EXPECT_EQ(UpdateCalls(), Concat(expected));
        // The first update must empty the pending list, or the same file would reload again and
        // spill into the next case.
        EXPECT_TRUE(UpdateCalls().empty());
    }
}

// A deleted data file causes a reload too, unlike a deleted model or texture, which the tests
// below expect to be ignored.
TEST_F(DebugHotLoadTest, EveryEventOfADataFileCounts)
{
    const std::string path = GamePath("Obstacles.sjson");
    for (uint32_t event : {kFileWatcherModified, kFileWatcherCreated, kFileWatcherDeleted})
    {
        SCOPED_TRACE(event);
        Debug::OnGameDataChanged(path.c_str(), event);
        EXPECT_EQ(UpdateCalls(), test::HotLoadCalls::FileReloadCalls(path));
    }
}

TEST_F(DebugHotLoadTest, NothingIsRecordedWithoutAutoHotLoad)
{
    ConfigOptions::AutoHotLoad = false;
    Debug::OnGameDataChanged(GamePath("Units.sjson").c_str(), kFileWatcherModified);
    Debug::OnModelChanged("Hero.gr2", kFileWatcherModified);
    Debug::OnAudioChanged("Master.bank", kFileWatcherModified);
    Debug::OnTextureChanged("Textures\\Hero.png", kFileWatcherModified);
    Debug::OnGameDataChanged(nullptr, kFileWatcherModified);
    // Turned on again before the update: with the option off, an empty result could also come from
    // an update that does nothing, and a wrongly recorded change would go unnoticed.
    ConfigOptions::AutoHotLoad = true;
    EXPECT_TRUE(UpdateCalls().empty());
    EXPECT_TRUE(Debug::sChangedTextures.empty());
}

TEST_F(DebugHotLoadTest, ModelChangesReloadAllDataUnderOneName)
{
    // A deletion is not recorded for models, so the update after it has nothing to do.
    Debug::OnModelChanged("GR2\\Hero.gr2", kFileWatcherDeleted);
    EXPECT_TRUE(UpdateCalls().empty());
    Debug::OnModelChanged("GR2\\Hero.gr2", kFileWatcherModified);
    Debug::OnModelChanged("GR2\\Villain.gr2", kFileWatcherModified);
    // Both models are recorded under the same fixed name, so two changes end in one reload, just
    // as with a data file saved twice.
    EXPECT_EQ(UpdateCalls(), test::HotLoadCalls::FileReloadCalls("DoesNotExist.sjson"));
}

TEST_F(DebugHotLoadTest, AudioChangesRestartTheAudio)
{
    test::AudioSession audio;
    audio.Start();
    Debug::OnAudioChanged("Desktop\\Master.bank", kFileWatcherModified);
    // The callback itself only leaves a request and a delay of 3.0 before the new start; the
    // disposal is left to a later audio step.
    EXPECT_TRUE(AudioManager::mDisposeRequested) << "the next audio step disposes";
    EXPECT_EQ(AudioManager::mStartDelay, 3.0f);
    // No audio step runs here to use up the request, so it is cleared by hand. The null path can
    // then be seen to make no new one.
    AudioManager::mDisposeRequested = false;
    Debug::OnAudioChanged(nullptr, kFileWatcherModified);
    EXPECT_FALSE(AudioManager::mDisposeRequested);
}

TEST_F(DebugHotLoadTest, NothingIsHotLoadedDuringALoad)
{
    const std::string path = GamePath("Units.sjson");
    Debug::OnGameDataChanged(path.c_str(), kFileWatcherModified);
    Debug::OnScriptChanged("Scripts\\Main.lua", kFileWatcherModified);
    // The changes are already recorded when the load begins. An update during the load must leave
    // them pending rather than drop them, so that the first update after it reloads both, the data
    // file before the script.
    ScriptManager::sLoadInProgress = 1;
    EXPECT_TRUE(UpdateCalls().empty());
    ScriptManager::sLoadInProgress = 0;
    EXPECT_EQ(UpdateCalls(),
              Concat({test::HotLoadCalls::FileReloadCalls(path), test::HotLoadCalls::ScriptReloadCalls("Main.lua")}));
}

TEST_F(DebugHotLoadTest, OnlyLoadedScriptsAreReloaded)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> changes;
        std::vector<std::string> calls;
    };
    // A script is known by its file name alone: Scripts\Rooms\RoomLogic.lua~ loses its folders and
    // its '~' and counts as RoomLogic.lua. The ending must be exactly .lua in lower case. In the
    // last case RoomLogic.lua changes first, yet Main.lua reloads first and only once, so scripts
    // do not keep the order of their changes as data files do.
    const Case cases[] = {
        {"a loaded script", {"Scripts\\Main.lua"}, test::HotLoadCalls::ScriptReloadCalls("Main.lua")},
        {"its backup and a folder",
         {"Scripts\\Rooms\\RoomLogic.lua~"},
         test::HotLoadCalls::ScriptReloadCalls("RoomLogic.lua")},
        {"a script never loaded", {"Scripts\\Unused.lua"}, {}},
        {"not a script", {"Scripts\\Main.luac", "Scripts\\Main.LUA", "Scripts\\Readme.txt"}, {}},
        {"two scripts at once",
         {"Scripts\\RoomLogic.lua", "Scripts\\Main.lua", "Scripts\\Main.lua"},
         Concat({test::HotLoadCalls::ScriptReloadCalls("Main.lua"),
                 test::HotLoadCalls::ScriptReloadCalls("RoomLogic.lua")})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const std::string& change : c.changes)
            Debug::OnScriptChanged(change.c_str(), kFileWatcherModified);
        EXPECT_EQ(UpdateCalls(), c.calls);
        // The set is emptied even when nothing was reloaded. A change to Unused.lua is therefore
        // forgotten, and does not cause a reload if that script is loaded later.
        EXPECT_TRUE(Debug::sChangedScripts.empty());
    }

    // This option stops the recording itself, so the set stays empty although AutoHotLoad is still
    // on.
    ConfigOptions::HotLoadScripts = false;
    Debug::OnScriptChanged("Scripts\\Main.lua", kFileWatcherModified);
    EXPECT_TRUE(Debug::sChangedScripts.empty());
}

TEST_F(DebugHotLoadTest, TextureChangesAreRecordedByName)
{
    struct Case
    {
        const char* path;
        uint32_t event;
        const char* name;  // null: ignored
    };
    // The name starts after the Textures folder, turns backslashes into slashes and ends before
    // the first .png, in either case: Textures\Gui\Button.png.PNG gives Gui/Button. Another
    // extension, a deletion or a path outside Textures records nothing.
    const Case cases[] = {
        {"C:\\Game\\Content\\..\\Assets\\Textures\\Units\\Hero.png", kFileWatcherModified, "Units/Hero"},
        {"/tmp/Content/../Assets/Textures\\Units\\Hero.png", kFileWatcherCreated, "Units/Hero"},
        {"/tmp/Content/../Assets/Textures\\Gui\\Button.PNG", kFileWatcherModified, "Gui/Button"},
        // An editor's temporary copy goes on after the extension: recorded under the real name.
        {"/tmp/Content/../Assets/Textures\\Gui\\Button.PNG~RF12ab.TMP", kFileWatcherModified, "Gui/Button"},
        {"/tmp/Content/../Assets/Textures\\Gui\\Button.png.PNG", kFileWatcherModified, "Gui/Button"},
        {"/tmp/Content/../Assets/Textures\\Gui\\Button.psd", kFileWatcherModified, nullptr},
        {"/tmp/Content/../Assets/Textures\\Units\\Hero.png", kFileWatcherDeleted, nullptr},
        {"/tmp/Content/../Assets/Art\\Hero.png", kFileWatcherModified, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // No update runs in this test to empty the set, so each case clears it; otherwise the size
        // check would count names from earlier cases.
        Debug::sChangedTextures.clear();
        // A new capture for each case, so the count of one below belongs to this change alone.
        LogCapture capture(kLogInfo);
        Debug::OnTextureChanged(c.path, c.event);
        if (c.name == nullptr)
        {
            EXPECT_TRUE(Debug::sChangedTextures.empty());
            continue;
        }
        EXPECT_EQ(
            capture.Count("Texture Change Detected: " + std::string(c.path) + " (" + std::to_string(c.event) + ")"),
            1u);
        ASSERT_EQ(Debug::sChangedTextures.size(), 1u);
        EXPECT_STREQ(Debug::sChangedTextures.begin()->c_str(), c.name);
    }

    Debug::sChangedTextures.clear();
    ConfigOptions::LiveCreateTextures = false;
    // The first case's path was accepted above, so an empty set here can only come from the
    // option.
    Debug::OnTextureChanged(cases[0].path, kFileWatcherModified);
    EXPECT_TRUE(Debug::sChangedTextures.empty());
}

TEST_F(DebugHotLoadTest, HotLoadFileLogsAndFlagsItsRun)
{
    // The path carries two marks: Screens makes the menus reload, which reaches the probe below,
    // and Fonts makes the fonts load.
    const std::string path = GamePath("GUI\\Screens\\Fonts.sjson");
    // The fonts show the reload: declared in the game folder, loaded (without a renderer the
    // sprite font does not load, which is reported) once the path names fonts.
    mContent.Write("Content/Game/Fonts.sjson", "MonospaceTypewriterBold = { FontSize = 14 Font = { default = "
                                               "\"en/Debug\" } }\n");
    test::FixtureFonts fonts(mContent.File("Content/Game"));
    test::AssertRecorder reports;
    bool flaggedDuringRun = false;
    // The flag is true only while HotLoadFile runs, so it has to be read from inside. This sink is
    // called during the menu reload; as it takes the place of the recording one, that call does
    // not reach mCalls and is removed from the expected list below.
    test::ReloadProbeScreen::sSink = [&flaggedDuringRun](const std::string&) { flaggedDuringRun = Debug::sHotLoading; };
    LogCapture capture(kLogInfo);
    Debug::HotLoadFile(path.c_str());
    EXPECT_TRUE(flaggedDuringRun);
    EXPECT_FALSE(Debug::sHotLoading);
    EXPECT_EQ(capture.Count("Begin hot loading " + path), 1u);
    EXPECT_EQ(capture.Count("Done hot loading " + path), 1u);
    EXPECT_EQ(capture.Count("Hot Loaded: " + path), 1u);
    std::vector<std::string> expected = test::HotLoadCalls::FileReloadCalls(path);
    EXPECT_TRUE(Fonts::IsInitialized());
    ASSERT_EQ(GAME.mFonts.size(), 1u);
    EXPECT_STREQ(GAME.mFonts[0].mName.c_str(), DEBUG_NAME);
    // The entry has to be found, since erasing end() is undefined; Screens in the path guarantees
    // that it is in the list.
    expected.erase(std::find(expected.begin(), expected.end(), "Screens: ReloadMenus"));  // went to the flag check
    EXPECT_EQ(mCalls.Take(), expected);
}

TEST_F(DebugHotLoadTest, TextAndAnimationFilesReloadTheirOwnData)
{
    const char* const cases[] = {
        "Text\\HelpText.en.sjson",
        "Text\\Fonts.sjson",  // texts never reload the fonts
        "Animations\\Units.sjson",
        "Animations\\Model\\Hero.sjson",
        // Beside the folders, not in them.
        "TextStyles.sjson",
        "AnimationsList.sjson",
    };
    for (const char* inside : cases)
    {
        SCOPED_TRACE(inside);
        const std::string path = GamePath(inside);
        mCalls.Take();
        // Set before each case so that the check below can tell whether the reload of a single
        // file wrongly cleared it.
        GameDataManager::sHaveMarkedCaches = true;  // as after the full load
        // With the fonts taken down first, IsInitialized could turn true only if this reload
        // brought them up.
        Fonts::CleanUp();
        Debug::HotLoadFile(path.c_str());
        EXPECT_EQ(mCalls.Take(), test::HotLoadCalls::FileReloadCalls(path));
        EXPECT_TRUE(GameDataManager::sHaveMarkedCaches);
        EXPECT_FALSE(Fonts::IsInitialized());
    }
    // The flag is static, so it goes back to false for the tests that follow.
    GameDataManager::sHaveMarkedCaches = false;
}

TEST_F(DebugHotLoadTest, ScreenFilesReloadTheScreensOnTheStack)
{
    struct Case
    {
        const char* path;
        bool reloads;
    };
    const Case cases[] = {
        {"Content\\Game\\GUI\\Screens\\MainMenu.sjson", true},
        {"Content\\Game\\Dialogs.sjson", true},
        {"Content\\Game\\UIStyle.sjson", true},
        {"Content\\Game\\Units.sjson", false},
        {"Content\\Game\\Guide.sjson", false},
        {"Content\\Game\\screens.sjson", false},  // the marks are case-sensitive
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        mCalls.Take();
        // Nothing is written at these paths: whether the screens reload depends on the text of the
        // path alone.
        Debug::HotLoadFile(c.path);
        const std::vector<std::string> calls = mCalls.Take();
        // The reloads column is written by hand, so it checks the choice on its own, apart from
        // the list that FileReloadCalls works out from the same path.
        const bool reloaded = std::find(calls.begin(), calls.end(), "Screens: ReloadMenus") != calls.end();
        EXPECT_EQ(reloaded, c.reloads);
        EXPECT_EQ(calls, test::HotLoadCalls::FileReloadCalls(c.path));
    }
}

TEST_F(DebugHotLoadTest, OnlyTheReloadedKindsForgetWhereTheirRecordsCameFrom)
{
    // Puts one record into every table, so a table found empty afterwards was cleared by the
    // reload.
    const auto fill = [] {
        for (auto& table : GameDataManager::sSourceLocations)
            table["Record"] = GameDataSourceLocation{"Record.sjson", 3};
    };
    // Lists the types whose table still has a record. A table's index is its GameDataType, and the
    // walk goes upwards, so the expected lists must be in enum order, such as Animation before
    // Text.
    const auto kept = [] {
        std::vector<GameDataType> types;
        for (size_t i = 0; i < GameDataManager::sSourceLocations.size(); ++i)
        {
            if (!GameDataManager::sSourceLocations[i].empty())
                types.push_back(static_cast<GameDataType>(i));
        }
        return types;
    };

    fill();
    Debug::HotLoadFile(GamePath("Units.sjson").c_str());
    // A general data file clears every table except those of animations and texts, which have
    // files of their own.
    EXPECT_EQ(kept(), (std::vector<GameDataType>{GameDataType::Animation, GameDataType::Text}));

    fill();
    Debug::HotLoadFile(GamePath("Text\\HelpText.sjson").c_str());
    // A text file clears the Text table alone, so one fewer than Count remain.
    EXPECT_EQ(kept().size(), static_cast<size_t>(GameDataType::Count) - 1);
    EXPECT_TRUE(GameDataManager::sSourceLocations[static_cast<size_t>(GameDataType::Text)].empty());

    fill();
    // With the caches marked, an animation file clears far more than a text file does: Text is the
    // one table left.
    GameDataManager::sHaveMarkedCaches = true;
    Debug::HotLoadFile(GamePath("Animations\\Units.sjson").c_str());
    EXPECT_EQ(kept(), std::vector<GameDataType>{GameDataType::Text});
    // The record left in the Text table is static as well, so it is removed before the next test.
    GameDataManager::ClearSourceLocations();
    GameDataManager::sHaveMarkedCaches = false;
}

}  // namespace
}  // namespace vel
