/*
 * Holds the control objects and the table of their defaults, and builds the lookup by name id from
 * them. SetDefaultBindings runs in three steps that depend on each other: the table gives each
 * control its name, gamepad button and categories, RegisterControls files the controls under those
 * names, and SetDefaultKeysAndMouse walks the registry to clear the keys before it adds the
 * default ones. The operations on all controls go through the registry, so they do nothing while
 * it is empty; Shutdown releases the key lists through the registration list instead.
 */
#include "Code/GUI/Input/Controls.h"

#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Players/PlayerManager.h"

#include <iterator>

namespace vel
{

// Holds plain pointers to the static controls below and owns none of them, so clearing it destroys
// no control.
Controls::ControlMap Controls::sControlsById;

namespace
{
namespace Key = KeyboardButtonId;
namespace Pad = GamepadButtonId;

constexpr int32_t kSwitchGamepadModel = 5;
// The registry makes room for this many buckets before it fills.
constexpr size_t kControlMapBuckets = 29;
// Table cells: the ordinary gamepad button also under the Switch layout, no key, no mouse button.
constexpr PadButtonCode kSame = -1;
constexpr KeyCode kNoKey = -1;
constexpr MouseButtonCode kNoMouse = kMouseButtonNone;

// The table of defaults and the registration list both take the addresses of these objects, so a
// new control needs an entry in each as well as a higher kControlCount.
Control sMoveUp;
Control sMoveDown;
Control sMoveLeft;
Control sMoveRight;
Control sAttack1;
Control sAttack2;
Control sAttack3;
Control sRush;
Control sSelect;
Control sConfirm;
Control sContinueText;
Control sCancel;
Control sMenuLeft;
Control sMenuRight;
Control sMenuUp;
Control sMenuDown;
Control sMenuInfo;
Control sRankDown;
Control sShout;
Control sSpecialInteract;
Control sExorcismLeft;
Control sExorcismRight;
Control sAdvancedTooltip;
Control sUse;
Control sGift;
Control sReroll;
Control sRarify;
Control sAssist;
Control sStart;
Control sCodex;
Control sInventory;
Control sItemPin;
Control sReportFeedback;
Control sTakeScreenshot;

// One row of the table of defaults. SetDefaultBindings reads all of it but the keys, which
// SetDefaultKeysAndMouse adds once the controls are registered.
struct ControlDefault
{
    Control* mControl;
    const char* mName;
    const char* mCategory;
    const char* mShareWith1;
    const char* mShareWith2;
    const char* mGlyphToken;
    PadButtonCode mGamepadButton;  // kPadButtonNone: the control has only a mouse default
    // kSame falls back to mGamepadButton, so only rows whose button differs under the Switch
    // layout name one here.
    PadButtonCode mSwitchGamepadButton;
    // The button of such a row still goes into the defaults; only its binding is switched off.
    bool mNoGamepadBinding;
    KeyCode mKeys[2];  // ascending; kNoKey ends the list
    // Button 0 is a real binding, as in the row of Attack2, so a row without a mouse default must
    // say kNoMouse.
    MouseButtonCode mMouseButton;
};

// In definition order; registration order is kControlRegistrationOrder. Columns: control, name,
// category, the two controls it may share a binding with, glyph token, gamepad button and its Switch
// layout counterpart, no gamepad binding by default, keys, mouse button.
// clang-format off
const ControlDefault kControlDefaults[] = {
    {&sMoveUp,          "MoveUp",          "World",    "",        "",       "{UP}", Pad::DPadUp,        kSame,  true,  {Key::KeyW,   kNoKey},         kNoMouse},
    {&sMoveDown,        "MoveDown",        "World",    "",        "",       "{DN}", Pad::DPadDown,      kSame,  true,  {Key::KeyS,   kNoKey},         kNoMouse},
    {&sMoveLeft,        "MoveLeft",        "World",    "",        "",       "{LT}", Pad::DPadLeft,      kSame,  true,  {Key::KeyA,   kNoKey},         kNoMouse},
    {&sMoveRight,       "MoveRight",       "World",    "",        "",       "{RT}", Pad::DPadRight,     kSame,  true,  {Key::KeyD,   kNoKey},         kNoMouse},
    {&sAttack1,         "Attack1",         "World",    "",        "",       "{A1}", Pad::B,             Pad::A, false, {Key::KeyQ,   kNoKey},         kNoMouse},
    {&sAttack2,         "Attack2",         "World",    "",        "",       "{A2}", Pad::X,             Pad::Y, false, {kNoKey,      kNoKey},         0},
    {&sAttack3,         "Attack3",         "World",    "",        "",       "{A3}", Pad::Y,             Pad::X, false, {kNoKey,      kNoKey},         1},
    {&sRush,            "Rush",            "World",    "",        "",       "{RU}", Pad::A,             Pad::B, false, {Key::Space,  Key::LeftShift}, kNoMouse},
    {&sSelect,          "Select",          "Menu",     "",        "",       "{SL}", Pad::A,             kSame,  false, {Key::Space,  kNoKey},         0},
    {&sConfirm,         "Confirm",         "Menu",     "",        "",       "{CF}", Pad::X,             kSame,  false, {Key::Enter,  kNoKey},         kNoMouse},
    {&sContinueText,    "ContinueText",    "Menu",     "",        "",       "{CT}", Pad::X,             kSame,  false, {Key::Space,  kNoKey},         kNoMouse},
    {&sCancel,          "Cancel",          "Menu",     "",        "",       "{CN}", Pad::B,             kSame,  false, {Key::Escape, kNoKey},         kNoMouse},
    {&sMenuLeft,        "MenuLeft",        "Menu",     "",        "",       "{ML}", Pad::LeftShoulder,  kSame,  false, {Key::Left,   kNoKey},         kNoMouse},
    {&sMenuRight,       "MenuRight",       "Menu",     "",        "",       "{MR}", Pad::RightShoulder, kSame,  false, {Key::Right,  kNoKey},         kNoMouse},
    {&sMenuUp,          "MenuUp",          "Menu",     "",        "",       "{MU}", kPadButtonNone,     kSame,  false, {kNoKey,      kNoKey},         5},
    {&sMenuDown,        "MenuDown",        "Menu",     "",        "",       "{MD}", kPadButtonNone,     kSame,  false, {kNoKey,      kNoKey},         6},
    {&sMenuInfo,        "MenuInfo",        "Menu",     "",        "",       "{MX}", Pad::Y,             kSame,  false, {Key::KeyI,   kNoKey},         kNoMouse},
    {&sRankDown,        "RankDown",        "Menu",     "",        "",       "{RD}", Pad::X,             kSame,  false, {kNoKey,      kNoKey},         1},
    {&sShout,           "Shout",           "World",    "Gift",    "Reroll", "{SH}", Pad::RightTrigger,  kSame,  false, {Key::KeyF,   kNoKey},         kNoMouse},
    {&sSpecialInteract, "SpecialInteract", "World",    "",        "",       "{SI}", Pad::LeftShoulder,  kSame,  false, {Key::KeyT,   kNoKey},         kNoMouse},
    {&sExorcismLeft,    "ExorcismLeft",    "Exorcism", "",        "",       "{EL}", Pad::LeftTrigger,   kSame,  false, {kNoKey,      kNoKey},         0},
    {&sExorcismRight,   "ExorcismRight",   "Exorcism", "",        "",       "{ER}", Pad::RightTrigger,  kSame,  false, {kNoKey,      kNoKey},         1},
    {&sAdvancedTooltip, "AdvancedTooltip", "World",    "",        "",       "{AT}", Pad::DPadLeft,      kSame,  false, {Key::KeyB,   kNoKey},         kNoMouse},
    {&sUse,             "Use",             "World",    "",        "",       "{I}",  Pad::RightShoulder, kSame,  false, {Key::KeyE,   kNoKey},         kNoMouse},
    {&sGift,            "Gift",            "",         "Reroll",  "Shout",  "{G}",  Pad::RightTrigger,  kSame,  false, {Key::KeyG,   kNoKey},         kNoMouse},
    {&sReroll,          "Reroll",          "",         "Gift",    "Shout",  "{RR}", Pad::RightTrigger,  kSame,  false, {Key::KeyG,   kNoKey},         kNoMouse},
    {&sRarify,          "Rarify",          "Menu",     "ItemPin", "",       "{RY}", Pad::Y,             kSame,  false, {kNoKey,      kNoKey},         1},
    {&sAssist,          "Assist",          "World",    "",        "",       "{AS}", Pad::LeftTrigger,   kSame,  false, {Key::D1,     kNoKey},         kNoMouse},
    {&sStart,           "Start",           "",         "",        "",       "{ST}", Pad::Start,         kSame,  false, {Key::Escape, kNoKey},         kNoMouse},
    {&sCodex,           "Codex",           "World",    "",        "",       "{CX}", Pad::DPadUp,        kSame,  false, {Key::KeyC,   kNoKey},         kNoMouse},
    {&sInventory,       "Inventory",       "World",    "",        "",       "{V}",  Pad::DPadRight,     kSame,  false, {Key::KeyI,   kNoKey},         kNoMouse},
    {&sItemPin,         "ItemPin",         "Menu",     "Rarify",  "",       "{IP}", Pad::Y,             kSame,  false, {kNoKey,      kNoKey},         1},
    {&sReportFeedback,  "ReportFeedback",  "",         "",        "",       "{RF}", Pad::RightStick,    kSame,  true,  {Key::F10,    kNoKey},         kNoMouse},
    {&sTakeScreenshot,  "TakeScreenshot",  "",         "",        "",       "{TS}", Pad::Unnamed,       kSame,  true,  {Key::F11,    kNoKey},         kNoMouse},
};
// clang-format on
static_assert(std::size(kControlDefaults) == Controls::kControlCount);

// The position in this list becomes the control's mIndex: MoveUp gets 0, Use 4 and ExorcismRight
// 33. Moving an entry renumbers the controls after it.
Control* const kControlRegistrationOrder[] = {
    &sMoveUp,         &sMoveDown,     &sMoveLeft,        &sMoveRight,     &sUse,
    &sGift,           &sReroll,       &sRarify,          &sStart,         &sCodex,
    &sInventory,      &sItemPin,      &sSelect,          &sConfirm,       &sCancel,
    &sMenuLeft,       &sMenuRight,    &sMenuUp,          &sMenuDown,      &sMenuInfo,
    &sRankDown,       &sContinueText, &sAdvancedTooltip, &sAttack1,       &sAttack2,
    &sAttack3,        &sShout,        &sSpecialInteract, &sRush,          &sReportFeedback,
    &sTakeScreenshot, &sAssist,       &sExorcismLeft,    &sExorcismRight,
};
// Checks the length only; an entry listed twice in place of another would still compile.
static_assert(std::size(kControlRegistrationOrder) == Controls::kControlCount);

// The layout follows the first player's pad. Without a player, or without input for that player,
// the answer is the ordinary layout.
bool UsesSwitchLayout()
{
    const PlayerManager& players = PlayerManager::Instance();
    if (players.GetFirstPlayer() == nullptr)
        return false;
    const InputHandler* input = players.GetFirstPlayerInput();
    return input != nullptr && PlatformInput::GetGamepadModel(input->mGamepad.GetPadIndex()) == kSwitchGamepadModel;
}
}  // namespace

void Controls::SetDefaultBindings()
{
    // Asked once, so all controls of one pass get the same layout.
    const bool switchLayout = UsesSwitchLayout();
    for (const ControlDefault& entry : kControlDefaults)
    {
        Control& control = *entry.mControl;
        if (entry.mGamepadButton == kPadButtonNone)
        {
            // A file may have given a mouse-only control a gamepad button; its defaults have none.
            control.mGamepadButton = kPadButtonNone;
            // Must come before InitMouseDefault, which snapshots the gamepad fields along with the
            // mouse button; cleared later, an old button would stay in the defaults.
            control.mHasGamepadButton = false;
            control.InitMouseDefault(entry.mName, entry.mMouseButton);
        }
        else
        {
            // Under the Switch layout Attack1 gets Pad::A in place of Pad::B, while Confirm,
            // marked kSame, keeps Pad::X.
            const PadButtonCode button =
                switchLayout && entry.mSwitchGamepadButton != kSame ? entry.mSwitchGamepadButton : entry.mGamepadButton;
            control.InitMouseAndGamepadDefault(entry.mName, entry.mMouseButton, button);
        }
        control.mCategory = entry.mCategory;
        control.mShareWith1 = entry.mShareWith1;
        control.mShareWith2 = entry.mShareWith2;
        control.mGlyphToken = entry.mGlyphToken;
        control.mRecordFlag = 0;
        control.mNoGamepadBinding = entry.mNoGamepadBinding;
        // Done after the init call, so the snapshot has already recorded the button as a default
        // in use. MoveUp ends with its current flag false and its default flag true;
        // RestoreDefaults keeps the binding off through mNoGamepadBinding.
        if (entry.mNoGamepadBinding)
            control.ClearGamepadButton();
    }
    // The order matters: registering needs the names and glyph tokens set above, and the key
    // defaults are cleared and saved by walking the registry.
    RegisterControls();
    SetDefaultKeysAndMouse();
}

void Controls::RegisterControls()
{
    sControlsById.clear();
    // Not a limit: the map grows as needed to take all 34 controls.
    sControlsById.reserve(kControlMapBuckets);
    uint32_t index = 0;
    for (Control* control : kControlRegistrationOrder)
    {
        // The id comes from the name the control has now, so a later change of mName would not
        // move its entry. Two controls with one id would leave only the later one reachable.
        sControlsById[HashGuid::InternString(control->mName).GetId()] = control;
        control->mIndex = index++;
        // Tokens are only added here, never removed, so registering again inserts the same ones.
        sControlTokens.insert(control->mGlyphToken);
    }
}

void Controls::SetDefaultKeysAndMouse()
{
    // AddKey appends, so without this a second call would give Rush four keys, Space and LeftShift
    // twice over. It also removes keys the player had bound.
    for (const auto& entry : sControlsById)
        entry.second->ClearKeyboardMouse();
    for (const ControlDefault& entry : kControlDefaults)
    {
        // Rush gets two keys, MoveUp one and Attack2 none. The keys are added in table order,
        // which keeps each list ascending as the binary search of SharesBindingWith needs.
        for (KeyCode key : entry.mKeys)
        {
            if (key != kNoKey)
                entry.mControl->AddKey(key);
        }
        // Called for kNoMouse too, so a control is stamped as changed even when it has no default
        // key.
        entry.mControl->SetMouseButton(entry.mMouseButton);
    }
    // Replaces the keys that the init calls had put into the snapshot before the defaults were
    // added. The gamepad part must stay out of it: MoveUp's flag is already cleared by now, and a
    // full snapshot would lose its default of true.
    for (const auto& entry : sControlsById)
        entry.second->SaveKeyboardMouseAsDefaults();
}

Control* Controls::GetControl(HashGuid id)
{
    // find leaves the map unchanged for an unknown id, where operator[] would insert a null entry
    // that the loops over the registry would then dereference.
    const auto found = sControlsById.find(id.GetId());
    return found != sControlsById.end() ? found->second : nullptr;
}

void Controls::EnableAll()
{
    for (const auto& entry : sControlsById)
        entry.second->mEnabled = true;
}

void Controls::RevertAllToDefaults()
{
    // Each control goes back to its own snapshot; the table is not read again, so the gamepad
    // layout chosen by the last SetDefaultBindings stays.
    for (const auto& entry : sControlsById)
        entry.second->RestoreDefaults();
}

void Controls::Shutdown()
{
    // Walks the fixed list, so the key storage is released even if the registry was never filled
    // or is already empty. The names and the button fields stay in the controls.
    for (Control* control : kControlRegistrationOrder)
        control->ReleaseKeyStorage();
    // Swapping with an empty temporary also gives back the bucket memory, which clear() may keep.
    // From here on GetControl returns null until the controls are registered again.
    ControlMap().swap(sControlsById);
    decltype(sGamepadGlyphs)().swap(sGamepadGlyphs);
}

}  // namespace vel
