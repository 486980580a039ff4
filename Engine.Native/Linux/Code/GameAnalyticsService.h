#pragma once
// The analytics client behind PlatformAnalytics (Code/Platform/PlatformAnalytics.h): it reports
// play sessions to the analytics collector over HTTPS (a signed, gzip-compressed JSON POST per
// request) and keeps the session in the file "sandboxLastSession.ga" (AnalyticsSessionRecord.h),
// and it uploads a save file over FTP with TLS for a sampled share of players.
//
// - Settings: the collector's address, its game key and secret key, and the upload server and its
//   account are external settings (ExternalSettings.h) named below. Without a complete and
//   well-formed set the feature is off, says so in one log line and sends nothing. No key,
//   password or request address is ever logged; the upload's password goes to the transfer's
//   login, never into its address.
// - Threads: Initialize, QueueStartSession, Update, QueueEndSession, QueueSaveUpload and Shutdown
//   run on the main thread. The session jobs run on LoadTaskScheduler and each holds the analytics
//   lock for its whole run, so they never overlap; values the main thread computes (the time of
//   the last activity) are handed to the job, which stores them under the lock. The upload job
//   shares nothing with them and takes no lock. Shutdown must come after the scheduler stopped.
// - The request arena: every request's body, its compressed copy and the answer are laid out in
//   one fixed arena of kArenaBytes, emptied when each job starts. An allocation that does not fit
//   is reported as an assertion and then abandons that request with a log line; nothing is ever
//   written past the arena.
#include "Linux/Code/LaunchPlatform.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct curl_slist;

namespace vel
{

struct SessionRecord;

// External setting names.
constexpr const char* kAnalyticsCollectorSetting = "VEL_ANALYTICS_COLLECTOR";
constexpr const char* kAnalyticsGameKeySetting = "VEL_ANALYTICS_GAME_KEY";
constexpr const char* kAnalyticsSecretKeySetting = "VEL_ANALYTICS_SECRET_KEY";
constexpr const char* kSaveUploadServerSetting = "VEL_SAVE_UPLOAD_SERVER";
constexpr const char* kSaveUploadAccountSetting = "VEL_SAVE_UPLOAD_ACCOUNT";

// The collector's base address (scheme and host, http or https) and its two keys: the game key,
// 32 lowercase hexadecimal digits, names the game in every request path; the secret key, 40
// lowercase hexadecimal digits, signs every body (its characters are the HMAC key).
struct AnalyticsSettings
{
    std::string mCollector;
    std::string mGameKey;
    std::string mSecretKey;
};

// The upload server (host and path, ending in '/') and the account's user name and password
// (the setting holds "user:password").
struct SaveUploadSettings
{
    std::string mServer;
    std::string mUser;
    std::string mPassword;
};

// A request body: bytes and their count (never counting a terminating NUL).
struct AnalyticsBody
{
    const char* mData = nullptr;
    size_t mLength = 0;
};

class GameAnalyticsService
{
public:
    static constexpr size_t kArenaBytes = 3072;
    static constexpr size_t kGzipFrameBytes = 18;  // 10-byte header, CRC-32 and length
    static constexpr size_t kAuthorizationBytes = 129;
    static constexpr float kHeartbeatSeconds = 10.0f;
    static constexpr uint32_t kLockSpinCount = 1500;
    static constexpr long kUploadTimeoutSeconds = 60;
    static constexpr uint64_t kUploadSamplingSequence = 0xda3e39cb94b95bdbull;
    static constexpr uint32_t kUploadDrawBound = 0x7fffffff;
    static constexpr int32_t kMaxCollectionRate = 100;

    // Settings, read fresh from the environment or the per-user file. False, after one log line
    // naming the missing or malformed setting (never its value), when the feature is off.
    static bool LoadAnalyticsSettings(AnalyticsSettings& settings);
    static bool LoadSaveUploadSettings(SaveUploadSettings& settings);

    // The session client.
    static void Initialize(LaunchPlatform launchPlatform, bool scriptsModified);
    static void QueueStartSession();
    static void Update(float elapsedSeconds);
    static void QueueEndSession();
    static void Shutdown();
    static void InitSessionJob();
    static void HeartbeatJob(int64_t lastActivity);
    static void EndSessionJob(int64_t lastActivity);
    static bool SendUserEvent();
    // Ends `record`'s session; its EndSent records whether the collector accepted the event.
    static bool SendSessionEnd(SessionRecord& record);
    static void AddDefaultAnnotations(const SessionRecord& record, int64_t clientTime);

    // The init answer: true when it is an object the client accepts. `serverTime` is set when it
    // holds "server_ts" and left alone otherwise. `text` is NUL-terminated.
    static bool ReadInitAnswer(const char* text, int64_t& serverTime);

    // The session file. WriteLastSession sets the checksum and replaces the file through a
    // temporary one. CheckSessionFile logs why stored bytes are not a usable record and returns
    // the record when they are.
    static void WriteLastSession(SessionRecord& record);
    static void ReadLastSession();
    static const SessionRecord* CheckSessionFile(const uint8_t* bytes, size_t size);

    // The transport. ArenaAlloc returns null once an allocation did not fit; the writers then
    // write nothing and the request is abandoned when it would be sent.
    static void* ArenaAlloc(size_t size);
    static void ArenaReset();
    static bool ArenaOverflowed();
    static size_t GetArenaPos();
    static void WriteRaw(const char* text);
    // Names and values are escaped as JSON strings.
    static void WriteStringField(const char* name, const char* value);
    static void WriteStringFieldComma(const char* name, const char* value);
    static void WriteIntFieldComma(const char* name, int64_t value);
    // A gzip member (fixed header, raw deflate at level 9, CRC-32 and length) in the arena.
    static bool GzipCompress(AnalyticsBody body, AnalyticsBody& compressed);
    // Base64 of HMAC-SHA256 of the body keyed with the secret key's characters (44 characters and
    // a NUL in `output`); the length written.
    static size_t MakeAuthorization(const char* secretKey, AnalyticsBody body, char (&output)[kAuthorizationBytes]);
    // Sets one POST up on a libcurl easy handle; the header list returned belongs to the caller.
    static curl_slist* BuildHeaders(void* handle, const char* url, AnalyticsBody body, const char* secretKey,
                                    bool gzipped);
    static size_t OnResponseData(char* data, size_t size, size_t count, void* user);
    static bool SendEvents(const char* name, AnalyticsBody body);

    // The save upload.
    static void QueueSaveUpload(const std::string& saveName);
    static void UploadSaveJob(const std::string& saveName);
    static bool UploadSave(const std::string& saveName);
    static size_t ReadUploadData(char* destination, size_t size, size_t count, void* cursor);
    static size_t OnUploadResponseData(char* data, size_t size, size_t count, void* text);
    // Whether the player with this store id is in the sample at `rate` percent (rates above 100
    // count as 100, rates below 1 take nobody); `draw` is the value the sample was decided on.
    static bool IsInUploadSample(uint64_t userId, int32_t rate, int32_t& draw);

    // State, for the application and tests.
    static bool IsInitialized();
    static bool IsEnabled();
    // A copy of the current record, taken under the lock.
    static void GetSessionRecord(SessionRecord& record);

    // Local Unix seconds; a test replaces the clock (null restores the system's).
    using Clock = int64_t (*)();
    static void SetClock(Clock clock);
    static int64_t GetLocalTime();
};

// RFC 4648 Base64 (standard alphabet, '=' padding) of `count` bytes, NUL-terminated; the
// characters written. `output` holds 4 * ceil(count / 3) + 1 bytes.
size_t Base64Encode(const uint8_t* bytes, size_t count, char* output);

constexpr size_t kUuidBytes = 16;
constexpr size_t kUuidTextBytes = 37;
// A random version-4 UUID; false when the system's random source fails.
bool NewUuid(uint8_t (&uuid)[kUuidBytes]);
// 36 lowercase characters with '-' after bytes 4, 6, 8 and 10.
void FormatUuid(const uint8_t (&uuid)[kUuidBytes], char (&text)[kUuidTextBytes]);

}  // namespace vel
