#pragma once
// The flag bits of a configuration option. They choose the settings file an option is written to,
// the settings-screen page that lists it, whether it survives a game reset, and more; bit 0x4000
// and the bits above kConfigOptionSecret mean nothing.
#include <cstdint>

namespace vel
{

enum ConfigOptionFlag : uint32_t
{
    kConfigOptionNone = 0x0,
    kConfigOptionNeverSaved = 0x1,     // never written to any settings file (wins over 0x2 and 0x8)
    kConfigOptionProfile = 0x2,        // written to the profile's file; player-style controls
    kConfigOptionKeepOnReset = 0x4,    // keeps its value across a game reset
    kConfigOptionGlobal = 0x8,         // written to the global file unless 0x2 is set; player style
    kConfigOptionNeedsRestart = 0x10,  // a change on the settings screen warns about a restart

    // Settings-screen categories. Controls, Language and Credits open screens of their own and no
    // option carries them.
    kConfigCategoryGameplay = 0x20,
    kConfigCategoryControls = 0x40,
    kConfigCategoryInterface = 0x80,
    kConfigCategoryGraphics = 0x100,
    kConfigCategoryAccessibility = 0x200,
    kConfigCategoryAudio = 0x400,
    kConfigCategoryLanguage = 0x800,
    kConfigCategoryCredits = 0x1000,
    kConfigCategoryEditor = 0x2000,
    kConfigCategoryPerformance = 0x8000,
    kConfigCategoryLogging = 0x10000,
    kConfigCategorySaves = 0x20000,
    kConfigCategoryCheats = 0x40000,
    kConfigCategoryOverlay = 0x80000,
    kConfigCategoryDebug = 0x100000,

    // A change by name away from the default marks the run as one in which debug tools were used.
    kConfigOptionMarksDebugToolsUsed = 0x200000,
    // Neither read from nor written to the profile and global files.
    kConfigOptionNotInSettingsFiles = 0x400000,
    // A secret (a store access token): its value is never written to a file nor shown in clear in
    // a log or dump. Options with this bit also carry kConfigOptionNeverSaved.
    kConfigOptionSecret = 0x800000,
};

}  // namespace vel
