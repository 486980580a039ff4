#pragma once
// The store client: the calls the store integration (Linux/Code/SteamWrapper.h) makes into the
// store's client library, which does not exist on this platform. This is the null client: starting
// it fails, so the integration answers as absent. Its answers are plain data (StoreAnswers) that
// tests set to drive the paths a running store opens; the defaults are the null client's.
//
// - Interfaces are found only while the client runs (a successful Init until Shutdown), except those
//   the answers mark as missing; a query whose interface is missing answers empty.
// - Actions (stats requests, achievements, rich presence, the overlay, input frames, screenshot
//   hooks) change nothing here; each is handed as text to the one call recorder, sCallRecorder
//   ("SetAchievement <name>", "SetRichPresence <key> <value>", ...).
// - Callbacks are registered by id before or after Init; PostCallback queues one as the client
//   would, and RunCallbacks runs the queue on the calling thread, as the client's own pump does.
//
// Thread-safe: one lock guards the answers, the registrations and the queue; it is never held while
// a callback, the warning hook or the recorder runs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vel
{

enum class StoreInterface : uint8_t
{
    UserStats,
    Friends,
    Input,
    User,
    Utils,
    Apps,
    Screenshots,
    Controller,
    Count,
};

// The controller kinds the client tells apart. Unknown is its answer while it is still identifying
// a controller that was just connected.
enum class StoreInputType : int32_t
{
    Unknown = 0,
    StoreController,
    Xbox360,
    XboxOne,
    GenericGamepad,
    MobileTouch,
    PlayStation3,
    PlayStation4,
    PlayStation5,
    SwitchPro,
    SwitchJoyConPair,
    SwitchJoyConSingle,
    Handheld,
    Other,
};

// Callback ids of the client.
constexpr int32_t kStoreUserStatsReceived = 1101;
constexpr int32_t kStoreGameOverlayActivated = 331;
// The client's result code for success.
constexpr int32_t kStoreResultOk = 1;
// The longest beta-branch name the client hands out, with its terminator.
constexpr uint32_t kStoreBetaNameBytes = 128;

struct StoreCallbackData
{
    int32_t mId = 0;
    uint64_t mGameId = 0;  // stats received: the game the stats belong to
    int32_t mResult = 0;   // stats received: kStoreResultOk or an error code
    bool mActive = false;  // overlay: shown (true) or hidden
};

using StoreCallbackHandler = std::function<void(const StoreCallbackData& data)>;
// The client's warning messages: severity 0 is a notice, anything else a warning.
using StoreWarningHook = void (*)(int32_t severity, const char* text);
using StoreCallRecorder = std::function<void(const std::string& call)>;

struct StoreAnswers
{
    // What starting the client returns; non-zero is a failure.
    int32_t mInitResult = 1;
    // Interfaces the lookup misses even while the client runs: bit (1 << StoreInterface).
    uint32_t mMissingInterfaces = 0;
    bool mInputStarts = true;
    uint64_t mUserId = 0;
    uint32_t mAppId = 0;
    bool mOnHandheld = false;
    bool mInBigPicture = false;
    bool mOverlayEnabled = false;
    std::string mUiLanguage;
    std::string mPersonaName;
    // The beta branch the game runs from; empty when it runs from none.
    std::string mBetaName;
    uint32_t mServerTime = 0;  // Unix time
    // The controller handle of each gamepad index; 0 or a missing entry is no controller.
    std::vector<uint64_t> mControllerHandles;
    // The input type answered for a handle, one entry per question; the last entry repeats, and
    // no entry answers StoreInputType::Unknown.
    std::vector<StoreInputType> mInputTypes;
    std::vector<uint64_t> mConnectedControllers;
};

class StoreClient
{
public:
    // Starts the client: the answers' mInitResult, 0 on success.
    static int32_t Init();
    static void Shutdown();
    static bool IsRunning();
    static bool HasInterface(StoreInterface kind);
    // Runs the queued callbacks in the order they were posted.
    static void RunCallbacks();

    // A token for UnregisterCallback.
    static int32_t RegisterCallback(int32_t id, StoreCallbackHandler handler);
    static void UnregisterCallback(int32_t token);
    static void SetWarningMessageHook(StoreWarningHook hook);

    // Each of these needs its interface; without it the action is not taken and the query answers
    // empty (false, 0, empty text).
    static bool RequestCurrentStats();
    static bool SetAchievement(const char* name);
    static bool StoreStats();
    static bool SetRichPresence(const char* key, const char* value);
    static void ActivateGameOverlayToWebPage(const char* address);
    static std::string GetPersonaName();
    static bool InitInput(bool explicitlyCallRunFrame);
    static void RunInputFrame();
    static uint64_t GetControllerForGamepadIndex(int32_t index);
    static StoreInputType GetInputTypeForHandle(uint64_t handle);
    static int32_t GetConnectedControllers(uint64_t* handles, int32_t capacity);
    static uint64_t GetUserId();
    static uint32_t GetAppId();
    static bool IsOnHandheld();
    static bool IsInBigPictureMode();
    static bool IsOverlayEnabled();
    static std::string GetUiLanguage();
    static uint32_t GetServerRealTime();
    // True and the name (cut to kStoreBetaNameBytes - 1 characters) when the game runs from a beta
    // branch; false and an empty name otherwise.
    static bool GetCurrentBetaName(std::string& name);
    static void HookScreenshots(bool hook);

    // Test seams: the answers, a callback as the client would post it, a warning as the client
    // would send it. ResetAnswers restores the null client's answers and stops the client.
    static void SetAnswers(const StoreAnswers& answers);
    static StoreAnswers GetAnswers();
    static void ResetAnswers();
    static void PostCallback(const StoreCallbackData& data);
    static void EmitWarning(int32_t severity, const char* text);

    static StoreCallRecorder sCallRecorder;
};

// A user id is valid when its low 32 bits (the account number) are not zero and its top byte names
// one of the client's live universes (1 to 4).
bool IsValidStoreUserId(uint64_t id);

}  // namespace vel
