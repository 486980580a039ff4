#include "Code/Debug/LiveEditorWindow.h"

namespace vel
{

LeastFormCallRecorder LiveEditorWindow::sCallRecorder;

void LiveEditorWindow::OnFileDropped(const std::string& path)
{
    ReportLeastFormCall(sCallRecorder, "The live editor windows", "OnFileDropped " + path);
}

}  // namespace vel
