#include "Code/Debug/LiveEditor.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/LeastForm.h"

namespace vel
{

std::vector<int32_t> LiveEditor::sSelectedIds;
LeastFormCallRecorder LiveEditor::sCallRecorder;

void LiveEditor::AttemptLeave(const std::function<void()>& action)
{
    ReportLeastFormCall(sCallRecorder, "The live editor", "AttemptLeave");
    if (action)
        action();
}

void LiveEditor::OnFocusGained(bool leftButtonHeld)
{
    ReportLeastFormCall(sCallRecorder, "The live editor", leftButtonHeld ? "OnFocusGained 1" : "OnFocusGained 0");
}

void LiveEditor::OnWorldExit()
{
    ReportLeastFormCall(sCallRecorder, "The live editor", "OnWorldExit");
}

void LiveEditor::CopyMapGroups()
{
    ReportLeastFormCall(sCallRecorder, "The live editor", "CopyMapGroups");
}

void LiveEditor::MarkUnsavedChanges()
{
    ReportLeastFormCall(sCallRecorder, "The live editor", "MarkUnsavedChanges");
}

void LiveEditor::RestoreStateForMap(const std::string& mapName)
{
    ReportLeastFormCall(sCallRecorder, "The live editor", "RestoreStateForMap " + mapName);
}

void LiveEditor::StartLiveEditing()
{
    ReportLeastFormCall(sCallRecorder, "The live editor", "StartLiveEditing");
}

void LiveEditor::OnMapCleared()
{
    ReportLeastFormCall(sCallRecorder, "The live editor", "OnMapCleared");
}

void LiveEditor::ResetSelection()
{
    sSelectedIds.clear();
    ReportLeastFormCall(sCallRecorder, "The live editor", "ResetSelection");
}

void LiveEditor::OnFocusLost()
{
    ReportLeastFormCall(sCallRecorder, "The live editor", "OnFocusLost");
}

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
