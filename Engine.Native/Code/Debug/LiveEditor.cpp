#include "Debug/LiveEditor.h"

#include "Debug/ConfigOptions.h"
#include "Debug/DebugKeys.h"
#include "Debug/DebugGui.h"
#include "Debug/LeastForm.h"

namespace vel
{

bool LiveEditor::HandleInput(InputHandler& input, float frameSeconds)
{
    if (!ConfigOptions::EditingMode || DebugGuiWantsInput() || DebugGuiWantsTextInput())
        return false;
    return Debug::HandleDebugKeys(input, frameSeconds, Debug::sEditorKeyActions, Debug::sEditorMouseActions, true);
}

void LiveEditor::RegisterCommands()
{
    if (!ConfigOptions::DebugKeysEnabled || !ConfigOptions::UnsafeDebugKeysEnabled)
        return;
    ReportLeastFormCall(LeastFormCallRecorder(), "The live editor", "RegisterCommands");
}

}  // namespace vel
