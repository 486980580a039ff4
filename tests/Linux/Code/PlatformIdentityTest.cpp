/*
 * Checks what the Linux build reports about the store, the user, the language and web links by
 * switching the launch platform and giving the store client prepared answers. The fixture records
 * the store client's calls in a list, which tests compare with the calls they expect or require to
 * stay empty. Launch platform, answers, user name and the last user id are shared by the whole
 * process, so teardown resets them for the next test. Tests that need a running store set the
 * answers first, then select the store, then start the wrapper.
 */
#include "Linux/Code/PlatformIdentity.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Localization/Language.h"
#include "Linux/Code/Clipboard.h"
#include "Linux/Code/ShellOpen.h"
#include "Linux/Code/SteamWrapper.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Store/StoreClient.h"
#include "Support/ScopedEnv.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <xxhash.h>

namespace vel
{
namespace
{
// Bit 56 plus 0xABCDEF is 0x0100000000ABCDEF, so the expected text begins with a zero and shows
// that the id is padded to sixteen digits.
constexpr uint64_t kIdentityStoreId = (uint64_t{1} << 56) | 0xABCDEF;

class PlatformIdentityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mUserName = ConfigOptions::UserName;
        // The recorder captures this fixture, so it must be removed before the fixture is
        // destroyed.
        StoreClient::sCallRecorder = [this](const std::string& call) { mCalls.push_back(call); };
    }

    void TearDown() override
    {
        // The wrapper shuts down while the recorder is still set, so a call made on the way out
        // lands in a list that still exists.
        SteamWrapper::Instance().Shutdown();
        StoreClient::ResetAnswers();
        StoreClient::sCallRecorder = nullptr;
        InitWindowsService(nullptr, kLaunchPlatformNone);
        ConfigOptions::UserName = mUserName;
        // The id outlives a test because the last valid one is kept; left in place, it would stand
        // where the next test expects the unknown id.
        sPlatformUserId = kUnknownPlatformUserId;
    }

    // The game started from the store, whose client runs with `answers`.
    static void StartOnStore(StoreAnswers answers)
    {
        // Init succeeds on 0. The parameter is a copy, so the caller's answers keep their own init
        // result, and tests that set answers again later write the 0 themselves.
        answers.mInitResult = 0;
        StoreClient::SetAnswers(answers);
        InitWindowsService(nullptr, kLaunchPlatformSteam);
        ASSERT_TRUE(SteamWrapper::Instance().Init());
    }

    std::string mUserName;
    std::vector<std::string> mCalls;
};

TEST_F(PlatformIdentityTest, StoreNamesByLaunchPlatform)
{
    const std::pair<LaunchPlatform, const char*> cases[] = {
        {kLaunchPlatformSteam, "Steam"}, {kLaunchPlatformEpic, "Epic"}, {kLaunchPlatformNone, "Unknown"}};
    for (const auto& [platform, name] : cases)
    {
        InitWindowsService(nullptr, platform);
        EXPECT_EQ(GetStoreName(), name);
    }
    InitWindowsService(nullptr, kLaunchPlatformSteam);
    EXPECT_EQ(GetPlatformName(), "Steam Linux");
    InitWindowsService(nullptr, kLaunchPlatformEpic);
    // The platform name has its own word for this store, so it can't be built from GetStoreName.
    EXPECT_EQ(GetPlatformName(), "Diesel Linux");
}

TEST_F(PlatformIdentityTest, OffTheStoreTheUserNameIsHashed)
{
    InitWindowsService(nullptr, kLaunchPlatformEpic);
    ConfigOptions::UserName = "vessa";
    // Sixteen hexadecimal digits and the terminating null.
    char expected[17];
    // The length 5 leaves the terminator out of the hash, which covers the characters of the name
    // alone.
    snprintf(expected, sizeof(expected), "%016llX", static_cast<unsigned long long>(XXH3_64bits("vessa", 5)));
    EXPECT_EQ(GetPlatformUserId(), expected);
    EXPECT_EQ(sPlatformUserId, expected);
    EXPECT_EQ(GetPlatformUserName(), "vessa");
    EXPECT_EQ(GetStoreBetaName(), "");
    uint64_t id = 1;
    EXPECT_FALSE(GetStoreUserId(id));
    SetRichPresence("status", "Hub");
    UnlockAchievement("FirstRoom");
    EXPECT_TRUE(mCalls.empty());
}

TEST_F(PlatformIdentityTest, OnTheStoreTheIdKeepsItsLastValidValue)
{
    // The store is selected but its wrapper is not started. The user name is not hashed as a
    // fallback here, unlike on the other platforms.
    InitWindowsService(nullptr, kLaunchPlatformSteam);
    // The null store: "Unknown" until a valid id was seen.
    EXPECT_EQ(GetPlatformUserId(), kUnknownPlatformUserId);

    StoreAnswers answers;
    answers.mUserId = kIdentityStoreId;
    answers.mPersonaName = "Vessa";
    StartOnStore(answers);
    EXPECT_EQ(GetPlatformUserId(), "0100000000ABCDEF");
    EXPECT_EQ(GetPlatformUserName(), "Vessa");
    uint64_t id = 0;
    EXPECT_TRUE(GetStoreUserId(id));
    EXPECT_EQ(id, kIdentityStoreId);

    // 0 is not a valid user id, so the next query must return the one seen before.
    answers.mUserId = 0;
    answers.mInitResult = 0;
    StoreClient::SetAnswers(answers);
    EXPECT_EQ(GetPlatformUserId(), "0100000000ABCDEF");
}

TEST_F(PlatformIdentityTest, StoreFeaturesAndLanguage)
{
    // The language table may have been released by an earlier test's shut-down.
    const auto codes = Language::sStoreLanguageCodes;
    // The added entry makes the lookup independent of what the table holds; the copy taken above
    // is put back once the language checks are done.
    Language::sStoreLanguageCodes["schinese"] = "zh-CN";
    StoreAnswers answers;
    answers.mUiLanguage = "schinese";
    StartOnStore(answers);
    test::ScopedEnv all("LC_ALL", "de_DE.UTF-8");
    LogCapture capture;
    EXPECT_EQ(GetUserLanguage(), "zh-CN");
    // The store's language is returned, but the stored value stays the system's "de", taken from
    // LC_ALL.
    EXPECT_EQ(sUserLanguage, "de");
    EXPECT_TRUE(capture.Contains("schinese"));
    // A store language the table does not know leaves the system's.
    answers.mUiLanguage = "klingon";
    answers.mInitResult = 0;
    StoreClient::SetAnswers(answers);
    EXPECT_EQ(GetUserLanguage(), "de");
    Language::sStoreLanguageCodes = codes;

    EXPECT_EQ(GetStoreBetaName(), "default");
    SetRichPresence("status", "Hub");
    UnlockAchievement("FirstRoom");
    // The list runs from the start of the test, so the calls made ahead of the presence come
    // first. One achievement takes two calls: setting it, then storing the stats.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"RequestCurrentStats", "InitInput 1", "SetRichPresence status Hub",
                                                "SetAchievement FirstRoom", "StoreStats"}));
}

TEST_F(PlatformIdentityTest, TrackedLinks)
{
    const std::string language = Language::sCurrent.mCode.c_str();
    // The space in the campaign is expected unescaped.
    const std::string query = "utm_source=inGame&utm_medium=Epic&utm_campaign=Orvane II&utm_content=" + language;
    const std::string site = "https://" + GetTrackedLinkDomains().mSite + "/news";
    EXPECT_EQ(GetTrackedUrl(site, "Epic"), site + "?" + query);
    // An address with a query of its own is extended with '&'.
    EXPECT_EQ(GetTrackedUrl(site + "?page=2", "Epic"), site + "?page=2&" + query);
    const std::string invite = "https://" + GetTrackedLinkDomains().mInvite + "/abc";
    EXPECT_EQ(GetTrackedUrl(invite, "Epic"), invite + "?" + query);
    EXPECT_EQ(GetTrackedUrl("https://example.org/x", "Epic"), "https://example.org/x");
    // The domains are settings.
    const TrackedLinkDomains saved = GetTrackedLinkDomains();
    // The address left alone above is now tracked, because its host has become the site's domain.
    SetTrackedLinkDomains({"example.org", ""});
    EXPECT_EQ(GetTrackedUrl("https://example.org/x", "Epic"), "https://example.org/x?" + query);
    SetTrackedLinkDomains(saved);
    EXPECT_EQ(GetDefaultBrowserCommand(), "xdg-open");
}

TEST_F(PlatformIdentityTest, OverlayTakesTrackedLinksOnTheStore)
{
    StoreAnswers answers;
    answers.mOverlayEnabled = true;
    StartOnStore(answers);
    // Drops the calls made while the store started, so the sizes below count overlay pages alone.
    mCalls.clear();
    const std::string site = "https://" + GetTrackedLinkDomains().mSite + "/news";
    EXPECT_TRUE(OpenUrl(site));
    ASSERT_EQ(mCalls.size(), 1u);
    EXPECT_EQ(mCalls[0], "ActivateGameOverlayToWebPage " + GetTrackedUrl(site, "Steam"));
    // Refused addresses never reach the overlay.
    EXPECT_FALSE(OpenUrl("file:///etc/passwd"));
    EXPECT_EQ(mCalls.size(), 1u);
}

TEST_F(PlatformIdentityTest, CommandExecutable)
{
    // A quoted executable runs to the closing quote and may hold spaces; an unquoted one ends at
    // the first space, or at the end of the text.
    EXPECT_EQ(GetCommandExecutable("\"/opt/web browser/run\" --new %1"), "/opt/web browser/run");
    EXPECT_EQ(GetCommandExecutable("xdg-open https://x"), "xdg-open");
    EXPECT_EQ(GetCommandExecutable("xdg-open"), "xdg-open");
}

TEST_F(PlatformIdentityTest, ImageCopyOnlyLogs)
{
    const uint8_t pixels[4] = {1, 2, 3, 4};
    LogCapture capture;
    EXPECT_FALSE(Internal_CopyImageToClipboard(1, 1, 4, pixels));
    EXPECT_TRUE(capture.Contains("Copy Image to Clipboard Failed."));
}
}  // namespace
}  // namespace vel
