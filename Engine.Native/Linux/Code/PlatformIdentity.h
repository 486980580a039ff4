#pragma once
// Who and where the player is: the store the game was started from (GetStoreKind, recorded at
// start-up), the player's name, id and language, the store's beta branch, and the two store
// features scripts use (rich presence, achievements). Store answers come from the store
// integration (SteamWrapper.h) and are empty whenever it is not started. Main thread only, after
// InitWindowsService.
#include <cstdint>
#include <functional>
#include <string>

namespace vel
{

class DateTime;

// "Steam" (launch platform 0), "Epic" (1), "Unknown" (2), empty otherwise.
std::string GetStoreName();
// The store's persona name when the game runs on the started store; otherwise the option UserName.
std::string GetPlatformUserName();
// On the store: its user id as 16 upper-case hex digits when it answers a valid one, otherwise the
// last id obtained ("Unknown" before any). Elsewhere: the XXH3-64 hash of the option UserName in
// the same form. The text is kept in sPlatformUserId.
std::string GetPlatformUserId();
// The language code of the user's system locale (the ISO 639 part of LC_ALL, LC_MESSAGES or LANG,
// "de" for "de_DE.UTF-8"; empty when none is set or the locale is "C" or "POSIX"), kept in
// sUserLanguage. On the store, the code of the store's interface language replaces it when the
// language table knows that language.
std::string GetUserLanguage();
// On the store: its beta branch (at most 127 characters), "default" outside a beta, empty when the
// store is not available. Elsewhere empty.
std::string GetStoreBetaName();
// Store features; nothing unless the game runs on the started store.
void SetRichPresence(const char* key, const char* value);
void UnlockAchievement(const char* name);
// Controllers: an adaptive-trigger effect, which no controller offers on this platform (nothing
// happens), and the light-bar colour of the game controller opened at that device index (nothing
// without one, or when it has no light). Both are told to sControllerCallRecorder when it is set,
// as "SetTriggerEffect <controller> <left> <strength> <start>" and "SetLightBarColor <device> <red>
// <green> <blue>".
void SetTriggerEffect(int32_t controller, bool left, float strength, float start);
void SetLightBarColor(int32_t device, uint8_t red, uint8_t green, uint8_t blue);
extern std::function<void(const std::string& call)> sControllerCallRecorder;

// The current local date and time; on the store the later of it and the store's server time.
DateTime GetCurrentDateTime();
// "Linux", preceded by "Steam " for launch platform 0 and by "Diesel " for 1.
std::string GetPlatformName();
// True and the store's user id when the game runs on the store and the id is valid.
bool GetStoreUserId(uint64_t& id);
// Moves the system cursor to a point of the desktop; false when the system refuses.
bool SetCursorPosition(int32_t x, int32_t y);
// Shows the game window (InitWindowsService's) and raises it above the others.
void BringWindowToFront();
// The program of a command line: the text between its first pair of double quotes when it starts
// with one, else the text up to the first space, else the whole text.
std::string GetCommandExecutable(const std::string& command);

constexpr const char* kUnknownPlatformUserId = "Unknown";

extern std::string sUserLanguage;
extern std::string sPlatformUserId;

}  // namespace vel
