/*
 * Runs the one shared DiscordClient against PresenceCore, which is told beforehand how to answer
 * and keeps the activities it is sent. A test sets the answers, calls Init, and then uses
 * RunCallbacks to let results arrive before it looks at the log, the client state and the recorded
 * activities. The client, the answers and the text map are shared by the whole program, so the
 * fixture puts them back after each test.
 */
#include "Code/Discord/DiscordClient.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/TextData.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Presence/PresenceClient.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{
class DiscordClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mText.DisplayName = "Abyssal Cove";
        // The map stores the address of a fixture member, so TearDown has to erase the entry
        // before the fixture goes away.
        GameDataManager::sTextDataMap["Abc"] = &mText;
    }

    void TearDown() override
    {
        // The client is a single shared instance, so a connection left open here would still be
        // there when the next test calls Init.
        DiscordClient::Instance().Shutdown();
        PresenceCore::ResetAnswers();
        GameDataManager::sTextDataMap.erase("Abc");
    }

    // Answers for a chat client that is running with a user signed in. Tests take this copy and
    // change only the results they want to fail.
    static PresenceAnswers Running()
    {
        PresenceAnswers answers;
        answers.mCreateResult = kPresenceResultOk;
        answers.mHasCurrentUser = true;
        answers.mCurrentUser.mId = 81234567890;
        answers.mCurrentUser.mUsername = "wanderer";
        answers.mCurrentUser.mDiscriminator = "0042";
        return answers;
    }

    TextData mText;
    LogCapture mLog;
};

TEST_F(DiscordClientTest, WithoutTheChatClientItStaysIdle)
{
    DiscordClient& client = DiscordClient::Instance();
    // Called before Init and again after it failed; both calls must be dropped, which the empty
    // activity list below confirms.
    client.SetRichPresence("xAbc");
    EXPECT_FALSE(client.Init());
    EXPECT_TRUE(mLog.Contains("[Discord SDK] Discord not running"));
    EXPECT_EQ(client.GetState(), DiscordClient::kStateNotRunning);
    client.RunCallbacks();
    client.SetRichPresence("xAbc");
    EXPECT_TRUE(PresenceCore::GetActivities().empty());

    PresenceAnswers answers;
    // A create error other than "not running" is told apart from it: the code goes into the log
    // and the state becomes kStateStartupError.
    answers.mCreateResult = 5;
    PresenceCore::SetAnswers(answers);
    EXPECT_FALSE(client.Init());
    EXPECT_TRUE(mLog.Contains("[Discord SDK] Discord init error: 5"));
    EXPECT_EQ(client.GetState(), DiscordClient::kStateStartupError);
    // Shutdown also works after a failed Init and clears the error state.
    client.Shutdown();
    EXPECT_TRUE(mLog.Contains("[Discord SDK] Shutting down!"));
    EXPECT_EQ(client.GetState(), DiscordClient::kStateNotRunning);
}

TEST_F(DiscordClientTest, AConnectedClientLearnsItsUserAndBuildsTheActivity)
{
    PresenceAnswers answers = Running();
    answers.mLogMessages = {{PresenceLogLevel::Error, "pipe broken"}, {PresenceLogLevel::Debug, "tick"}};
    PresenceCore::SetAnswers(answers);
    DiscordClient& client = DiscordClient::Instance();
    ASSERT_TRUE(client.Init());
    EXPECT_EQ(client.GetState(), DiscordClient::kStateConnected);

    client.RunCallbacks();
    EXPECT_TRUE(mLog.Contains("[Discord SDK] Current user updated: wanderer#0042"));
    // The id is larger than 32 bits can hold, so it would not match if it were narrowed on the
    // way.
    EXPECT_EQ(client.GetCurrentUser().mId, 81234567890);
    EXPECT_TRUE(mLog.Contains("[Discord SDK] pipe broken"));
    EXPECT_TRUE(mLog.Contains("[Discord SDK] tick"));
    // The answer to the user lookup is looked for after a second pass, once the first has reported
    // the current user.
    client.RunCallbacks();
    EXPECT_TRUE(mLog.Contains("[Discord SDK] Got wanderer"));

    // The first character is dropped and the rest is the text key. "xAbc" gives the key "Abc",
    // whose display name becomes the details, and the key in lower case, "abc", becomes the image.
    // A key without text data, as in the next call, is shown itself.
    client.SetRichPresence("xAbc");
    client.SetRichPresence("xMissingKey");
    const std::vector<PresenceActivity> activities = PresenceCore::GetActivities();
    ASSERT_EQ(activities.size(), 2u);
    EXPECT_EQ(activities[0].mType, PresenceActivityType::Playing);
    EXPECT_STREQ(activities[0].mDetails, "Abyssal Cove");
    EXPECT_STREQ(activities[0].mLargeImage, "abc");
    EXPECT_STREQ(activities[1].mDetails, "MissingKey");
    EXPECT_STREQ(activities[1].mLargeImage, "missingkey");
    EXPECT_TRUE(mLog.Contains("[Discord SDK] Setting rich presence: Abyssal Cove"));
    // The results of both updates are delivered here, one log line for each activity.
    client.RunCallbacks();
    EXPECT_EQ(mLog.Count("[Discord SDK] Succeeded updating activity!"), 2u);
}

TEST_F(DiscordClientTest, FailedAnswersAreLoggedAndLongTextsAreCut)
{
    PresenceAnswers answers = Running();
    answers.mGetUserResult = 4;
    answers.mUpdateActivityResult = 4;
    PresenceCore::SetAnswers(answers);
    DiscordClient& client = DiscordClient::Instance();
    ASSERT_TRUE(client.Init());
    client.RunCallbacks();
    client.RunCallbacks();
    EXPECT_TRUE(mLog.Contains("[Discord SDK] Failed to get wanderer"));

    // 301 characters: the leading x is dropped, and the 300 that remain are cut to 127 in both the
    // details and the image name.
    const std::string text = "x" + std::string(300, 'Q');
    client.SetRichPresence(text.c_str());
    client.RunCallbacks();
    EXPECT_TRUE(mLog.Contains("[Discord SDK] Failed updating activity!"));
    const std::vector<PresenceActivity> activities = PresenceCore::GetActivities();
    ASSERT_EQ(activities.size(), 1u);
    EXPECT_EQ(std::string(activities[0].mDetails), std::string(127, 'Q'));
    EXPECT_EQ(std::string(activities[0].mLargeImage), std::string(127, 'q'));

    client.Shutdown();
    // After Shutdown the call must be ignored, so the list still holds just the one activity sent
    // earlier.
    client.SetRichPresence("xAbc");
    EXPECT_EQ(PresenceCore::GetActivities().size(), 1u);
}

}  // namespace
}  // namespace vel
