#pragma once
// The start-up command line: the prototypes that the start-up function registers on its option
// set, in their order, and the switch aliases that map bare switches onto configuration options.
// The handlers write into a StartupArguments record that the caller owns and that must outlive
// every parse of the set (the set keeps references to it).
#include "Linux/Code/LaunchPlatform.h"

#include <string>

namespace vel
{

class OptionSet;

struct StartupArguments
{
    bool mWaitForDebugger = false;
    bool mSkipZPass = false;
    bool mReset = false;
    bool mAlternateSaveMount = false;
    LaunchPlatform mLaunchPlatform = kLaunchPlatformNone;
    std::string mPlatformUserId;
    std::string mLanguageCode;
    std::string mStoreLocale;
    // Empty unless "c|content=" was given; the caller then keeps its default folder.
    std::string mContentDirectory;
    // "capture=STEP:PATH": a screenshot to PATH at the first frame drawn after update STEP; -1 for
    // none. "quitafter=STEP": the run ends after update STEP as a quit signal ends it; -1 for none.
    // For checking the running game from a script.
    int64_t mCaptureStep = -1;
    std::string mCapturePath;
    int64_t mQuitAfterStep = -1;
};

// Registers the thirteen start-up prototypes, then the fourteen switch aliases, on `options`.
void AddStartupOptions(OptionSet& options, StartupArguments& arguments);

}  // namespace vel
