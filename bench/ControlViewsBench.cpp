// The cost of one update's control questions through the keyboard, mouse and gamepad views against
// reading the same keys and buttons straight from SDL. Per round, every binding of the 34 default
// controls (their keys, mouse buttons and pad buttons) and the two sticks are asked whether they
// are down, pressed or released; the SDL side reads the key array, the mouse state and the virtual
// controller's buttons and axes and compares them with the values of the previous round, which is
// what the views' pressed and released questions do with the input system's two generations.
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/GamepadHandler.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/GUI/Input/KeyboardHandler.h"
#include "Code/GUI/Input/MouseHandler.h"
#include "Linux/Code/InputSystemWin64.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace vel
{
namespace
{
constexpr int kRoundsPerIteration = 1000;
constexpr uint16_t kBenchPadVendor = 0x045E;
constexpr uint16_t kBenchPadProduct = 0x02EA;

struct Bindings
{
    std::vector<KeyCode> mKeys;
    std::vector<MouseButtonCode> mMouseButtons;
    std::vector<PadButtonCode> mPadButtons;
};

Bindings DefaultBindings()
{
    Controls::Initialize();
    Bindings bindings;
    for (const auto& entry : Controls::sControlsById)
    {
        const Control& control = *entry.second;
        bindings.mKeys.insert(bindings.mKeys.end(), control.mKeys.begin(), control.mKeys.end());
        if (control.HasMouseButton())
            bindings.mMouseButtons.push_back(control.mMouseButton);
        if (control.mHasGamepadButton)
            bindings.mPadButtons.push_back(control.mGamepadButton);
    }
    return bindings;
}

// A virtual controller for both sides, attached while the benchmark runs.
class BenchPad
{
public:
    BenchPad()
    {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = kBenchPadVendor;
        desc.product_id = kBenchPadProduct;
        desc.name = "Bench Pad";
        mDeviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~BenchPad()
    {
        if (mDeviceIndex >= 0)
            SDL_JoystickDetachVirtual(mDeviceIndex);
    }
    BenchPad(const BenchPad&) = delete;
    BenchPad& operator=(const BenchPad&) = delete;

    int mDeviceIndex = -1;
};

void SetItems(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRoundsPerIteration);
}

void BM_ControlViews(benchmark::State& state)
{
    ConfigOptions::RequireFocusToUpdate = false;
    initInputSystemSDL(nullptr);
    auto pad = std::make_unique<BenchPad>();
    updateInputSystem(0, 0);
    const Bindings bindings = DefaultBindings();
    const KeyboardHandler keyboard;
    const MouseHandler mouse;
    const GamepadHandler gamepad(0);
    uint32_t answers = 0;
    for (auto _ : state)
    {
        for (int round = 0; round < kRoundsPerIteration; ++round)
        {
            for (KeyCode key : bindings.mKeys)
                answers += keyboard.IsKeyDown(key) + keyboard.IsKeyPressed(key) + keyboard.IsKeyReleased(key);
            for (MouseButtonCode button : bindings.mMouseButtons)
                answers += mouse.IsButtonDown(button) + mouse.IsButtonPressed(button) + mouse.IsButtonReleased(button);
            for (PadButtonCode button : bindings.mPadButtons)
                answers +=
                    gamepad.IsButtonDown(button) + gamepad.IsButtonPressed(button) + gamepad.IsButtonReleased(button);
            const Vector2 left = gamepad.GetLeftStick();
            const Vector2 right = gamepad.GetRightStick();
            answers += (left.x != 0.0f) + (right.y != 0.0f);
        }
        benchmark::DoNotOptimize(answers);
    }
    Controls::Shutdown();
    pad.reset();
    cleanExitInputSystem();
    SetItems(state);
}
BENCHMARK(BM_ControlViews);

// The same number of questions answered from SDL's own state: each binding reads one entry of the
// key array, one mouse-button mask or one controller button (the codes are turned into SDL's
// indices once; which entry is read does not change the cost), and the previous round's values
// stand for the previous update.
void BM_SdlDirectReads(benchmark::State& state)
{
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    auto pad = std::make_unique<BenchPad>();
    SDL_GameController* controller = SDL_GameControllerOpen(pad->mDeviceIndex);
    const Bindings bindings = DefaultBindings();
    std::vector<SDL_Scancode> scancodes;
    for (KeyCode key : bindings.mKeys)
        scancodes.push_back(static_cast<SDL_Scancode>(SDL_SCANCODE_A + key % 26));
    std::vector<uint32_t> masks;
    for (MouseButtonCode button : bindings.mMouseButtons)
        masks.push_back(SDL_BUTTON(1 + button % 5));
    std::vector<SDL_GameControllerButton> buttons;
    for (PadButtonCode button : bindings.mPadButtons)
        buttons.push_back(static_cast<SDL_GameControllerButton>(button % SDL_CONTROLLER_BUTTON_MAX));
    std::vector<uint8_t> previousKeys(scancodes.size());
    std::vector<uint8_t> previousButtons(buttons.size());
    uint32_t previousMouse = 0;
    uint32_t answers = 0;
    for (auto _ : state)
    {
        for (int round = 0; round < kRoundsPerIteration; ++round)
        {
            const uint8_t* keys = SDL_GetKeyboardState(nullptr);
            for (size_t i = 0; i < scancodes.size(); ++i)
            {
                const uint8_t down = keys[scancodes[i]];
                answers += down + (down && !previousKeys[i]) + (!down && previousKeys[i]);
                previousKeys[i] = down;
            }
            const uint32_t mouseState = SDL_GetMouseState(nullptr, nullptr);
            for (uint32_t mask : masks)
            {
                const bool down = (mouseState & mask) != 0;
                const bool was = (previousMouse & mask) != 0;
                answers += down + (down && !was) + (!down && was);
            }
            previousMouse = mouseState;
            for (size_t i = 0; i < buttons.size(); ++i)
            {
                const uint8_t down = SDL_GameControllerGetButton(controller, buttons[i]);
                answers += down + (down && !previousButtons[i]) + (!down && previousButtons[i]);
                previousButtons[i] = down;
            }
            answers += (SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX) != 0) +
                       (SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY) != 0) +
                       (SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX) != 0) +
                       (SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY) != 0);
        }
        benchmark::DoNotOptimize(answers);
    }
    Controls::Shutdown();
    if (controller != nullptr)
        SDL_GameControllerClose(controller);
    pad.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    SetItems(state);
}
BENCHMARK(BM_SdlDirectReads);

}  // namespace
}  // namespace vel
