/*
 * Turns window messages and SDL controller data into keyboard, mouse and pad state that can be
 * asked for as of the latest update and the one before. Key and mouse button messages only queue
 * changes; Update copies current to previous and then applies at most one queued change per key or
 * button, so a press and release within one frame still show as two states. Pads are polled in
 * Update, with press events counted to catch what the poll missed. All of it hangs off
 * pInputSystem, and queries need Init to have run, since they dereference state made there.
 */
#include "Linux/Code/InputSystemWin64.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ProfileZone.h"
#include "Linux/Code/SteamWrapper.h"
#include "Linux/Code/WindowMessages.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace vel
{

// Running sum of the wheel deltas. MouseState::Clear leaves it alone, so wheel movement is the
// difference between two readings and not the value itself.
float sMouseWheelTotal = 0.0f;
// Owned here: initInputSystemSDL creates it and exitPlatformInputSystem deletes it. The static
// queue functions and the window callback drop their input while it is null.
InputSystemImplSDL* pInputSystem = nullptr;

namespace
{
constexpr uint32_t kInputSdlSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER;
// The size of one read from SDL's queue, not a limit per frame; Update repeats the read until
// nothing is left.
constexpr size_t kControllerEventBatch = 16;
// The PlayStation pads' touch-pad click, read raw beside the mapped buttons.
constexpr int kPlayStationBigButton = 15;

// Two virtual keys may give the same KeyCode, as VK_PRINT and VK_SNAPSHOT both give 20. They then
// share one down state, and releasing either one ends it.
struct VirtualKeyRow
{
    uint32_t mVirtualKey;
    KeyCode mKey;
};

// The keys the input system knows by virtual-key code (the ranges F1-F12, digits, letters and the
// keypad digits are added apart). Keys without a name of their own still get codes here.
constexpr VirtualKeyRow kVirtualKeyRows[] = {
    {VK_BACK, KeyboardButtonId::Back},
    {VK_TAB, KeyboardButtonId::Tab},
    {VK_RETURN, KeyboardButtonId::Enter},
    {VK_PAUSE, 22},
    {VK_CAPITAL, KeyboardButtonId::CapsLock},
    {VK_ESCAPE, KeyboardButtonId::Escape},
    {VK_SPACE, KeyboardButtonId::Space},
    {VK_PRIOR, KeyboardButtonId::PageUp},
    {VK_NEXT, KeyboardButtonId::PageDown},
    {VK_END, KeyboardButtonId::End},
    {VK_HOME, KeyboardButtonId::Home},
    {VK_LEFT, KeyboardButtonId::Left},
    {VK_UP, KeyboardButtonId::Up},
    {VK_RIGHT, KeyboardButtonId::Right},
    {VK_DOWN, KeyboardButtonId::Down},
    {VK_PRINT, 20},
    {VK_SNAPSHOT, 20},
    {VK_INSERT, KeyboardButtonId::Insert},
    {VK_DELETE, KeyboardButtonId::Delete},
    {VK_LWIN, KeyboardButtonId::LeftWindows},
    {VK_RWIN, KeyboardButtonId::RightWindows},
    {VK_APPS, 135},
    {VK_MULTIPLY, KeyboardButtonId::Multiply},
    {VK_ADD, KeyboardButtonId::Add},
    {VK_OEM_CLEAR, 150},
    {255, 177},
    {VK_SUBTRACT, KeyboardButtonId::Subtract},
    {VK_DECIMAL, KeyboardButtonId::OemPeriod},
    {VK_NUMLOCK, 107},
    {VK_SCROLL, 21},
    {VK_LSHIFT, KeyboardButtonId::LeftShift},
    {VK_RSHIFT, KeyboardButtonId::RightShift},
    {VK_LCONTROL, KeyboardButtonId::LeftControl},
    {VK_RCONTROL, KeyboardButtonId::RightControl},
    {VK_LMENU, KeyboardButtonId::LeftAlt},
    {VK_RMENU, KeyboardButtonId::RightAlt},
    {VK_BROWSER_BACK, 138},
    {VK_BROWSER_FORWARD, 170},
    {VK_VOLUME_MUTE, 167},
    {VK_VOLUME_DOWN, 147},
    {VK_VOLUME_UP, 146},
    {VK_OEM_1, KeyboardButtonId::OemSemicolon},
    {VK_OEM_PLUS, KeyboardButtonId::OemPlus},
    {VK_OEM_COMMA, KeyboardButtonId::OemComma},
    {VK_OEM_MINUS, KeyboardButtonId::OemMinus},
    {VK_OEM_PERIOD, KeyboardButtonId::OemPeriod},
    {VK_OEM_2, KeyboardButtonId::OemQuestion},
    {VK_OEM_3, KeyboardButtonId::OemTilde},
    {VK_OEM_4, KeyboardButtonId::OemOpenBrackets},
    {VK_OEM_5, KeyboardButtonId::OemPipe},
    {VK_OEM_6, KeyboardButtonId::OemCloseBrackets},
    {VK_OEM_7, KeyboardButtonId::OemQuotes},
};

// The pad buttons in the order the poll reads them.
struct PadButtonRow
{
    SDL_GameControllerButton mButton;
    PadButtonCode mSlot;
};
// Also used by QueueControllerButton to find the slot of a press event. The triggers and the
// touch-pad click are not here because PollGamepad reads them apart.
constexpr PadButtonRow kPadButtonRows[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadButtonId::A},
    {SDL_CONTROLLER_BUTTON_B, GamepadButtonId::B},
    {SDL_CONTROLLER_BUTTON_X, GamepadButtonId::X},
    {SDL_CONTROLLER_BUTTON_Y, GamepadButtonId::Y},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButtonId::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButtonId::RightShoulder},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadButtonId::Back},
    {SDL_CONTROLLER_BUTTON_START, GamepadButtonId::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButtonId::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButtonId::RightStick},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButtonId::DPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButtonId::DPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButtonId::DPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButtonId::DPadRight},
};

// SDL's own log lines go to the engine log at the level of their priority.
void RelaySdlLog(void*, int, SDL_LogPriority priority, const char* message)
{
    // A priority not listed below keeps level 0. Init sets SDL's threshold to ERROR, so the lower
    // cases matter only when that threshold is lowered.
    uint32_t level = 0;
    switch (priority)
    {
    case SDL_LOG_PRIORITY_VERBOSE:
    case SDL_LOG_PRIORITY_DEBUG:
    case SDL_LOG_PRIORITY_INFO:
        level = kLogInfo;
        break;
    case SDL_LOG_PRIORITY_WARN:
        level = kLogWarning;
        break;
    case SDL_LOG_PRIORITY_ERROR:
    case SDL_LOG_PRIORITY_CRITICAL:
        level = kLogError;
        break;
    default:
        break;
    }
    VEL_LOG(level, "[SDL] %s", message);
}

bool Contains(const std::vector<KeyCode>& keys, KeyCode key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Guards array indexing against codes from callers. The sign is tested first, because -1 cast to
// unsigned would turn into a huge number.
bool IsSlot(int32_t code, uint32_t count)
{
    return code >= 0 && static_cast<uint32_t>(code) < count;
}

bool IsPad(uint8_t pad)
{
    return pad < kMaxGamepads;
}

// Asks SDL's own keyboard array, which changes as SDL pumps events, and not the queued state kept
// by KeyboardState.
bool IsSdlKeyDown(SDL_Scancode scancode)
{
    return SDL_GetKeyboardState(nullptr)[scancode] != 0;
}

// The cast to int16_t keeps the sign: a high word of 0xFF88 gives -120, a wheel turn backwards,
// where an unsigned reading would give 65416.
int16_t GetHighWord(uint64_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(value >> 16));
}

int16_t GetLowWord(uint64_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// The side of a generic Shift message. A press takes the side SDL reports down; a release takes a
// side that was down at the last update and is up now. 0 when neither fits.
uint32_t ResolveShift(const KeyboardState& keyboard, bool down)
{
    const bool leftDown = IsSdlKeyDown(SDL_SCANCODE_LSHIFT);
    const bool rightDown = IsSdlKeyDown(SDL_SCANCODE_RSHIFT);
    if (down)
    {
        // With both sides held the left one wins.
        if (leftDown)
            return VK_LSHIFT;
        if (rightDown)
            return VK_RSHIFT;
    }
    else
    {
        if (keyboard.WasDown(KeyboardButtonId::LeftShift) && !leftDown)
            return VK_LSHIFT;
        if (keyboard.WasDown(KeyboardButtonId::RightShift) && !rightDown)
            return VK_RSHIFT;
    }
    // VK_SHIFT has no entry in the virtual-key table, so HandleKeyboardMessage finds no key for it
    // and drops the message.
    VEL_LOG(kLogInfo, "Not sure which shift this is.\n");
    return VK_SHIFT;
}

float ReadAxis(SDL_GameController* controller, SDL_GameControllerAxis axis)
{
    return static_cast<float>(SDL_GameControllerGetAxis(controller, axis) / kSdlAxisMaximum);
}

void ZeroEntries(InputEntry* entries, size_t count)
{
    std::fill(entries, entries + count, InputEntry());
}

// Marks two slots, the trigger as a button and as an axis, and counts both: one pulled trigger
// raises the pad's down count by 2.
void SetPulledTrigger(PadState& state, uint32_t& count, PadButtonCode button, PadButtonCode axis, float value)
{
    state.mEntries[button].down = true;
    state.mEntries[button].value = value;
    ++count;
    state.mEntries[axis].down = true;
    state.mEntries[axis].value = value;
    ++count;
}

// The state a key or button ends in once its queued changes are applied.
bool EndsDown(bool currentDown, uint32_t changes)
{
    return currentDown != (changes % 2 == 1);
}

// One more change queued; past the bound the oldest press and release go (the end state stays).
void AddChange(uint32_t& changes)
{
    ++changes;
    if (changes > kMaxPendingChanges)
        changes -= 2;
}
}  // namespace

// Applies one change per key and leaves the rest for later updates. Press, release and press again
// within one frame queue 3 changes, which show as down, up and down over three updates. The
// previous list must be copied before the toggling starts.
void KeyboardState::Update()
{
    mPreviousDown = mCurrentDown;
    for (PendingKey& pending : mPending)
    {
        // Each change is a toggle. A key is added only when it is absent, so the list holds no
        // duplicates and stays in the order of the presses.
        const auto found = std::find(mCurrentDown.begin(), mCurrentDown.end(), pending.mKey);
        if (found != mCurrentDown.end())
            mCurrentDown.erase(found);
        else
            mCurrentDown.push_back(pending.mKey);
        --pending.mChanges;
    }
    // Used-up entries go after the loop, because erasing inside it would invalidate the iteration.
    std::erase_if(mPending, [](const PendingKey& pending) { return pending.mChanges == 0; });
}

bool KeyboardState::IsDown(KeyCode key) const
{
    return Contains(mCurrentDown, key);
}

bool KeyboardState::WasDown(KeyCode key) const
{
    return Contains(mPreviousDown, key);
}

void KeyboardState::Press(KeyCode key)
{
    Queue(key, true);
}

void KeyboardState::Release(KeyCode key)
{
    Queue(key, false);
}

// Queues a change only when the key would not already end in the wanted state. This swallows the
// repeated key-down messages of a held key: the first press makes the count 1, further presses
// change nothing, and the release makes it 2.
void KeyboardState::Queue(KeyCode key, bool down)
{
    auto found = std::find_if(mPending.begin(), mPending.end(), [key](const PendingKey& p) { return p.mKey == key; });
    const uint32_t changes = found != mPending.end() ? found->mChanges : 0;
    if (EndsDown(IsDown(key), changes) == down)
        return;
    if (found == mPending.end())
        found = mPending.insert(mPending.end(), PendingKey{key, 0});
    AddChange(found->mChanges);
}

// Gives the keys that will be down once the whole queue is applied, without changing anything:
// those down now with an even number of changes, then those up now with an odd number.
std::vector<KeyCode> KeyboardState::GetPendingDown() const
{
    std::vector<KeyCode> down;
    for (KeyCode key : mCurrentDown)
    {
        const auto found =
            std::find_if(mPending.begin(), mPending.end(), [key](const PendingKey& p) { return p.mKey == key; });
        if (found == mPending.end() || found->mChanges % 2 == 0)
            down.push_back(key);
    }
    for (const PendingKey& pending : mPending)
        if (!IsDown(pending.mKey) && pending.mChanges % 2 == 1)
            down.push_back(pending.mKey);
    return down;
}

// The previous list goes too, so a key held at this moment disappears without showing as just
// released, and queued changes are lost.
void KeyboardState::Clear()
{
    mCurrentDown.clear();
    mPreviousDown.clear();
    mPending.clear();
}

void MouseState::HandleMouseMessage(const MSG& message)
{
    switch (message.message)
    {
    case WM_MOUSEMOVE:
    {
        const float x = GetLowWord(static_cast<uint64_t>(message.lParam));
        const float y = GetHighWord(static_cast<uint64_t>(message.lParam));
        // The first position ever seen becomes the previous and current one too, so the first
        // movement makes no jump.
        if (mPrevious[kMouseSlotX].value == kNoMousePosition && mPrevious[kMouseSlotY].value == kNoMousePosition)
        {
            mPrevious[kMouseSlotX].value = x;
            mPrevious[kMouseSlotY].value = y;
            mCurrent[kMouseSlotX].value = x;
            mCurrent[kMouseSlotY].value = y;
        }
        // Positions are not queued like buttons: several moves between two updates overwrite each
        // other and only the last one shows.
        mPending[kMouseSlotX].value = x;
        mPending[kMouseSlotY].value = y;
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        QueueButton(kMouseSlotLeft, message.message == WM_LBUTTONDOWN);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        QueueButton(kMouseSlotRight, message.message == WM_RBUTTONDOWN);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        QueueButton(kMouseSlotMiddle, message.message == WM_MBUTTONDOWN);
        break;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    {
        // Only the two side buttons exist; another number would address no slot.
        const int16_t button = GetHighWord(message.wParam);
        // XBUTTON1 is 1 and XBUTTON2 is 2, so the side buttons take the two slots right after
        // kMouseSlotWheelDown.
        if (button == XBUTTON1 || button == XBUTTON2)
            QueueButton(kMouseSlotWheelDown + button, message.message == WM_XBUTTONDOWN);
        break;
    }
    case WM_MOUSEWHEEL:
    {
        const int16_t delta = GetHighWord(message.wParam);
        sMouseWheelTotal += delta;
        // The wheel flags are written straight into the pending entries and bypass the change
        // queue; a delta of 0 touches neither direction.
        if (delta < 0)
        {
            mPending[kMouseSlotWheelDown].down = true;
            mPending[kMouseSlotWheelDown].value = sMouseWheelTotal;
        }
        else if (delta > 0)
        {
            mPending[kMouseSlotWheelUp].down = true;
            mPending[kMouseSlotWheelUp].value = sMouseWheelTotal;
        }
        // The middle slot serves twice: its down flag is the middle button, its value the wheel
        // total.
        mPending[kMouseSlotMiddle].value = sMouseWheelTotal;
        break;
    }
    default:
        break;
    }
}

// The same filter as KeyboardState::Queue, with one counter per slot: a message that asks for the
// state the slot ends in anyway adds nothing.
void MouseState::QueueButton(int32_t slot, bool down)
{
    if (EndsDown(mCurrent[slot].down, mPendingChanges[slot]) != down)
        AddChange(mPendingChanges[slot]);
}

void MouseState::Update()
{
    std::copy(std::begin(mCurrent), std::end(mCurrent), mPrevious);
    for (uint32_t slot = 0; slot < kMouseSlotCount; ++slot)
    {
        // Saved before the copy below overwrites it. The pending entry supplies the value, while
        // the down flag of a button follows from its change count alone. A click with press and
        // release in one frame has count 2: this update shows it down, the next one up.
        const bool down = mCurrent[slot].down;
        mCurrent[slot] = mPending[slot];
        if (mPendingChanges[slot] > 0)
        {
            mCurrent[slot].down = !down;
            --mPendingChanges[slot];
        }
        else if (slot != kMouseSlotWheelUp && slot != kMouseSlotWheelDown)
        {
            mCurrent[slot].down = down;
        }
    }
}

void MouseState::Clear()
{
    ZeroEntries(mCurrent, kMouseSlotCount);
    ZeroEntries(mPrevious, kMouseSlotCount);
    ZeroEntries(mPending, kMouseSlotCount);
    std::fill(std::begin(mPendingChanges), std::end(mPendingChanges), 0u);
}

// After Exit the list is already empty, so nothing is deleted twice.
InputSystemImplSDL::~InputSystemImplSDL()
{
    DeleteGamepads();
}

// Creates the state objects before SDL is started, so they exist even when this returns false. No
// pad is opened here: SDL reports connected controllers through added events, which Update
// handles.
bool InputSystemImplSDL::Init()
{
    mKeyboard = std::make_unique<KeyboardState>();
    BuildVirtualKeyTable();
    mMouse = std::make_unique<MouseState>();
    // Marks that no position has been seen yet; the first WM_MOUSEMOVE looks for this value.
    mMouse->mPrevious[kMouseSlotX].value = kNoMousePosition;
    mMouse->mPrevious[kMouseSlotY].value = kNoMousePosition;
    mGamepadState = std::make_unique<GamepadStateBlock>();
    DeleteGamepads();
    mGamepads.reserve(kMaxGamepads);

    // Set up before SDL_Init so that errors raised during the start reach the engine log as well.
    SDL_LogSetAllPriority(SDL_LOG_PRIORITY_ERROR);
    SDL_LogSetOutputFunction(&RelaySdlLog, nullptr);
    VEL_LOG(kLogInfo, "SDL Initialized with SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
    // Lets pads report while the window is in the background. Whether such input is used is
    // decided in UpdatePlatformInputSystem.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(kInputSdlSubsystems) < 0)
    {
        VEL_LOG(kLogError, "%s, SDL Error: %s", "SDL could not initialize!", SDL_GetError());
        return false;
    }
    VEL_LOG(kLogInfo, "InputSystemSDL Initialized ");
    // With this hint the click that brings the window to the front is also delivered as a normal
    // click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    LoadGamePadMappings();
    return true;
}

// Frees the state but does not shut SDL down. Queries and Update dereference the freed members, so
// they must not be called again before another Init.
void InputSystemImplSDL::Exit()
{
    VEL_LOG(kLogInfo, "InputSystemSDL Exit. [Exit()]");
    DeleteGamepads();
    mKeyboard.reset();
    mMouse.reset();
    mGamepadState.reset();
}

// The list owns its pads through raw pointers, so clearing it without the deletes would leak them.
void InputSystemImplSDL::DeleteGamepads()
{
    for (SDL2_GamePad* pad : mGamepads)
        VEL_DELETE(pad);
    mGamepads.clear();
}

// The ranges come first and the rows last, so a row would win over a range for the same virtual
// key. F keys are mapped by offset (VK_F5 gives F1 + 4), while digits and letters keep their
// number: VK_A is 65 and stays 65.
void InputSystemImplSDL::BuildVirtualKeyTable()
{
    mVirtualKeyToKey.clear();
    for (uint32_t i = 0; i <= VK_F12 - VK_F1; ++i)
        mVirtualKeyToKey[VK_F1 + i] = KeyboardButtonId::F1 + static_cast<KeyCode>(i);
    for (uint32_t key = VK_0; key <= VK_9; ++key)
        mVirtualKeyToKey[key] = static_cast<KeyCode>(key);
    for (uint32_t key = VK_A; key <= VK_Z; ++key)
        mVirtualKeyToKey[key] = static_cast<KeyCode>(key);
    for (uint32_t i = 0; i <= VK_NUMPAD9 - VK_NUMPAD0; ++i)
        mVirtualKeyToKey[VK_NUMPAD0 + i] = KeyboardButtonId::NumPad0 + static_cast<KeyCode>(i);
    for (const VirtualKeyRow& row : kVirtualKeyRows)
        mVirtualKeyToKey[row.mVirtualKey] = row.mKey;
}

// Only stores the event. The pad list is changed when Update gets to it, so it does not shift
// under code that runs between updates.
void InputSystemImplSDL::QueueControllerEvent(const SDL_ControllerDeviceEvent& event)
{
    if (pInputSystem != nullptr)
        pInputSystem->mControllerEvents.push_back({event.type, event.which});
}

// Counts presses per pad and button for PollGamepadButtons. Releases are not counted, because the
// poll notices by itself that a button is up.
void InputSystemImplSDL::QueueControllerButton(const SDL_ControllerButtonEvent& event)
{
    if (pInputSystem == nullptr || event.state != SDL_PRESSED || pInputSystem->mGamepadState == nullptr)
        return;
    const auto row = std::find_if(std::begin(kPadButtonRows), std::end(kPadButtonRows),
                                  [&event](const PadButtonRow& r) { return r.mButton == event.button; });
    if (row == std::end(kPadButtonRows))
        return;
    const std::vector<SDL2_GamePad*>& pads = pInputSystem->mGamepads;
    for (size_t pad = 0; pad < pads.size() && pad < kMaxGamepads; ++pad)
    {
        // The event names the pad by SDL's joystick instance id, not by its place in the list,
        // hence the search.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[pad]->mController)) == event.which)
        {
            int32_t& balance = pInputSystem->mGamepadState->mPressBalance[pad][row->mSlot];
            // The cap keeps a burst of presses from being played back over an unlimited number of
            // updates.
            balance = std::min(balance + 1, static_cast<int32_t>(kMaxPendingChanges));
            return;
        }
    }
}

void InputSystemImplSDL::HandleControllerEvent(uint32_t type, int32_t which)
{
    // The pads' positions move with a hot-plug: no count may follow a button to another pad.
    for (auto& pad : mGamepadState->mPressBalance)
        std::fill(std::begin(pad), std::end(pad), 0);
    // SDL gives `which` two meanings: a device index for an added controller, an instance id for a
    // removed one.
    if (type == SDL_CONTROLLERDEVICEADDED)
        SDL2_GamePad::OnAdded(mGamepads, which);
    else if (type == SDL_CONTROLLERDEVICEREMOVED)
        SDL2_GamePad::OnRemoved(mGamepads, which);
}

// The order matters: hot-plug events first, so that the pad list is right, then SDL's refresh of
// the controller values, then the copy to previous and the poll.
void InputSystemImplSDL::Update()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::InputSystemImplSDL::Update", __FILE__, __LINE__);
    SteamWrapper::Instance().RunInputFrame();

    // The pump's events first, in arrival order; then those still in SDL's queue, which only a
    // program without the application's pump leaves there. Every other event stays the pump's.
    std::vector<ControllerEvent> events;
    // The swap empties the member, so an event queued while these are being handled waits for the
    // next update and does not disturb the loop.
    events.swap(mControllerEvents);
    for (const ControllerEvent& event : events)
        HandleControllerEvent(event.mType, event.mWhich);
    SDL_Event peeked[kControllerEventBatch];
    int count = 0;
    // SDL_GETEVENT removes what it returns, and the type range limits that to the controller
    // device events.
    while ((count = SDL_PeepEvents(peeked, static_cast<int>(kControllerEventBatch), SDL_GETEVENT,
                                   SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED)) > 0)
    {
        for (int i = 0; i < count; ++i)
            HandleControllerEvent(peeked[i].type, peeked[i].cdevice.which);
    }
    SDL_GameControllerUpdate();

    mKeyboard->Update();
    mMouse->Update();

    GamepadStateBlock& pads = *mGamepadState;
    std::copy(std::begin(pads.mCurrentCount), std::end(pads.mCurrentCount), pads.mPreviousCount);
    std::copy(std::begin(pads.mCurrent), std::end(pads.mCurrent), pads.mPrevious);
    // The poll only sets what is down, so the current state must be emptied first or released
    // buttons would stay down. This also ends pad values put in by SetButtonState and SetAxis.
    std::fill(std::begin(pads.mCurrentCount), std::end(pads.mCurrentCount), 0u);
    std::fill(std::begin(pads.mCurrent), std::end(pads.mCurrent), PadState());
    for (size_t pad = 0; pad < mGamepads.size(); ++pad)
        PollGamepad(static_cast<uint8_t>(pad), InputDeviceKind::Gamepad, kTriggerThreshold);
}

// The pads stay connected; only their state is dropped. The press counts go as well, so that a
// press from before the clear does not show up after it.
void InputSystemImplSDL::Clear()
{
    mMouse->Clear();
    mKeyboard->Clear();
    std::fill(std::begin(mGamepadState->mCurrent), std::end(mGamepadState->mCurrent), PadState());
    std::fill(std::begin(mGamepadState->mPrevious), std::end(mGamepadState->mPrevious), PadState());
    for (auto& pad : mGamepadState->mPressBalance)
        std::fill(std::begin(pad), std::end(pad), 0);
}

void InputSystemImplSDL::HandleWindowMessage(const MSG& message)
{
    HandleKeyboardMessage(*mKeyboard, message);
    mMouse->HandleMouseMessage(message);
    // A wParam of 0 means the application is losing activation. Key releases from then on go to
    // another window, so keys held now would otherwise stay down.
    if (message.message == WM_ACTIVATEAPP && message.wParam == 0)
        ClearPlatformInputState();
}

void InputSystemImplSDL::HandleKeyboardMessage(KeyboardState& keyboard, const MSG& message)
{
    // The SYSKEY messages are those sent while Alt is held and for F10; without them such keys
    // would be missed.
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
    if (!down && !up)
        return;
    // A wParam beyond 32 bits is no virtual key; it must not alias one.
    if (message.wParam > UINT32_MAX)
        return;
    uint32_t virtualKey = static_cast<uint32_t>(message.wParam);
    const bool extended = (message.lParam & kExtendedKeyFlag) != 0;
    // Control and Alt arrive under one generic code for both sides, and the extended flag marks
    // the right one. Shift does not carry that flag, so its side has to be worked out from key
    // states.
    if (virtualKey == VK_CONTROL)
        virtualKey = extended ? VK_RCONTROL : VK_LCONTROL;
    else if (virtualKey == VK_MENU)
        virtualKey = extended ? VK_RMENU : VK_LMENU;
    else if (virtualKey == VK_SHIFT)
        virtualKey = ResolveShift(keyboard, down);

    const auto found = mVirtualKeyToKey.find(virtualKey);
    if (found == mVirtualKeyToKey.end())
        return;
    if (down)
        keyboard.Press(found->second);
    else
        keyboard.Release(found->second);
}

// Null for a position without a pad, so callers need no range test of their own.
SDL2_GamePad* InputSystemImplSDL::GetGamepad(uint8_t pad) const
{
    return pad < mGamepads.size() ? mGamepads[pad] : nullptr;
}

// Expects the pad's current entry to be empty and adds to it. Pads beyond kMaxGamepads may be in
// the list but have no state, so they are skipped here.
void InputSystemImplSDL::PollGamepad(uint8_t pad, InputDeviceKind, float threshold)
{
    SDL2_GamePad* gamepad = GetGamepad(pad);
    if (gamepad == nullptr || !IsPad(pad))
        return;
    SDL_GameController* controller = gamepad->mController;
    PadState& state = mGamepadState->mCurrent[pad];
    uint32_t& count = mGamepadState->mCurrentCount[pad];
    state.mEntries[GamepadButtonId::LeftStickX].value = ReadAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    // SDL's vertical axis grows downwards; the minus sign makes up positive.
    state.mEntries[GamepadButtonId::LeftStickY].value = -ReadAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    state.mEntries[GamepadButtonId::RightStickX].value = ReadAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
    state.mEntries[GamepadButtonId::RightStickY].value = -ReadAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY);
    const float left = ReadTrigger(controller, false);
    const float right = ReadTrigger(controller, true);

    PollGamepadButtons(*mGamepadState, controller, pad);
    const int32_t model = gamepad->GetModel();
    const bool playStation = model == kGamepadModelPlayStation || model == kGamepadModelPlayStation5;
    if (playStation && SDL_JoystickGetButton(SDL_GameControllerGetJoystick(controller), kPlayStationBigButton) == 1)
    {
        state.mEntries[GamepadButtonId::BigButton].down = true;
        ++count;
    }
    // At or below the threshold both trigger slots keep 0, so GetAxis never shows a light pull.
    // The sticks have no such threshold here and pass through small offsets.
    if (left > threshold)
        SetPulledTrigger(state, count, GamepadButtonId::LeftTrigger, GamepadButtonId::LeftTriggerAxis, left);
    if (right > threshold)
        SetPulledTrigger(state, count, GamepadButtonId::RightTrigger, GamepadButtonId::RightTriggerAxis, right);
}

float InputSystemImplSDL::ReadTrigger(SDL_GameController* controller, bool right)
{
    const SDL_GameControllerAxis axis = right ? SDL_CONTROLLER_AXIS_TRIGGERRIGHT : SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    return std::clamp(ReadAxis(controller, axis), -1.0f, 1.0f);
}

// Joins the polled state with the counted presses. A tap missed by the poll has balance 1 and
// polled false: it shows down now, the balance drops to 0, and the next update shows it up. A
// release and new press between updates leaves the button polled down with balance 1: it shows up
// once, then down again.
void InputSystemImplSDL::PollGamepadButtons(GamepadStateBlock& block, SDL_GameController* controller, uint8_t pad)
{
    for (const PadButtonRow& row : kPadButtonRows)
    {
        // A press the pump reported and the poll did not see shows for this update (after a
        // release, when the button was shown down), its release at the next.
        const bool polled = SDL_GameControllerGetButton(controller, row.mButton) == 1;
        const bool wasDown = block.mPrevious[pad].mEntries[row.mSlot].down;
        int32_t& balance = block.mPressBalance[pad][row.mSlot];
        bool down = polled;
        if (!wasDown && (polled || balance > 0))
        {
            down = true;
            // When the poll sees a press before its event is counted, the balance goes to -1 and
            // the late event brings it back to 0, so the press does not show twice. The floor
            // keeps this debt at one press.
            balance = std::max(balance - 1, -1);
        }
        else if (wasDown && balance > 0)
        {
            down = false;
        }
        if (down)
        {
            block.mCurrent[pad].mEntries[row.mSlot].down = true;
            ++block.mCurrentCount[pad];
        }
    }
}

// Answers from the state of the last update, not from messages still queued. Mouse and pad codes
// are range-checked because they index arrays; a keyboard code is searched for in a list, so an
// unknown one is simply not down.
bool InputSystemImplSDL::IsButtonDown(InputDeviceKind kind, int32_t code, uint8_t pad) const
{
    switch (kind)
    {
    case InputDeviceKind::Mouse:
        return IsSlot(code, kMouseSlotCount) && mMouse->mCurrent[code].down;
    case InputDeviceKind::Keyboard:
        return mKeyboard->IsDown(code);
    case InputDeviceKind::Gamepad:
        return IsPad(pad) && IsSlot(code, kPadButtonNone) && mGamepadState->mCurrent[pad].mEntries[code].down;
    default:
        return false;
    }
}

bool InputSystemImplSDL::WasButtonDown(InputDeviceKind kind, int32_t code, uint8_t pad) const
{
    switch (kind)
    {
    case InputDeviceKind::Mouse:
        return IsSlot(code, kMouseSlotCount) && mMouse->mPrevious[code].down;
    case InputDeviceKind::Keyboard:
        return mKeyboard->WasDown(code);
    case InputDeviceKind::Gamepad:
        return IsPad(pad) && IsSlot(code, kPadButtonNone) && mGamepadState->mPrevious[pad].mEntries[code].down;
    default:
        return false;
    }
}

// Does not depend on the down flag. For the mouse position slots, this minus GetPreviousAxis is
// the movement between the last two updates.
float InputSystemImplSDL::GetAxis(InputDeviceKind kind, int32_t axis, uint8_t pad) const
{
    if (kind == InputDeviceKind::Mouse && IsSlot(axis, kMouseSlotCount))
        return mMouse->mCurrent[axis].value;
    if (kind == InputDeviceKind::Gamepad && IsPad(pad) && IsSlot(axis, kPadButtonNone))
        return mGamepadState->mCurrent[pad].mEntries[axis].value;
    return 0.0f;
}

float InputSystemImplSDL::GetPreviousAxis(InputDeviceKind kind, int32_t axis, uint8_t pad) const
{
    if (kind == InputDeviceKind::Mouse && IsSlot(axis, kMouseSlotCount))
        return mMouse->mPrevious[axis].value;
    if (kind == InputDeviceKind::Gamepad && IsPad(pad) && IsSlot(axis, kPadButtonNone))
        return mGamepadState->mPrevious[pad].mEntries[axis].value;
    return 0.0f;
}

// The mouse has no count and gives 0, as does a pad number out of range. Pulled triggers count
// twice, see SetPulledTrigger.
uint32_t InputSystemImplSDL::GetNumDown(InputDeviceKind kind, uint8_t pad) const
{
    if (kind == InputDeviceKind::Keyboard)
        return static_cast<uint32_t>(mKeyboard->mCurrentDown.size());
    if (kind == InputDeviceKind::Gamepad && IsPad(pad))
        return mGamepadState->mCurrentCount[pad];
    return 0;
}

uint32_t InputSystemImplSDL::GetPreviousNumDown(InputDeviceKind kind, uint8_t pad) const
{
    if (kind == InputDeviceKind::Keyboard)
        return static_cast<uint32_t>(mKeyboard->mPreviousDown.size());
    if (kind == InputDeviceKind::Gamepad && IsPad(pad))
        return mGamepadState->mPreviousCount[pad];
    return 0;
}

// Lists the codes of the keys that are down, in press order, and not text: a held key is in the
// list after each update until it is released.
TypedCharacterList InputSystemImplSDL::GetTypedCharacters() const
{
    TypedCharacterList list;
    // Injected keys can be any number of codes; the list holds the first kMaxTypedCharacters.
    for (KeyCode key : mKeyboard->mCurrentDown)
    {
        if (list.count == kMaxTypedCharacters)
            break;
        list.characters[list.count].kind = static_cast<uint32_t>(InputDeviceKind::Keyboard);
        list.characters[list.count].code = static_cast<uint32_t>(key);
        ++list.count;
    }
    return list;
}

// Keyboard changes go through the queue and show at the next Update. Pad changes are written into
// the current state at once and last only until the next Update, so they have to be set after it.
// For the keyboard only 1 means press; for a pad any nonzero value does.
void InputSystemImplSDL::SetButtonState(InputDeviceKind kind, int32_t code, uint8_t down, uint8_t pad)
{
    if (kind == InputDeviceKind::Keyboard)
    {
        if (down == 1)
            mKeyboard->Press(code);
        else
            mKeyboard->Release(code);
    }
    else if (kind == InputDeviceKind::Gamepad && IsPad(pad) && IsSlot(code, kPadButtonNone))
    {
        mGamepadState->mCurrent[pad].mEntries[code].down = down != 0;
    }
}

// Only pad axes can be set; a call for another kind does nothing. The value lasts until the next
// Update, as in SetButtonState.
void InputSystemImplSDL::SetAxis(InputDeviceKind kind, int32_t axis, float value, uint8_t pad)
{
    if (kind == InputDeviceKind::Gamepad && IsPad(pad) && IsSlot(axis, kPadButtonNone))
        mGamepadState->mCurrent[pad].mEntries[axis].value = value;
}

// An input system that still exists is reported and taken down first, so there is one at a time.
// When Init fails the new object stays in pInputSystem, and exitPlatformInputSystem is still
// needed to free it.
bool initInputSystemSDL(SDL_Window*)
{
    VEL_LOG(kLogInfo, "InputSystemSDL init. [initInputSystem]");
    if (pInputSystem != nullptr)
    {
        VEL_REPORT("pInputSystem == nullptr", nullptr);
        exitPlatformInputSystem();
    }
    pInputSystem = VEL_NEW(InputSystemImplSDL);
    SetWindowMessageCallback(&OnPlatformWindowMessage);
    return pInputSystem->Init();
}

// Calling it without a system is reported and otherwise harmless. The window callback stays
// registered, which is why OnPlatformWindowMessage tests for null.
void exitPlatformInputSystem()
{
    VEL_LOG(kLogInfo, "InputSystemSDL exit [exitPlatformInputSystem()].");
    if (pInputSystem == nullptr)
    {
        VEL_REPORT("pInputSystem", nullptr);
        return;
    }
    pInputSystem->Exit();
    VEL_DELETE(pInputSystem);
    pInputSystem = nullptr;
}

// Without focus the state is cleared on each call in place of an update, so nothing stays held.
// This applies only while RequireFocusToUpdate is on and EditingMode is off. Controller events
// queued meanwhile wait for the next real update.
void UpdatePlatformInputSystem(int32_t, int32_t)
{
    if (pInputSystem == nullptr)
    {
        VEL_REPORT("pInputSystem", nullptr);
        return;
    }
    const bool windowActive = App::Exists() && App::Instance()->mHasFocus;
    if (!ConfigOptions::RequireFocusToUpdate || ConfigOptions::EditingMode || windowActive)
        pInputSystem->Update();
    else
        ClearPlatformInputState();
}

void ClearPlatformInputState()
{
    if (pInputSystem != nullptr)
        pInputSystem->Clear();
}

// Returns 0 whether or not there is a system to take the message.
int32_t OnPlatformWindowMessage(SDL_Window*, const MSG& message)
{
    if (pInputSystem == nullptr)
        return 0;
    pInputSystem->HandleWindowMessage(message);
    return 0;
}

}  // namespace vel
