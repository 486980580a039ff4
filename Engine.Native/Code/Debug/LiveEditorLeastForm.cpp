// Stand-ins of the live editor until it is built. Nothing can be selected or edited, so the
// selection stays empty, a leave request runs its action at once and sHideExtentThings stays
// false. The focus notices, the world's and the map load's steps and the start of editing do
// nothing but report through LiveEditor::sCallRecorder under their names ("OnFocusGained <0 or 1>",
// "RestoreStateForMap <map name>", "AttemptLeave", ...); there is no grid to draw ("DrawGrid"); the command registration has no command
// tables to register and is reported without a recorder.
#include "Code/Debug/LiveEditor.h"

#include "Code/Debug/ConfigOptions.h"

namespace vel
{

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

void LiveEditor::DrawGrid()
{
    ReportLeastFormCall(sCallRecorder, "The live editor", "DrawGrid");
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

void LiveEditor::RegisterCommands()
{
    if (!ConfigOptions::DebugKeysEnabled || !ConfigOptions::UnsafeDebugKeysEnabled)
        return;
    ReportLeastFormCall(LeastFormCallRecorder(), "The live editor", "RegisterCommands");
}

}  // namespace vel
