/*
 * Wraps the store client in one process-wide object that remembers whether the client was started.
 * Init sets that flag and Shutdown clears it; the callback pump, the input frame and achievements
 * test it, while most queries go straight to the client and rely on its own empty answers. Events
 * come back the other way: RunCallbacks lets the client call the two registered handlers, which
 * log stats results and pause the first player.
 */
#include "Linux/Code/SteamWrapper.h"

#include "Code/Helpers/DateTime.h"
#include "Code/Players/PlayerManager.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Thread.h"
#include "Platform/Store/StoreClient.h"

#include <cinttypes>

namespace vel
{
namespace
{
constexpr const char* kDefaultBetaName = "default";

void OnStoreWarning(int32_t severity, const char* text)
{
    // The text is passed as an argument and not as the format, so a percent sign in a store
    // message is printed as it is.
    VEL_LOG(severity == 0 ? kLogInfo : kLogError, "%s", text);
}

// The input system's model of a store controller kind; kGamepadModelNone for a kind it has none for.
int32_t ModelOfInputType(StoreInputType type)
{
    switch (type)
    {
    case StoreInputType::StoreController:
    case StoreInputType::Xbox360:
    case StoreInputType::XboxOne:
    case StoreInputType::GenericGamepad:
    case StoreInputType::MobileTouch:
        return kGamepadModelXbox;
    case StoreInputType::PlayStation4:
    case StoreInputType::PlayStation3:
        return kGamepadModelPlayStation;
    case StoreInputType::PlayStation5:
        return kGamepadModelPlayStation5;
    case StoreInputType::SwitchPro:
        return kGamepadModelSwitchPro;
    // Unknown lands here together with the kinds that have no model, so GetGamepadModel has to
    // look at the type itself to tell the two apart.
    default:
        return kGamepadModelNone;
    }
}
}  // namespace

SteamWrapper& SteamWrapper::Instance()
{
    static SteamWrapper sInstance;
    return sInstance;
}

SteamWrapper::SteamWrapper()
{
    // The lambdas capture nothing and reach the object through Instance when they run. The ids
    // returned here are kept because the destructor needs them to unregister.
    mStatsCallback = StoreClient::RegisterCallback(kStoreUserStatsReceived, [](const StoreCallbackData& data) {
        SteamWrapper::Instance().OnUserStatsReceived(data.mGameId, data.mResult);
    });
    mOverlayCallback = StoreClient::RegisterCallback(kStoreGameOverlayActivated, [](const StoreCallbackData& data) {
        SteamWrapper::Instance().OnGameOverlayActivated(data.mActive);
    });
}

SteamWrapper::~SteamWrapper()
{
    StoreClient::UnregisterCallback(mStatsCallback);
    StoreClient::UnregisterCallback(mOverlayCallback);
}

bool SteamWrapper::Init()
{
    // A repeated call must not start the client or request the stats again. After a failure the
    // flag is still false, so a later call makes a fresh attempt.
    if (mInitialized)
        return true;
    if (StoreClient::Init() != 0)
    {
        VEL_LOG(kLogError, "SteamAPI failed to initialize!");
        return false;
    }
    StoreClient::RequestCurrentStats();
    StoreClient::SetWarningMessageHook(&OnStoreWarning);
    if (StoreClient::InitInput(true))
        VEL_LOG(kLogInfo, "Steam Input initialized");
    else
        VEL_LOG(kLogError, "Steam Input failed to initialize!");
    mInitialized = true;
    return true;
}

bool SteamWrapper::Shutdown()
{
    // A second call returns false and does not shut the client down twice. The callbacks stay
    // registered, as they belong to the object and not to the started client.
    if (!mInitialized)
        return false;
    StoreClient::Shutdown();
    mInitialized = false;
    return true;
}

bool SteamWrapper::RunCallbacks()
{
    if (!mInitialized)
        return false;
    StoreClient::RunCallbacks();
    return true;
}

void SteamWrapper::RunInputFrame()
{
    if (mInitialized && StoreClient::HasInterface(StoreInterface::Input))
        StoreClient::RunInputFrame();
}

int32_t SteamWrapper::GetGamepadModel(int32_t gamepadIndex)
{
    const uint64_t handle = StoreClient::GetControllerForGamepadIndex(gamepadIndex);
    if (handle == 0)
        return kGamepadModelNone;
    // The time limit is measured on the clock and not by counting laps, because a sleep may last
    // longer than asked. At 16 ms a lap, the 750 ms are used up after about 47 laps.
    const uint64_t startUs = Clock::GetTimeUs();
    for (;;)
    {
        const StoreInputType type = StoreClient::GetInputTypeForHandle(handle);
        const int32_t model = ModelOfInputType(type);
        if (model != kGamepadModelNone)
            return model;
        // The store may need a few input frames to tell what a new controller is.
        Thread::Sleep(kGamepadModelWaitMs);
        // Without this call the client would get no input frame while the loop holds the calling
        // thread, and the type could stay unknown.
        StoreClient::RunInputFrame();
        const uint64_t spentMs = (Clock::GetTimeUs() - startUs) / 1000;
        // A type that is known but has no model will not improve with waiting, so only Unknown is
        // asked again. The type was read before the sleep; a controller identified during it is
        // seen on the next lap.
        if (type != StoreInputType::Unknown || spentMs >= kGamepadModelRetryMs)
            return kGamepadModelNone;
    }
}

bool SteamWrapper::GetSteamId(uint64_t& id)
{
    // Cleared first, so the caller finds 0 after any failure and not an old id.
    id = 0;
    if (!StoreClient::HasInterface(StoreInterface::User))
        return false;
    const uint64_t answer = StoreClient::GetUserId();
    if (!IsValidStoreUserId(answer))
        return false;
    id = answer;
    return true;
}

bool SteamWrapper::IsRunningOnSteamDeck()
{
    return StoreClient::IsOnHandheld();
}

bool SteamWrapper::IsInBigPictureMode()
{
    return StoreClient::IsInBigPictureMode();
}

bool SteamWrapper::IsOverlayEnabled()
{
    return StoreClient::IsOverlayEnabled();
}

void SteamWrapper::OpenWebPageInOverlay(const char* address)
{
    StoreClient::ActivateGameOverlayToWebPage(address);
}

bool SteamWrapper::SetRichPresence(const char* key, const char* value)
{
    return StoreClient::SetRichPresence(key, value);
}

void SteamWrapper::UnlockAchievement(const char* name)
{
    if (!mInitialized)
        return;
    StoreClient::SetAchievement(name);
    // SetAchievement only marks the achievement in the client's stats; this call sends them off to
    // be kept.
    StoreClient::StoreStats();
}

std::string SteamWrapper::GetUiLanguage()
{
    return StoreClient::GetUiLanguage();
}

std::string SteamWrapper::GetPersonaName()
{
    return StoreClient::GetPersonaName();
}

std::string SteamWrapper::GetBetaName()
{
    // Separates two cases that would otherwise look alike: empty text means there is no store to
    // ask, while "default" means the store answered that no beta branch is active.
    if (!StoreClient::HasInterface(StoreInterface::Apps))
        return {};
    std::string name;
    if (!StoreClient::GetCurrentBetaName(name))
        name = kDefaultBetaName;
    return name;
}

DateTime SteamWrapper::GetServerTimeUtc()
{
    DateTime time;
    time.SetFromUnixTimeUtc(StoreClient::GetServerRealTime());
    return time;
}

DateTime SteamWrapper::GetServerTimeLocal()
{
    DateTime time;
    time.SetFromUnixTimeLocal(StoreClient::GetServerRealTime());
    return time;
}

int32_t SteamWrapper::GetConnectedControllers(uint64_t* handles, int32_t capacity)
{
    return StoreClient::GetConnectedControllers(handles, capacity);
}

void SteamWrapper::HookScreenshots(bool hook)
{
    StoreClient::HookScreenshots(hook);
}

void SteamWrapper::OnUserStatsReceived(uint64_t gameId, int32_t result)
{
    // Success for this game's own id is silent and only a failure is logged. Stats of another game
    // id are just noted.
    if (gameId == StoreClient::GetAppId())
    {
        if (result != kStoreResultOk)
            VEL_LOG(kLogError, "[SteamWrapper] RequestStats - failed, %d\n", result);
        return;
    }
    VEL_LOG(kLogInfo, "[SteamWrapper] RequestStats - received stats for game: %" PRIu64 "\n", gameId);
}

void SteamWrapper::OnGameOverlayActivated(bool active)
{
    // Only the overlay's appearance matters here. Closing it does not resume the game.
    if (!active)
        return;
    // The game pauses while the overlay covers it.
    if (Player* player = PlayerManager::Instance().GetFirstPlayer())
        player->RequestPause();
}

}  // namespace vel
