// The editor's command table and the small commands whose handlers live here.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/EditorLog.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/PlayerManager.h"
#include "Code/World/World.h"
#include "Linux/Code/Clipboard.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <cerrno>
#include <cstdlib>

namespace vel
{
namespace LiveEditor
{
namespace
{

// These bits are cast straight to DebugKeyModifier, so they must keep the values that enum uses.
// They combine with a bitwise or: kCtrl | kShift is 3, and all three together are 7.
constexpr uint32_t kCtrl = 1;
constexpr uint32_t kShift = 2;
constexpr uint32_t kAlt = 4;

constexpr int32_t kMouseMiddle = 2;
constexpr int32_t kMouseWheelUp = 5;
constexpr int32_t kMouseWheelDown = 6;

// Key and mouse commands are both built here, so they carry the same source and trailing flags and
// differ only in callback, name and repeat.
DebugAction MakeEditorAction(std::function<void()> callback, const char* name, bool repeat)
{
    return DebugAction(std::move(callback), name, DebugAction::Source::Code, repeat, std::string(), std::string(),
                       false, true);
}

// Walks the modifier groups and then the codes within each, and runs the first action whose name
// matches exactly. If two entries share a name, the later one is out of reach by name.
bool RunFrom(const DebugActionRegistry& registry, const std::string& name)
{
    for (const auto& [modifier, actions] : registry)
    {
        for (const auto& [code, action] : actions)
        {
            if (action.mName == name)
            {
                // A copy: the command may change the tables.
                DebugAction copy = action;
                // An entry without a callback still counts as found, so the caller gets true
                // although nothing ran.
                if (copy.mCallback)
                    copy.mCallback();
                // Returning right after the callback matters: the command may have changed the
                // registry, and going on would use iterators that may no longer be valid.
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void RegisterKeyCommand(uint32_t modifiers, int32_t key, std::function<void()> callback, const char* name, bool repeat)
{
    // The cast lets combined masks such as 3 through unchanged; nothing here checks that the mask
    // or the key is meaningful.
    Debug::RegisterDebugAction(static_cast<DebugKeyModifier>(modifiers), key,
                               MakeEditorAction(std::move(callback), name, repeat), Debug::sEditorKeyActions);
}

void RegisterMouseCommand(uint32_t modifiers, int32_t button, std::function<void()> callback, const char* name)
{
    Debug::RegisterDebugMouseAction(static_cast<DebugKeyModifier>(modifiers), button,
                                    MakeEditorAction(std::move(callback), name, false), Debug::sEditorMouseActions);
}

void RegisterCommands()
{
    // Both options have to be on. With either one off no row below is registered, so these names
    // are not there for RunCommand to find either.
    if (!ConfigOptions::DebugKeysEnabled || !ConfigOptions::UnsafeDebugKeysEnabled)
        return;
    RegisterToggleEditingModeKey();
    using namespace KeyboardButtonId;
    // The handler is a plain function pointer, which lets the table be constexpr; it becomes a
    // std::function only when the row is registered.
    struct KeyRow
    {
        const char* mName;
        int32_t mKey;
        uint32_t mModifiers;
        bool mRepeat;
        void (*mHandler)();
    };
    // A command is told apart by key and modifier mask together, so a new row needs a pair that is
    // still free. 'F' alone is used with masks 0, 1, 2, 3, 5 and 7. The name is also the text
    // RunCommand looks for, so renaming a row changes what callers must pass.
    static constexpr KeyRow kKeyRows[] = {
        {"SaveLiveEdits", 'S', kCtrl, false, &SaveLiveEdits},
        {"DeleteSelection", Delete, 0, false, &DeleteSelection},
        {"ReplaceSelection", 'R', kCtrl, false, &ReplaceSelection},
        {"SpawnNewThing", 'N', kCtrl, false, &SpawnNewThing},
        {"Copy", 'C', kCtrl, false, &Copy},
        {"Cut", 'X', kCtrl, false, &Cut},
        {"Paste", 'V', kCtrl, false, &Paste},
        {"Undo", 'Z', kCtrl, true, &Undo},
        {"Redo", 'Y', kCtrl, true, &Redo},
        {"UndoSelectionHistory", 'Z', kShift, false, &UndoSelectionHistory},
        {"RedoSelectionHistory", 'Y', kShift, false, &RedoSelectionHistory},
        {"SelectAll", 'A', kCtrl | kShift | kAlt, false, &SelectAll},
        {"SelectAllBySelectedType", 'A', kCtrl | kShift, false, &SelectAllBySelectedType},
        {"DeselectOffCamera", 'S', kCtrl | kShift, false, &DeselectOffCamera},
        {"VisibleAll", 'V', kShift | kAlt, false, &VisibleAll},
        {"SelectableAll", 'S', kShift | kAlt, false, &SelectableAll},
        {"SelectableNone", 'N', kShift | kAlt, false, &SelectableNone},
        {"FocusSelectableCurrentGroups", 'C', kShift | kAlt, false, &FocusSelectableCurrentGroups},
        {"ToggleVisible", 'V', kShift, false, &ToggleVisible},
        {"ToggleSelectable", 'S', kShift, false, &ToggleSelectable},
        {"ToggleFrozen", 'F', kShift, false, &ToggleFrozen},
        {"ToggleAnimFreeze", 'F', kCtrl | kShift | kAlt, false, &ToggleAnimFreeze},
        {"ToggleAttachmentMode", 'A', kAlt, false, &ToggleAttachmentMode},
        {"DetachSelection", 'A', kShift | kAlt, false, &DetachSelection},
        {"SelectChildren", KeyboardButtonId::Up, kShift, false, &SelectChildren},
        {"SelectParents", KeyboardButtonId::Down, kShift, false, &SelectParents},
        {"SelectDirectParent", PageUp, 0, false, &SelectDirectParent},
        {"TeleportSelectionToCursor", 'G', 0, true, &TeleportSelectionToCursor},
        {"FlipSelectionHorizontal", 'F', kCtrl, false, &FlipSelectionHorizontal},
        {"FlipHorizontalRandom", 'F', kCtrl | kAlt, false, &FlipHorizontalRandom},
        {"FlipSelectionVertical", 'F', kCtrl | kShift, false, &FlipSelectionVertical},
        {"AlignHorizontal", 'H', kCtrl | kAlt, false, &AlignHorizontal},
        {"AlignVertical", 'V', kCtrl | kAlt, false, &AlignVertical},
        {"AlignIsometric", 'I', kCtrl | kAlt, false, &AlignIsometric},
        {"TogglePhysicalEditor", 'W', kCtrl, false, &TogglePhysicalEditor},
        {"OpenGoToBox", 'G', kCtrl, false, &OpenGoToBox},
        {"GrabTemplate", 'Q', kCtrl, false, &GrabTemplate},
        {"ApplyTemplate", 'Q', kShift, false, &ApplyTemplate},
        {"GoToClipboard", 'G', kCtrl | kShift, false, &GoToClipboard},
        {"CenterCameraOnSelection", 'F', 0, false, &CenterCameraOnSelection},
        {"CycleDrawGrid", 'G', kAlt, false, &CycleDrawGrid},
        {"ToggleRuler", 'R', 0, false, &ToggleRuler},
        {"ToggleRulerZ", 'R', kShift, false, &ToggleRulerZ},
        {"SetTimeLapseCameraSettings", F7, kCtrl, false, &SetTimeLapseCameraSettings},
        {"GotoDataDefinition", F12, kCtrl, false, &GotoDataDefinition},
        {"RestoreTimeLapseCameraSettings", F7, kCtrl | kShift, false, &RestoreTimeLapseCameraSettings},
        {"InvalidateTextures", 'R', kCtrl | kShift, false, &InvalidateTextures},
        {"SetAttachmentTallness", 'T', kCtrl | kShift, false, &SetAttachmentTallness},
        {"SetAllAttachmentTallness", 'T', kCtrl | kShift | kAlt, false, &SetAllAttachmentTallness},
    };
    struct MouseRow
    {
        const char* mName;
        int32_t mButton;
        uint32_t mModifiers;
        void (*mHandler)();
    };
    // Wheel steps are registered as button codes, just like the middle button. Every row has at
    // least one modifier, so this table claims no plain click or wheel step.
    static constexpr MouseRow kMouseRows[] = {
        {"ResetSelectionScale", kMouseMiddle, kCtrl, &ResetSelectionScale},
        {"SelectionGroupDown", kMouseWheelDown, kCtrl | kShift, &SelectionGroupDown},
        {"SelectionGroupUp", kMouseWheelUp, kCtrl | kShift, &SelectionGroupUp},
        {"SelectionGroupStanding", kMouseMiddle, kCtrl | kShift, &SelectionGroupStanding},
        {"ColorSelectionDown", kMouseWheelDown, kAlt, &ColorSelectionDown},
        {"ColorSelectionUp", kMouseWheelUp, kAlt, &ColorSelectionUp},
        {"ResetSelectionColor", kMouseMiddle, kAlt, &ResetSelectionColor},
        {"SelectionParallaxDown", kMouseWheelDown, kShift | kAlt, &SelectionParallaxDown},
        {"SelectionParallaxUp", kMouseWheelUp, kShift | kAlt, &SelectionParallaxUp},
        {"SelectionParallaxReset", kMouseMiddle, kShift | kAlt, &SelectionParallaxReset},
        {"SelectionAngleReset", kMouseMiddle, kCtrl | kAlt, &SelectionAngleReset},
    };
    for (const KeyRow& row : kKeyRows)
        RegisterKeyCommand(row.mModifiers, row.mKey, row.mHandler, row.mName, row.mRepeat);
    for (const MouseRow& row : kMouseRows)
        RegisterMouseCommand(row.mModifiers, row.mButton, row.mHandler, row.mName);
}

// Key commands are searched first; the mouse table is consulted only when no key command has the
// name. False means that neither table has it.
bool RunCommand(const std::string& name)
{
    return RunFrom(Debug::sEditorKeyActions, name) || RunFrom(Debug::sEditorMouseActions, name);
}

// The result says whether the whole text is a number that fits; value may be useful even when it
// is false. "12abc" gives 12 and false, "3000000000" gives 0 and false. A null text leaves value
// untouched, so callers should set it beforehand.
bool ParseInt(const char* text, int32_t& value)
{
    if (text == nullptr)
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a leftover error would
    // make a good number look out of range.
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    // long long is wider than the result: 3000000000 parses without an error and is caught only by
    // the bounds.
    const bool inRange = errno == 0 && parsed >= INT32_MIN && parsed <= INT32_MAX;
    // Leading digits give their value; a text without them, or out of range, gives 0.
    value = inRange ? static_cast<int32_t>(parsed) : 0;
    return end != text && *end == '\0' && inRange;
}

std::string GetMapTextPath()
{
    const std::string path = FileSystem::ResolvePath(kResourceMaps, World::GetCurrentMapName() + ".map_text");
    // A path of exactly kMaxPathLength characters still passes. A longer one is logged and comes
    // back as an empty string, which callers have to check for.
    if (path.size() > kMaxPathLength)
    {
        VEL_LOG(kLogError, "The map file path is longer than %zu characters: %s", kMaxPathLength, path.c_str());
        return std::string();
    }
    return path;
}

void Undo()
{
    // With nothing to undo, the last edited properties and the tool windows are left as they are.
    if (sUndoRedoManager.GetUndoStack().empty())
    {
        EDITOR_LOGF(__FILE__, __LINE__, "Empty Undo stack");
        return;
    }
    sUndoRedoManager.Undo();
    // The undo may have changed the values these entries were recorded for, so the whole list is
    // dropped.
    sLastEditedProperties.clear();
    // The tool windows show the selection's values as the undo left them.
    QueueSendSelectionData();
}

void Redo()
{
    if (sUndoRedoManager.GetRedoStack().empty())
    {
        EDITOR_LOGF(__FILE__, __LINE__, "Empty Redo stack");
        return;
    }
    sUndoRedoManager.Redo();
    sLastEditedProperties.clear();
    QueueSendSelectionData();
}

// Selects the things whose ids appear in the clipboard text. "id=12, 40" splits into "id", "12"
// and "40"; "id" has no digits and is looked up as 0.
void GoToClipboard()
{
    const std::string text = GetClipboardText();
    // The old selection goes before any id is read, so text that names no existing thing leaves
    // nothing selected.
    ClearSelection(true);
    static constexpr const char* kSeparators = "[ ,=]:{}";
    size_t start = text.find_first_not_of(kSeparators);
    while (start != std::string::npos)
    {
        const size_t end = text.find_first_of(kSeparators, start);
        const std::string token = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Leading digits give their value whether or not the whole token is a number.
        int32_t id = 0;
        ParseInt(token.c_str(), id);
        if (Thing* thing = World::FindThing(id))
            AddToSelection(thing);
        // The last token has no separator after it, so end is npos and is passed on to stop the
        // loop.
        start = end == std::string::npos ? end : text.find_first_not_of(kSeparators, end);
    }
    CenterCameraOnSelection();
}

void CycleDrawGrid()
{
    // Built on each call, so a changed TerrainFxGroup is picked up on the next press.
    const std::string cycle[] = {"Background", ConfigOptions::TerrainFxGroup, "Overlay"};
    // 3 stands for "not in the cycle". It becomes 4 below and wraps to 1, so an unlisted group
    // moves on to TerrainFxGroup, while "Overlay" goes from 2 to 3 and wraps to 0, "Background".
    int32_t index = 3;
    for (int32_t i = 0; i < 3; ++i)
    {
        if (cycle[i] == ConfigOptions::EditorDrawGridBeforeGroup)
        {
            index = i;
            break;
        }
    }
    index += 1;
    if (index > 2)
        index -= 3;
    ConfigOptions::EditorDrawGridBeforeGroup = cycle[index];
}

void ToggleRuler()
{
    // A default Vector2 means the ruler is off, so the start point doubles as the on/off state.
    if (sRulerStart != Vector2())
    {
        sRulerStart = Vector2();
        return;
    }
    // Only one ruler is on at a time: starting either one clears the start point of the other.
    sRulerZStart = Vector2();
    InputHandler* input = PlayerManager::Instance().GetFirstPlayerInput();
    if (ConfigOptions::GamepadCursorControl && input != nullptr)
        sRulerStart = input->GetCursorScreenPosition();
    else
        sRulerStart = GetMouseWorldPosition();
}

void ToggleRulerZ()
{
    if (sRulerZStart == Vector2())
    {
        sRulerZStart = GetMouseWorldPosition();
        sRulerStart = Vector2();
    }
    else
    {
        sRulerZStart = Vector2();
    }
}

}  // namespace LiveEditor
}  // namespace vel
