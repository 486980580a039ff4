// Stand-in of the group editor's contents until they are built: while open it draws its window
// under its title with nothing in it, and reports its first draw through
// LiveEditorWindow::sCallRecorder ("Draw Group Editor").
#include "Code/Debug/ImGroupEditor.h"

namespace vel
{

namespace
{
bool sGroupEditorDrawReported = false;
}  // namespace

LeastFormCallRecorder ImGroupEditor::sCallRecorder;

void ImGroupEditor::Draw()
{
    DrawEmptyWindow(kTitle, 6, sGroupEditorDrawReported);
}

}  // namespace vel
