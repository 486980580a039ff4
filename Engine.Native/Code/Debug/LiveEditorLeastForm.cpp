// Stand-ins of the live editor's parts that come later. The commands of the replace and data
// tools and of the tool windows do nothing but report through LiveEditor::sCallRecorder under their
// names; so do the map's group reconciliation ("SetupMap"), and the check-out question of a read-only map
// ("OpenMapCheckOutDialog", which prints the question and writes nothing).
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

void GrabTemplate()
{
    ReportEditorStandIn("GrabTemplate");
}

void ApplyTemplate()
{
    ReportEditorStandIn("ApplyTemplate");
}

void SetupMap()
{
    ReportEditorStandIn("SetupMap");
}

}  // namespace LiveEditor
}  // namespace vel
