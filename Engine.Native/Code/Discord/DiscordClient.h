#pragma once
// Rich presence in the desktop chat client: shows what the player is doing through the chat
// client's game library (Platform/Presence/PresenceClient.h). Optional and self-contained: nothing
// in the start-up, the main loop or the shut-down starts or calls it, so the game runs with it idle.
// Whoever wires it in calls Init once, RunCallbacks every frame, SetRichPresence on a change and
// Shutdown at the end. Main thread only; the library's events run inside RunCallbacks.
//
// States: kStateNotRunning (also after Shutdown), kStateConnected, kStateStartupError. Init moves
// from not running to connected, or stays not running / becomes a start-up error; Shutdown returns
// to not running from any state. RunCallbacks and SetRichPresence act only while connected.
#include "Platform/Presence/PresenceClient.h"

#include <cstdint>

namespace vel
{

// The external setting (Linux/Code/ExternalSettings.h) that holds the game's application id, a
// decimal number assigned by the chat service; 0 without it.
constexpr const char* kPresenceApplicationIdSetting = "VEL_PRESENCE_APPLICATION_ID";

class DiscordClient
{
public:
    static constexpr int32_t kStateNotRunning = 0;
    static constexpr int32_t kStateConnected = 1;
    static constexpr int32_t kStateStartupError = 2;

    static DiscordClient& Instance();

    // Connects to the chat client; false, with the reason logged, when it is not running or fails.
    bool Init();
    void RunCallbacks();
    void Shutdown();
    // `text` is a marker character followed by a text key: the activity shows the key's display
    // text as its details and the key in lower case as its large image.
    void SetRichPresence(const char* text);

    int32_t GetState() const { return mState; }
    const PresenceUser& GetCurrentUser() const { return mCurrentUser; }

private:
    DiscordClient() = default;
    DiscordClient(const DiscordClient&) = delete;
    DiscordClient& operator=(const DiscordClient&) = delete;

    void OnCurrentUserUpdate();

    PresenceCore* mCore = nullptr;
    PresenceUser mCurrentUser;
    int32_t mState = kStateNotRunning;
};

}  // namespace vel
