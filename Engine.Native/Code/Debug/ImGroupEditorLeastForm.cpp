// Stand-in of the group editor's frame until the editor window framework is built: drawing
// reports "Draw" through ImGroupEditor::sCallRecorder and shows nothing.
#include "Code/Debug/ImGroupEditor.h"

namespace vel
{

LeastFormCallRecorder ImGroupEditor::sCallRecorder;

void ImGroupEditor::Draw()
{
    ReportLeastFormCall(sCallRecorder, "The group editor", "Draw");
}

}  // namespace vel
