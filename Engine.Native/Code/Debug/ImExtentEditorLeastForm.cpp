// Stand-in of the live editor's extent window until the editor's tool windows are built: there is
// no window, so it is closed and shows no record, preview or obstacle; each query reports through
// ImExtentEditor::sCallRecorder under its name ("IsOpen", "GetRecord", ...).
#include "Code/Debug/ImExtentEditor.h"

namespace vel
{

LeastFormCallRecorder ImExtentEditor::sCallRecorder;

bool ImExtentEditor::IsOpen()
{
    ReportLeastFormCall(sCallRecorder, "The extent editor window", "IsOpen");
    return false;
}

const GameData* ImExtentEditor::GetRecord()
{
    ReportLeastFormCall(sCallRecorder, "The extent editor window", "GetRecord");
    return nullptr;
}

Thing* ImExtentEditor::GetPreviewThing()
{
    ReportLeastFormCall(sCallRecorder, "The extent editor window", "GetPreviewThing");
    return nullptr;
}

uint32_t ImExtentEditor::GetObstacleId()
{
    ReportLeastFormCall(sCallRecorder, "The extent editor window", "GetObstacleId");
    return 0;
}

void ImExtentEditor::OpenFor(const GameData&)
{
    ReportLeastFormCall(sCallRecorder, "The extent editor window", "OpenFor");
}

void ImExtentEditor::Draw()
{
}

}  // namespace vel
