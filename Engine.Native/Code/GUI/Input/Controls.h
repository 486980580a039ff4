#pragma once
// The rebindable controls: the start with the default bindings, the per-profile bindings file,
// the clean-up and the gamepad glyph of the current controller style. Bindings, glyphs and the
// bindings screens come with input; until then these are stand-ins (ControlsLeastForm.cpp). Main
// thread only, except TranslateGlyph, which the data readers call on the loading thread.
#include "Code/Helpers/HashGuid.h"

#include <string>

namespace vel
{

class Controls
{
public:
    // Sets the default bindings.
    static void Initialize();
    // Reads `profileName`'s bindings file and waits for it (through App::WaitForJob when
    // `useWaitForJob`); false when no file was read, which leaves the defaults.
    static bool LoadControlsFile(const std::string& profileName, bool useWaitForJob);
    // Releases the binding lists.
    static void CleanUp();
    // The glyph of the same button in the current controller style when `glyph` is a gamepad glyph
    // texture; any other id unchanged.
    static HashGuid TranslateGlyph(HashGuid glyph);
};

}  // namespace vel
