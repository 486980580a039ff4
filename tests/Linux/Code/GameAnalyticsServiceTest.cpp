/*
 * Drives the analytics service against a test HTTP server and checks both the requests it sends
 * and the session file it leaves on disk. A run first posts an init request, then its events; the
 * file carries the session's number, id and last activity to the next run, which closes a session
 * left open before it announces its own. Tests move the clock by hand through sNow and pass
 * matching seconds to Update. Shutdown followed by StartRun plays a restart of the program. The
 * last tests call the arena, Base64, signature, gzip and UUID helpers directly.
 */
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Serialization/Adler32.h"
#include "Linux/Code/AnalyticsSessionRecord.h"
#include "Linux/Code/GameAnalyticsService.h"
#include "Support/AssertRecorder.h"
#include "Linux/Code/AnalyticsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using test::AnalyticsFixture;

// Copies up to the first zero byte, so whatever follows the text in a fixed-size record field is
// not compared. The field must hold a terminator.
std::string RecordText(const char* text)
{
    return std::string(text);
}

// Finds the first quoted name followed directly by a colon. A string value is returned without its
// quotes, any other value up to the next comma or closing brace, so a length of 42 gives "42". An
// absent field gives an empty string. It is meant for flat values without escaped quotes, not as a
// JSON parser.
std::string FieldOf(const std::string& body, const std::string& name)
{
    const std::string key = "\"" + name + "\":";
    const size_t at = body.find(key);
    if (at == std::string::npos)
        return {};
    size_t start = at + key.size();
    if (body[start] == '"')
        return body.substr(start + 1, body.find('"', start + 1) - start - 1);
    return body.substr(start, body.find_first_of(",}", start) - start);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class GameAnalyticsServiceTest : public AnalyticsFixture
{
};

TEST_F(GameAnalyticsServiceTest, StartSendsInitThenSignedGzipUserEventAndWritesTheSessionFile)
{
    StartRun();

    const std::vector<test::HttpRequest> requests = mServer.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].mPath, std::string("/v2/") + test::kAnalyticsTestGameKey + "/init");
    EXPECT_EQ(requests[1].mPath, std::string("/v2/") + test::kAnalyticsTestGameKey + "/events");
    for (const test::HttpRequest& request : requests)
    {
        EXPECT_EQ(request.mMethod, "POST");
        EXPECT_EQ(request.Header("Content-Encoding"), "gzip");
        EXPECT_EQ(request.Header("Content-Type"), "application/json");
        EXPECT_EQ(request.Header("Content-Length"), std::to_string(request.mBody.size()));
        // The signature covers exactly the bytes sent, here the compressed ones.
        EXPECT_EQ(request.Header("Authorization"),
                  test::AnalyticsSignature(test::kAnalyticsTestSecretKey, request.mBody));
        // A gzip member has at least a 10-byte header and an 8-byte trailer. Asserting this keeps
        // the trailer reads below inside the body.
        ASSERT_GE(request.mBody.size(), 18u);
        const unsigned char header[10] = {0x1f, 0x8b, 0x08, 0x00, 0, 0, 0, 0, 0x00, 0xff};
        // The whole header is compared, so it may hold nothing that differs between requests, such
        // as a time.
        EXPECT_EQ(memcmp(request.mBody.data(), header, sizeof(header)), 0);
        const std::string plain = test::AnalyticsGunzip(request.mBody);
        uint32_t crc = 0;
        uint32_t length = 0;
        // The trailer holds the CRC-32 and then the length of the uncompressed text, both
        // little-endian. Copying them straight into integers relies on a little-endian host.
        memcpy(&crc, request.mBody.data() + request.mBody.size() - 8, 4);
        memcpy(&length, request.mBody.data() + request.mBody.size() - 4, 4);
        EXPECT_EQ(crc, crc32(0, reinterpret_cast<const Bytef*>(plain.data()), static_cast<uInt>(plain.size())));
        EXPECT_EQ(length, plain.size());
    }

    const std::string init = test::AnalyticsGunzip(requests[0].mBody);
    EXPECT_EQ(init.rfind("{ \"user_id\":\"", 0), 0u) << init;
    EXPECT_NE(init.find("\"platform\":\"linux\", \"os_version\":\"linux "), std::string::npos) << init;
    // The salt is the local start time cut to 32 bits. The server's lead is not in it, since init
    // is sent before any answer has told the service the server's time.
    EXPECT_NE(init.find("\"sdk_version\":\"rest api v2\", \"random_salt\":" +
                        std::to_string(static_cast<int32_t>(test::kAnalyticsTestStartTime)) + " }"),
              std::string::npos)
        << init;

    const std::string user = test::AnalyticsGunzip(requests[1].mBody);
    EXPECT_EQ(user.rfind("[{\"category\":\"user\",\"device\":", 0), 0u) << user;
    EXPECT_EQ(user.substr(user.size() - 2), "}]");
    // From the init answer onwards timestamps follow the server's clock, so the local start time
    // is shifted by the server's lead.
    const int64_t sessionStart = test::kAnalyticsTestStartTime + test::kAnalyticsTestServerAhead;
    EXPECT_EQ(FieldOf(user, "client_ts"), std::to_string(sessionStart));
    EXPECT_EQ(FieldOf(user, "session_num"), "1");
    EXPECT_EQ(FieldOf(user, "custom_01"), "exe");
    EXPECT_EQ(FieldOf(user, "v"), "2");
    const std::string sessionId = FieldOf(user, "session_id");
    // The full text length is asserted before single characters are indexed. Position 14 opens the
    // third group and holds the version digit; position 19 opens the fourth and holds the variant
    // digit.
    ASSERT_EQ(sessionId.size(), 36u);
    EXPECT_EQ(sessionId[14], '4');
    EXPECT_NE(std::string("89ab").find(sessionId[19]), std::string::npos);
    // The secret key signs requests but must never show up in the log.
    EXPECT_FALSE(mLog.Contains(test::kAnalyticsTestSecretKey));

    SessionRecord record;
    ASSERT_TRUE(ReadSessionFile(record));
    // The checksum covers everything after itself: it takes the first 4 bytes and the sum runs
    // over the other 684, which together make the 688 bytes of the file.
    EXPECT_EQ(record.Checksum, Adler32(kAdler32Initial, reinterpret_cast<const uint8_t*>(&record), 4, 684));
    EXPECT_EQ(memcmp(record.Magic, kSessionMagic, 4), 0);
    EXPECT_EQ(record.SessionNum, 1);
    EXPECT_EQ(record.EndSent, 0);
    EXPECT_EQ(record.SessionStart, sessionStart);
    EXPECT_EQ(record.LastActivity, sessionStart);
    EXPECT_EQ(RecordText(record.SessionId), sessionId);
    EXPECT_EQ(RecordText(record.Custom[0]), "exe");
    EXPECT_EQ(record.Custom[1][0], '\0');
    EXPECT_EQ(RecordText(record.Build).rfind("Linux Dev ", 0), 0u);
}

TEST_F(GameAnalyticsServiceTest, HeartbeatsMoveTheLastActivityEveryTenSeconds)
{
    StartRun();
    const int64_t start = test::kAnalyticsTestStartTime + test::kAnalyticsTestServerAhead;
    SessionRecord record;

    // Six seconds stay below the ten-second interval, so the file must still show the session's
    // start.
    sNow += 6;
    PlatformAnalytics::Update(6.0f);
    ASSERT_TRUE(ReadSessionFile(record));
    EXPECT_EQ(record.LastActivity, start);

    // The total is now 11 seconds and a heartbeat is due. It records the clock at that moment,
    // start + 11, and not the point where ten seconds were reached.
    sNow += 5;
    PlatformAnalytics::Update(5.0f);
    ASSERT_TRUE(ReadSessionFile(record));
    EXPECT_EQ(record.LastActivity, start + 11);
    EXPECT_EQ(record.SessionStart, start);
    EXPECT_EQ(record.Checksum, Adler32(kAdler32Initial, reinterpret_cast<const uint8_t*>(&record), 4, 684));
    // Heartbeats only rewrite the file. The two requests are still the init and the user event
    // from the start.
    EXPECT_EQ(mServer.RequestCount(), 2u);
}

TEST_F(GameAnalyticsServiceTest, AKilledRunIsEndedByTheNextStartBeforeItsOwnUserEvent)
{
    StartRun();
    const std::string oldSession = FieldOf(Bodies("events")[0], "session_id");
    for (int second = 0; second < 95; ++second)
    {
        ++sNow;
        PlatformAnalytics::Update(1.0f);
    }
    // Killed: no end request; the next run starts from the file.
    PlatformAnalytics::Shutdown();
    mServer.ClearRequests();
    // The time between the runs must not count as play: the old session's length is taken from its
    // last recorded activity, not from the moment of the next start.
    sNow += 30;
    StartRun();

    const std::vector<test::HttpRequest> requests = mServer.Requests();
    // The three requests are the new run's init, the end of the old session and the user event of
    // the new one, with the end sent first.
    ASSERT_EQ(requests.size(), 3u);
    const std::vector<std::string> events = Bodies("events");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(FieldOf(events[0], "category"), "session_end");
    EXPECT_EQ(FieldOf(events[0], "session_id"), oldSession);
    EXPECT_EQ(FieldOf(events[0], "session_num"), "1");
    const int64_t length = std::stoll(FieldOf(events[0], "length"));
    // The last heartbeat can lie up to ten seconds before the kill, so a run of 95 seconds may be
    // reported as anything from 85 to 95.
    EXPECT_GE(length, 85);
    EXPECT_LE(length, 95);
    EXPECT_EQ(FieldOf(events[1], "category"), "user");
    EXPECT_EQ(FieldOf(events[1], "session_num"), "2");
    EXPECT_NE(FieldOf(events[1], "session_id"), oldSession);
}

TEST_F(GameAnalyticsServiceTest, AnAcceptedEndIsRecordedAndNotSentAgainByTheNextRun)
{
    StartRun();
    sNow += 42;
    PlatformAnalytics::EndSession();
    SessionRecord record;
    ASSERT_TRUE(ReadSessionFile(record));
    EXPECT_EQ(record.EndSent, 1);
    EXPECT_EQ(FieldOf(Bodies("events")[1], "length"), "42");

    PlatformAnalytics::Shutdown();
    mServer.ClearRequests();
    StartRun();
    const std::vector<std::string> events = Bodies("events");
    // Because the file says the end was accepted, this run sends its user event alone.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(FieldOf(events[0], "category"), "user");
    ASSERT_TRUE(ReadSessionFile(record));
    // The file now describes the new session: the number goes on from the old one, and the end
    // flag is clear again so that this session can be closed in its turn.
    EXPECT_EQ(record.SessionNum, 2);
    EXPECT_EQ(record.EndSent, 0);
}

TEST_F(GameAnalyticsServiceTest, ARefusedEndIsSentAgainByTheNextRun)
{
    StartRun();
    // Set after the start, so the init and the user event were accepted and only the end is
    // refused.
    mServer.SetResponder([this](const test::HttpRequest& request) {
        return request.mPath.find("/events") != std::string::npos ? test::HttpResponse{400, "{\"error\":1}"}
                                                                  : DefaultAnswer(request);
    });
    PlatformAnalytics::EndSession();
    EXPECT_TRUE(mLog.Contains("GameAnalytics end_session event response: 400"));
    SessionRecord record;
    ASSERT_TRUE(ReadSessionFile(record));
    // Only an accepted end sets the flag. Setting it on sending would lose the end for good, since
    // the next run would take the session for closed.
    EXPECT_EQ(record.EndSent, 0);

    PlatformAnalytics::Shutdown();
    mServer.SetResponder([this](const test::HttpRequest& request) { return DefaultAnswer(request); });
    mServer.ClearRequests();
    StartRun();
    const std::vector<std::string> events = Bodies("events");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(FieldOf(events[0], "category"), "session_end");
    EXPECT_EQ(FieldOf(events[1], "session_num"), "2");
}

TEST_F(GameAnalyticsServiceTest, ARestartInTheSameRunClearsTheEndFlag)
{
    StartRun();
    PlatformAnalytics::EndSession();
    PlatformAnalytics::StartSession();
    SessionRecord record;
    ASSERT_TRUE(ReadSessionFile(record));
    EXPECT_EQ(record.SessionNum, 2);
    // If the flag of the first session stayed set, the next run would not close the second one
    // after a kill.
    EXPECT_EQ(record.EndSent, 0);
}

TEST_F(GameAnalyticsServiceTest, WrongSizeOrCorruptSessionFilesAreIgnoredWithTheirLines)
{
    StartRun();
    PlatformAnalytics::Shutdown();
    // This file is intact and its session has no recorded end, so loading it would produce a
    // session_end event. Each damaged copy below must produce none.
    const std::string good = mFolder.Read(kSessionFileName);
    ASSERT_EQ(good.size(), 688u);
    // Recomputes the stored sum after a change, so that the bytes pass the checksum test and reach
    // the magic test behind it. It works on a copy and leaves its argument alone.
    const auto withChecksum = [](std::string bytes) {
        const uint32_t sum = Adler32(kAdler32Initial, reinterpret_cast<const uint8_t*>(bytes.data()), 4, 684);
        memcpy(bytes.data(), &sum, 4);
        return bytes;
    };
    std::string byteFlip = good;
    // Byte 200 lies within the summed range while the stored sum stays as it was, so the two no
    // longer agree.
    byteFlip[200] ^= 0x20;
    // The checksum's first byte changed (a fixed value would match a random session's sum one time in 256).
    std::string firstByte = good;
    firstByte[0] = static_cast<char>(good[0] ^ 0x5a);
    std::string badMagic = good;
    // Offset 4 is the first magic byte. With its top bit set it is negative as a signed char,
    // which is why the expected log line shows it widened to ffffff80.
    badMagic[4] = static_cast<char>(0x80);
    const struct
    {
        std::string mBytes;
        std::string mLine;
    } cases[] = {
        {good.substr(0, 687), "sandboxLastSession.ga has the wrong size 687, expecting 688, ignoring"},
        {good + "x", "sandboxLastSession.ga has the wrong size 689, expecting 688, ignoring"},
        {byteFlip, "sandboxLastSession.ga checksum mismatch, got "},
        {firstByte, "sandboxLastSession.ga checksum mismatch, got "},
        {withChecksum(badMagic), "sandboxLastSession.ga magic bytes mismatch, got ffffff80 61 76 02"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.mLine);
        mFolder.Write(kSessionFileName, entry.mBytes);
        mServer.ClearRequests();
        mLog.Clear();
        StartRun();
        EXPECT_TRUE(mLog.Contains(entry.mLine));
        const std::vector<std::string> events = Bodies("events");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(FieldOf(events[0], "category"), "user");
        // An ignored file also gives no earlier number to count on from, so numbering starts again
        // at 1.
        EXPECT_EQ(FieldOf(events[0], "session_num"), "1");
        PlatformAnalytics::Shutdown();
    }
}

TEST_F(GameAnalyticsServiceTest, InitAnswersAreReadAsTheCollectorWritesThem)
{
    // The reader is lenient in form: it takes "=" for ":", bare names, and a number from the
    // leading digits of a string, so "42x" gives 42. Times beyond 32 bits are clamped to the
    // nearest limit. It refuses a nested object, an unclosed array, a missing separator, and text
    // that is empty or not an object.
    const struct
    {
        const char* mText;
        bool mAccepted;
        int64_t mServerTime;  // -1: left alone
    } cases[] = {
        {"{\"enabled\":true,\"server_ts\":1700000123,\"flags\":[]}", true, 1700000123},
        {"{ enabled = true, server_ts = \"42x\", flags = [[1], [2, [3]]] }", true, 42},
        {"{\"enabled\":true}", true, -1},
        {"{}", true, -1},
        {"{\"server_ts\":-7}", true, -7},
        {"{\"config\":{\"a\":1}}", false, -1},
        {"{\"flags\":[1,2", false, -1},
        {"{\"enabled\" true}", false, -1},
        {"{\"text\":\"\"\"raw\"\"\"}", false, -1},
        {"[]", false, -1},
        {"", false, -1},
        {"{\"server_ts\":99999999999999999999999}", true, INT32_MAX},
        {"{\"server_ts\":-99999999999}", true, INT32_MIN},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.mText);
        // No case sends -1, so finding it afterwards shows that the reader left the argument
        // untouched.
        int64_t serverTime = -1;
        EXPECT_EQ(GameAnalyticsService::ReadInitAnswer(entry.mText, serverTime), entry.mAccepted);
        // After a refusal the server time is left unchecked, so callers should not rely on it.
        if (entry.mAccepted)
        {
            EXPECT_EQ(serverTime, entry.mServerTime);
        }
    }
}

TEST_F(GameAnalyticsServiceTest, AnswersWithoutServerTimeUseTheLocalClock)
{
    mServer.SetResponder([](const test::HttpRequest&) { return test::HttpResponse{200, "{\"enabled\":true}"}; });
    StartRun();
    ASSERT_EQ(Bodies("events").size(), 1u);
    // Without a server time there is no shift, and the event carries the plain local start time.
    EXPECT_EQ(FieldOf(Bodies("events")[0], "client_ts"), std::to_string(test::kAnalyticsTestStartTime));
}

TEST_F(GameAnalyticsServiceTest, FailedOrMalformedInitAnswersStartNoSession)
{
    // The two ways to fail: an error status, whatever the body, and a success status with a body
    // the reader refuses.
    const struct
    {
        int mStatus;
        const char* mBody;
        const char* mLine;
    } cases[] = {
        {400, "{}", "GameAnalytics init failed with response code: 400"},
        {200, "{\"config\":{}}", "GameAnalytics not initialized, malformed JSON response: {\"config\":{}}"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.mLine);
        mServer.SetResponder(
            [&entry](const test::HttpRequest&) { return test::HttpResponse{entry.mStatus, entry.mBody}; });
        mServer.ClearRequests();
        StartRun();
        EXPECT_TRUE(mLog.Contains(entry.mLine));
        EXPECT_EQ(mServer.RequestCount(), 1u);
        EXPECT_FALSE(GameAnalyticsService::IsInitialized());
        // Twenty seconds exceed the heartbeat interval, so an open session would write its file
        // here. The check after the loop shows that none was written.
        PlatformAnalytics::Update(20.0f);
        PlatformAnalytics::EndSession();
        EXPECT_EQ(mServer.RequestCount(), 1u);
        PlatformAnalytics::Shutdown();
    }
    EXPECT_FALSE(std::filesystem::exists(SessionFilePath()));
}

TEST_F(GameAnalyticsServiceTest, AnUnreachableCollectorLogsTheTransferError)
{
    // Nothing answers on this port, so the transfer itself fails and there is no response code to
    // report.
    const std::string closed = "http://127.0.0.1:" + std::to_string(test::GetClosedLocalPort());
    SetEnv(kAnalyticsCollectorSetting, closed.c_str());
    StartRun();
    EXPECT_TRUE(mLog.Contains("GameAnalytics init failed with error: "));
    EXPECT_FALSE(GameAnalyticsService::IsInitialized());
    // The game key is part of the request path, so an error line that quoted the address would
    // give it away.
    EXPECT_FALSE(mLog.Contains(test::kAnalyticsTestGameKey));
}

TEST_F(GameAnalyticsServiceTest, WithoutCompleteKeysNothingIsSent)
{
    const struct
    {
        const char* mSetting;
        const char* mValue;
        const char* mLine;
    } cases[] = {
        {nullptr, nullptr, "GameAnalytics is off: no collector address and keys are set"},
        {kAnalyticsGameKeySetting, "0123456789ABCDEF0123456789ABCDEF",
         "GameAnalytics is off: VEL_ANALYTICS_GAME_KEY is not 32 lowercase hexadecimal digits"},
        {kAnalyticsSecretKeySetting, "short", "GameAnalytics is off: VEL_ANALYTICS_SECRET_KEY is not 40"},
        {kAnalyticsCollectorSetting, "file:///etc/passwd",
         "GameAnalytics is off: VEL_ANALYTICS_COLLECTOR is not an http or https address"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.mLine);
        if (entry.mSetting)
        {
            // All three settings are made valid first and then one is spoiled, so the logged
            // reason can only come from that one. The entry without a setting clears all three
            // instead.
            SetEnv(kAnalyticsCollectorSetting, mServer.Address().c_str());
            SetEnv(kAnalyticsGameKeySetting, test::kAnalyticsTestGameKey);
            SetEnv(kAnalyticsSecretKeySetting, test::kAnalyticsTestSecretKey);
            SetEnv(entry.mSetting, entry.mValue);
        }
        else
        {
            SetEnv(kAnalyticsCollectorSetting, nullptr);
            SetEnv(kAnalyticsGameKeySetting, nullptr);
            SetEnv(kAnalyticsSecretKeySetting, nullptr);
        }
        mLog.Clear();
        StartRun();
        EXPECT_EQ(mLog.Count("GameAnalytics is off"), 1u);
        EXPECT_TRUE(mLog.Contains(entry.mLine));
        if (entry.mValue)
        {
            // The line names the setting but must not repeat its value, which could be a real key
            // with a typing error.
            EXPECT_FALSE(mLog.Contains(entry.mValue));
        }
        PlatformAnalytics::EndSession();
        PlatformAnalytics::Shutdown();
        EXPECT_EQ(mServer.RequestCount(), 0u);
    }
}

TEST_F(GameAnalyticsServiceTest, SettingsComeFromThePerUserFileWhenTheEnvironmentHasNone)
{
    SetEnv(kAnalyticsCollectorSetting, nullptr);
    SetEnv(kAnalyticsGameKeySetting, nullptr);
    SetEnv(kAnalyticsSecretKeySetting, nullptr);
    // The file has a comment line, blanks around one of the equals signs and a closing slash on
    // the address; the run must still send its init and its user event.
    mFolder.Write("Orvane II/Services.cfg", std::string("# analytics\n") + kAnalyticsCollectorSetting + " = " +
                                                mServer.Address() + "/\n" + kAnalyticsGameKeySetting + "=" +
                                                test::kAnalyticsTestGameKey + "\n" + kAnalyticsSecretKeySetting +
                                                "=" + test::kAnalyticsTestSecretKey + "\n");
    StartRun();
    EXPECT_EQ(mServer.RequestCount(), 2u);
}

TEST_F(GameAnalyticsServiceTest, DisableEndsTheSessionAndSilencesLaterCalls)
{
    StartRun();
    PlatformAnalytics::Disable();
    // Disabling closes the open session first, so a second event joins the user event.
    EXPECT_EQ(Bodies("events").size(), 2u);
    EXPECT_TRUE(PlatformAnalytics::IsDisabled());

    PlatformAnalytics::EndSession();
    PlatformAnalytics::StartSession();
    PlatformAnalytics::Update(30.0f);
    PlatformAnalytics::Initialize(kLaunchPlatformNone, false);
    // The total stays at init, user event and session end. Not even a new Initialize brings the
    // service back.
    EXPECT_EQ(mServer.RequestCount(), 3u);
}

TEST_F(GameAnalyticsServiceTest, WrongStateCallsAreReported)
{
    test::AssertRecorder asserts;
    PlatformAnalytics::StartSession();
    EXPECT_TRUE(asserts.Saw("PlatformAnalytics is not initialized"));
    PlatformAnalytics::Initialize(kLaunchPlatformSteam, true);
    PlatformAnalytics::Initialize(kLaunchPlatformSteam, true);
    EXPECT_TRUE(asserts.Saw("PlatformAnalytics service already initialized"));
    // Initialize alone sends nothing; the init request waits for StartSession, and the call made
    // before Initialize was dropped.
    EXPECT_EQ(mServer.RequestCount(), 0u);
}

TEST_F(GameAnalyticsServiceTest, FieldValuesAreEscapedAndTheBuildCarriesItsParts)
{
    const std::string previous = ConfigOptions::BuildLabel;
    ConfigOptions::BuildLabel = "a\"b\\c\n";
    PlatformAnalytics::Initialize(kLaunchPlatformEpic, true);
    // The label is read during Initialize, so the global can be put back before the session starts
    // and the events still carry the changed text.
    ConfigOptions::BuildLabel = previous;
    PlatformAnalytics::StartSession();
    const std::vector<std::string> events = Bodies("events");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("\"build\":\"Linux Dev  a\\\"b\\\\c\\n "), std::string::npos) << events[0];
    EXPECT_NE(events[0].find("M\",\"custom_01\":\"diesel\",\"session_id\":"), std::string::npos) << events[0];
}

TEST_F(GameAnalyticsServiceTest, AnAnswerTooLargeForTheArenaAbandonsTheTransfer)
{
    test::AssertRecorder asserts;
    mServer.SetResponder([](const test::HttpRequest&) {
        // The padding alone is larger than the 3071 bytes the arena can hand out, so a success
        // status must still end as a failed transfer.
        return test::HttpResponse{200, "{\"pad\":\"" + std::string(4000, 'x') + "\"}"};
    });
    StartRun();
    EXPECT_TRUE(asserts.Saw("Arena overflow: "));
    EXPECT_TRUE(mLog.Contains("GameAnalytics answer does not fit the request arena, transfer abandoned"));
    EXPECT_TRUE(mLog.Contains("GameAnalytics init failed with error: "));
    EXPECT_FALSE(GameAnalyticsService::IsInitialized());
}

TEST_F(GameAnalyticsServiceTest, TheArenaNeverHandsOutMoreThanItHolds)
{
    test::AssertRecorder asserts;
    GameAnalyticsService::ArenaReset();
    EXPECT_NE(GameAnalyticsService::ArenaAlloc(3000), nullptr);
    // 3000 + 71 = 3071 is the most the arena gives out; one byte more, 3000 + 72, is refused
    // below.
    EXPECT_NE(GameAnalyticsService::ArenaAlloc(71), nullptr);
    GameAnalyticsService::ArenaReset();
    EXPECT_NE(GameAnalyticsService::ArenaAlloc(3000), nullptr);
    EXPECT_EQ(GameAnalyticsService::ArenaAlloc(72), nullptr);
    EXPECT_TRUE(asserts.Saw("Arena overflow: 3000 + 72"));
    EXPECT_TRUE(GameAnalyticsService::ArenaOverflowed());
    // An overflow sticks. One byte would fit after the first 3000, yet it is refused until
    // ArenaReset clears the state.
    EXPECT_EQ(GameAnalyticsService::ArenaAlloc(1), nullptr);
    GameAnalyticsService::ArenaReset();
    EXPECT_NE(GameAnalyticsService::ArenaAlloc(3071), nullptr);
    EXPECT_EQ(GameAnalyticsService::GetArenaPos(), 3071u);
    GameAnalyticsService::ArenaReset();
}

TEST_F(GameAnalyticsServiceTest, Base64AndTheSignatureMatchPublishedVectors)
{
    const struct
    {
        const char* mBytes;
        const char* mText;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& entry : cases)
    {
        char text[16];
        // The text is terminated, but the returned length leaves the terminator out. The longest
        // case needs 8 characters and the terminator, well within the buffer.
        const size_t written =
            Base64Encode(reinterpret_cast<const uint8_t*>(entry.mBytes), strlen(entry.mBytes), text);
        EXPECT_EQ(std::string(text), entry.mText);
        EXPECT_EQ(written, strlen(entry.mText));
    }
    // RFC 4231, test case 2.
    const char* body = "what do ya want for nothing?";
    char authorization[GameAnalyticsService::kAuthorizationBytes];
    // An HMAC-SHA256 is 32 bytes, which Base64 writes as 11 groups of four characters, 44 with the
    // padding.
    EXPECT_EQ(GameAnalyticsService::MakeAuthorization("Jefe", {body, strlen(body)}, authorization), 44u);
    EXPECT_STREQ(authorization, "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=");
}

TEST_F(GameAnalyticsServiceTest, GzipMembersInflateToTheBody)
{
    // The empty body counts too: it must give a complete gzip member that inflates to nothing.
    for (const std::string& body : {std::string(), std::string("{\"a\":1}"), std::string(900, 'q')})
    {
        GameAnalyticsService::ArenaReset();
        AnalyticsBody compressed;
        ASSERT_TRUE(GameAnalyticsService::GzipCompress({body.data(), body.size()}, compressed));
        EXPECT_EQ(test::AnalyticsGunzip(std::string(compressed.mData, compressed.mLength)), body);
    }
    GameAnalyticsService::ArenaReset();
}

TEST_F(GameAnalyticsServiceTest, UuidsAreVersionFourInTheirTextForm)
{
    uint8_t uuid[kUuidBytes];
    ASSERT_TRUE(NewUuid(uuid));
    // The version is the upper half of byte 6, and the variant is the top two bits of byte 8,
    // binary 10. In the text these decide the characters at positions 14 and 19, the latter being
    // 8, 9, a or b.
    EXPECT_EQ(uuid[6] >> 4, 4);
    EXPECT_EQ(uuid[8] >> 6, 2);
    // Fixed bytes make the layout checkable: groups of 4, 2, 2, 2 and 6 bytes in their given
    // order, in lowercase with hyphens between them.
    const uint8_t fixed[kUuidBytes] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x46, 0x77,
                                       0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    char text[kUuidTextBytes];
    FormatUuid(fixed, text);
    EXPECT_STREQ(text, "00112233-4455-4677-8899-aabbccddeeff");
}

}  // namespace
}  // namespace vel
