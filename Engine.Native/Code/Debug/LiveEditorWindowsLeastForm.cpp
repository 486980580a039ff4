// Stand-in of the physical properties window until its contents are built:
// while open it draws its window under its title with nothing in it, and reports its first draw through
// LiveEditorWindow::sCallRecorder
// ("Draw <title>").
#include "Code/Debug/ImPhysicalProperties.h"

namespace vel
{

namespace
{
bool sPhysicalPropertiesReported = false;
}  // namespace

LeastFormCallRecorder ImPhysicalProperties::sCallRecorder;

void ImPhysicalProperties::Draw()
{
    DrawEmptyWindow(kTitle, 3, sPhysicalPropertiesReported);
}

}  // namespace vel
