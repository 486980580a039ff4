// Stand-ins of the map properties, physical properties and template editor windows until their contents are built:
// while open each draws its window under its title with nothing in it, and reports its first draw through
// LiveEditorWindow::sCallRecorder
// ("Draw <title>").
#include "Code/Debug/ImMapProperties.h"
#include "Code/Debug/ImPhysicalProperties.h"
#include "Code/Debug/ImTemplateEditor.h"

namespace vel
{

namespace
{
bool sMapPropertiesReported = false;
bool sPhysicalPropertiesReported = false;
bool sTemplateEditorReported = false;
}  // namespace

LeastFormCallRecorder ImPhysicalProperties::sCallRecorder;

void ImMapProperties::Draw()
{
    DrawEmptyWindow(kTitle, 2, sMapPropertiesReported);
}

void ImPhysicalProperties::Draw()
{
    DrawEmptyWindow(kTitle, 3, sPhysicalPropertiesReported);
}

void ImTemplateEditor::Draw()
{
    DrawEmptyWindow(kTitle, 4, sTemplateEditorReported);
}

}  // namespace vel
