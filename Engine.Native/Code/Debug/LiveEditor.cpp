#include "Code/Debug/LiveEditor.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/LeastForm.h"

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
