#include "Code/Debug/LiveEditor.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugKeys.h"

namespace vel
{

std::vector<int32_t> LiveEditor::sSelectedIds;

bool LiveEditor::HandleInput(InputHandler& input, float frameSeconds)
{
    if (!ConfigOptions::EditingMode || DebugGuiWantsInput() || DebugGuiWantsTextInput())
        return false;
    return Debug::HandleDebugKeys(input, frameSeconds, Debug::sEditorKeyActions, Debug::sEditorMouseActions, true);
}

}  // namespace vel
