/*
 * Holds the single connection to the chat client and publishes the player's activity through it.
 * Init creates the library core and hooks up its log and user events; RunCallbacks then pumps the
 * library, and SetRichPresence sends activities. mCore and mState change together, and the calls
 * that use the connection test both before touching the core. Shutdown deletes the core, after
 * which Init may run again.
 */
#include "Code/Discord/DiscordClient.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Linux/Code/ExternalSettings.h"
#include "Platform/Os/Log.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vel
{
namespace
{
int64_t GetApplicationId()
{
    const std::string text = GetExternalSetting(kPresenceApplicationIdSetting);
    // Parsing stops at the first character that is not a digit: "123x" gives 123, and text without
    // leading digits gives 0.
    return text.empty() ? 0 : strtoll(text.c_str(), nullptr, 10);
}

// Copies at most kPresenceTextBytes - 1 bytes, lower-cased when asked.
void CopyActivityText(char (&target)[kPresenceTextBytes], const char* text, bool lowerCase)
{
    size_t i = 0;
    // The cast keeps bytes above 127 from reaching tolower as negative values, for which its
    // behaviour is undefined.
    for (; text[i] != '\0' && i < kPresenceTextBytes - 1; ++i)
        target[i] = lowerCase ? static_cast<char>(tolower(static_cast<unsigned char>(text[i]))) : text[i];
    target[i] = '\0';
}

void OnLibraryMessage(PresenceLogLevel level, const char* message)
{
    // Levels other than error and warning, debug messages included, are logged as information.
    const uint32_t logLevel = level == PresenceLogLevel::Error     ? kLogError
                              : level == PresenceLogLevel::Warning ? kLogWarning
                                                                   : kLogInfo;
    VEL_LOG(logLevel, "[Discord SDK] %s", message);
}
}  // namespace

DiscordClient& DiscordClient::Instance()
{
    static DiscordClient instance;
    return instance;
}

bool DiscordClient::Init()
{
    mCore = nullptr;
    const int32_t result = PresenceCore::Create(GetApplicationId(), kPresenceCreateNoRequireClient, &mCore);
    if (result != kPresenceResultOk || !mCore)
    {
        // Covers a core handed back along with a failure code; deleting null does nothing.
        delete mCore;
        mCore = nullptr;
        if (result == kPresenceResultNotRunning)
        {
            VEL_LOG(kLogInfo, "[Discord SDK] Discord not running");
            mState = kStateNotRunning;
        }
        else
        {
            VEL_LOG(kLogInfo, "[Discord SDK] Discord init error: %d", result);
            mState = kStateStartupError;
        }
        return false;
    }
    mState = kStateConnected;
    mCore->SetLogHook(PresenceLogLevel::Debug, &OnLibraryMessage);
    // Capturing this is sound because the private constructor leaves Instance's static object as
    // the only client, and it lives until the process exits.
    mCore->OnCurrentUserUpdate([this] { OnCurrentUserUpdate(); });
    return true;
}

void DiscordClient::OnCurrentUserUpdate()
{
    mCore->GetCurrentUser(mCurrentUser);
    VEL_LOG(kLogInfo, "[Discord SDK] Current user updated: %s#%s", mCurrentUser.mUsername.c_str(),
            mCurrentUser.mDiscriminator.c_str());
    // Copied into the callback, which may run after this method has returned and mCurrentUser has
    // changed.
    const std::string name = mCurrentUser.mUsername;
    mCore->GetUser(mCurrentUser.mId, [name](int32_t result, const PresenceUser& user) {
        if (result == kPresenceResultOk)
            VEL_LOG(kLogInfo, "[Discord SDK] Got %s", user.mUsername.c_str());
        else
            VEL_LOG(kLogError, "[Discord SDK] Failed to get %s", name.c_str());
    });
}

void DiscordClient::RunCallbacks()
{
    if (mCore && mState == kStateConnected)
        mCore->RunCallbacks();
}

void DiscordClient::Shutdown()
{
    VEL_LOG(kLogInfo, "[Discord SDK] Shutting down!");
    mState = kStateNotRunning;
    // Harmless without a connection, since mCore is then null; clearing it afterwards keeps a
    // second Shutdown from deleting twice.
    delete mCore;
    mCore = nullptr;
}

void DiscordClient::SetRichPresence(const char* text)
{
    // Rejecting empty text also keeps text + 1 inside the string.
    if (mState != kStateConnected || !mCore || !text || text[0] == '\0')
        return;
    const char* key = text + 1;
    const char* displayText = GameDataManager::GetDisplayName(key);
    PresenceActivity activity;
    activity.mType = PresenceActivityType::Playing;
    // With "#Home", the key is "Home": the details show its display name, or "Home" itself when
    // there is none, and the large image is "home".
    CopyActivityText(activity.mDetails, displayText ? displayText : key, false);
    CopyActivityText(activity.mLargeImage, key, true);
    VEL_LOG(kLogInfo, "[Discord SDK] Setting rich presence: %s", activity.mDetails);
    // The outcome is only logged; a failed update is not sent again until the next call.
    mCore->UpdateActivity(activity, [](int32_t result) {
        VEL_LOG(kLogInfo, "[Discord SDK] %s updating activity!", result == kPresenceResultOk ? "Succeeded" : "Failed");
    });
}

}  // namespace vel
