// Stand-ins of the live editor's parts that come later. The commands of the attachment, replace,
// save and time-lapse tools and of the tool windows do nothing but report through
// LiveEditor::sCallRecorder under their names; so do the thing select box ("OpenThingSelectBox
// <candidate count>"), the map's group reconciliation
// ("SetupMap"),
// the saved state per map ("RestoreStateForMap <map name>") and the leave request ("AttemptLeave"),
// which runs its action at once. F5 toggles EditingMode: while the world runs it flips the option,
// prints "ConfigOptions::EditingMode = %s" and starts editing when it is now on; switched off, it saves the windows'
// open state and applies the two toggle options of the editor windows.
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/ImThingSelectBox.h"
#include "Code/Debug/LiveEditorWindow.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <string>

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
    {
        StartLiveEditing();
        return;
    }
    LiveEditorWindow::SaveAutoOpenOptions();
    if (ConfigOptions::EditorWindowsToggleEditorOnEditingMode)
        LiveEditorWindow::CloseAll();
    if (ConfigOptions::EditorWindowsToggleMenuOnEditingMode)
        LiveEditorWindow::HideMenu();
    sThingSelectBox.Close();
}

// The F5 binding is the developer commands' ("ToggleEditingMode", DebugFunctions::RegisterKeys);
// the editor files nothing of its own for it.
void RegisterToggleEditingModeKey()
{
}

// The texts of the world do not rebuild their drawn text yet: the change shows as they next build.
void ToggleParseTextMarkup()
{
    ReportEditorStandIn("ToggleParseTextMarkup");
    ConfigOptions::ParseTextMarkup = !ConfigOptions::ParseTextMarkup;
    DebugPrintf(kDebugPrintCategoryDefault, "ConfigOptions::ParseTextMarkup = %s",
                ConfigOptions::ParseTextMarkup ? "true" : "false");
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

void ReplaceSelection()
{
    ReportEditorStandIn("ReplaceSelection");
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

void OpenThingSelectBox(const std::vector<Thing*>& candidates)
{
    ReportEditorStandIn("OpenThingSelectBox " + std::to_string(candidates.size()));
}

void SetupMap()
{
    ReportEditorStandIn("SetupMap");
}

}  // namespace LiveEditor
}  // namespace vel
