// Stand-in of the live editor's tool windows until the editor is built: a dropped file is only
// reported through LiveEditorWindow::sCallRecorder ("OnFileDropped <path>").
#include "Code/Debug/LiveEditorWindow.h"

namespace vel
{

LeastFormCallRecorder LiveEditorWindow::sCallRecorder;

void LiveEditorWindow::OnFileDropped(const std::string& path)
{
    ReportLeastFormCall(sCallRecorder, "The live editor windows", "OnFileDropped " + path);
}

}  // namespace vel
