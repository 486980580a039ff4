// Hot loading on real folder watchers: edits in a temporary content tree are recorded on the
// watchers' threads and reloaded by the next update on this thread.
#include "Code/Debug/DebugHotLoad.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/Debug.h"
#include "HotLoadCalls.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Mutex.h"
#include "Support/SettingsFiles.h"
#include "Support/TempDir.h"
#include "Support/WaitFor.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

constexpr uint32_t kAudioDirectory = 12;
constexpr uint32_t kGameDirectory = 13;
constexpr uint32_t kScriptsDirectory = 14;
constexpr uint32_t kContentDirectory = 24;
constexpr uint32_t kTextDirectory = 28;
constexpr uint32_t kAnimationsDirectory = 29;
constexpr uint32_t kUnitsDirectory = 32;
// SetUp saves the directories in this order and TearDown matches them by index. A directory
// redirected in SetUp has to be listed here, or it would stay redirected for later tests.
constexpr uint32_t kDirectories[] = {kAudioDirectory, kGameDirectory,       kScriptsDirectory, kContentDirectory,
                                     kTextDirectory,  kAnimationsDirectory, kUnitsDirectory};

class DebugHotLoadConcurrencyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (uint32_t directory : kDirectories)
            mSavedDirectories.push_back(FileSystem::GetResourceDirectory(directory));
        // Saved before the first assertion: TearDown runs even when SetUp fails, and it reads all
        // three entries.
        mSavedOptions = {ConfigOptions::AutoHotLoad, ConfigOptions::HotLoadScripts, ConfigOptions::LiveCreateTextures};
        for (const char* folder : {"Content/Game/Text", "Content/Game/Animations", "Content/Scripts",
                                   "Content/Audio/Desktop", "Content/GR2", "Assets/Textures/Units"})
            ASSERT_TRUE(FileSystem::CreateDirectories(mRoot.File(folder)));
        FileSystem::SetResourceDirectory(kAudioDirectory, mRoot.File("Content/Audio/Desktop"));
        FileSystem::SetResourceDirectory(kGameDirectory, mRoot.File("Content/Game"));
        test::WriteEmptySettingsFiles(mRoot, "Content/Game");
        FileSystem::SetResourceDirectory(kScriptsDirectory, mRoot.File("Content/Scripts"));
        FileSystem::SetResourceDirectory(kContentDirectory, mRoot.File("Content"));
        FileSystem::SetResourceDirectory(kTextDirectory, mRoot.File("Content/Game/Text"));
        FileSystem::SetResourceDirectory(kAnimationsDirectory, mRoot.File("Content/Game/Animations"));
        FileSystem::SetResourceDirectory(kUnitsDirectory, mRoot.File("Content/Game/Units"));

        // AutoHotLoad has to be on before Debug::Initialize below, which then starts the watchers.
        // The directories are redirected earlier for the same reason: the watchers must start on
        // the temporary tree.
        ConfigOptions::AutoHotLoad = true;
        ConfigOptions::HotLoadScripts = true;
        ConfigOptions::LiveCreateTextures = true;
        AnimationManager::Init();
        // Both scripts have to be in place before ScriptManager::Reset, which loads them; a change
        // to a script that was not loaded causes no reload.
        mRoot.Write("Content/Scripts/Main.lua", "mainLoads = ( mainLoads or 0 ) + 1");
        mRoot.Write("Content/Scripts/RoomLogic.lua", "function update() end function dispatch() end");
        ScriptManager::Reset();
        mCalls.Take();
        Debug::Initialize();
    }

    void TearDown() override
    {
        // Shutdown goes first so that no watcher thread is running while the managers, options and
        // directories below are taken down. After NothingIsWatchedAfterShutdown this is the second
        // call in a row, so it has to accept being repeated.
        Debug::Shutdown();
        AnimationManager::Exit();
        ScriptManager::ClearState();
        ScriptManager::LuaInterface.Close();
        ScriptManager::sLoadedScripts.clear();
        ConfigOptions::AutoHotLoad = mSavedOptions[0];
        ConfigOptions::HotLoadScripts = mSavedOptions[1];
        ConfigOptions::LiveCreateTextures = mSavedOptions[2];
        for (size_t i = 0; i < mSavedDirectories.size(); ++i)
            FileSystem::SetResourceDirectory(kDirectories[i], mSavedDirectories[i]);
    }

    // A watcher reports its folder, a backslash and the path inside. IsPending compares whole
    // strings, so the expected path is put together in the same way.
    std::string GamePath(const std::string& inside) const { return mRoot.File("Content/Game") + "\\" + inside; }

    // Checks the recorded changes under the hot-load lock until `done` holds, within the bound.
    static bool WaitFor(const std::function<bool()>& done)
    {
        // The lock is taken anew for each check and let go between them. Held over the whole wait,
        // it would keep the watcher threads from recording the very change that is waited for.
        return test::WaitFor([&done] {
            MutexLock lock(Debug::sHotLoadMutex);
            return done();
        });
    }

    // The caller must hold the hot-load lock, as WaitFor does, because watcher threads add to this
    // list.
    static bool IsPending(const std::string& path)
    {
        return std::find(Debug::sPendingDataPaths.begin(), Debug::sPendingDataPaths.end(), path) !=
               Debug::sPendingDataPaths.end();
    }

    std::vector<std::string> UpdateCalls()
    {
        // Calls recorded before the update are dropped, so the result holds what UpdateHotLoad
        // itself caused.
        mCalls.Take();
        Debug::UpdateHotLoad();
        return mCalls.Take();
    }

    // Members outlive TearDown, so the tree is still there while the watchers shut down.
    test::TempDir mRoot;
    test::HotLoadCalls mCalls;
    std::vector<std::string> mSavedDirectories;
    std::vector<bool> mSavedOptions;
};

TEST_F(DebugHotLoadConcurrencyTest, EditsInTheContentTreeReachTheNextUpdate)
{
    const std::string units = GamePath("Units.sjson");
    const std::string extra = GamePath("NewFolder\\Extra.sjson");
    const std::string text = GamePath("Text\\HelpText.en.sjson");

    // Data: a backup copy and then the file, a file in a folder that did not exist when watching
    // started, and files that are not data.
    mRoot.Write("Content/Game/Units.sjson~", "{}");
    mRoot.Write("Content/Game/Units.sjson", "{}");
    // The backup is recorded under the name without its '~', so both writes share one entry.
    // Waiting before the next file is written also fixes the order of the data reloads: units,
    // extra, text.
    ASSERT_TRUE(WaitFor([&] { return IsPending(units); }));
    mRoot.Write("Content/Game/NewFolder/Extra.sjson", "{}");
    mRoot.Write("Content/Game/Notes.txt", "notes");
    ASSERT_TRUE(WaitFor([&] { return IsPending(extra); }));
    mRoot.Write("Content/Game/Text/HelpText.en.sjson", "{ lang = \"*\" Texts = [] }");
    ASSERT_TRUE(WaitFor([&] { return IsPending(text); }));
    // Scripts, loaded and never loaded.
    mRoot.Write("Content/Scripts/Unused.lua", "x = 1");
    mRoot.Write("Content/Scripts/Main.lua~", "x = 1");
    // Unused.lua is recorded although it was never loaded; the update is what sorts it out.
    // Main.lua~ counts as Main.lua, which makes two names.
    ASSERT_TRUE(WaitFor([] { return Debug::sChangedScripts.size() == 2; }));
    // A texture.
    mRoot.Write("Assets/Textures/Units/Hero.png", "png");
    ASSERT_TRUE(WaitFor([] { return !Debug::sChangedTextures.empty(); }));
    ASSERT_EQ(Debug::sChangedTextures.size(), 1u);
    // The name is the path below Textures with forward slashes and no extension.
    EXPECT_STREQ(Debug::sChangedTextures.begin()->c_str(), "Units/Hero");

    // Data files come first, in the order they changed, then the scripts. Unused.lua and the
    // texture add no calls to the list.
    std::vector<std::string> expected = test::HotLoadCalls::FileReloadCalls(units);
    const std::vector<std::string> extraCalls = test::HotLoadCalls::FileReloadCalls(extra);
    expected.insert(expected.end(), extraCalls.begin(), extraCalls.end());
    const std::vector<std::string> textCalls = test::HotLoadCalls::FileReloadCalls(text);
    expected.insert(expected.end(), textCalls.begin(), textCalls.end());
    const std::vector<std::string> scriptCalls = test::HotLoadCalls::ScriptReloadCalls("Main.lua");
    expected.insert(expected.end(), scriptCalls.begin(), scriptCalls.end());
    EXPECT_EQ(UpdateCalls(), expected);
    // A file made in a new folder may be reported twice, found by the folder's listing and by its
    // own event, which can arrive after the update above: at most that file reloads again.
    const std::vector<std::string> again = UpdateCalls();
    EXPECT_TRUE(again.empty() || again == extraCalls) << again.size();
}

TEST_F(DebugHotLoadConcurrencyTest, ModelAndAudioChanges)
{
    mRoot.Write("Content/GR2/Hero.gr2", "model");
    // A changed model is recorded under this fixed name instead of its own path, and then reloads
    // like a data file of that name.
    ASSERT_TRUE(WaitFor([] { return IsPending("DoesNotExist.sjson"); }));
    EXPECT_EQ(UpdateCalls(), test::HotLoadCalls::FileReloadCalls("DoesNotExist.sjson"));

    // Audio that is running restarts when a bank changes.
    AudioManager::mState.exchange(AudioManagerState::Ready);
    mRoot.Write("Content/Audio/Desktop/Master.bank", "bank");
    // No update is run here: the audio change acts straight from the watcher's thread, so the test
    // polls the audio's own state.
    EXPECT_TRUE(test::WaitFor([] { return AudioManager::IsRestartPending(); }));
    AudioManager::CleanUp();
    // The restart request lives in statics, so it is cleared by hand; otherwise a later test would
    // begin with a restart pending.
    AudioManager::mDisposeRequested = false;
    AudioManager::mStartDelay = 0.0f;
}

// The wait at the end passes only by running to its bound, hence the separate kStaysFalseBound.
// Calls made by the shut-down are taken first, so that they are not mistaken for a reaction to the
// writes.
TEST_F(DebugHotLoadConcurrencyTest, NothingIsWatchedAfterShutdown)
{
    Debug::Shutdown();
    mCalls.Take();
    mRoot.Write("Content/Game/Units.sjson", "{}");
    mRoot.Write("Content/Audio/Desktop/Master.bank", "bank");
    // The hot-load lock went with the shut-down; no watcher is left to touch what is read here.
    EXPECT_FALSE(test::WaitFor([this] { return !Debug::sPendingDataPaths.empty() || !mCalls.Take().empty(); },
                               test::kStaysFalseBound));
}

}  // namespace
}  // namespace vel
