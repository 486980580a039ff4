// Drives the menu widgets (buttons, sliders, number boxes, dropdowns) of a screen file with
// scripted input, as a menu drives them, and prints what they do:
//
//   WidgetProbe CONTENT SCREEN [--component NAME button|slider|numbox|dropdown]... --script FILE
//               [--updates N] [--language CODE] [--draw]
//
// CONTENT is a content folder (its "Game/GUI", "Game/Fonts.sjson", "Fonts/bin", "Game/Text", the
// menu banks of "Audio/Desktop" and the base packages of "Packages/1080p", each when present). The
// probe starts the renderer headless, the asset manager, the text data, the fonts, the audio manager
// on the banks without sound output, the controls and the first player's input on the platform
// input system. It registers one widget per --component under "m" + NAME (data name NAME), loads
// "GUI/MenuScreen.sjson" and "GUI/<SCREEN>.sjson" so that their records are applied (every widget
// takes the records of its children's data names), shows and enables every widget, and runs N
// updates (default: one past the script's last line) at 1/60 s. The script's lines
// "<update> <command>" run before that update:
//   enable|disable|focus|unfocus|lock|select|unselect NAME
//   pad-button NAME BUTTON     hotkey NAME KEY     control NAME CONTROL     style NAME 0|1|2
//   range NAME MIN MAX integer|float|percent       value NAME V
//   strings NAME N INDEX       (the text ids "Item0" ... "Item<N-1>")
//   key down|up <SDL scancode name>    pad down|up <SDL button name>    stick X Y
//   mouse move X Y    mouse move-to NAME [left-arrow|right-arrow]    mouse down|up left
// and every command of the input tools' scripts (tools/Common/InputScript.h). Each update calls
// every widget's HandleKeyShortcut, HandleGamepadShortcut, HandleMouseShortcut and HandleInput,
// then its Update, then draws them into the draw recorder, printing as it goes
//   update <n>
//   shortcut <name> key|pad|mouse true     (for every shortcut handler that answered true)
//   press <name>                           (for every press that went through)
//   sound <cue>                            (for every channel started)
//   value <name> <value> text «<text>» [arrows <left 0|1><right 0|1>]   (when the shown value changed)
//   callback <name> value|selected|unselected
//   select <name> style <n> texture <texture>       (after select, unselect and style)
//   draw <name> <layer> <texture> alpha <a> blend <mode>   (with --draw; texts as "draw <name> text «…»")
// Reports print as "ASSERT <message>"; a script line the probe cannot run prints "error …".
#include "../Common/ScreenToolContent.h"
#include "../Common/InputScript.h"
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentDropdown.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentNumBox.h"
#include "Code/GUI/GenericComponents/GUIComponentSlider.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/GUI/ScreenComponentHost.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/WindowMessages.h"
#include "Linux/Code/WindowsCursorFactory.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr float kUpdateSeconds = 1.0f / 60.0f;
constexpr uint32_t kWindowWidth = 1920;
constexpr uint32_t kWindowHeight = 1080;
constexpr float kStickRange = 32767.0f;

int Usage()
{
    std::fprintf(stderr, "usage: WidgetProbe CONTENT SCREEN [--component NAME button|slider|numbox|dropdown]... "
                         "--script FILE [--updates N] [--language CODE] [--draw]\n");
    return 2;
}

struct Widget
{
    std::string mName;
    std::string mKind;
    GUIComponent* mComponent = nullptr;
    std::string mShown;  // the last value line printed
};

// The probe's state: its widgets, the strings lists they index, the channels seen and the presses
// and callbacks waiting to be printed after the line of the call that caused them.
struct Probe
{
    std::vector<Widget> mWidgets;
    std::vector<std::unique_ptr<std::vector<std::string>>> mStringStorage;
    std::vector<std::unique_ptr<std::vector<const char*>>> mStringLists;
    std::set<int32_t> mKnownChannels;
    std::vector<std::string> mPending;
    InputScript mInput;
    bool mPadAdded = false;
};

GUIComponent* MakeWidget(const std::string& kind)
{
    if (kind == "button")
        return new GUIComponentButton(nullptr);
    if (kind == "slider")
        return new GUIComponentSlider(nullptr);
    if (kind == "numbox")
        return new GUIComponentNumBox(nullptr);
    if (kind == "dropdown")
        return new GUIComponentDropdown(nullptr);
    return nullptr;
}

std::string TextureName(TextureHandle texture)
{
    const TextureData* data = texture.IsValid() ? TextureHandleManager::Get(texture) : nullptr;
    return data != nullptr && !data->mName.empty() ? data->mName.c_str() : "-";
}

void FlushPending(Probe& probe)
{
    for (const std::string& line : probe.mPending)
        std::printf("%s\n", line.c_str());
    probe.mPending.clear();
    for (const AudioChannel* channel : AudioManager::mChannels)
    {
        if (probe.mKnownChannels.insert(channel->mId).second)
            std::printf("sound %s\n", channel->mCue.mName.c_str());
    }
}

Widget* FindWidget(Probe& probe, const std::string& name)
{
    for (Widget& widget : probe.mWidgets)
    {
        if (widget.mName == name)
            return &widget;
    }
    return nullptr;
}

std::string ValueLine(const Widget& widget)
{
    char number[32];
    if (auto* slider = dynamic_cast<GUIComponentSlider*>(widget.mComponent))
    {
        std::snprintf(number, sizeof(number), "%g", static_cast<double>(slider->GetValue()));
        return "value " + widget.mName + " " + number + " text \xC2\xAB" + slider->GetValueText()->GetText() +
               "\xC2\xBB";
    }
    if (auto* box = dynamic_cast<GUIComponentNumBox*>(widget.mComponent))
    {
        std::snprintf(number, sizeof(number), "%g", static_cast<double>(box->GetValue()));
        const char left = box->GetLeftArrow()->mTargetOpacity > 0.0f ? '1' : '0';
        const char right = box->GetRightArrow()->mTargetOpacity > 0.0f ? '1' : '0';
        return "value " + widget.mName + " " + number + " text \xC2\xAB" + box->GetValueText()->GetText() +
               "\xC2\xBB arrows " + left + right;
    }
    if (auto* dropdown = dynamic_cast<GUIComponentDropdown*>(widget.mComponent))
        return "value " + widget.mName + " text \xC2\xAB" + dropdown->GetValueText()->GetText() + "\xC2\xBB";
    return std::string();
}

void PrintValueChanges(Probe& probe)
{
    for (Widget& widget : probe.mWidgets)
    {
        const std::string line = ValueLine(widget);
        if (line == widget.mShown)
            continue;
        widget.mShown = line;
        std::printf("%s\n", line.c_str());
    }
}

void PrintSelection(const Widget& widget)
{
    if (auto* button = dynamic_cast<GUIComponentButton*>(widget.mComponent))
    {
        std::printf("select %s style %d texture %s\n", widget.mName.c_str(), button->mSelectedGraphicStyle,
                    button->IsSelected() ? TextureName(button->mSelectedTexture).c_str() : "-");
    }
}

void Hook(Probe& probe, Widget& widget)
{
    const std::string name = widget.mName;
    std::vector<std::string>* pending = &probe.mPending;
    GUIComponent* component = widget.mComponent;
    component->mPressedComponentCallbacks.push_back(
        [pending, name](GUIComponent*) { pending->push_back("press " + name); });
    component->mSelectedCallbacks.push_back([pending, name] { pending->push_back("callback " + name + " selected"); });
    component->mUnselectedCallbacks.push_back(
        [pending, name] { pending->push_back("callback " + name + " unselected"); });
    const GUIComponentCallback changed = [pending, name](GUIComponent*) {
        pending->push_back("callback " + name + " value");
    };
    if (auto* slider = dynamic_cast<GUIComponentSlider*>(component))
        slider->mValueChangedCallbacks.push_back(changed);
    if (auto* box = dynamic_cast<GUIComponentNumBox*>(component))
        box->mValueChangedCallbacks.push_back(changed);
}

bool EnsurePad(Probe& probe)
{
    if (probe.mPadAdded)
        return true;
    probe.mPadAdded = RunInputCommand(probe.mInput, "pad add 045e 028e") && !probe.mInput.mPads.empty();
    return probe.mPadAdded;
}

// The screen position of a widget, or of one of a number box's arrows.
bool TargetOf(Widget& widget, const std::string& part, Vector2& target)
{
    GUIComponent* component = widget.mComponent;
    if (!part.empty())
    {
        auto* box = dynamic_cast<GUIComponentNumBox*>(component);
        if (box == nullptr || (part != "left-arrow" && part != "right-arrow"))
            return false;
        component = part == "left-arrow" ? box->GetLeftArrow() : box->GetRightArrow();
    }
    target = component->GetScreenPosition();
    return true;
}

bool RunWidgetCommand(Probe& probe, const std::string& verb, std::istringstream& words)
{
    std::string name;
    if (!(words >> name))
        return false;
    Widget* widget = FindWidget(probe, name);
    if (widget == nullptr)
        return false;
    GUIComponent* component = widget->mComponent;
    auto* button = dynamic_cast<GUIComponentButton*>(component);
    auto* slider = dynamic_cast<GUIComponentSlider*>(component);
    auto* box = dynamic_cast<GUIComponentNumBox*>(component);
    if (verb == "enable")
    {
        if (button != nullptr)
            button->SetEnabled(true);
        else
            component->Enable();
        return true;
    }
    if (verb == "disable")
    {
        if (button != nullptr)
            button->SetEnabled(false);
        else
            component->mIsEnabled = false;
        return true;
    }
    if (verb == "focus" || verb == "unfocus")
    {
        verb == "focus" ? component->Focus() : component->Unfocus();
        return true;
    }
    if (verb == "lock")
    {
        if (box != nullptr)
            box->mInputLocked = true;
        return box != nullptr;
    }
    if (verb == "select" || verb == "unselect")
    {
        if (button != nullptr)
            verb == "select" ? button->Select() : button->Deselect();
        else if (verb == "select")
            component->OnSelected(nullptr);
        else
            component->OnUnselected();
        FlushPending(probe);
        PrintSelection(*widget);
        return true;
    }
    if (verb == "pad-button" || verb == "hotkey" || verb == "style")
    {
        int32_t number = 0;
        if (button == nullptr || !(words >> number))
            return false;
        if (verb == "pad-button")
            button->SetGamepadButton(number);
        else if (verb == "hotkey")
            button->SetHotkey(number);
        else
        {
            button->mSelectedGraphicStyle = number;
            PrintSelection(*widget);
        }
        return true;
    }
    if (verb == "control")
    {
        std::string control;
        Control* bound = (words >> control) ? Controls::GetControl(HashGuid(control.c_str())) : nullptr;
        if (button == nullptr || bound == nullptr)
            return false;
        button->SetControl(bound);
        return true;
    }
    if (verb == "range")
    {
        float minimum = 0.0f;
        float maximum = 0.0f;
        std::string mode;
        if (box == nullptr || !(words >> minimum >> maximum >> mode))
            return false;
        if (mode == "integer")
            box->SetIntegerMode();
        else if (mode == "percent")
            box->mPercentMode = true;
        else if (mode != "float")
            return false;
        box->SetRange(minimum, maximum);
        return true;
    }
    if (verb == "value")
    {
        std::string text;
        if (!(words >> text))
            return false;
        const float value = std::strtof(text.c_str(), nullptr);
        if (slider != nullptr)
            slider->SetValue(value, true);
        else if (box != nullptr)
            box->SetValue(value, true);
        else if (auto* dropdown = dynamic_cast<GUIComponentDropdown*>(component))
            dropdown->GetValueText()->SetText(text.c_str());
        else
            return false;
        return true;
    }
    if (verb == "strings")
    {
        int32_t count = 0;
        int32_t index = 0;
        if (box == nullptr || !(words >> count >> index) || count < 0)
            return false;
        auto storage = std::make_unique<std::vector<std::string>>();
        auto list = std::make_unique<std::vector<const char*>>();
        for (int32_t i = 0; i < count; ++i)
            storage->push_back("Item" + std::to_string(i));
        for (const std::string& id : *storage)
            list->push_back(id.c_str());
        // An empty list is a list all the same, not a missing one.
        static const char* const kNoEntries[] = {nullptr};
        box->SetStringList(count > 0 ? list->data() : kNoEntries, static_cast<size_t>(count), index);
        probe.mStringStorage.push_back(std::move(storage));
        probe.mStringLists.push_back(std::move(list));
        return true;
    }
    return false;
}

bool RunCommand(Probe& probe, const std::string& command)
{
    std::istringstream words(command);
    std::string verb;
    words >> verb;
    if (verb == "pad")
    {
        std::string action;
        std::string button;
        if (!(words >> action >> button) || (action != "down" && action != "up"))
            return RunInputCommand(probe.mInput, command);
        return EnsurePad(probe) && RunInputCommand(probe.mInput, "pad button 0 " + button + " " + action);
    }
    if (verb == "stick")
    {
        float x = 0.0f;
        float y = 0.0f;
        if (!(words >> x >> y) || !EnsurePad(probe))
            return false;
        // The pad's y grows downwards; the game's stick grows upwards.
        const long rawX = std::lround(std::clamp(x, -1.0f, 1.0f) * kStickRange);
        const long rawY = std::lround(std::clamp(-y, -1.0f, 1.0f) * kStickRange);
        return RunInputCommand(probe.mInput, "pad axis 0 leftx " + std::to_string(rawX)) &&
               RunInputCommand(probe.mInput, "pad axis 0 lefty " + std::to_string(rawY));
    }
    if (verb == "mouse")
    {
        std::string action;
        words >> action;
        if (action == "move-to")
        {
            std::string name;
            std::string part;
            words >> name >> part;
            Widget* widget = FindWidget(probe, name);
            Vector2 target;
            if (widget == nullptr || !TargetOf(*widget, part, target))
                return false;
            return RunInputCommand(probe.mInput, "mouse move " + std::to_string(std::lround(target.x)) + " " +
                                                     std::to_string(std::lround(target.y)));
        }
        return RunInputCommand(probe.mInput, command);
    }
    // "focus lost" is the window's; "focus NAME" a widget's.
    if (verb == "key" || verb == "option" || verb == "wheel" || command == "focus lost" || verb == "control-enabled" ||
        verb == "gamepad-active")
        return RunInputCommand(probe.mInput, command);
    return RunWidgetCommand(probe, verb, words);
}

// The layer a button drew a texture as, by the order of its stack: the selected texture before the
// back layer is the highlight, after it the graphic (style 0, first time) or the overlay.
std::string ButtonLayer(const GUIComponentButton& button, TextureHandle texture, bool& backSeen, bool& graphicSeen)
{
    if (texture == button.mBackTexture && !backSeen)
    {
        backSeen = true;
        return "back";
    }
    if (texture == button.mFrontTexture)
        return "front";
    if (texture == button.mSelectedTexture)
    {
        if (!backSeen && button.mBackTexture.IsValid())
            return "highlight";
        if (button.mSelectedGraphicStyle == GUIComponentButton::kSelectedReplacesGraphic && !graphicSeen)
        {
            graphicSeen = true;
            return "graphic";
        }
        return graphicSeen || button.mSelectedGraphicStyle != GUIComponentButton::kSelectedReplacesGraphic ? "overlay"
                                                                                                           : "graphic";
    }
    if (texture == button.mHoverTexture)
    {
        graphicSeen = true;
        return "hover";
    }
    if (texture == button.mNormalTexture)
    {
        graphicSeen = true;
        return "graphic";
    }
    return "animation";
}

std::string ImageLayer(GUIComponent* component, TextureHandle texture)
{
    if (auto* slider = dynamic_cast<GUIComponentSlider*>(component))
    {
        if (texture == slider->GetFillImage()->mTexture)
            return "fill";
        if (texture == slider->GetBackImage()->mTexture)
            return "track";
    }
    if (auto* box = dynamic_cast<GUIComponentNumBox*>(component))
    {
        if (texture == box->GetLeftArrow()->GetCurrentTexture())
            return "left-arrow";
        if (texture == box->GetRightArrow()->GetCurrentTexture())
            return "right-arrow";
    }
    if (auto* frame = dynamic_cast<GUIComponentOptionFrame*>(component))
    {
        if (texture == frame->GetBackground()->GetCurrentTexture())
            return "background";
    }
    return "image";
}

void DrawWidgets(Probe& probe, bool print)
{
    for (Widget& widget : probe.mWidgets)
    {
        std::vector<DrawRequest> requests;
        DrawManager::sRecorder = [&requests](const DrawRequest& request) { requests.push_back(request); };
        DrawManager::Begin(DrawManager::sGuiEffect, 1, 0, 0);
        widget.mComponent->Draw();
        DrawManager::End();
        DrawManager::sRecorder = nullptr;
        if (!print)
            continue;
        auto* button = dynamic_cast<GUIComponentButton*>(widget.mComponent);
        bool backSeen = false;
        bool graphicSeen = false;
        for (const DrawRequest& request : requests)
        {
            if (request.mKind == DrawRequest::Kind::Text)
            {
                std::printf("draw %s text \xC2\xAB%s\xC2\xBB\n", widget.mName.c_str(), request.mText.c_str());
                continue;
            }
            if (request.mKind != DrawRequest::Kind::Drawable)
                continue;
            const Drawable* drawable = DrawManager::GetDrawable(request.mDrawableIndex);
            if (drawable == nullptr)
                continue;
            const std::string layer = button != nullptr
                                          ? ButtonLayer(*button, drawable->mTexture, backSeen, graphicSeen)
                                          : ImageLayer(widget.mComponent, drawable->mTexture);
            std::printf("draw %s %s %s alpha %d blend %d\n", widget.mName.c_str(), layer.c_str(),
                        TextureName(drawable->mTexture).c_str(), drawable->mColor.Alpha(),
                        static_cast<int>(drawable->mDrawMode));
        }
    }
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    RenderCommands::FinishRead(false);
}

void RunUpdate(Probe& probe, InputHandler& input, bool draw)
{
    for (Widget& widget : probe.mWidgets)
    {
        GUIComponent* component = widget.mComponent;
        const char* name = widget.mName.c_str();
        if (component->HandleKeyShortcut(input))
            std::printf("shortcut %s key true\n", name);
        FlushPending(probe);
        if (component->HandleGamepadShortcut(input))
            std::printf("shortcut %s pad true\n", name);
        FlushPending(probe);
        if (component->HandleMouseShortcut(input))
            std::printf("shortcut %s mouse true\n", name);
        FlushPending(probe);
        component->HandleInput(input, kUpdateSeconds);
        FlushPending(probe);
        PrintValueChanges(probe);
    }
    for (Widget& widget : probe.mWidgets)
        widget.mComponent->Update(kUpdateSeconds);
    AudioManager::StaticUpdate(kUpdateSeconds);
    FlushPending(probe);
    PrintValueChanges(probe);
    DrawWidgets(probe, draw);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argv[1][0] == '-' || argv[2][0] == '-')
        return Usage();
    const std::string content = argv[1];
    const std::string screenName = argv[2];
    std::vector<std::pair<std::string, std::string>> components;
    const char* scriptPath = nullptr;
    int32_t updates = -1;
    std::string language = "en";
    bool draw = false;
    for (int i = 3; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--component") == 0 && i + 2 < argc)
        {
            components.emplace_back(argv[i + 1], argv[i + 2]);
            i += 2;
        }
        else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc)
            scriptPath = argv[++i];
        else if (std::strcmp(argv[i], "--updates") == 0 && i + 1 < argc)
            updates = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--language") == 0 && i + 1 < argc)
            language = argv[++i];
        else if (std::strcmp(argv[i], "--draw") == 0)
            draw = true;
        else
            return Usage();
    }
    for (const auto& [name, kind] : components)
    {
        GUIComponent* check = MakeWidget(kind);
        if (check == nullptr)
            return Usage();
        delete check;
    }
    std::vector<InputScriptLine> script;
    if (scriptPath == nullptr || !ReadInputScript("WidgetProbe", scriptPath, script))
        return Usage();
    if (updates < 0)
        updates = UpdatesForScript(script);

    ScreenToolContent screens(content);
    if (!screens.OpenRenderer("WidgetProbe", kWindowWidth, kWindowHeight, 512))
        return 1;
    screens.StartAudio();
    int result = 0;
    {
        Probe probe;
        for (const AudioChannel* channel : AudioManager::mChannels)
            probe.mKnownChannels.insert(channel->mId);
        screens.LoadScreens(language);

        probe.mInput.mWindow = screens.Renderer().GetSdlWindow();
        ConfigOptions::RequireFocusToUpdate = false;
        if (!initInputSystemSDL(probe.mInput.mWindow))
        {
            std::fprintf(stderr, "the input system did not start\n");
            result = 1;
        }
        WindowsCursorFactory cursorFactory;
        Controls::Initialize();
        CursorManager::Initialize(&cursorFactory);
        PlayerManager& players = PlayerManager::Instance();
        players.AssignController(players.AddPlayer(0), 0);
        InputHandler* input = players.GetInput(0);
        // The widgets' arrows and frames play in the GUI's animation layer.
        AnimationManager::Init();
        if (result == 0 && input != nullptr)
        {
            ScreenComponentHost host;
            for (const auto& [name, kind] : components)
            {
                GUIComponent* widget = MakeWidget(kind);
                widget->mDataName = name;
                host.RegisterAsOwnKind("m" + name, widget);
                probe.mWidgets.push_back({name, kind, widget, std::string()});
            }
            host.mScreenData.Load(&host, "GUI/MenuScreen.sjson");
            host.mScreenData.Load(&host, "GUI/" + screenName + ".sjson");
            // What the records left shown is the start: only changes print.
            for (Widget& widget : probe.mWidgets)
            {
                widget.mComponent->ShowAndEnable();
                Hook(probe, widget);
                widget.mShown = ValueLine(widget);
            }
            FlushPending(probe);
            for (int32_t update = 0; update < updates; ++update)
            {
                std::printf("update %d\n", update);
                for (const InputScriptLine& line : script)
                {
                    if (line.mUpdate != update)
                        continue;
                    if (!RunCommand(probe, line.mCommand))
                    {
                        std::printf("error script line %d: %s\n", line.mLine, line.mCommand.c_str());
                        result = 1;
                    }
                    FlushPending(probe);
                    PrintValueChanges(probe);
                }
                SDL_Event event;
                while (SDL_PollEvent(&event) != 0)
                    ForwardInputEvent(event);
                updateInputSystem(ConfigOptions::X, ConfigOptions::Y);
                players.HandleInput(kUpdateSeconds);
                RunUpdate(probe, *input, draw);
            }
            std::fflush(stdout);
        }
        AnimationManager::Exit();
        for (VirtualPad& pad : probe.mInput.mPads)
        {
            if (pad.mJoystick != nullptr)
                RemoveVirtualPad(pad);
        }
        players.ShutDown();
        ShutdownInput();
        cleanExitInputSystem();
    }
    return result;
}
