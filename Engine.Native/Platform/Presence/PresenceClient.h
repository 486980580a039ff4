#pragma once
// The presence client: the calls the presence integration (Code/Discord/DiscordClient.h) makes into
// the chat client's game library, which does not exist on this platform. This is the null library:
// creating a core answers kPresenceResultNotRunning, as when the chat client is not running. Its
// answers are plain data (PresenceAnswers) that tests set to drive the paths a running client opens;
// the defaults are the null library's.
//
// - Results of requests (user look-ups, activity updates), the current-user event and log messages
//   are queued and delivered only inside RunCallbacks, on the calling thread, as the library does.
// - Main thread only, like the integration; the answers are guarded so a test may set them anywhere.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vel
{

constexpr int32_t kPresenceResultOk = 0;
constexpr int32_t kPresenceResultNotRunning = 27;
// Creation flag: go on without the chat client instead of asking it to start.
constexpr uint64_t kPresenceCreateNoRequireClient = 1;
// Text fields hold this many bytes, terminator included.
constexpr size_t kPresenceTextBytes = 128;

enum class PresenceLogLevel : int32_t
{
    Error = 1,
    Warning,
    Info,
    Debug,
};

enum class PresenceActivityType : int32_t
{
    Playing = 0,
    Streaming,
    Listening,
    Watching,
};

struct PresenceUser
{
    int64_t mId = 0;
    std::string mUsername;
    std::string mDiscriminator;
    std::string mAvatar;
    bool mBot = false;
};

struct PresenceActivity
{
    PresenceActivityType mType = PresenceActivityType::Playing;
    char mDetails[kPresenceTextBytes] = {};
    char mLargeImage[kPresenceTextBytes] = {};
};

struct PresenceAnswers
{
    int32_t mCreateResult = kPresenceResultNotRunning;
    // With a user, the first RunCallbacks after creation reports the current user.
    bool mHasCurrentUser = false;
    PresenceUser mCurrentUser;
    int32_t mGetUserResult = kPresenceResultOk;
    int32_t mUpdateActivityResult = kPresenceResultOk;
    // Delivered to the log hook at the next RunCallbacks.
    std::vector<std::pair<PresenceLogLevel, std::string>> mLogMessages;
};

using PresenceLogHook = std::function<void(PresenceLogLevel level, const char* message)>;

class PresenceCore
{
public:
    // The answers' mCreateResult; on kPresenceResultOk `core` receives a new core the caller owns.
    static int32_t Create(int64_t applicationId, uint64_t flags, PresenceCore** core);
    ~PresenceCore();

    // Delivers what is queued: log messages, the current-user event, then request results.
    int32_t RunCallbacks();
    // Messages of `minLevel` and more severe ones reach the hook.
    void SetLogHook(PresenceLogLevel minLevel, PresenceLogHook hook);

    // User manager.
    void OnCurrentUserUpdate(std::function<void()> handler);
    int32_t GetCurrentUser(PresenceUser& user) const;
    void GetUser(int64_t userId, std::function<void(int32_t result, const PresenceUser& user)> callback);

    // Activity manager.
    void UpdateActivity(const PresenceActivity& activity, std::function<void(int32_t result)> callback);

    // Test seams: the answers (ResetAnswers restores the null library's) and the activities the
    // cores were asked to show, oldest first.
    static void SetAnswers(const PresenceAnswers& answers);
    static PresenceAnswers GetAnswers();
    static void ResetAnswers();
    static std::vector<PresenceActivity> GetActivities();

private:
    PresenceCore() = default;

    PresenceLogLevel mLogLevel = PresenceLogLevel::Error;
    PresenceLogHook mLogHook;
    std::function<void()> mCurrentUserHandler;
    bool mCurrentUserSent = false;
    std::vector<std::function<void()>> mPendingResults;
};

}  // namespace vel
