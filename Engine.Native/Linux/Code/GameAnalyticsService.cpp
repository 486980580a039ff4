/*
 * Reports one play session to the collector: it fills a session record at startup, opens the
 * session, refreshes the time of last activity and sends the end event. The main-thread methods
 * only queue jobs; each job takes Db.Lock, empties the arena and builds its request body there
 * through successive writes. Initialize must come first, because it creates the lock and loads the
 * settings. Heartbeats and the end event are queued only after InitSessionJob has set Initialized,
 * so a session that never opened sends neither.
 */
#include "Linux/Code/GameAnalyticsService.h"

#include "Code/CodeVersion.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/DateTime.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Linux/Code/ExternalSettings.h"
#include "Linux/Code/GameAnalyticsDb.h"
#include "Linux/Code/PlatformIdentity.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/SystemInfo.h"
#include "ThirdParty/SjsonTokenizer.h"

#include <cctype>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>

namespace vel
{

AnalyticsDb Db;

namespace
{
constexpr const char* kSdkVersion = "rest api v2";
constexpr const char* kPlatformName = "linux";
constexpr const char* kServerTimeKey = "server_ts";
constexpr int64_t kEventVersion = 2;

// Atomic because loading threads read the clock in the jobs while SetClock may replace it.
std::atomic<GameAnalyticsService::Clock> sClock{nullptr};

template <size_t N>
void CopyText(char (&target)[N], const std::string& text)
{
    // Cuts the text to N - 1 bytes and zeroes the whole rest, so the field is terminated and no
    // old bytes remain in a record that is checksummed and stored as raw bytes.
    const size_t length = text.size() < N - 1 ? text.size() : N - 1;
    memcpy(target, text.data(), length);
    memset(target + length, 0, N - length);
}

bool IsLowerHex(const std::string& text, size_t length)
{
    if (text.size() != length)
        return false;
    for (char c : text)
    {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

const char* GetStoreTag(LaunchPlatform launchPlatform)
{
    switch (launchPlatform)
    {
    case kLaunchPlatformSteam: return "steam";
    case kLaunchPlatformEpic: return "diesel";
    default: return "exe";
    }
}

// "linux" and the numeric part of the kernel's release ("linux 6.1.0" for "6.1.0-18-amd64").
std::string GetOsVersionText()
{
    const std::string release = SystemInfo::GetKernelRelease();
    size_t end = 0;
    while (end < release.size() && (isdigit(static_cast<unsigned char>(release[end])) || release[end] == '.'))
        ++end;
    // A dot left at the end by the scan is dropped, so "6.1.-rc" gives "linux 6.1"; a release that
    // does not start with a digit gives "linux 0".
    while (end > 0 && release[end - 1] == '.')
        --end;
    return std::string(kPlatformName) + " " + (end > 0 ? release.substr(0, end) : std::string("0"));
}

std::string GetDeviceName()
{
    // Empty while there is no initialised device. Initialize asks once, so a device that comes up
    // later does not reach the record.
    GpuDevice* device = ForgeRenderer::IsLoaded() ? ForgeRenderer::GetRenderer() : nullptr;
    return device && device->IsInitialised() ? device->GetAdapterInfo().mName : std::string();
}

// The value's leading decimal number as a signed 32-bit count of seconds; a number beyond that
// range saturates instead of wrapping, so no clock offset built from it can overflow.
int64_t ReadLeadingNumber(const SjsonToken& token)
{
    uint32_t i = 0;
    bool negative = false;
    if (i < token.Length && (token.Text[i] == '-' || token.Text[i] == '+'))
        negative = token.Text[i++] == '-';
    int64_t value = 0;
    for (; i < token.Length && token.Text[i] >= '0' && token.Text[i] <= '9'; ++i)
    {
        value = value * 10 + (token.Text[i] - '0');
        // The limit is 2147483648, one above INT32_MAX, so the magnitude of INT32_MIN still
        // passes. Stopping at the first value beyond it keeps the 64-bit sum from overflowing:
        // "99999999999" stops at 9999999999 and returns 2147483647. Text without leading digits
        // returns 0.
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            break;
    }
    value = negative ? -value : value;
    return value < INT32_MIN ? INT32_MIN : (value > INT32_MAX ? INT32_MAX : value);
}

// Jobs queued one after the other may run in either order on the two loading threads: the time
// only moves forward, so an earlier heartbeat that runs late cannot take back a later time.
void StoreLastActivity(int64_t lastActivity)
{
    if (lastActivity > Db.Record.LastActivity)
        Db.Record.LastActivity = lastActivity;
}

// The result points into the arena and is not a copy, so it must be sent before the next
// ArenaReset.
AnalyticsBody BodySince(size_t start)
{
    return {reinterpret_cast<const char*>(Db.Arena.Buffer + start), GameAnalyticsService::GetArenaPos() - start};
}
}  // namespace

bool GameAnalyticsService::LoadAnalyticsSettings(AnalyticsSettings& settings)
{
    settings.mCollector = GetExternalSetting(kAnalyticsCollectorSetting);
    settings.mGameKey = GetExternalSetting(kAnalyticsGameKeySetting);
    settings.mSecretKey = GetExternalSetting(kAnalyticsSecretKeySetting);
    while (!settings.mCollector.empty() && settings.mCollector.back() == '/')
        settings.mCollector.pop_back();

    const char* problem = nullptr;
    const char* setting = nullptr;
    // The tests run in order and only the first problem is logged. With nothing set, no single
    // setting is named; a partial set falls through, so keys without a collector fail at the
    // address test.
    if (settings.mCollector.empty() && settings.mGameKey.empty() && settings.mSecretKey.empty())
        problem = "no collector address and keys are set";
    else if (settings.mCollector.rfind("https://", 0) != 0 && settings.mCollector.rfind("http://", 0) != 0)
        setting = kAnalyticsCollectorSetting, problem = "is not an http or https address";
    else if (HasSpaceOrControl(settings.mCollector))
        setting = kAnalyticsCollectorSetting, problem = "holds spaces or control characters";
    else if (!IsLowerHex(settings.mGameKey, 32))
        setting = kAnalyticsGameKeySetting, problem = "is not 32 lowercase hexadecimal digits";
    else if (!IsLowerHex(settings.mSecretKey, 40))
        setting = kAnalyticsSecretKeySetting, problem = "is not 40 lowercase hexadecimal digits";
    if (!problem)
        return true;
    VEL_LOG(kLogInfo, "GameAnalytics is off: %s%s%s", setting ? setting : "", setting ? " " : "", problem);
    // A rejected set is cleared whole, so no part of it stays behind in Db.Settings.
    settings = AnalyticsSettings();
    return false;
}

void GameAnalyticsService::Initialize(LaunchPlatform launchPlatform, bool scriptsModified)
{
    // Allows a second Initialize without a Shutdown between. No job may hold or wait for the old
    // lock at this point.
    if (Db.Lock.IsInitialised())
        Db.Lock.Destroy();
    Db.Initialized = false;
    Db.ServerTimeOffset = 0;
    Db.HeartbeatTimer = kHeartbeatSeconds;
    // The session count starts at 0 here; InitSessionJob later takes the previous count from the
    // session file.
    memset(&Db.Record, 0, sizeof(Db.Record));
    ArenaReset();
    Db.Lock.Init(kLockSpinCount, "Analytics");

    SessionRecord& record = Db.Record;
    CopyText(record.Custom[0], GetStoreTag(launchPlatform));
    CopyText(record.OsVersion, GetOsVersionText());
    CopyText(record.Manufacturer, SystemInfo::GetProcessorBrand());
    char build[256];
    // The "M" follows the code version without a space. The text is cut to this buffer first and
    // then to the record's field by CopyText.
    snprintf(build, sizeof(build), "%s %s %s %s %s%s", "Linux", "Dev", GetStoreBetaName().c_str(),
             ConfigOptions::BuildLabel.c_str(), GetCodeVersionString(), scriptsModified ? "M" : "");
    CopyText(record.Build, build);
    CopyText(record.Device, GetDeviceName());
    // CheckSessionFile compares these bytes when a later run reads the record back; without them
    // that run would ignore the file.
    memcpy(record.Magic, kSessionMagic, sizeof(kSessionMagic));
    CopyText(record.UserId, GetPlatformUserId());

    Db.Enabled = LoadAnalyticsSettings(Db.Settings);
}

void GameAnalyticsService::QueueStartSession()
{
    // With the feature off no job is queued, so Initialized stays false, and Update and
    // QueueEndSession do nothing either.
    if (Db.Enabled)
        LoadTaskScheduler.Submit([] { InitSessionJob(); });
}

void GameAnalyticsService::Update(float elapsedSeconds)
{
    if (!Db.Initialized)
        return;
    Db.HeartbeatTimer -= elapsedSeconds;
    if (Db.HeartbeatTimer >= 0.0f)
        return;
    // Restarts the full interval instead of carrying the remainder over, so one very long frame
    // leads to a single heartbeat and not a burst.
    Db.HeartbeatTimer = kHeartbeatSeconds;
    // The time is taken here and copied into the job, so a wait for a free loading thread does not
    // count as play time.
    const int64_t lastActivity = GetLocalTime() + Db.ServerTimeOffset;
    LoadTaskScheduler.Submit([lastActivity] { HeartbeatJob(lastActivity); });
}

void GameAnalyticsService::QueueEndSession()
{
    if (!Db.Initialized)
        return;
    const int64_t lastActivity = GetLocalTime() + Db.ServerTimeOffset;
    LoadTaskScheduler.Submit([lastActivity] { EndSessionJob(lastActivity); });
}

void GameAnalyticsService::Shutdown()
{
    // Cleared first, so later calls of Update and QueueEndSession return at once and queue nothing
    // that would need the lock.
    Db.Initialized = false;
    if (Db.Lock.IsInitialised())
        Db.Lock.Destroy();
}

// The order matters: the init answer supplies the clock, then the previous session is finished
// from its file, and only then does the new session's record replace that file.
void GameAnalyticsService::InitSessionJob()
{
    MutexLock lock(Db.Lock);
    ArenaReset();
    const int64_t requestTime = GetLocalTime();
    SessionRecord& record = Db.Record;

    WriteRaw("{ ");
    WriteStringField("user_id", record.UserId);
    WriteRaw(", ");
    WriteStringField("platform", kPlatformName);
    WriteRaw(", ");
    WriteStringField("os_version", record.OsVersion);
    WriteRaw(", ");
    WriteStringField("sdk_version", kSdkVersion);
    char salt[48];
    snprintf(salt, sizeof(salt), ", \"random_salt\":%d }", static_cast<int32_t>(requestTime));
    WriteRaw(salt);

    CollectorAnswer answer;
    PostToCollector("init", BodySince(0), answer);
    // A failed transfer or a code other than 200 returns before the session file is touched, so an
    // unsent end event stays stored for a later run.
    if (!answer.mTransferred)
    {
        VEL_LOG(kLogInfo, "GameAnalytics init failed with error: %s", answer.mError);
        return;
    }
    VEL_LOG(kLogInfo, "GameAnalytics init response: %d\n %s", static_cast<int>(answer.mCode), answer.mText);
    if (answer.mCode != 200)
    {
        VEL_LOG(kLogInfo, "GameAnalytics init failed with response code: %d", static_cast<int>(answer.mCode));
        return;
    }
    Db.Initialized = false;
    int64_t serverTime = 0;
    bool hasServerTime = false;
    {
        // INT64_MIN marks an answer without a server time. ReadLeadingNumber keeps its results
        // within 32 bits, so no answer can produce this value itself.
        int64_t read = INT64_MIN;
        if (!ReadInitAnswer(answer.mText, read))
        {
            VEL_LOG(kLogInfo, "GameAnalytics not initialized, malformed JSON response: %s", answer.mText);
            return;
        }
        hasServerTime = read != INT64_MIN;
        serverTime = read;
    }
    // Must be set before SendUserEvent, which refuses to run without it. A heartbeat queued from
    // here on waits for the lock until this job ends.
    Db.Initialized = true;

    // The answer's text lies in the arena, so it had to be read before this reset. The second
    // reset drops the stored record and its end event, which leaves the whole arena to the user
    // event.
    ArenaReset();
    ReadLastSession();
    ArenaReset();

    const int64_t now = GetLocalTime();
    // An answer without the collector's clock leaves the local clock as the session's clock.
    const int64_t offset = hasServerTime ? serverTime - now : 0;
    // With a server time of 1000600 and a local time of 1000000 the offset is 600 and the session
    // starts at 1000600. Update and QueueEndSession add the same offset, so start and last
    // activity are on one clock.
    Db.ServerTimeOffset = offset;
    // ReadLastSession has put the previous count here: a stored 7 becomes 8, and without a usable
    // file the first session is 1.
    record.SessionNum += 1;
    record.SessionStart = now + offset;
    record.LastActivity = record.SessionStart;
    record.EndSent = 0;

    uint8_t uuid[kUuidBytes];
    char uuidText[kUuidTextBytes] = {};
    // On failure the text stays zeroed and the session goes on with an empty id.
    if (!NewUuid(uuid))
        VEL_LOG(kLogError, "GameAnalytics could not make a session id: no random bytes");
    else
        FormatUuid(uuid, uuidText);
    CopyText(record.SessionId, uuidText);

    SendUserEvent();
    // Stored at once with EndSent 0, so if this run dies before its end event, the next one finds
    // the record and sends it.
    WriteLastSession(record);
}

// May run after EndSessionJob: the older time is then ignored and EndSent is left alone, so the
// rewritten file still says whether the end was accepted.
void GameAnalyticsService::HeartbeatJob(int64_t lastActivity)
{
    MutexLock lock(Db.Lock);
    ArenaReset();
    StoreLastActivity(lastActivity);
    WriteLastSession(Db.Record);
}

void GameAnalyticsService::EndSessionJob(int64_t lastActivity)
{
    MutexLock lock(Db.Lock);
    ArenaReset();
    StoreLastActivity(lastActivity);
    SendSessionEnd(Db.Record);
    // Written after sending, so the file holds the outcome; a refused event leaves EndSent 0.
    WriteLastSession(Db.Record);
}

bool GameAnalyticsService::SendUserEvent()
{
    if (!Db.Initialized)
    {
        VEL_REPORT("Db.Initialized", nullptr);
        return false;
    }
    const size_t start = GetArenaPos();
    WriteRaw("[{");
    WriteStringFieldComma("category", "user");
    AddDefaultAnnotations(Db.Record, Db.Record.SessionStart);
    WriteRaw("}]");
    return SendEvents("user", BodySince(start));
}

bool GameAnalyticsService::SendSessionEnd(SessionRecord& record)
{
    // Not always 0: for a record read from the file, that record already lies in the arena and the
    // body starts behind it.
    const size_t start = GetArenaPos();
    WriteRaw("[{");
    WriteStringFieldComma("category", "session_end");
    // A start of 1000600 and a last activity of 1000690 give a length of 90, and the event itself
    // is dated 1000690.
    WriteIntFieldComma("length", record.LastActivity - record.SessionStart);
    AddDefaultAnnotations(record, record.LastActivity);
    WriteRaw("}]");
    const bool accepted = SendEvents("end_session", BodySince(start));
    record.EndSent = accepted ? 1 : 0;
    return accepted;
}

// Has to write the last fields of an event, since session_id comes without a trailing comma and
// the caller closes the object right after it.
void GameAnalyticsService::AddDefaultAnnotations(const SessionRecord& record, int64_t clientTime)
{
    WriteStringFieldComma("device", record.Device);
    WriteIntFieldComma("v", kEventVersion);
    WriteStringFieldComma("user_id", record.UserId);
    WriteIntFieldComma("client_ts", clientTime);
    WriteStringFieldComma("sdk_version", kSdkVersion);
    WriteStringFieldComma("os_version", record.OsVersion);
    WriteStringFieldComma("manufacturer", record.Manufacturer);
    WriteStringFieldComma("platform", kPlatformName);
    WriteIntFieldComma("session_num", record.SessionNum);
    WriteStringFieldComma("build", record.Build);
    if (record.Custom[0][0] != '\0')
        WriteStringFieldComma("custom_01", record.Custom[0]);
    WriteStringField("session_id", record.SessionId);
}

bool GameAnalyticsService::ReadInitAnswer(const char* text, int64_t& serverTime)
{
    SjsonTokenizer tokenizer{text, strlen(text), text, 0};
    if (tokenizer.Next().Type != SjsonTokenType::ObjectStart)
        return false;
    SjsonToken token = tokenizer.Next();
    // Each round takes a key, the assignment and a value, which may be a string token or an array.
    // A nested object ends the walk and the answer is refused. The caller may use serverTime only
    // after true, as it can be set before a later part fails.
    while (token.Type == SjsonTokenType::String)
    {
        const SjsonToken key = token;
        token = tokenizer.Next();
        if (token.Type != SjsonTokenType::Assign)
            break;
        token = tokenizer.Next();
        if (token.Type == SjsonTokenType::String)
        {
            if (key.Equals(kServerTimeKey))
                serverTime = ReadLeadingNumber(token);
        }
        else if (token.Type == SjsonTokenType::ArrayStart)
        {
            // Array contents are skipped by counting brackets: "[[1],2]" takes the depth through
            // 1, 2, 1 and 0. Text that ends inside the array leaves the depth above 0.
            uint32_t depth = 1;
            while (depth > 0)
            {
                token = tokenizer.Next();
                if (token.Type == SjsonTokenType::ArrayStart)
                    ++depth;
                else if (token.Type == SjsonTokenType::ArrayEnd)
                    --depth;
                else if (token.Type == SjsonTokenType::EndOfText)
                    break;
            }
            if (depth > 0)
                break;
        }
        else
        {
            break;
        }
        token = tokenizer.Next();
    }
    // An empty object is accepted too, with serverTime untouched; text behind the closing brace is
    // not looked at.
    return token.Type == SjsonTokenType::ObjectEnd;
}

bool GameAnalyticsService::IsInitialized()
{
    return Db.Initialized;
}

bool GameAnalyticsService::IsEnabled()
{
    return Db.Enabled;
}

void GameAnalyticsService::GetSessionRecord(SessionRecord& record)
{
    // Before Initialize and after Shutdown there is no lock to take, and no job should be running,
    // so a plain copy is enough.
    if (!Db.Lock.IsInitialised())
    {
        memcpy(&record, &Db.Record, sizeof(record));
        return;
    }
    MutexLock lock(Db.Lock);
    memcpy(&record, &Db.Record, sizeof(record));
}

void GameAnalyticsService::SetClock(Clock clock)
{
    sClock = clock;
}

int64_t GameAnalyticsService::GetLocalTime()
{
    // Read once into a local, so a SetClock(nullptr) between the test and the call cannot lead to
    // a call through null.
    const Clock clock = sClock;
    return clock ? clock() : static_cast<int64_t>(DateTime::GetCurrentUnixTime());
}

bool NewUuid(uint8_t (&uuid)[kUuidBytes])
{
    if (!SystemInfo::GetRandomBytes(uuid, kUuidBytes))
        return false;
    // The masks keep the low four bits here and the low six in byte 8: 0xff becomes 0x4f and 0xbf,
    // which leaves 122 random bits.
    uuid[6] = static_cast<uint8_t>((uuid[6] & 0x0f) | 0x40);  // version 4: random
    uuid[8] = static_cast<uint8_t>((uuid[8] & 0x3f) | 0x80);  // the standard variant
    return true;
}

void FormatUuid(const uint8_t (&uuid)[kUuidBytes], char (&text)[kUuidTextBytes])
{
    char* out = text;
    for (size_t i = 0; i < kUuidBytes; ++i)
    {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *out++ = '-';
        // The size 3 covers two digits and a NUL, which the next write replaces. 32 digits, 4
        // dashes and the final NUL fill the 37 bytes exactly.
        out += snprintf(out, 3, "%02x", uuid[i]);
    }
    *out = '\0';
}

}  // namespace vel
