// Stand-ins of the live editor's parts that come later. The commands of the replace and data
// tools and of the tool windows do nothing but report through LiveEditor::sCallRecorder under their
// names; so does the map's group reconciliation ("SetupMap").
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

void SetupMap()
{
    ReportEditorStandIn("SetupMap");
}

}  // namespace LiveEditor
}  // namespace vel
