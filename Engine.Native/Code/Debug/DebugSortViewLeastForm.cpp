// Stand-in of the draw-sort debugger until the debug tools are built: it draws nothing and
// reports its calls through DebugSortView::sCallRecorder ("DrawSceneGraph <count>",
// "DrawList <count>").
#include "Code/Debug/DebugSortView.h"

#include <string>

namespace vel
{
namespace DebugSortView
{

LeastFormCallRecorder sCallRecorder;

void DrawSceneGraph(uint8_t, const std::vector<IRenderComponent*>& components, const IsometricSceneGraph&,
                    const DebugSortSettings&)
{
    ReportLeastFormCall(sCallRecorder, "The draw-sort debugger", "DrawSceneGraph " + std::to_string(components.size()));
}

void DrawList(uint8_t, const std::vector<IRenderComponent*>& components, const DebugSortSettings&)
{
    ReportLeastFormCall(sCallRecorder, "The draw-sort debugger", "DrawList " + std::to_string(components.size()));
}

}  // namespace DebugSortView
}  // namespace vel
