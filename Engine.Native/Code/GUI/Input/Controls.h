#pragma once
// The rebindable controls: the start with the default bindings, the per-profile bindings file and
// the clean-up. Bindings, glyphs and the bindings screens come with input; until then these are
// stand-ins (ControlsLeastForm.cpp). Main thread only.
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
};

}  // namespace vel
