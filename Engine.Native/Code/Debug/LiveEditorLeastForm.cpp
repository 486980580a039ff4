// Stand-ins of the live editor's parts that come later. The commands of the attachment, spawn,
// copy, delete, flag, save and time-lapse tools and of the tool windows do nothing but report
// through LiveEditor::sCallRecorder under their names; so do the selection summary
// ("SendSelectionData"), the map's group reconciliation ("SetupMap"), the grid drawing ("DrawGrid"),
// the saved state per map ("RestoreStateForMap <map name>") and the leave request ("AttemptLeave"),
// which runs its action at once. F5 toggles EditingMode: while the world runs it flips the option,
// prints "ConfigOptions::EditingMode = %s" and starts editing when it is now on.
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/World/World.h"

namespace vel
{
namespace LiveEditor
{

LeastFormCallRecorder sCallRecorder;

namespace
{

void ReportEditorStandIn(const std::string& call)
{
    ReportLeastFormCall(sCallRecorder, "The live editor", call);
}

}  // namespace

void ToggleEditingMode()
{
    World* world = World::Instance();
    if (world == nullptr || !world->mIsRunning)
        return;
    ConfigOptions::EditingMode = !ConfigOptions::EditingMode;
    DebugPrintf(kDebugPrintCategoryDefault, "ConfigOptions::EditingMode = %s",
                ConfigOptions::EditingMode ? "true" : "false");
    if (ConfigOptions::EditingMode)
        StartLiveEditing();
}

// The debug keys' own F5 binding joins with the developer commands; until then the editor files it.
void RegisterToggleEditingModeKey()
{
    Debug::RegisterDebugKey(DebugKeyModifier::None, KeyboardButtonId::F5, &ToggleEditingMode, "ToggleEditingMode",
                            DebugAction::Source::Code, Debug::sKeyActions, false, std::string(), std::string(), false,
                            true);
}

void AttemptLeave(const std::function<void()>& action)
{
    ReportEditorStandIn("AttemptLeave");
    if (action)
        action();
}

void RestoreStateForMap(const std::string& mapName)
{
    ReportEditorStandIn("RestoreStateForMap " + mapName);
}

void SaveLiveEdits()
{
    ReportEditorStandIn("SaveLiveEdits");
}

void DeleteSelection()
{
    ReportEditorStandIn("DeleteSelection");
}

void ReplaceSelection()
{
    ReportEditorStandIn("ReplaceSelection");
}

void SpawnNewThing()
{
    ReportEditorStandIn("SpawnNewThing");
}

void Copy()
{
    ReportEditorStandIn("Copy");
}

void Cut()
{
    ReportEditorStandIn("Cut");
}

void Paste()
{
    ReportEditorStandIn("Paste");
}

void VisibleAll()
{
    ReportEditorStandIn("VisibleAll");
}

void SelectableAll()
{
    ReportEditorStandIn("SelectableAll");
}

void SelectableNone()
{
    ReportEditorStandIn("SelectableNone");
}

void FocusSelectableCurrentGroups()
{
    ReportEditorStandIn("FocusSelectableCurrentGroups");
}

void ToggleVisible()
{
    ReportEditorStandIn("ToggleVisible");
}

void ToggleSelectable()
{
    ReportEditorStandIn("ToggleSelectable");
}

void ToggleFrozen()
{
    ReportEditorStandIn("ToggleFrozen");
}

void ToggleAnimFreeze()
{
    ReportEditorStandIn("ToggleAnimFreeze");
}

void ToggleAttachmentMode()
{
    ReportEditorStandIn("ToggleAttachmentMode");
}

void DetachSelection()
{
    ReportEditorStandIn("DetachSelection");
}

void SetTimeLapseCameraSettings()
{
    ReportEditorStandIn("SetTimeLapseCameraSettings");
}

void GotoDataDefinition()
{
    ReportEditorStandIn("GotoDataDefinition");
}

void RestoreTimeLapseCameraSettings()
{
    ReportEditorStandIn("RestoreTimeLapseCameraSettings");
}

void InvalidateTextures()
{
    ReportEditorStandIn("InvalidateTextures");
}

void SetAttachmentTallness()
{
    ReportEditorStandIn("SetAttachmentTallness");
}

void SetAllAttachmentTallness()
{
    ReportEditorStandIn("SetAllAttachmentTallness");
}

void TogglePhysicalEditor()
{
    ReportEditorStandIn("TogglePhysicalEditor");
}

void OpenGoToBox()
{
    ReportEditorStandIn("OpenGoToBox");
}

void GrabTemplate()
{
    ReportEditorStandIn("GrabTemplate");
}

void ApplyTemplate()
{
    ReportEditorStandIn("ApplyTemplate");
}

void SendSelectionData()
{
    ReportEditorStandIn("SendSelectionData");
}

void SetupMap()
{
    ReportEditorStandIn("SetupMap");
}

void DrawGrid()
{
    ReportEditorStandIn("DrawGrid");
}

}  // namespace LiveEditor
}  // namespace vel
