// Stand-ins of the live editor's parts that come later. The commands of the replace and data
// tools and of the tool windows do nothing but report through LiveEditor::sCallRecorder under their
// names; so do the thing select box ("OpenThingSelectBox <candidate count>"), the map's group
// reconciliation ("SetupMap"), the check-out question of a read-only map ("OpenMapCheckOutDialog",
// which prints the question and writes nothing) and the leave request ("AttemptLeave"), which runs
// its action at once.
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

// The F5 binding is the developer commands' ("ToggleEditingMode", DebugFunctions::RegisterKeys);
// the editor files nothing of its own for it.
// The texts of the world do not rebuild their drawn text yet: the change shows as they next build.
void AttemptLeave(const std::function<void()>& action)
{
    ReportEditorStandIn("AttemptLeave");
    if (action)
        action();
}

void OpenMapCheckOutDialog(const std::string& mapPath, const std::string&, const std::string&, bool)
{
    ReportEditorStandIn("OpenMapCheckOutDialog");
    DebugPrintf(kDebugPrintCategoryDefault, "Map must be checked out for editing.  Check out? (%s)", mapPath.c_str());
}

void ReplaceSelection()
{
    ReportEditorStandIn("ReplaceSelection");
}

void GotoDataDefinition()
{
    ReportEditorStandIn("GotoDataDefinition");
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
