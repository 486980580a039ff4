#pragma once
// The registry of the 34 rebindable controls: their default bindings, the lookup by name id, the
// operations on all of them together, and each profile's controls file ("<profile>.ctrls" in the
// "Profiles" container of the local save device).
//
// - The controls are process-wide objects built before main; sControlsById maps the id of each
//   control's name to it once SetDefaultBindings (through Initialize) has run, and is empty again
//   after Shutdown. Controls carry mIndex 0 to 33 in registration order.
// - The defaults use the Switch layout of the face buttons when the first player's pad is of
//   model 5; at start-up no player exists, so they never do there.
// - A read controls file replaces the current bindings of the controls it names, and only while
//   the option LoadSavedControls is on and ControlsResetRevisionViewed has reached
//   ControlsResetRevision; the defaults stay as they are.
//
// Main thread only; the controls-file load writes the controls on a loading thread while the main
// thread waits for it. The glyph of the current controller style is still a stand-in
// (ControlsLeastForm.cpp).
#include "Code/Helpers/HashGuid.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vel
{

class BinaryLoadData;
class Control;

class Controls
{
public:
    // Keyed by the id of the control's name.
    using ControlMap = std::unordered_map<uint32_t, Control*>;

    static constexpr uint32_t kControlCount = 34;
    // The payload room of a controls file; the controls the key-mapping screen lists need well
    // under half of it.
    static constexpr size_t kControlsFileCapacity = 2048;

    // The default bindings of every control.
    static void Initialize();
    // Gives every control its default bindings and rebuilds the registry.
    static void SetDefaultBindings();
    // Rebuilds sControlsById in registration order, numbers the controls and adds their glyph
    // tokens to the GUI's token set.
    static void RegisterControls();
    // The default keys and mouse buttons, which also become the keyboard-and-mouse defaults.
    static void SetDefaultKeysAndMouse();
    // Null when no registered control has the id.
    static Control* GetControl(HashGuid id);
    // Enables every registered control again (a cleared world).
    static void EnableAll();
    static void RevertAllToDefaults();
    // Releases the controls' key storage and empties the registry.
    static void Shutdown();

    // Writes the profile's controls file with the records of `controlsToSave`, in order. Nothing
    // is written without a local save device, with AllowSaveLoad off, or when the records do not
    // fit the file's room (logged; the previous file stays).
    static void SaveControlsFile(const std::string& profileName, const std::vector<Control*>& controlsToSave);
    // Reads and applies the profile's controls file and waits for it (through App::WaitForJob when
    // `keepTicking`). 0 when no read was tried (no local save device, AllowSaveLoad off), else the
    // device's result: 1 missing or empty, 2 failed to open, 3 read.
    static uint8_t LoadControlsFile(const std::string& profileName, bool keepTicking);
    // Applies a read file from the reader's position (after the container header) to the controls
    // of `controlsById`. Stops at the first record the bytes left cannot hold; what it applied
    // before stays.
    static void ParseControlsFile(BinaryLoadData& reader, const ControlMap& controlsById);

    // The glyph of the same button in the current controller style when `glyph` is a gamepad glyph
    // texture; any other id unchanged. The data readers call it on the loading thread.
    static HashGuid TranslateGlyph(HashGuid glyph);

    static ControlMap sControlsById;
};

}  // namespace vel
