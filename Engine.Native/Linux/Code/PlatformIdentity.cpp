/*
 * Answers who the player is and where the game runs by first testing whether the recorded store
 * kind is Steam, then asking either SteamWrapper or a local source such as the option UserName,
 * the locale variables or the system clock. Two gates carry that choice: OnStore looks only at the
 * launch platform, while OnStartedStore also requires an initialized wrapper. The getters rewrite
 * sPlatformUserId and sUserLanguage without a lock, so they belong to one thread. The controller,
 * cursor and window calls go to SDL, with the controller calls also reported to the recorder.
 */
#include "Linux/Code/PlatformIdentity.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/DateTime.h"
#include "Code/Helpers/Localization/Language.h"
#include "Linux/Code/SteamWrapper.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/Log.h"

#include <SDL2/SDL.h>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <xxhash.h>

namespace vel
{

std::string sUserLanguage;
std::string sPlatformUserId = kUnknownPlatformUserId;
std::function<void(const std::string& call)> sControllerCallRecorder;

namespace
{
constexpr size_t kLocaleLanguageLength = 4;

// The first of the variables that decide the messages locale, as the C library reads them.
std::string_view UserLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        // An empty variable counts as unset, so LC_ALL="" falls through to LC_MESSAGES. The
        // returned view points into the environment, so it must be used before that variable
        // changes.
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return {};
}

bool OnStore()
{
    return GetStoreKind() == kLaunchPlatformSteam;
}

bool OnStartedStore()
{
    return OnStore() && SteamWrapper::Instance().IsInitialized();
}

std::string FormatId(uint64_t id)
{
    // Sixteen digits and the NUL. Short values are padded with zeros: 0xAB becomes
    // "00000000000000AB".
    char text[17];
    snprintf(text, sizeof(text), "%016" PRIX64, id);
    return text;
}
}  // namespace

std::string GetStoreName()
{
    switch (GetStoreKind())
    {
    case kLaunchPlatformSteam:
        return "Steam";
    case kLaunchPlatformEpic:
        return "Epic";
    case kLaunchPlatformNone:
        return "Unknown";
    default:
        return {};
    }
}

std::string GetPlatformUserName()
{
    if (OnStartedStore())
        return SteamWrapper::Instance().GetPersonaName();
    return ConfigOptions::UserName;
}

std::string GetPlatformUserId()
{
    if (OnStore())
    {
        uint64_t id = 0;
        if (SteamWrapper::Instance().GetSteamId(id))
            sPlatformUserId = FormatId(id);
        return sPlatformUserId;
    }
    const std::string& name = ConfigOptions::UserName;
    // The hash has no seed, so the same UserName gives the same id in every run, and changing the
    // option changes the id.
    sPlatformUserId = FormatId(XXH3_64bits(name.data(), name.size()));
    return sPlatformUserId;
}

std::string GetUserLanguage()
{
    std::string_view locale = UserLocaleName();
    // "ll_CC.codeset@modifier": the language is the part before the first '_', '.' or '@'.
    locale = locale.substr(0, locale.find_first_of("_.@"));
    // Tested after the cut, so that "C.UTF-8" is recognised as "C" too.
    if (locale == "C" || locale == "POSIX")
        locale = {};
    // Keeps at most four characters: "de" stays whole, while a long locale name such as "english"
    // is stored as "engl".
    sUserLanguage.assign(locale.substr(0, kLocaleLanguageLength));
    // A copy, so the store's language can replace the answer while sUserLanguage keeps the
    // system's.
    std::string result = sUserLanguage;
    if (OnStore())
    {
        const std::string storeLanguage = SteamWrapper::Instance().GetUiLanguage();
        VEL_LOG(kLogInfo, "%s", storeLanguage.c_str());
        auto found = Language::sStoreLanguageCodes.find(storeLanguage);
        if (found != Language::sStoreLanguageCodes.end())
            result = found->second;
    }
    return result;
}

std::string GetStoreBetaName()
{
    return OnStore() ? SteamWrapper::Instance().GetBetaName() : std::string();
}

void SetRichPresence(const char* key, const char* value)
{
    if (OnStartedStore())
        SteamWrapper::Instance().SetRichPresence(key, value);
}

void UnlockAchievement(const char* name)
{
    if (OnStartedStore())
        SteamWrapper::Instance().UnlockAchievement(name);
}

void SetTriggerEffect(int32_t controller, bool left, float strength, float start)
{
    if (sControllerCallRecorder)
    {
        std::string call = "SetTriggerEffect ";
        // std::to_string writes six decimals, so a strength of 0.5 is recorded as "0.500000".
        call.append(std::to_string(controller)).append(left ? " 1 " : " 0 ").append(std::to_string(strength));
        call.append(" ").append(std::to_string(start));
        sControllerCallRecorder(call);
    }
}

void SetLightBarColor(int32_t device, uint8_t red, uint8_t green, uint8_t blue)
{
    // The recorder is told before the device is checked, so calls for absent controllers are
    // recorded as well.
    if (sControllerCallRecorder)
    {
        std::string call = "SetLightBarColor ";
        call.append(std::to_string(device)).append(" ").append(std::to_string(red)).append(" ");
        call.append(std::to_string(green)).append(" ").append(std::to_string(blue));
        sControllerCallRecorder(call);
    }
    if (device < 0 || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
        return;
    // Only a controller the game opened is lit; an unopened device index names none.
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    if (controller != nullptr && SDL_GameControllerHasLED(controller) == SDL_TRUE)
        SDL_GameControllerSetLED(controller, red, green, blue);
}

DateTime GetCurrentDateTime()
{
    DateTime now;
    now.SetToLocalNow();
    if (OnStore())
    {
        DateTime server = SteamWrapper::Instance().GetServerTimeLocal();
        // Only a strictly later server time wins, so setting the local clock back does not take
        // the result below the server's time.
        if (server > now)
            return server;
    }
    return now;
}

std::string GetPlatformName()
{
    switch (GetStoreKind())
    {
    case kLaunchPlatformSteam:
        return "Steam Linux";
    case kLaunchPlatformEpic:
        return "Diesel Linux";
    default:
        return "Linux";
    }
}

bool GetStoreUserId(uint64_t& id)
{
    // Cleared first, so off the store the caller gets 0 and not its old value.
    id = 0;
    return OnStore() && SteamWrapper::Instance().GetSteamId(id);
}

bool SetCursorPosition(int32_t x, int32_t y)
{
    return SDL_WarpMouseGlobal(x, y) == 0;
}

void BringWindowToFront()
{
    if (SDL_Window* window = GetServiceWindow())
    {
        // Shown before it is raised, because SDL does not raise a hidden window.
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
    }
}

std::string GetCommandExecutable(const std::string& command)
{
    if (!command.empty() && command[0] == '"')
    {
        // For "/opt/my game/run" -x in quotes, the text between the quotes is returned with its
        // space. Without a closing quote the first-space rule below applies and the opening quote
        // stays in the result.
        const size_t close = command.find('"', 1);
        if (close != std::string::npos)
            return command.substr(1, close - 1);
    }
    return command.substr(0, command.find(' '));
}

}  // namespace vel
