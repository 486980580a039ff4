// The gamepad glyph sets, the choice of set from the controller style, and the glyph of a control.
// Glyph ids are interned at each use rather than cached: the string-id table can be rebuilt while
// the process lives, and an id cached from the old table would name another text.
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Players/PlayerManager.h"

#include <cstring>

namespace vel
{

// Maps a glyph set number, then a GamepadButtonId, to a glyph id. Initialize fills it. While a set
// is absent, GetGamepadGlyphForModel answers an empty id and FindGamepadButtonOfGlyph answers -1.
std::unordered_map<int32_t, std::unordered_map<int32_t, HashGuid>> Controls::sGamepadGlyphs;
// Decides IsGamepadStyle only while the style is Auto; under the other styles the flag is still
// stored but has no effect.
bool Controls::sGamepadActive = false;

namespace
{
namespace Pad = GamepadButtonId;

// One button's glyph in the PlayStation, Xbox, Steam controller and Switch sets; the Xbox One set
// is the Xbox set with its own Start and Back.
struct GamepadGlyphRow
{
    int32_t mButton;
    // A null path in one of these columns means that the set has no picture for the button;
    // SetGlyph then leaves the button out of the set.
    const char* mPlayStation;
    const char* mXbox;
    const char* mSteam;
    const char* mSwitch;
};

// Each path in the Xbox column must stay unique, because FindGamepadButtonOfGlyph turns an Xbox
// glyph back into its button. The Steam and Switch columns could not serve for that: LeftStick and
// LeftThumbstick share one path in both. BigButton has a PlayStation picture only, so the other
// sets answer an empty id for it.
constexpr GamepadGlyphRow kGamepadGlyphRows[] = {
    {Pad::A, "Glyphs/PS4Controller/ps4ControllerX", "Glyphs/XboxController/FaceButton_A_Color",
     "Glyphs/SteamController/FaceButton_A_Color", "Glyphs/SwitchController/switchControllerA"},
    {Pad::B, "Glyphs/PS4Controller/ps4ControllerCircle", "Glyphs/XboxController/FaceButton_B_Color",
     "Glyphs/SteamController/FaceButton_B_Color", "Glyphs/SwitchController/switchControllerB"},
    {Pad::X, "Glyphs/PS4Controller/ps4ControllerSquare", "Glyphs/XboxController/FaceButton_X_Color",
     "Glyphs/SteamController/FaceButton_X_Color", "Glyphs/SwitchController/switchControllerX"},
    {Pad::Y, "Glyphs/PS4Controller/ps4ControllerTriangle", "Glyphs/XboxController/FaceButton_Y_Color",
     "Glyphs/SteamController/FaceButton_Y_Color", "Glyphs/SwitchController/switchControllerY"},
    {Pad::Start, "Glyphs/PS4Controller/ps4ControllerStart", "Glyphs/XboxController/xboxControllerStart",
     "Glyphs/SteamController/steamControllerStart", "Glyphs/SwitchController/switchControllerPlus"},
    {Pad::Back, "Glyphs/PS4Controller/ps4ControllerSelect", "Glyphs/XboxController/xboxControllerBack",
     "Glyphs/SteamController/steamControllerBack", "Glyphs/SwitchController/switchControllerMinus"},
    {Pad::BigButton, "Glyphs/PS4Controller/ps4ControllerTouch", nullptr, nullptr, nullptr},
    {Pad::LeftTrigger, "Glyphs/PS4Controller/ps4ControllerL2", "Glyphs/XboxController/xboxControllerLeftTrigger",
     "Glyphs/SteamController/steamControllerLeftTrigger", "Glyphs/SwitchController/switchControllerZL"},
    {Pad::RightTrigger, "Glyphs/PS4Controller/ps4ControllerR2", "Glyphs/XboxController/xboxControllerRightTrigger",
     "Glyphs/SteamController/steamControllerRightTrigger", "Glyphs/SwitchController/switchControllerZR"},
    {Pad::LeftShoulder, "Glyphs/PS4Controller/ps4ControllerL1", "Glyphs/XboxController/xboxControllerLeftShoulder",
     "Glyphs/SteamController/steamControllerLeftShoulder", "Glyphs/SwitchController/switchControllerL"},
    {Pad::RightShoulder, "Glyphs/PS4Controller/ps4ControllerR1", "Glyphs/XboxController/xboxControllerRightShoulder",
     "Glyphs/SteamController/steamControllerRightShoulder", "Glyphs/SwitchController/switchControllerR"},
    {Pad::LeftStick, "Glyphs/PS4Controller/ps4ControllerLeftThumbstickPress",
     "Glyphs/XboxController/xboxControllerLeftThumbstickPress", "Glyphs/SteamController/steamControllerLeftThumbstick",
     "Glyphs/SwitchController/switchControllerLS"},
    {Pad::RightStick, "Glyphs/PS4Controller/ps4ControllerRightThumbstickPress",
     "Glyphs/XboxController/xboxControllerRightThumbstickPress",
     "Glyphs/SteamController/steamControllerRightThumbstick", "Glyphs/SwitchController/switchControllerRS"},
    {Pad::DPadUp, "Glyphs/PS4Controller/ps4ControllerDPad_Up", "Glyphs/XboxController/xboxControllerDPad_Up",
     "Glyphs/SteamController/steamControllerDPad_Up", "Glyphs/SwitchController/switchControllerDPad_Up"},
    {Pad::DPadDown, "Glyphs/PS4Controller/ps4ControllerDPad_Down", "Glyphs/XboxController/xboxControllerDPad_Down",
     "Glyphs/SteamController/steamControllerDPad_Down", "Glyphs/SwitchController/switchControllerDPad_Down"},
    {Pad::DPadLeft, "Glyphs/PS4Controller/ps4ControllerDPad_Left", "Glyphs/XboxController/xboxControllerDPad_Left",
     "Glyphs/SteamController/steamControllerDPad_Left", "Glyphs/SwitchController/switchControllerDPad_Left"},
    {Pad::DPadRight, "Glyphs/PS4Controller/ps4ControllerDPad_Right", "Glyphs/XboxController/xboxControllerDPad_Right",
     "Glyphs/SteamController/steamControllerDPad_Right", "Glyphs/SwitchController/switchControllerDPad_Right"},
    {Pad::LeftThumbstick, "Glyphs/PS4Controller/ps4ControllerLeftThumbstick",
     "Glyphs/XboxController/xboxControllerLeftThumbstick", "Glyphs/SteamController/steamControllerLeftThumbstick",
     "Glyphs/SwitchController/switchControllerLS"},
    {Pad::RightThumbstick, "Glyphs/PS4Controller/ps4ControllerRightThumbstick",
     "Glyphs/XboxController/xboxControllerRightThumbstick", "Glyphs/SteamController/steamControllerRightThumbstick",
     "Glyphs/SwitchController/switchControlleRLS"},
};
// These two replace the Start and Back entries that Initialize first copies from the Xbox column.
constexpr const char* kXboxOneStartGlyph = "Glyphs/XboxController/xboxController_xb1_Start";
constexpr const char* kXboxOneBackGlyph = "Glyphs/XboxController/xboxController_xb1_Back";

// The models of the platform's pad table that have a set of their own.
constexpr int32_t kPlayStation4Model = 0;
constexpr int32_t kPlayStation5Model = 1;
constexpr int32_t kXboxModel = 2;
constexpr int32_t kXboxOneModel = 3;
constexpr int32_t kXboxSeriesModel = 4;
// Models without a constant here, including the -1 that GetGamepadGlyph starts from, get the Xbox
// set.
constexpr int32_t kSwitchProModel = 5;

// ControlsStyle's texts in the order of kControlsStyleNames.
enum ControlsStyleIndex : size_t
{
    // Each value is the position of its text in kControlsStyleNames, so reordering that table
    // means reordering these too.
    kStyleAuto = 0,
    kStyleKeyboardMouse = 1,
    kStyleTypeA = 2,
    kStyleTypeB = 3,
    kStyleTypeC = 4,
    // Stands for an option text that matches no name. It must stay above the table's last index,
    // or a real style would be taken for an unknown one.
    kStyleUnknown = 5,
};

// Compares the option's text anew on each call, so a changed ControlsStyle counts from the next
// glyph query on.
size_t CurrentStyleIndex()
{
    for (size_t index = 0; index < std::size(kControlsStyleNames); ++index)
    {
        if (ConfigOptions::ControlsStyle == kControlsStyleNames[index])
            return index;
    }
    return kStyleUnknown;
}

// Creates the set on first use and overwrites an entry that is already there; Initialize relies on
// the overwrite for the Xbox One buttons.
void SetGlyph(int32_t set, int32_t button, const char* path)
{
    if (path != nullptr)
        Controls::sGamepadGlyphs[set][button] = HashGuid::Intern(path);
}

struct KeyGlyph
{
    KeyCode mKey;
    const char* mPath;
};

// The index is the mouse button code: 0 is the left button, 1 the right, 2 the middle, and 5 and 6
// are the MiddleMouse_Up and MiddleMouse_Down pictures. Inserting an entry in the middle would
// shift the pictures of the codes after it.
constexpr const char* kMouseGlyphs[] = {
    "Glyphs/KeyboardMouse/LeftMouse", "Glyphs/KeyboardMouse/RightMouse",     "Glyphs/KeyboardMouse/MiddleMouse",
    "Glyphs/KeyboardMouse/MB4",       "Glyphs/KeyboardMouse/MB5",            "Glyphs/KeyboardMouse/MiddleMouse_Up",
    "Glyphs/KeyboardMouse/MiddleMouse_Down",
};

// Keys with a picture of their own. The left and right variants of Shift, Ctrl and Alt share one
// picture.
constexpr KeyGlyph kKeyGlyphs[] = {
    {KeyboardButtonId::Escape, "Glyphs/KeyboardMouse/Key_Esc"},
    {KeyboardButtonId::Space, "Glyphs/KeyboardMouse/Key_Space"},
    {KeyboardButtonId::Left, "Glyphs/KeyboardMouse/Key_Left"},
    {KeyboardButtonId::Right, "Glyphs/KeyboardMouse/Key_Right"},
    {KeyboardButtonId::Up, "Glyphs/KeyboardMouse/Key_Up"},
    {KeyboardButtonId::Down, "Glyphs/KeyboardMouse/Key_Down"},
    {KeyboardButtonId::Home, "Glyphs/KeyboardMouse/Key_Home"},
    {KeyboardButtonId::Delete, "Glyphs/KeyboardMouse/Key_Del"},
    {KeyboardButtonId::End, "Glyphs/KeyboardMouse/Key_End"},
    {KeyboardButtonId::PageUp, "Glyphs/KeyboardMouse/Key_PgUp"},
    {KeyboardButtonId::PageDown, "Glyphs/KeyboardMouse/Key_PgDn"},
    {KeyboardButtonId::Back, "Glyphs/KeyboardMouse/Key_Backspace"},
    {KeyboardButtonId::Tab, "Glyphs/KeyboardMouse/Key_Tab"},
    {KeyboardButtonId::Enter, "Glyphs/KeyboardMouse/Key_Enter"},
    {KeyboardButtonId::LeftShift, "Glyphs/KeyboardMouse/Key_Shift"},
    {KeyboardButtonId::RightShift, "Glyphs/KeyboardMouse/Key_Shift"},
    {KeyboardButtonId::LeftControl, "Glyphs/KeyboardMouse/Key_Ctrl"},
    {KeyboardButtonId::RightControl, "Glyphs/KeyboardMouse/Key_Ctrl"},
    {KeyboardButtonId::LeftAlt, "Glyphs/KeyboardMouse/Key_Alt"},
    {KeyboardButtonId::RightAlt, "Glyphs/KeyboardMouse/Key_Alt"},
};

// Scans the table for the key; a key without a row, such as a letter, gets the blank key picture.
HashGuid KeyGlyphOf(KeyCode key)
{
    for (const KeyGlyph& row : kKeyGlyphs)
    {
        if (row.mKey == key)
            return HashGuid::Intern(row.mPath);
    }
    return GetBlankKeyGlyph();
}

// Control::GetGlyph reports this scale with its pictures, and 1.0 when it hands back an empty id.
constexpr float kGlyphScale = 0.4f;
constexpr float kNoGlyphScale = 1.0f;
}  // namespace

// Sets the default bindings, then builds all five glyph sets from the rows. Running it again
// overwrites the same entries instead of adding duplicates.
void Controls::Initialize()
{
    SetDefaultBindings();
    for (const GamepadGlyphRow& row : kGamepadGlyphRows)
    {
        SetGlyph(kGamepadGlyphsPlayStation, row.mButton, row.mPlayStation);
        SetGlyph(kGamepadGlyphsXbox, row.mButton, row.mXbox);
        SetGlyph(kGamepadGlyphsXboxOne, row.mButton, row.mXbox);
        SetGlyph(kGamepadGlyphsSteam, row.mButton, row.mSteam);
        SetGlyph(kGamepadGlyphsSwitch, row.mButton, row.mSwitch);
    }
    // Must follow the loop, which has just stored the Xbox pictures for these two buttons; done
    // earlier, the loop would overwrite them.
    SetGlyph(kGamepadGlyphsXboxOne, Pad::Start, kXboxOneStartGlyph);
    SetGlyph(kGamepadGlyphsXboxOne, Pad::Back, kXboxOneBackGlyph);
}

// Picks the set from the pad model, then looks the button up in it. Models 0 and 1 share the
// PlayStation set, 3 and 4 the Xbox One set. An empty id means that the set lacks the button, as
// for BigButton with model 2.
HashGuid Controls::GetGamepadGlyphForModel(int32_t button, int32_t model)
{
    int32_t set = kGamepadGlyphsXbox;
    if (model == kPlayStation4Model || model == kPlayStation5Model)
        set = kGamepadGlyphsPlayStation;
    else if (model == kXboxModel)
        set = kGamepadGlyphsXbox;
    else if (model == kXboxOneModel || model == kXboxSeriesModel)
        set = kGamepadGlyphsXboxOne;
    else if (model == kSwitchProModel)
        set = kGamepadGlyphsSwitch;
    // Uses find rather than operator[], so that asking for an absent set or button does not insert
    // an empty entry.
    const auto glyphs = sGamepadGlyphs.find(set);
    if (glyphs == sGamepadGlyphs.end())
        return HashGuid();
    const auto glyph = glyphs->second.find(button);
    return glyph == glyphs->second.end() ? HashGuid() : glyph->second;
}

// The fixed styles TypeA, TypeB and TypeC name a model directly, whatever pad is connected. The
// remaining styles, keyboard and unknown texts included, ask for the model of the first player's
// pad.
HashGuid Controls::GetGamepadGlyph(int32_t button)
{
    // Stays -1 when there is no first player input, which leads to the Xbox set.
    int32_t model = -1;
    switch (CurrentStyleIndex())
    {
    case kStyleTypeA:
        model = kXboxOneModel;
        break;
    case kStyleTypeB:
        model = kPlayStation4Model;
        break;
    case kStyleTypeC:
        model = kSwitchProModel;
        break;
    default:
        if (const InputHandler* input = PlayerManager::Instance().GetFirstPlayerInput())
            model = PlatformInput::GetGamepadModel(input->GetGamepadIndex());
        break;
    }
    return GetGamepadGlyphForModel(button, model);
}

// Searches the Xbox set only and answers -1 for a glyph of another set. The map's order does not
// matter, since no two buttons of that set share a path.
int32_t Controls::FindGamepadButtonOfGlyph(HashGuid glyph)
{
    const auto xbox = sGamepadGlyphs.find(kGamepadGlyphsXbox);
    if (xbox == sGamepadGlyphs.end())
        return -1;
    for (const auto& row : xbox->second)
    {
        if (row.second == glyph)
            return row.first;
    }
    return -1;
}

// Swaps an Xbox glyph for the one of the current style. Under TypeB, the Xbox FaceButton_A_Color
// leads to Pad::A, then model 0, and so to ps4ControllerX. A glyph outside the Xbox set comes back
// unchanged, which also covers PlayStation or Switch glyphs that were already translated.
HashGuid Controls::TranslateGlyph(HashGuid glyph)
{
    const int32_t button = FindGamepadButtonOfGlyph(glyph);
    return button < 0 ? glyph : GetGamepadGlyph(button);
}

// Auto follows the last SetGamepadActive, and the keyboard style is never a pad style. An option
// text that matches no name falls into the default case and counts as a pad style.
bool Controls::IsGamepadStyle()
{
    switch (CurrentStyleIndex())
    {
    case kStyleAuto:
        return sGamepadActive;
    case kStyleKeyboardMouse:
        return false;
    default:
        return true;
    }
}

void Controls::SetGamepadActive(bool active)
{
    sGamepadActive = active;
}

// Fills all three outputs on every path; extraWidth is 0 throughout. A pad style looks only at the
// gamepad binding, the other case only at the mouse and key bindings.
void Control::GetGlyph(HashGuid& glyph, float& scale, float& extraWidth) const
{
    extraWidth = 0.0f;
    scale = kGlyphScale;
    if (Controls::IsGamepadStyle())
    {
        // Tested first because mGamepadButton carries a meaning only when the control has a pad
        // binding.
        if (!mHasGamepadButton)
        {
            glyph = GetUnknownButtonGlyph();
        }
        else if ((mGamepadButton >= Pad::Start && mGamepadButton <= Pad::RightStick) ||
                 mGamepadButton == Pad::BigButton)
        {
            glyph = Controls::GetGamepadGlyph(mGamepadButton);
        }
        else
        {
            // Buttons outside the range tested above yield no picture. That test depends on the
            // numeric order of the GamepadButtonId constants from Start to RightStick, so
            // renumbering them changes which controls show a glyph.
            glyph = HashGuid();
            scale = kNoGlyphScale;
        }
        return;
    }
    // A mouse binding wins over keys, and of several keys only the first is shown. A negative
    // code, or one of 7 and up, falls through to the keys.
    if (mMouseButton >= 0 && mMouseButton < static_cast<MouseButtonCode>(std::size(kMouseGlyphs)))
        glyph = HashGuid::Intern(kMouseGlyphs[mMouseButton]);
    else if (mKeys.empty())
        glyph = GetBlankKeyGlyph();
    else
        glyph = KeyGlyphOf(mKeys.front());
}

HashGuid GetUnknownButtonGlyph()
{
    return HashGuid::Intern("Glyphs/UnknownButton");
}

}  // namespace vel
