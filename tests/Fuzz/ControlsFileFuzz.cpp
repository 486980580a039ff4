// Fuzzes the controls file: the input is read as a whole file, once as it is (a file without the
// magic is the older form) and once behind the magic, with the reset revision viewed so that the
// records apply. Every control is then read through the keyboard, mouse and gamepad views and
// written back as a record. Any assertion is a finding: bad files are only logged.
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/GamepadHandler.h"
#include "Code/GUI/Input/KeyboardHandler.h"
#include "Code/GUI/Input/MouseHandler.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/MemoryStream.h"

#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
using namespace vel;

// More keys than any record of the input's size can carry would mean a read past the data.
constexpr size_t kMaxKeysPerControlsFile = 256;

bool AbortOnControlsAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    fprintf(stderr, "assertion %s (%s) at %s:%u\n", expression ? expression : "", message ? message : "", file, line);
    abort();
}

void ParseControls(const std::vector<uint8_t>& bytes)
{
    Controls::SetDefaultBindings();
    MemoryStream source;
    source.Open(bytes.data(), bytes.size());
    BinaryLoadData reader(false);
    if (reader.Load(source))
        Controls::ParseControlsFile(reader, Controls::sControlsById);
}

// Every binding of every control through the views, as the input handlers ask them.
void ReadEveryControl()
{
    const KeyboardHandler keyboard;
    const MouseHandler mouse;
    GamepadHandler pad(0);
    fuzz::Check(Controls::sControlsById.size() == Controls::kControlCount, "the registry keeps its 34 controls");
    for (const auto& entry : Controls::sControlsById)
    {
        const Control& control = *entry.second;
        fuzz::Check(control.mKeys.size() <= kMaxKeysPerControlsFile, "a control holds no more keys than a file can");
        for (KeyCode key : control.mKeys)
        {
            const bool down = keyboard.IsKeyDown(key);
            fuzz::Check(!(down && keyboard.IsKeyReleased(key)), "a key is never down and released at once");
            keyboard.IsKeyPressed(key);
        }
        if (control.HasMouseButton())
        {
            const bool down = mouse.IsButtonDown(control.mMouseButton);
            fuzz::Check(!(down && mouse.IsButtonReleased(control.mMouseButton)),
                        "a mouse button is never down and released at once");
            mouse.IsButtonPressed(control.mMouseButton);
        }
        if (control.mHasGamepadButton)
        {
            const bool down = pad.IsButtonDown(control.mGamepadButton);
            fuzz::Check(!(down && pad.IsButtonReleased(control.mGamepadButton)),
                        "a pad button is never down and released at once");
            pad.IsButtonPressed(control.mGamepadButton);
        }
        control.GetBindingDisplayName();
        control.GetGamepadButtonDisplayName();
        BinarySaveData record(Controls::kControlsFileCapacity, false);
        control.WriteRecord(record);
        record.Prepare();
    }
    pad.UpdateStickDirections(true);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetAssertHandler(AbortOnControlsAssert);
    Log::SetConsoleLevels(0);
    fuzz::Check(initInputSystemSDL(nullptr), "the input system starts");
    ConfigOptions::ControlsResetRevisionViewed = ConfigOptions::ControlsResetRevision;
    Controls::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    ParseControls(bytes);
    ReadEveryControl();
    bytes.insert(bytes.begin(), {'V', 'K', 'B', '1'});
    ParseControls(bytes);
    ReadEveryControl();
    return 0;
}
