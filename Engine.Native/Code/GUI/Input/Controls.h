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
// - Gamepad glyphs: sGamepadGlyphs maps a GamepadGlyphSet to the glyph id of each pad button that
//   has one; Initialize fills it, Shutdown empties it, and a lookup of a missing set or button gives
//   the empty id. The set follows the option ControlsStyle, or in the automatic style the model of
//   the first player's pad. Content names Xbox glyphs (set kGamepadGlyphsXbox); TranslateGlyph
//   shows them in the current style.
//
// Main thread only; the controls-file load writes the controls on a loading thread while the main
// thread waits for it, and the data readers translate glyphs and look up the weapons' controls on
// loading threads while nothing writes the glyph sets or the registry (both are filled before the
// data load is queued).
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

// The glyph sets of the controller styles.
enum GamepadGlyphSet : int32_t
{
    kGamepadGlyphsPlayStation = 0,
    kGamepadGlyphsXbox = 1,
    kGamepadGlyphsXboxOne = 2,
    kGamepadGlyphsSteam = 3,
    kGamepadGlyphsSwitch = 4,
};

class Controls
{
public:
    // Keyed by the id of the control's name.
    using ControlMap = std::unordered_map<uint32_t, Control*>;

    static constexpr uint32_t kControlCount = 34;
    // The payload room of a controls file; the controls the key-mapping screen lists need well
    // under half of it.
    static constexpr size_t kControlsFileCapacity = 2048;

    // The default bindings of every control, then the gamepad glyph sets.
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

    // Writes the profile's controls file with the records of `controlsToSave`, in order, also over
    // a file its last load found damaged. What it writes is the mapping the player saved, so once
    // it is on disk the backup the device held since such a load (the last good file) is no longer
    // held, and the next save backs it up. Nothing is written without a local save device, with
    // AllowSaveLoad off, or when the records do not fit the file's room (logged; the previous file
    // stays).
    static void SaveControlsFile(const std::string& profileName, const std::vector<Control*>& controlsToSave);
    // Reads and applies the profile's controls file and waits for it (through App::WaitForJob when
    // `keepTicking`). 0 when no read was tried (no local save device, AllowSaveLoad off), 1 when the
    // file is missing, 2 when it is damaged (it cannot be opened, is empty or does not read whole:
    // nothing of it applies, it is logged, and the device holds its backup until the player saves
    // controls of their own), 3 read.
    static uint8_t LoadControlsFile(const std::string& profileName, bool keepTicking);
    // Reads a file from the reader's position (after the container header): true when its records
    // fill the rest of the bytes exactly. Only then, and only while saved controls may apply, are
    // they applied to the controls of `controlsById`; a file that does not read whole is logged
    // and changes nothing.
    static bool ParseControlsFile(BinaryLoadData& reader, const ControlMap& controlsById);

    // The glyph of the same button in the current controller style when `glyph` is an Xbox glyph
    // texture; any other id unchanged. The data readers call it on the loading thread.
    static HashGuid TranslateGlyph(HashGuid glyph);
    // The button's glyph in the current style; the empty id when the style's set has none.
    static HashGuid GetGamepadGlyph(int32_t button);
    // The button's glyph for a controller model (-1 and unknown models read the Xbox set).
    static HashGuid GetGamepadGlyphForModel(int32_t button, int32_t model);
    // The button whose Xbox glyph is `glyph`; -1 when none.
    static int32_t FindGamepadButtonOfGlyph(HashGuid glyph);
    // Whether glyphs and prompts show the gamepad: the style says so, or in the automatic style the
    // player last used one.
    static bool IsGamepadStyle();
    static void SetGamepadActive(bool active);

    static ControlMap sControlsById;
    static std::unordered_map<int32_t, std::unordered_map<int32_t, HashGuid>> sGamepadGlyphs;
    static bool sGamepadActive;
};

}  // namespace vel
