#include "Code/Debug/ConfigOptions.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProgressManager.h"
#include "Linux/Code/AnalyticsTestSupport.h"
#include "Linux/Code/GameAnalyticsService.h"
#include "Linux/Code/SteamWrapper.h"
#include "Platform/Store/StoreClient.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{
constexpr uint64_t kUploadTestStoreIdBase = 0x0110000100000000ull;
constexpr const char* kUploadTestPassword = "hunter2secretpassword0123456789abcdefghi";

class GameAnalyticsUploadTest : public test::AnalyticsFixture
{
protected:
    void SetUp() override
    {
        AnalyticsFixture::SetUp();
        mRate = ConfigOptions::SaveCollectionRate;
        mUseAnalytics = ConfigOptions::UseAnalytics;
        mDebugToolsUsed = ProgressManager::sDebugToolsUsed;
        ConfigOptions::UseAnalytics = true;
        ProgressManager::sDebugToolsUsed = 0;
    }

    void TearDown() override
    {
        ConfigOptions::SaveCollectionRate = mRate;
        ConfigOptions::UseAnalytics = mUseAnalytics;
        ProgressManager::sDebugToolsUsed = mDebugToolsUsed;
        SteamWrapper::Instance().Shutdown();
        StoreClient::ResetAnswers();
        PlayerManager::Instance().ShutDown();
        AnalyticsFixture::TearDown();
    }

    void StartStore(uint64_t userId)
    {
        StoreAnswers answers;
        answers.mInitResult = 0;
        answers.mUserId = userId;
        StoreClient::SetAnswers(answers);
        ASSERT_TRUE(SteamWrapper::Instance().Init());
    }

    // An upload server nothing listens on.
    void SetClosedServer()
    {
        mServerSetting = "127.0.0.1:" + std::to_string(test::GetClosedLocalPort()) + "/";
        mAccountSetting = std::string("0123456789abcdef0123456789abcd:") + kUploadTestPassword;
        SetEnv(kSaveUploadServerSetting, mServerSetting.c_str());
        SetEnv(kSaveUploadAccountSetting, mAccountSetting.c_str());
    }

    // The first store id whose player is (or is not) in the sample at `rate`.
    static uint64_t FindStoreId(int32_t rate, bool inSample)
    {
        int32_t draw = 0;
        uint64_t id = kUploadTestStoreIdBase + 1;
        while (GameAnalyticsService::IsInUploadSample(id, rate, draw) != inSample)
            ++id;
        return id;
    }

    int32_t mRate = 0;
    bool mUseAnalytics = true;
    uint8_t mDebugToolsUsed = 0;
    std::string mServerSetting;
    std::string mAccountSetting;
};

TEST_F(GameAnalyticsUploadTest, NothingIsQueuedAtTheDefaultRateOrAfterDebugTools)
{
    SetClosedServer();
    mFolder.Write("Profile1.sav", "save");
    StartStore(kUploadTestStoreIdBase + 1);
    PlatformAnalytics::SendSaveFile("Profile1.sav");
    ConfigOptions::SaveCollectionRate = 100;
    ProgressManager::sDebugToolsUsed = 1;
    PlatformAnalytics::SendSaveFile("Profile1.sav");
    ProgressManager::sDebugToolsUsed = 0;
    ConfigOptions::UseAnalytics = false;
    PlatformAnalytics::SendSaveFile("Profile1.sav");
    EXPECT_EQ(mLog.Count("EmailSave"), 0u);
}

TEST_F(GameAnalyticsUploadTest, WithoutServerSettingsTheUploadIsOffWithOneLine)
{
    ConfigOptions::SaveCollectionRate = 100;
    PlatformAnalytics::SendSaveFile("Profile1.sav");
    EXPECT_EQ(mLog.Count("EmailSave"), 1u);
    EXPECT_TRUE(mLog.Contains("EmailSave is off: no upload server and account are set"));
}

TEST_F(GameAnalyticsUploadTest, AMissingSaveIsLoggedUnderItsLocalName)
{
    SetClosedServer();
    ConfigOptions::SaveCollectionRate = 100;
    for (const char* name : {"Profile1.sav", "Profile1", "Saves/Profile1.sav"})
    {
        SCOPED_TRACE(name);
        mLog.Clear();
        PlatformAnalytics::SendSaveFile(name);
        EXPECT_TRUE(mLog.Contains("Could not open file Profile1.sav"));
        EXPECT_TRUE(mLog.Contains("EmailSave failed."));
    }
}

TEST_F(GameAnalyticsUploadTest, AFailedTransferLogsLibcurlsTextAndKeepsThePasswordOut)
{
    SetClosedServer();
    mFolder.Write("Profile1.sav", "save bytes");
    StartStore(kUploadTestStoreIdBase + 1);
    ConfigOptions::SaveCollectionRate = 100;
    PlatformAnalytics::SendSaveFile("Profile1");
    EXPECT_TRUE(mLog.Contains("EmailSave curl_easy_perform() failed with: "));
    EXPECT_TRUE(mLog.Contains("EmailSave failed."));
    EXPECT_FALSE(mLog.Contains(kUploadTestPassword));
}

TEST_F(GameAnalyticsUploadTest, TheStoreIdDecidesWhetherThePlayerUploads)
{
    SetClosedServer();
    mFolder.Write("Profile1.sav", "save bytes");
    ConfigOptions::SaveCollectionRate = 50;

    PlatformAnalytics::SendSaveFile("Profile1.sav");
    EXPECT_TRUE(mLog.Contains("EmailSave failed."));
    EXPECT_FALSE(mLog.Contains("curl_easy_perform"));

    StartStore(FindStoreId(50, false));
    mLog.Clear();
    PlatformAnalytics::SendSaveFile("Profile1.sav");
    EXPECT_TRUE(mLog.Contains("EmailSave failed."));
    EXPECT_FALSE(mLog.Contains("curl_easy_perform"));
    SteamWrapper::Instance().Shutdown();

    StartStore(FindStoreId(50, true));
    mLog.Clear();
    PlatformAnalytics::SendSaveFile("Profile1.sav");
    EXPECT_TRUE(mLog.Contains("EmailSave curl_easy_perform() failed with: "));
}

TEST_F(GameAnalyticsUploadTest, SamplingIsStableAndTakesTheRatesShare)
{
    int32_t draw = 0;
    int32_t again = 0;
    const uint64_t id = kUploadTestStoreIdBase + 77;
    EXPECT_EQ(GameAnalyticsService::IsInUploadSample(id, 50, draw), GameAnalyticsService::IsInUploadSample(id, 50, again));
    EXPECT_EQ(draw, again);
    EXPECT_GE(draw, 0);

    const struct
    {
        int32_t mRate;
        int mLow;
        int mHigh;  // players in the sample out of 2000
    } cases[] = {{0, 0, 0}, {-5, 0, 0}, {10, 140, 260}, {30, 580, 760}, {51, 2000, 2000}, {100, 2000, 2000},
                 {150, 2000, 2000}};
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.mRate);
        int taken = 0;
        for (uint64_t n = 1; n <= 2000; ++n)
            taken += GameAnalyticsService::IsInUploadSample(kUploadTestStoreIdBase + n, entry.mRate, draw) ? 1 : 0;
        EXPECT_GE(taken, entry.mLow);
        EXPECT_LE(taken, entry.mHigh);
    }
}

}  // namespace
}  // namespace vel
