#include "Debug/LiveEditor.h"

#include "Debug/ConfigOptions.h"
#include "Debug/DebugKeys.h"
#include "Debug/DebugGui.h"

namespace vel
{

bool LiveEditor::HandleInput(InputHandler& input, float frameSeconds)
{
    if (!ConfigOptions::EditingMode || DebugGuiWantsInput() || DebugGuiWantsTextInput())
        return false;
    return Debug::HandleDebugKeys(input, frameSeconds, Debug::sEditorKeyActions, Debug::sEditorMouseActions, true);
}

}  // namespace vel
