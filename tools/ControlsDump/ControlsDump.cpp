// Sets the default bindings of the 34 controls as the game's start-up does, with the per-user
// folder as the root of the save device, and prints every control in registration order:
//
//   ControlsDump [--switch] [--option NAME=VALUE]... [--save PROFILE CONTROL...] [--load PROFILE]
//                [--viewed N]
//
//   control <index> <name> keys <codes> mouse <m> pad <button> <flag> defaults keys <codes>
//   mouse <m> pad <button> <flag> category <c> token <t> share <a> <b> nopad <0|1> enabled <0|1>
//
// Lists are comma-separated and "-" stands for an empty list or text. --switch first gives the
// first player a virtual Switch Pro pad (057E:2009), so the defaults take the Switch layout.
// --option sets a configuration option before anything else. --save writes the named controls to
// PROFILE's controls file and prints "file <path> <size> <hex>". --load sets
// ControlsResetRevisionViewed to the --viewed value (when given), loads PROFILE's controls file,
// prints "load <result>" and the controls again.
#include "../../tests/Linux/Code/VirtualGamepad.h"
#include "../Common/ToolArguments.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/PlayerManager.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Linux/Code/UserFolders.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr uint16_t kSwitchProVendor = 0x057E;
constexpr uint16_t kSwitchProProduct = 0x2009;

struct Arguments
{
    bool mSwitch = false;
    std::vector<std::pair<std::string, std::string>> mOptions;
    std::string mSaveProfile;
    std::vector<std::string> mSaveControls;
    std::string mLoadProfile;
    bool mHasViewed = false;
    int32_t mViewed = 0;
};

int Usage()
{
    fprintf(stderr, "usage: ControlsDump [--switch] [--option NAME=VALUE]... [--save PROFILE CONTROL...] "
                    "[--load PROFILE] [--viewed N]\n");
    return 2;
}

bool ParseArguments(int argc, char** argv, Arguments& arguments)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--switch")
            arguments.mSwitch = true;
        else if (argument == "--option" && i + 1 < argc)
        {
            if (!ParseOptionArgument(argv[++i], arguments.mOptions))
                return false;
        }
        else if (argument == "--save" && i + 1 < argc)
        {
            arguments.mSaveProfile = argv[++i];
            while (i + 1 < argc && strncmp(argv[i + 1], "--", 2) != 0)
                arguments.mSaveControls.emplace_back(argv[++i]);
        }
        else if (argument == "--load" && i + 1 < argc)
            arguments.mLoadProfile = argv[++i];
        else if (argument == "--viewed" && i + 1 < argc)
        {
            char* end = nullptr;
            arguments.mViewed = static_cast<int32_t>(strtol(argv[++i], &end, 10));
            arguments.mHasViewed = end != nullptr && *end == '\0';
            if (!arguments.mHasViewed)
                return false;
        }
        else
            return false;
    }
    return true;
}

std::string TextOrDash(const std::string& text)
{
    return text.empty() ? "-" : text;
}

std::string KeyList(const std::vector<KeyCode>& keys)
{
    std::string text;
    for (KeyCode key : keys)
        text += (text.empty() ? "" : ",") + std::to_string(key);
    return TextOrDash(text);
}

void PrintControls()
{
    std::vector<const Control*> controls;
    for (const auto& entry : Controls::sControlsById)
        controls.push_back(entry.second);
    std::sort(controls.begin(), controls.end(),
              [](const Control* a, const Control* b) { return a->mIndex < b->mIndex; });
    for (const Control* control : controls)
    {
        printf("control %u %s keys %s mouse %d pad %d %d defaults keys %s mouse %d pad %d %d category %s token %s "
               "share %s %s nopad %d enabled %d\n",
               control->mIndex, control->mName.c_str(), KeyList(control->mKeys).c_str(), control->mMouseButton,
               control->mGamepadButton, control->mHasGamepadButton ? 1 : 0, KeyList(control->mDefaultKeys).c_str(),
               control->mDefaultMouseButton, control->mDefaultGamepadButton, control->mDefaultHasGamepadButton ? 1 : 0,
               TextOrDash(control->mCategory).c_str(), TextOrDash(control->mGlyphToken).c_str(),
               TextOrDash(control->mShareWith1).c_str(), TextOrDash(control->mShareWith2).c_str(),
               control->mNoGamepadBinding ? 1 : 0, control->mEnabled ? 1 : 0);
    }
}

bool SaveControls(const Arguments& arguments, const std::string& root)
{
    std::vector<Control*> controls;
    for (const std::string& name : arguments.mSaveControls)
    {
        Control* control = Controls::GetControl(HashGuid::InternString(name));
        if (control == nullptr)
        {
            fprintf(stderr, "no control named %s\n", name.c_str());
            return false;
        }
        controls.push_back(control);
    }
    Controls::SaveControlsFile(arguments.mSaveProfile, controls);
    const std::string path = FileSystem::JoinPath(root, arguments.mSaveProfile + ".ctrls");
    FileStream file;
    if (!file.OpenPath(path, kFileRead | kFileBinary))
    {
        fprintf(stderr, "no file written at %s\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetSize()));
    if (file.Read(bytes.data(), bytes.size()) != bytes.size())
        return false;
    std::string hex;
    for (uint8_t byte : bytes)
    {
        char digits[3];
        snprintf(digits, sizeof(digits), "%02X", byte);
        hex += digits;
    }
    printf("file %s %zu %s\n", path.c_str(), bytes.size(), TextOrDash(hex).c_str());
    return true;
}

// The virtual pad stays attached while the defaults are set.
std::unique_ptr<test::VirtualGamepad> AttachSwitchPad()
{
    if (!initInputSystemSDL(nullptr))
        return nullptr;
    auto pad = std::make_unique<test::VirtualGamepad>(kSwitchProVendor, kSwitchProProduct, "Switch Pro");
    const bool requireFocus = ConfigOptions::RequireFocusToUpdate;
    ConfigOptions::RequireFocusToUpdate = false;
    updateInputSystem(0, 0);
    ConfigOptions::RequireFocusToUpdate = requireFocus;
    PlayerManager& players = PlayerManager::Instance();
    players.AssignController(players.AddPlayer(0), 0);
    return pad;
}
}  // namespace

int main(int argc, char** argv)
{
    Log::SetConsoleLevels(kLogError);
    Arguments arguments;
    if (!ParseArguments(argc, argv, arguments) || (!arguments.mSaveProfile.empty() && arguments.mSaveControls.empty()))
        return Usage();
    for (const auto& option : arguments.mOptions)
    {
        if (!ConfigOptions::SetFromString(option.first, option.second))
        {
            fprintf(stderr, "no option named %s\n", option.first.c_str());
            return 2;
        }
    }

    const std::string root = UserFolders::EnsureDataFolder();
    if (root.empty())
    {
        fprintf(stderr, "the per-user folder cannot be made\n");
        return 1;
    }
    FileSystem::SetResourceDirectory(kUserDataResourceDirectory, root);
    PCSaveDevice device;
    if (!device.Init())
        return 1;
    sLocalSaveDevice = &device;

    std::unique_ptr<test::VirtualGamepad> pad;
    if (arguments.mSwitch)
    {
        pad = AttachSwitchPad();
        if (pad == nullptr || !pad->IsAttached())
        {
            fprintf(stderr, "no virtual Switch Pro pad: %s\n", SDL_GetError());
            return 1;
        }
    }

    Controls::Initialize();
    PrintControls();
    int result = 0;
    if (!arguments.mSaveProfile.empty() && !SaveControls(arguments, root))
        result = 1;
    if (result == 0 && !arguments.mLoadProfile.empty())
    {
        if (arguments.mHasViewed)
            ConfigOptions::ControlsResetRevisionViewed = arguments.mViewed;
        printf("load %d\n", Controls::LoadControlsFile(arguments.mLoadProfile, false));
        PrintControls();
    }

    Controls::Shutdown();
    if (arguments.mSwitch)
    {
        PlayerManager::Instance().ShutDown();
        pad.reset();
        cleanExitInputSystem();
    }
    sLocalSaveDevice = nullptr;
    device.Shutdown();
    return result;
}
