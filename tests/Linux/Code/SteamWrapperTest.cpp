/*
 * Drives the SteamWrapper singleton against a StoreClient that answers from a StoreAnswers record
 * and reports the calls it gets as text. A typical test sets the answers, calls Init, queries the
 * wrapper and then compares results, recorded calls and log lines. Answers can be replaced after
 * Init and take effect on the next query. The wrapper, the client's answers, the call recorder and
 * the player manager are all shared by the process, so TearDown has to put each of them back.
 */
#include "Linux/Code/SteamWrapper.h"

#include "Code/Players/PlayerManager.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Store/StoreClient.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// A valid id: universe 1, account number 42.
constexpr uint64_t kValidStoreId = (uint64_t{1} << 56) | 42;

class SteamWrapperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The recorder is static but captures this fixture, so it must be removed before the
        // fixture is destroyed.
        StoreClient::sCallRecorder = [this](const std::string& call) { mCalls.push_back(call); };
    }

    void TearDown() override
    {
        // The wrapper outlives the test. Left running, it would make the next Init return at once
        // without the start-up calls that test expects.
        SteamWrapper::Instance().Shutdown();
        StoreClient::ResetAnswers();
        StoreClient::sCallRecorder = nullptr;
        PlayerManager::Instance().ShutDown();
    }

    // A running client with every interface.
    static StoreAnswers Running()
    {
        StoreAnswers answers;
        // Zero means the client started. Without this setting Init fails, as the null client test
        // shows.
        answers.mInitResult = 0;
        return answers;
    }

    // Tells only whether a call was made at all; tests that care about order or number compare
    // mCalls itself.
    bool Called(const std::string& call) const
    {
        return std::find(mCalls.begin(), mCalls.end(), call) != mCalls.end();
    }

    // The client's calls in the order they arrive, each with its arguments in the text, such as
    // "InitInput 1".
    std::vector<std::string> mCalls;
};

TEST_F(SteamWrapperTest, NullClientFailsToStartAndAnswersEmpty)
{
    SteamWrapper& store = SteamWrapper::Instance();
    LogCapture capture;
    EXPECT_FALSE(store.Init());
    EXPECT_TRUE(capture.Contains("SteamAPI failed to initialize!"));
    EXPECT_FALSE(store.IsInitialized());
    EXPECT_FALSE(store.Shutdown());
    EXPECT_FALSE(store.RunCallbacks());

    // The 7 must be overwritten: a failed query sets the id to 0, so a caller cannot go on with an
    // old one.
    uint64_t id = 7;
    EXPECT_FALSE(store.GetSteamId(id));
    EXPECT_EQ(id, 0u);
    EXPECT_FALSE(store.IsRunningOnSteamDeck());
    EXPECT_FALSE(store.IsInBigPictureMode());
    EXPECT_FALSE(store.IsOverlayEnabled());
    EXPECT_FALSE(store.SetRichPresence("status", "Hub"));
    EXPECT_EQ(store.GetUiLanguage(), "");
    EXPECT_EQ(store.GetPersonaName(), "");
    EXPECT_EQ(store.GetBetaName(), "");
    EXPECT_EQ(store.GetGamepadModel(0), kGamepadModelNone);
    // A null buffer is accepted despite the capacity of 16, since there is nothing to write
    // without a client.
    EXPECT_EQ(store.GetConnectedControllers(nullptr, 16), 0);
    store.UnlockAchievement("FirstRoom");
    store.OpenWebPageInOverlay("https://example.org");
    store.HookScreenshots(true);
    store.RunInputFrame();
    // The calls above that return nothing can be checked only here: none of them may reach a
    // client that did not start.
    EXPECT_TRUE(mCalls.empty());
}

TEST_F(SteamWrapperTest, InitStartsStatsWarningsAndInputOnce)
{
    StoreClient::SetAnswers(Running());
    SteamWrapper& store = SteamWrapper::Instance();
    LogCapture capture;
    ASSERT_TRUE(store.Init());
    EXPECT_TRUE(capture.Contains("Steam Input initialized"));
    // Compares the whole list, so the statistics must be requested before input starts and nothing
    // else may be called.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"RequestCurrentStats", "InitInput 1"}));

    // A second Init changes nothing.
    EXPECT_TRUE(store.Init());
    EXPECT_EQ(mCalls.size(), 2u);

    // Listens to errors only, while the first capture also sees lower levels. Severity 0 must
    // reach just the first one and severity 1 must be logged as an error.
    LogCapture errors(kLogError);
    StoreClient::EmitWarning(0, "notice text");
    StoreClient::EmitWarning(1, "warning text");
    EXPECT_TRUE(capture.Contains("notice text"));
    EXPECT_FALSE(errors.Contains("notice text"));
    EXPECT_TRUE(errors.Contains("warning text"));

    EXPECT_TRUE(store.Shutdown());
    // Only the call that really stops the client returns true, so a repeated Shutdown does no
    // harm.
    EXPECT_FALSE(store.Shutdown());
}

TEST_F(SteamWrapperTest, FailedInputDoesNotFailInit)
{
    StoreAnswers answers = Running();
    answers.mInputStarts = false;
    StoreClient::SetAnswers(answers);
    LogCapture capture;
    // Input is optional: its failure is logged, and the other store features remain available.
    EXPECT_TRUE(SteamWrapper::Instance().Init());
    EXPECT_TRUE(capture.Contains("Steam Input failed to initialize!"));
}

TEST_F(SteamWrapperTest, SetAnswersDriveTheQueries)
{
    StoreAnswers answers = Running();
    answers.mUserId = kValidStoreId;
    answers.mOnHandheld = true;
    answers.mOverlayEnabled = true;
    answers.mUiLanguage = "schinese";
    answers.mPersonaName = "Vessa";
    answers.mConnectedControllers = {11, 12, 13};
    StoreClient::SetAnswers(answers);
    SteamWrapper& store = SteamWrapper::Instance();
    ASSERT_TRUE(store.Init());

    uint64_t id = 0;
    EXPECT_TRUE(store.GetSteamId(id));
    EXPECT_EQ(id, kValidStoreId);
    EXPECT_TRUE(store.IsRunningOnSteamDeck());
    EXPECT_FALSE(store.IsInBigPictureMode());
    EXPECT_TRUE(store.IsOverlayEnabled());
    EXPECT_EQ(store.GetUiLanguage(), "schinese");
    EXPECT_EQ(store.GetPersonaName(), "Vessa");
    uint64_t handles[2] = {};
    // Three controllers are connected but there is room for two, so two handles are written and
    // the result counts those, not the three.
    EXPECT_EQ(store.GetConnectedControllers(handles, 2), 2);
    EXPECT_EQ(handles[1], 12u);

    // Outside a beta the store's answer is "default"; a long name is cut to 127 characters.
    EXPECT_EQ(store.GetBetaName(), "default");
    answers.mBetaName = std::string(300, 'b');
    StoreClient::SetAnswers(answers);
    // The name was "default" a moment ago, so this also shows that it is asked for again on each
    // call and not kept from Init.
    EXPECT_EQ(store.GetBetaName(), std::string(127, 'b'));

    store.UnlockAchievement("FirstRoom");
    EXPECT_TRUE(Called("SetAchievement FirstRoom"));
    // Setting an achievement is not enough; the statistics must also be stored for the unlock to
    // reach the store.
    EXPECT_TRUE(Called("StoreStats"));
    EXPECT_TRUE(store.SetRichPresence("status", "Hub"));
    EXPECT_TRUE(Called("SetRichPresence status Hub"));

    // An id the store calls invalid is no id.
    answers.mUserId = 42;
    // 42 is the account number of kValidStoreId without the universe in the top byte. It is not
    // zero, yet it must be refused.
    StoreClient::SetAnswers(answers);
    EXPECT_FALSE(store.GetSteamId(id));
}

TEST_F(SteamWrapperTest, MissingInterfaceAnswersEmpty)
{
    StoreAnswers answers = Running();
    answers.mBetaName = "next";
    // A mask with one bit per StoreInterface value. The beta name is set above, so the empty
    // answer can only come from the missing interface, and Init succeeds without it.
    answers.mMissingInterfaces = 1u << static_cast<uint32_t>(StoreInterface::Apps);
    StoreClient::SetAnswers(answers);
    ASSERT_TRUE(SteamWrapper::Instance().Init());
    EXPECT_EQ(SteamWrapper::Instance().GetBetaName(), "");
}

TEST_F(SteamWrapperTest, GamepadModels)
{
    struct Case
    {
        StoreInputType mType;
        int32_t mModel;
    };
    const Case cases[] = {
        {StoreInputType::StoreController, kGamepadModelXbox},   {StoreInputType::Xbox360, kGamepadModelXbox},
        {StoreInputType::XboxOne, kGamepadModelXbox},           {StoreInputType::GenericGamepad, kGamepadModelXbox},
        {StoreInputType::MobileTouch, kGamepadModelXbox},       {StoreInputType::PlayStation3, kGamepadModelPlayStation},
        {StoreInputType::PlayStation4, kGamepadModelPlayStation}, {StoreInputType::PlayStation5, kGamepadModelPlayStation5},
        {StoreInputType::SwitchPro, kGamepadModelSwitchPro},
    };
    StoreAnswers answers = Running();
    // Slot 0 has no handle, so it has no model whatever the input type says; slot 1 is the
    // controller the cases below use.
    answers.mControllerHandles = {0, 77};
    StoreClient::SetAnswers(answers);
    ASSERT_TRUE(SteamWrapper::Instance().Init());
    EXPECT_EQ(SteamWrapper::Instance().GetGamepadModel(0), kGamepadModelNone);
    for (const Case& entry : cases)
    {
        // The list holds the answers to successive type queries. One known type is enough to
        // settle the model at the first query.
        answers.mInputTypes = {entry.mType};
        StoreClient::SetAnswers(answers);
        EXPECT_EQ(SteamWrapper::Instance().GetGamepadModel(1), entry.mModel) << static_cast<int>(entry.mType);
    }

    // Identified after two unknown answers: two waits, two input frames.
    answers.mInputTypes = {StoreInputType::Unknown, StoreInputType::Unknown, StoreInputType::PlayStation5};
    StoreClient::SetAnswers(answers);
    // Drops the calls made by Init and by the cases above, so the count covers this one query.
    mCalls.clear();
    EXPECT_EQ(SteamWrapper::Instance().GetGamepadModel(1), kGamepadModelPlayStation5);
    EXPECT_EQ(std::count(mCalls.begin(), mCalls.end(), "RunInputFrame"), 2);

    // A kind without a model costs one wait and one input frame.
    answers.mInputTypes = {StoreInputType::SwitchJoyConSingle};
    StoreClient::SetAnswers(answers);
    mCalls.clear();
    EXPECT_EQ(SteamWrapper::Instance().GetGamepadModel(1), kGamepadModelNone);
    EXPECT_EQ(mCalls, std::vector<std::string>{"RunInputFrame"});
}

TEST_F(SteamWrapperTest, UnknownControllerGivesUpAfterTheRetryTime)
{
    StoreAnswers answers = Running();
    answers.mControllerHandles = {5};
    answers.mInputTypes = {StoreInputType::Unknown};
    StoreClient::SetAnswers(answers);
    ASSERT_TRUE(SteamWrapper::Instance().Init());
    const uint64_t start = Clock::GetTimeMs();
    EXPECT_EQ(SteamWrapper::Instance().GetGamepadModel(0), kGamepadModelNone);
    // Only the lower bound is checked, since a busy machine can make the waits longer. This test
    // really takes the whole retry time.
    EXPECT_GE(Clock::GetTimeMs() - start, kGamepadModelRetryMs);
}

TEST_F(SteamWrapperTest, CallbacksRunInsideRunCallbacks)
{
    StoreAnswers answers = Running();
    answers.mAppId = 900;
    StoreClient::SetAnswers(answers);
    SteamWrapper& store = SteamWrapper::Instance();
    ASSERT_TRUE(store.Init());
    // Opening the overlay asks a player to pause, so there has to be one.
    Player* player = PlayerManager::Instance().AddPlayer(0);
    ASSERT_NE(player, nullptr);

    LogCapture capture;
    StoreClient::PostCallback({.mId = kStoreUserStatsReceived, .mGameId = 900, .mResult = 5});
    StoreClient::PostCallback({.mId = kStoreUserStatsReceived, .mGameId = 900, .mResult = kStoreResultOk});
    // This id does not fit in 32 bits, so finding it whole in the log shows that it is not cut. It
    // also differs from the app id 900 and is reported all the same.
    StoreClient::PostCallback({.mId = kStoreUserStatsReceived, .mGameId = 12345678901234ull, .mResult = 1});
    StoreClient::PostCallback({.mId = kStoreGameOverlayActivated, .mActive = false});
    // Posting only queues a callback. Handlers run inside RunCallbacks, on the caller's thread and
    // at a moment the caller chooses.
    EXPECT_FALSE(capture.Contains("RequestStats"));
    EXPECT_TRUE(store.RunCallbacks());
    EXPECT_TRUE(capture.Contains("[SteamWrapper] RequestStats - failed, 5"));
    EXPECT_EQ(capture.Count("RequestStats - failed"), 1u);
    EXPECT_TRUE(capture.Contains("[SteamWrapper] RequestStats - received stats for game: 12345678901234"));
    // Closing the overlay pauses nothing; opening it asks the first player to pause.
    EXPECT_FALSE(player->mPauseRequested);
    StoreClient::PostCallback({.mId = kStoreGameOverlayActivated, .mActive = true});
    store.RunCallbacks();
    EXPECT_TRUE(player->mPauseRequested);
}
}  // namespace
}  // namespace vel
