#pragma once
// The platform input system: the one place where keyboard, mouse and game-pad input enters the
// game, as raw state in generations.
//
// - Window messages (WindowMessages.h) queue the keyboard and mouse changes as they arrive. Once
//   per fixed update the old current state becomes previous and each key and mouse button takes
//   its oldest queued change (one change an update), controller hot-plug events are handled in
//   arrival order and the pads are polled, so every reader sees one stable current and previous
//   picture for the whole update. A press and a release that both come between two updates show
//   as a press at the next update and a release at the one after: no tap is lost however short it
//   is, nor however many updates a slow frame runs after one message pump. Pads have only the
//   current and previous generations; a pad button's press that the pump saw but the poll missed
//   (let go again before the update) shows for one update the same way.
// - While the window is inactive and the option RequireFocusToUpdate is on (and EditingMode off),
//   each update clears all state instead; losing activation clears it at once.
// - The queries take a device kind, a slot (a mouse slot below kMouseSlotCount, a PadButtonCode
//   below kPadButtonNone, or a KeyCode) and a pad index below kMaxGamepads; out of range they
//   answer false or 0 and change nothing.
// - SDL's game controllers are started once and never shut down; Exit closes the pads only.
// - Main thread only, without locks.
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Linux/Code/SDL2_GamePad.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

struct SDL_Window;
struct SDL_ControllerDeviceEvent;
struct SDL_ControllerButtonEvent;

namespace vel
{

struct MSG;

// "No position seen yet", in the previous mouse generation's x and y at creation.
constexpr float kNoMousePosition = std::numeric_limits<float>::max();
// Past this a trigger counts as pressed (not the dead-zone option).
constexpr float kTriggerThreshold = 0.27f;
// SDL's axis range, to which the axis values are scaled.
constexpr double kSdlAxisMaximum = 32767.0;

// One input slot: buttons use `down`, axes `value`, some slots both.
struct InputEntry
{
    bool down = false;
    float value = 0.0f;
};

// The sum of every wheel delta since the process started (120 per notch); never reset.
extern float sMouseWheelTotal;

// Past this many changes queued for one key or button, a whole press and release of the oldest
// are dropped (the state it ends in is kept), so that a run that takes messages without updating
// holds a bounded queue.
constexpr uint32_t kMaxPendingChanges = 16;

// A key's or button's changes not applied yet alternate from its current state, so only their
// number is queued; a message that would leave it as its queued changes end is no change.
// Button slots (the buttons, the side buttons) change through the queue; the wheel slots and the
// positions take the latest message's values at each update.
struct MouseState
{
    void HandleMouseMessage(const MSG& message);
    // previous = current; the values of the latest messages; each button its oldest change.
    void Update();
    void Clear();

    InputEntry mCurrent[kMouseSlotCount];
    InputEntry mPrevious[kMouseSlotCount];
    InputEntry mPending[kMouseSlotCount];
    uint32_t mPendingChanges[kMouseSlotCount] = {};

private:
    void QueueButton(int32_t slot, bool down);
};

// The keys down form a list kept in pressing order, so that keys going down within one update are
// typed in the order they were pressed.
struct KeyboardState
{
    // previous = current; each key with queued changes takes its oldest, in the order the keys'
    // first queued changes came.
    void Update();
    bool IsDown(KeyCode key) const;
    bool WasDown(KeyCode key) const;
    void Press(KeyCode key);
    void Release(KeyCode key);
    // The keys down once every queued change is applied, in pressing order.
    std::vector<KeyCode> GetPendingDown() const;
    void Clear();

    struct PendingKey
    {
        KeyCode mKey;
        uint32_t mChanges;
    };
    std::vector<PendingKey> mPending;  // each key once
    std::vector<KeyCode> mPreviousDown;
    std::vector<KeyCode> mCurrentDown;

private:
    void Queue(KeyCode key, bool down);
};

struct PadState
{
    InputEntry mEntries[kPadButtonNone];
};

struct GamepadStateBlock
{
    uint32_t mCurrentCount[kMaxGamepads] = {};  // the `down` flags the last poll set, per pad
    uint32_t mPreviousCount[kMaxGamepads] = {};
    PadState mCurrent[kMaxGamepads];
    PadState mPrevious[kMaxGamepads];
    // Per pad and button slot: the presses the pump reported less those the polls showed. Above 0
    // a press came and went between two polls; -1 while the poll showed a press before the pump
    // brought its event.
    int32_t mPressBalance[kMaxGamepads][kPadButtonNone] = {};
};

class InputSystemImplSDL
{
public:
    InputSystemImplSDL() = default;
    ~InputSystemImplSDL();
    InputSystemImplSDL(const InputSystemImplSDL&) = delete;
    InputSystemImplSDL& operator=(const InputSystemImplSDL&) = delete;

    // Makes the state blocks and starts SDL's game controllers; false (after the error line)
    // when SDL cannot start them. The blocks exist either way.
    bool Init();
    void Exit();
    // Rolls the generations forward and polls the pads.
    void Update();
    // Empties every generation (the pad counts and the wheel total stay).
    void Clear();

    void HandleWindowMessage(const MSG& message);
    void HandleKeyboardMessage(KeyboardState& keyboard, const MSG& message);
    void BuildVirtualKeyTable();
    // Null when no pad has that position.
    SDL2_GamePad* GetGamepad(uint8_t pad) const;
    void PollGamepad(uint8_t pad, InputDeviceKind kind, float threshold);
    void PollGamepadButtons(GamepadStateBlock& block, SDL_GameController* controller, uint8_t pad);
    // The value of a trigger that the poll compares with its threshold: -1 to 1, 0 at rest.
    static float ReadTrigger(SDL_GameController* controller, bool right);

    // The application's event pump hands over the controller added and removed events, which the
    // next Update handles in arrival order; nothing while no input system exists.
    static void QueueControllerEvent(const SDL_ControllerDeviceEvent& event);
    // The pump's pad button presses, counted for the pad's next poll; nothing while no input
    // system exists or for a pad or button it does not know.
    static void QueueControllerButton(const SDL_ControllerButtonEvent& event);

    bool IsButtonDown(InputDeviceKind kind, int32_t code, uint8_t pad) const;
    bool WasButtonDown(InputDeviceKind kind, int32_t code, uint8_t pad) const;
    float GetAxis(InputDeviceKind kind, int32_t axis, uint8_t pad) const;
    float GetPreviousAxis(InputDeviceKind kind, int32_t axis, uint8_t pad) const;
    uint32_t GetNumDown(InputDeviceKind kind, uint8_t pad) const;
    uint32_t GetPreviousNumDown(InputDeviceKind kind, uint8_t pad) const;
    TypedCharacterList GetTypedCharacters() const;
    void SetButtonState(InputDeviceKind kind, int32_t code, uint8_t down, uint8_t pad);
    void SetAxis(InputDeviceKind kind, int32_t axis, float value, uint8_t pad);

    std::unique_ptr<KeyboardState> mKeyboard;
    std::unique_ptr<MouseState> mMouse;
    std::unique_ptr<GamepadStateBlock> mGamepadState;
    std::vector<SDL2_GamePad*> mGamepads;  // owned, in order of connection
    std::unordered_map<uint32_t, KeyCode> mVirtualKeyToKey;
    // Controller events handed over by the pump since the last update.
    struct ControllerEvent
    {
        uint32_t mType;
        int32_t mWhich;  // the device index of an addition, the joystick instance id of a removal
    };
    std::vector<ControllerEvent> mControllerEvents;

private:
    void HandleControllerEvent(uint32_t type, int32_t which);
    void DeleteGamepads();
};

// The one input system; null before initInputSystemSDL and after exitPlatformInputSystem.
extern InputSystemImplSDL* pInputSystem;

// Creates the input system, makes OnPlatformWindowMessage the window messages' callback and
// initialises it; Init's result. `window` is passed through.
bool initInputSystemSDL(SDL_Window* window);
void exitPlatformInputSystem();
// `x` and `y` (the options X and Y) do not affect input.
void UpdatePlatformInputSystem(int32_t x, int32_t y);
// Nothing while no input system exists; also called before the assertion dialog shows.
void ClearPlatformInputState();
// Nothing while no input system exists; always 0.
int32_t OnPlatformWindowMessage(SDL_Window* window, const MSG& message);

}  // namespace vel
