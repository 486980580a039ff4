// The save picker's summary job fills the summary cache on another thread while the main thread
// filters, sorts and shows summaries and the progress manager erases entries of rewritten files.
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Support/AssertRecorder.h"
#include "Support/SaveFolder.h"
#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
int64_t sNowMs = 7000000;
int64_t PickerConcurrencyClock()
{
    return sNowMs;
}

TEST(LoadSaveScreenConcurrencyTest, TheSummaryJobAndTheMainThreadShareTheCache)
{
    LoadSaveScreen::ClearSaveInfoCache();
    test::SaveFolder saves;
    ProfileManager::sCurrentProfileName = "Profile1";
    ProgressManager::sMonotonicClock = &PickerConcurrencyClock;
    {
        test::ScriptTestHost host;
        ASSERT_TRUE(
            host.Run("GameState = { LocationName = 'Hall', CompletedRunsCache = 3, "
                     "ShrineUpgrades = { Alpha = 1 } } function Save() _saveData = luabins.save(GameState) end"));
        sNowMs += 1000;
        ASSERT_EQ(ProgressManager::Save("Run00", "", false, false), 3);
        LoadTaskScheduler.WaitIdle();
    }
    const std::string bytes = saves.Read("Run00.sav");
    ASSERT_FALSE(bytes.empty());
    for (int i = 1; i < 40; ++i)
        saves.mFolder.Write("Run" + std::to_string(i + 10) + ".sav", bytes);
    std::vector<std::string> names;
    for (const LoadSaveScreen::Listing& listing : LoadSaveScreen::ListSaveFiles(&saves.mDevice, false, "Profile1"))
        names.push_back(listing.mFileName);
    ASSERT_EQ(names.size(), 40u);

    // An entry erased before the job reached it is reported by the job and skipped.
    test::AssertRecorder asserts;
    std::atomic<bool> allowed{true};
    std::atomic<bool> reading{false};
    std::atomic<bool> done{false};
    std::thread job([&] {
        LoadSaveScreen::ReadSaveSummaries(names, &saves.mDevice, "Profile1", allowed, reading);
        done = true;
    });
    // The main thread works on the same entries until the job ends, erasing every fifth as a
    // rewrite would; it sorts only the names it has not erased (the sort reports a missing entry).
    std::vector<std::string> present = names;
    size_t round = 0;
    while (!done.load())
    {
        std::vector<std::string> sorted = present;
        LoadSaveScreen::SortSaveFiles(sorted);
        const std::string name = names[round % names.size()];
        LoadSaveScreen::MatchesFilter(name, "alpha hall");
        LoadSaveScreen::FormatSaveInfo(name, "alpha");
        if (round % 5 == 0 && round < names.size())
        {
            LoadSaveScreen::mSaveInfos.Erase(name);
            present.erase(std::find(present.begin(), present.end(), name));
        }
        ++round;
    }
    job.join();
    EXPECT_FALSE(reading.load());
    for (const test::AssertRecord& record : asserts.Records())
        EXPECT_EQ(record.mMessage, "Save button does not exist");
    // Every entry left was read whole; none came back after its erase.
    for (const std::string& name : names)
    {
        SaveInfo info;
        if (!LoadSaveScreen::mSaveInfos.Find(name, info))
            continue;
        EXPECT_EQ(info.mTags, std::vector<std::string>{"Alpha"}) << name;
        EXPECT_EQ(info.mCompletedRuns, 3) << name;
    }

    LoadSaveScreen::ClearSaveInfoCache();
    ProgressManager::Reset();
    ProgressManager::sLastSaveTime = DateTime();
    ProgressManager::sCurrentSaveFile = SaveFileEntry();
    ProfileManager::sCurrentProfileName.clear();
    ProfileManager::sCurrentSavePath.clear();
    ProfileManager::sPreviousSavePath.clear();
    test::RestoreEveryOptionDefault();
}

}  // namespace
}  // namespace vel
