#pragma once
// The operations that move option values between the registry and the running game: pushing the
// few options that need it into their systems, the reset that precedes every profile load, the
// re-application of the command line after every load, and the first reset at start-up with the
// option debug keys. System detection and the quality presets are in ConfigOptionPresets.h.
//
// Main thread, except RestoreAllDefaults and ApplyCommandLine when a profile load runs elsewhere;
// none takes a lock.
#include "Code/Debug/LeastForm.h"

namespace vel
{
namespace ConfigOptions
{
// Sees "Apply" for every call of Apply: the seam through which the screens that apply options are
// observed.
extern LeastFormCallRecorder sApplyRecorder;
// Language (when set and different from the current one, with the fonts reloaded for it), the
// z-pass cull radius and the audio volumes. Every other option is read by its users when needed.
void Apply();
// The developer defaults, then every option back to its default, then UserName from the system.
// No option holds a command-line value afterwards.
void RestoreAllDefaults();
// Replaces the registered defaults of thirteen Bool options with the developer's choice, so that
// resets restore them and the settings writers compare against them.
void SetDeveloperDefaults();
// Applies the stored command-line arguments again (so that they win over every settings file),
// then derives the save paths and the autoplay folder from their "Str" options when those are set.
// What it changes is recorded (ConfigOptionsCommandLine.h): the settings files never take it.
void ApplyCommandLine();
// Once, at start-up: RestoreAllDefaults, then the four option debug keys.
void Initialize();
}  // namespace ConfigOptions
}  // namespace vel
