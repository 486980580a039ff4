#pragma once
// An SDL virtual game controller for tests: six axes and sixteen buttons, which SDL maps in its own
// order (a, b, x, y, back, guide, start, left stick, right stick, left shoulder, right shoulder,
// d-pad up, down, left, right, misc1 = raw button 15), with chosen vendor and product ids. It
// records the rumble and light requests that reach it, and it has no haptic device. SDL's joystick
// subsystem must run (the input system starts it).
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vel::test
{

class VirtualGamepad
{
public:
    struct Rumble
    {
        uint16_t mLow;
        uint16_t mHigh;
    };

    VirtualGamepad(uint16_t vendor, uint16_t product, const char* name = "Virtual Pad", bool withLight = true)
        : mName(name)
    {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = kButtons;
        desc.vendor_id = vendor;
        desc.product_id = product;
        desc.name = mName.c_str();
        desc.userdata = this;
        desc.Rumble = &RecordRumble;
        if (withLight)
            desc.SetLED = &RecordLight;
        const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        mJoystick = deviceIndex >= 0 ? SDL_JoystickOpen(deviceIndex) : nullptr;
    }

    ~VirtualGamepad() { Detach(); }
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    bool IsAttached() const { return mJoystick != nullptr; }
    SDL_JoystickID GetInstanceId() const { return SDL_JoystickInstanceID(mJoystick); }

    // SDL posts the controller's removal; the joystick handle goes too.
    void Detach()
    {
        if (mJoystick == nullptr)
            return;
        const SDL_JoystickID instance = SDL_JoystickInstanceID(mJoystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
        {
            if (SDL_JoystickGetDeviceInstanceID(i) == instance)
            {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
        SDL_JoystickClose(mJoystick);
        mJoystick = nullptr;
    }

    void SetButton(SDL_GameControllerButton button, bool down) { SetRawButton(button, down); }
    void SetRawButton(int button, bool down) { SDL_JoystickSetVirtualButton(mJoystick, button, down ? 1 : 0); }
    void SetAxis(SDL_GameControllerAxis axis, int16_t raw) { SDL_JoystickSetVirtualAxis(mJoystick, axis, raw); }

    // The raw axis at which SDL reads a trigger as `value` (0 to 32767): SDL stretches the raw
    // range -32768..32767 over the trigger's 0..32767.
    static int16_t TriggerRaw(int32_t value)
    {
        const int64_t span = int64_t{value} * 65535;
        return static_cast<int16_t>((span + 32766) / 32767 - 32768);
    }

    std::vector<Rumble> mRumbles;
    std::vector<uint8_t> mLight;  // red, green, blue of the last request

private:
    static constexpr int kButtons = 16;

    static int RecordRumble(void* user, Uint16 low, Uint16 high)
    {
        static_cast<VirtualGamepad*>(user)->mRumbles.push_back({low, high});
        return 0;
    }

    static int RecordLight(void* user, Uint8 red, Uint8 green, Uint8 blue)
    {
        static_cast<VirtualGamepad*>(user)->mLight = {red, green, blue};
        return 0;
    }

    std::string mName;
    SDL_Joystick* mJoystick = nullptr;
};

}  // namespace vel::test
