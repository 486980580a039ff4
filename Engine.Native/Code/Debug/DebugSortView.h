#pragma once
// The draw-sort debugger: draws a group's drawables with their isometric bounds, draw areas,
// labels and the relations of its scene graph, as the "Debug Sort" panel's settings ask. It comes
// with the debug tools; until then it draws nothing (DebugSortViewLeastForm.cpp). Main thread only,
// inside the frame's draw.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/Color.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vel
{

class IRenderComponent;
class IsometricSceneGraph;
struct DebugSortSettings;

// The colours of the sort relations, in the order DontMatter, Overlap, AInFrontOfB, BInFrontOfA,
// AEmbeddedInB, BEmbeddedInA, OverlayVfxDrawVfxOnTop.
inline constexpr std::array<Color, 7> sSortRelationColors{
    Color(0xFFF1F0EAu), Color(0xFFF7B500u), Color(0xFF33A532u), Color(0xFF33A532u),
    Color(0xFFBB1E10u), Color(0xFFBB1E10u), Color(0xFFF7B500u),
};
inline constexpr std::array<const char*, 7> kSortRelationNames{
    "DontMatter", "Overlap", "AInFrontOfB", "BInFrontOfA", "AEmbeddedInB", "BEmbeddedInA", "OverlayVfxDrawVfxOnTop",
};

namespace DebugSortView
{
// The group's drawables over its scene graph; the batch of `effect` is the caller's.
void DrawSceneGraph(uint8_t effect, const std::vector<IRenderComponent*>& components, const IsometricSceneGraph& graph,
                    const DebugSortSettings& settings);
// The group's drawables in list order.
void DrawList(uint8_t effect, const std::vector<IRenderComponent*>& components, const DebugSortSettings& settings);

// Sees the calls of the stand-ins (see Debug/LeastForm.h).
extern LeastFormCallRecorder sCallRecorder;
}  // namespace DebugSortView

}  // namespace vel
