#pragma once
// The store integration: the one object through which the game talks to the store's client
// (Platform/Store/StoreClient.h): start-up and shut-down, the per-frame callback pump, store input,
// the player's stats, achievements, rich presence, the overlay and a few queries.
//
// - The instance is made on first use (thread-safe) and lives until the process ends. Making it
//   registers the two callbacks (stats received, overlay shown or hidden), which run inside
//   RunCallbacks on the calling thread.
// - Init is called only when the game was started from the store. Operations that need a started
//   integration do nothing before Init or after Shutdown; the queries answer empty (false, -1,
//   empty text) whenever the client lacks the interface they need, which is always the case on
//   this platform's null client unless a test sets its answers.
// - Main thread only, except GetSteamId, which the save upload also calls on a loading thread.
//   GetGamepadModel may block its caller for up to kGamepadModelRetryMs while the store
//   identifies a controller.
#include <cstdint>
#include <string>

namespace vel
{

class DateTime;

// Gamepad models of the input system.
constexpr int32_t kGamepadModelNone = -1;
constexpr int32_t kGamepadModelPlayStation = 0;
constexpr int32_t kGamepadModelPlayStation5 = 1;
constexpr int32_t kGamepadModelXbox = 3;
constexpr int32_t kGamepadModelSwitchPro = 5;

constexpr uint32_t kGamepadModelWaitMs = 16;
constexpr uint32_t kGamepadModelRetryMs = 750;

class SteamWrapper
{
public:
    static SteamWrapper& Instance();

    // Starts the client; true when it runs (at once when it ran already). A failure logs
    // "SteamAPI failed to initialize!". A failing store input is logged and does not fail Init.
    bool Init();
    // True when the integration was started and is now shut down.
    bool Shutdown();
    // Runs the client's queued callbacks; false (and nothing runs) before Init.
    bool RunCallbacks();
    void RunInputFrame();
    // The input system's model of the gamepad the store reports at that index: kGamepadModelXbox
    // for store, Xbox, generic and touch controllers, kGamepadModelPlayStation for PlayStation 3
    // and 4, kGamepadModelPlayStation5, kGamepadModelSwitchPro, else kGamepadModelNone. A
    // controller of another kind costs one wait of kGamepadModelWaitMs and one input frame; one the
    // store does not know yet is asked again after each such wait for up to kGamepadModelRetryMs.
    int32_t GetGamepadModel(int32_t gamepadIndex);

    // True and the player's 64-bit store id when the store answers a valid one.
    bool GetSteamId(uint64_t& id);
    bool IsRunningOnSteamDeck();
    bool IsInBigPictureMode();
    bool IsOverlayEnabled();
    void OpenWebPageInOverlay(const char* address);
    bool SetRichPresence(const char* key, const char* value);
    // Marks the achievement and stores the player's stats; nothing before Init.
    void UnlockAchievement(const char* name);
    // The store's language name ("english", "schinese", ...).
    std::string GetUiLanguage();
    std::string GetPersonaName();
    // The beta branch the game runs from, "default" when none, empty without the store.
    std::string GetBetaName();
    // The store's server time; the epoch without the store.
    DateTime GetServerTimeUtc();
    DateTime GetServerTimeLocal();
    // Copies up to `capacity` controller handles; the count copied.
    int32_t GetConnectedControllers(uint64_t* handles, int32_t capacity);
    void HookScreenshots(bool hook);

    bool IsInitialized() const { return mInitialized; }

    // The callbacks, as the client runs them.
    void OnUserStatsReceived(uint64_t gameId, int32_t result);
    void OnGameOverlayActivated(bool active);

private:
    SteamWrapper();
    ~SteamWrapper();
    SteamWrapper(const SteamWrapper&) = delete;
    SteamWrapper& operator=(const SteamWrapper&) = delete;

    bool mInitialized = false;
    int32_t mStatsCallback = 0;
    int32_t mOverlayCallback = 0;
};

}  // namespace vel
