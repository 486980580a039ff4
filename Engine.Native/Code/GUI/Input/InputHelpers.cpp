/*
 * Forwards the engine's input calls to the platform layer. State queries and setters test the
 * shared pInputSystem pointer and pass their arguments on unchanged, while calls about one pad's
 * device resolve it through FindGamepad first. This code keeps no state of its own, so while the
 * pointer is null a query falls back to a neutral value and a setter does nothing.
 */
#include "Code/GUI/Input/InputHelpers.h"

#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/SteamWrapper.h"

namespace vel
{
namespace
{
// The index goes on without a range check here, and null can mean no input system or no pad, so
// callers must test the result.
SDL2_GamePad* FindGamepad(uint8_t pad)
{
    return pInputSystem != nullptr ? pInputSystem->GetGamepad(pad) : nullptr;
}
}  // namespace

bool initInputSystem(SDL_Window* window)
{
    return initInputSystemSDL(window);
}

void cleanExitInputSystem()
{
    exitPlatformInputSystem();
}

void updateInputSystem(int32_t x, int32_t y)
{
    UpdatePlatformInputSystem(x, y);
}

bool PlatformInput::IsButtonDown(InputDeviceKind kind, int32_t code, uint8_t pad)
{
    return pInputSystem != nullptr && pInputSystem->IsButtonDown(kind, code, pad);
}

bool PlatformInput::WasButtonDown(InputDeviceKind kind, int32_t code, uint8_t pad)
{
    return pInputSystem != nullptr && pInputSystem->WasButtonDown(kind, code, pad);
}

float PlatformInput::GetAxis(InputDeviceKind kind, int32_t axis, uint8_t pad)
{
    return pInputSystem != nullptr ? pInputSystem->GetAxis(kind, axis, pad) : 0.0f;
}

float PlatformInput::GetPreviousAxis(InputDeviceKind kind, int32_t axis, uint8_t pad)
{
    return pInputSystem != nullptr ? pInputSystem->GetPreviousAxis(kind, axis, pad) : 0.0f;
}

uint32_t PlatformInput::GetNumDown(InputDeviceKind kind, uint8_t pad)
{
    return pInputSystem != nullptr ? pInputSystem->GetNumDown(kind, pad) : 0;
}

uint32_t PlatformInput::GetPreviousNumDown(InputDeviceKind kind, uint8_t pad)
{
    return pInputSystem != nullptr ? pInputSystem->GetPreviousNumDown(kind, pad) : 0;
}

TypedCharacterList PlatformInput::GetTypedCharacters()
{
    // The list comes back by value, about 1.6 KB per call; the fallback has count 0.
    return pInputSystem != nullptr ? pInputSystem->GetTypedCharacters() : TypedCharacterList();
}

const char* PlatformInput::GetGamepadName(uint8_t pad)
{
    const SDL2_GamePad* gamepad = FindGamepad(pad);
    // Points into the pad's own mName, so a caller that keeps the text must copy it.
    return gamepad != nullptr ? gamepad->mName.c_str() : "";
}

bool PlatformInput::IsGamepadConnected(uint8_t pad)
{
    return FindGamepad(pad) != nullptr;
}

int32_t PlatformInput::GetGamepadModel(uint8_t pad)
{
    const SDL2_GamePad* gamepad = FindGamepad(pad);
    // The same value stands for a missing pad and an unidentified one; IsGamepadConnected tells
    // them apart.
    return gamepad != nullptr ? gamepad->GetModel() : kGamepadModelNone;
}

bool PlatformInput::IsGamepadButtonPressed(uint8_t, PadButtonCode)
{
    return false;
}

void PlatformInput::SetButtonState(InputDeviceKind kind, int32_t code, uint8_t down, uint8_t pad)
{
    if (pInputSystem != nullptr)
        pInputSystem->SetButtonState(kind, code, down, pad);
}

void PlatformInput::SetAxis(InputDeviceKind kind, int32_t axis, float value, uint8_t pad)
{
    if (pInputSystem != nullptr)
        pInputSystem->SetAxis(kind, axis, value, pad);
}

bool PlatformInput::Rumble(uint8_t pad, float low, float high, int32_t durationMs)
{
    SDL2_GamePad* gamepad = FindGamepad(pad);
    // False covers both a missing pad and a request the pad refused.
    return gamepad != nullptr && gamepad->Rumble(low, high, durationMs);
}

void PlatformInput::SetLightColor(uint8_t pad, uint8_t red, uint8_t green, uint8_t blue)
{
    if (SDL2_GamePad* gamepad = FindGamepad(pad))
        gamepad->SetLightColor(red, green, blue);
}

}  // namespace vel
