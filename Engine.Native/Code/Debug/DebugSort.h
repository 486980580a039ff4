#pragma once
// The draw-sort debugger: draws, over the running game, how the render components of one sort
// group are ordered: where each element stands (its iso footprint, 3D outline, draw area and a
// label with its sort key), and which elements the group's scene graph orders against which, in
// the colour of their relation, with the members of unresolved cycles always shown. It only reads
// the world and the graph. The "Debug Sort" panel (World/WorldDebug.h) owns the settings and calls
// one of the two entry points once per drawn frame. Main thread only, inside the frame's draw.
#include "Code/Helpers/Color.h"
#include "Code/Helpers/IsometricSceneGraph.h"
#include "Code/Helpers/Vector2.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class IRenderComponent;
struct DebugSortSettings;

// The colours of the sort relations, by SortOrder value: DontMatter, Overlap, AInFrontOfB,
// BInFrontOfA, AEmbeddedInB, BEmbeddedInA, OverlayVfxDrawVfxOnTop.
inline constexpr std::array<Color, 7> sRelationColors{
    Color(0xFFF1F0EAu), Color(0xFFF7B500u), Color(0xFF33A532u), Color(0xFF33A532u),
    Color(0xFFBB1E10u), Color(0xFFBB1E10u), Color(0xFFF7B500u),
};
inline constexpr std::array<const char*, 7> kSortRelationNames{
    "DontMatter", "Overlap", "AInFrontOfB", "BInFrontOfA", "AEmbeddedInB", "BEmbeddedInA", "OverlayVfxDrawVfxOnTop",
};
// The 3D outlines' colours, by entity index modulo 8.
inline constexpr std::array<Color, 8> sBoundsColors{
    Color(0xFFFF0000u), Color(0xFF008000u), Color(0xFF0000FFu), Color(0xFFFF00FFu),
    Color(0xFFFFFF00u), Color(0xFF00FFFFu), Color(0xFFFFA500u), Color(0xFFEE82EEu),
};

// The group's drawables over its scene graph: cycle members, hovered elements (with "Mouse
// Over") or all of them (with "Full Graph"), and the edges between them. One batch of `effect`.
void DrawDebugSortGraph(uint8_t effect, const std::vector<IRenderComponent*>& components,
                        const IsometricSceneGraph& graph, const DebugSortSettings& settings);
// The group's drawables in list order, joined by arrows. Nothing (not even a batch) for an empty
// list.
void DrawDebugSortSequence(uint8_t effect, const std::vector<IRenderComponent*>& components,
                           const DebugSortSettings& settings);

// The node the sort system would give the component. A kind other than a thing, an animation or
// a light is reported ("Unhandled IRenderComponent type") and gets no draw area and no tie value.
IsometricSceneGraph::Node BuildDebugSortNode(const IRenderComponent& component);
// The point at which the element is marked (its location lifted by its height) and its parallax;
// `parallax` is left as it is for a kind without one.
Vector2 GetDebugSortLocation(const IRenderComponent& component, float& parallax);
// The per-element overlay: footprint, outline, draw area and label as the settings ask.
void DrawDebugSortNode(const IsometricSceneGraph::Node& node, const IRenderComponent& component,
                       const DebugSortSettings& settings, Vector2 point, float parallax, int32_t gridIndex);
// The overlay of the component's node in the graph, with its grid index; nothing without a node.
void DrawDebugSortGraphNode(const IsometricSceneGraph& graph, const IRenderComponent& component,
                            const DebugSortSettings& settings, Vector2 point, float parallax);
// A thing's id; -1 for an animation or a light, and (reported) for any other kind.
int32_t GetRenderComponentId(const IRenderComponent& component);
// The first component of the list on that entity, or null.
IRenderComponent* FindRenderComponentByEntity(Entity entity, const std::vector<IRenderComponent*>& components);
// "%d %d %d" of the key's bits 38-63, 0-11 and 12-37.
std::string FormatSortKey(uint64_t key);
// The text of an element's label.
std::string FormatDebugSortLabel(const IRenderComponent& component, int32_t gridIndex);
// The label's offset from its point before scaling: ((e mod 97) x spacing) mod 256 - 50 and -50,
// with the entity as a signed number and remainders truncated towards zero.
Vector2 GetDebugSortLabelOffset(Entity entity, int32_t spacing);
// The camera zoom times the resolution scale, which the label scale and line thickness follow.
float GetDebugSortZoom();

}  // namespace vel
