/*
 * Registers the start-up options on an option set, then a table of bare switches that stand for
 * configuration options. Nothing is parsed here: the handlers run when the caller parses the set,
 * and most of them write into the caller's StartupArguments. An option that is absent, or a step
 * option whose text fails its checks, leaves the record as it was.
 */
#include "Linux/Code/StartupOptions.h"

#include "Code/Debug/AssetRecorder.h"
#include "Code/Debug/OptionSet.h"

#include <cstdlib>

namespace vel
{
namespace
{
struct SwitchAlias
{
    const char* mSwitch;
    const char* mOption;
    // True when giving the switch means the opposite of the option: windowed turns FullScreen off.
    bool mInvert;
};

constexpr SwitchAlias kSwitchAliases[] = {
    {"x", "X", false},
    {"y", "Y", false},
    {"windowed", "FullScreen", true},
    {"noborder", "NoBorder", false},
    {"nofixedstep", "NoFixedStep", false},
    {"deadzone", "DeadZone", false},
    {"kiosk", "KioskMode", false},
    {"log", "DebugLog", false},
    {"epicusername", "UserName", false},
    {"showlogfileerror", "ShowLogFileError", false},
    {"showdocumentspatherror", "ShowDocumentsPathError", false},
    {"disablescreensaver", "DisableScreenSaver", false},
    {"applydeadzone", "ApplyDeadZone", false},
    {"enableaudiodevicechangecallback", "EnableAudioDeviceChangeCallBack", false},
};
}  // namespace

void AddStartupOptions(OptionSet& options, StartupArguments& arguments)
{
    StartupArguments* target = &arguments;
    options.Add("l|lang=", "Set the game's language",
                [target](const std::string& value) { target->mLanguageCode = value; });
    options.Add("c|content=", "Directory to look for content in",
                [target](const std::string& value) { target->mContentDirectory = value; });
    options.Add("reset", "Don't try to load the save game.  Reset everything clean",
                [target](const std::string&) { target->mReset = true; });
    options.Add("waitfordebugger", "", [target](const std::string&) { target->mWaitForDebugger = true; });
    options.Add("skipzpass", "", [target](const std::string&) { target->mSkipZPass = true; });
    options.Add("alternatesavemount", "Save to a different location",
                [target](const std::string&) { target->mAlternateSaveMount = true; });
    options.Add("epiclocale=", "", [target](const std::string& value) { target->mStoreLocale = value; });
    // Besides keeping the id, this marks the launch as Epic. When several platform options are
    // given, the handler that runs last decides mLaunchPlatform.
    options.Add("epicuserid=", "", [target](const std::string& value) {
        target->mPlatformUserId = value;
        target->mLaunchPlatform = kLaunchPlatformEpic;
    });
    // The launcher's login token only marks the launch as Epic; the token itself is not kept.
    options.Add("AUTH_PASSWORD=", "", [target](const std::string&) { target->mLaunchPlatform = kLaunchPlatformEpic; });
    options.Add("steampowered", "", [target](const std::string&) { target->mLaunchPlatform = kLaunchPlatformSteam; });
    options.Add("recordassets", "Record asset usage", [](const std::string&) { AssetRecorder::Start(); });
    options.Add("capture=", "STEP:PATH: save a screenshot to PATH at the first frame drawn after update STEP",
                [target](const std::string& value) {
                    // The first colon splits the value, so the path may hold more of them:
                    // 120:/tmp/a:b.png gives step 120 and path /tmp/a:b.png.
                    const size_t colon = value.find(':');
                    char* end = nullptr;
                    const long long step = std::strtoll(value.c_str(), &end, 10);
                    // The number must end exactly at the colon, which rejects 12x:a.png, and a
                    // path must follow. A rejected value changes neither field, so step and path
                    // are set together or not at all.
                    if (colon == std::string::npos || end != value.c_str() + colon || step < 0 ||
                        colon + 1 == value.size())
                        return;
                    target->mCaptureStep = step;
                    target->mCapturePath = value.substr(colon + 1);
                });
    options.Add("quitafter=", "STEP: end the run after update STEP", [target](const std::string& value) {
        char* end = nullptr;
        const long long step = std::strtoll(value.c_str(), &end, 10);
        // strtoll reads empty text as 0 and leaves end on the terminator, so without the empty
        // test it would count as step 0. Text such as 12x stops early and is ignored.
        if (!value.empty() && end != nullptr && *end == '\0' && step >= 0)
            target->mQuitAfterStep = step;
    });

    for (const SwitchAlias& alias : kSwitchAliases)
        options.AddAlias(alias.mSwitch, alias.mOption, alias.mInvert);
}

}  // namespace vel
