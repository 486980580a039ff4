// Stand-in of the group editor's drawing until it is built: while open it refreshes the rows, draws
// its window under its title with nothing in it, hands a changed list on, and reports its first draw through
// LiveEditorWindow::sCallRecorder ("Draw Group Editor").
#include "Code/Debug/ImGroupEditor.h"
#include "Code/World/World.h"

namespace vel
{

namespace
{
bool sGroupEditorDrawReported = false;
}  // namespace

LeastFormCallRecorder ImGroupEditor::sCallRecorder;

void ImGroupEditor::Draw()
{
    // The rows follow the running map while the window is open; a world not yet run since its
    // clear has none.
    if (mOpen)
    {
        World* world = World::Instance();
        if (world == nullptr || world->mFrameCount == 0)
            ClearRows();
        else
            RefreshRows();
    }
    DrawEmptyWindow(kTitle, 6, sGroupEditorDrawReported);
    if (mOpen && !Rows().empty())
        ApplyChangedGroups();
}

}  // namespace vel
