#pragma once
// The Dear ImGui draw data of one recorded frame (one record per frame slot), copied at the end of
// the frame's recording so that the render thread draws it while the main thread goes on with
// ImGui's next frame. Dear ImGui 1.86 has one viewport and no platform windows: the record holds
// the main viewport's draw data, its lists merged into the one list of the record, each command
// carrying the vertex and index offsets of its own list in the merged buffers.
//
// mDrawData's header is the source's (display position and size, totals, framebuffer scale) with
// its list array pointing at mDrawListPointer; it has one list, or none when the source had none.
// The buffers are reserved at RenderCommands::Initialize and keep their size once grown.
#include <imgui.h>

#include <cstdint>

namespace vel
{

struct RenderCommandDrawImGui
{
    // 0 while the frame has no draw data to show (no ImGui context, or no frame rendered).
    uint32_t mViewportCount = 0;
    ImDrawList* mDrawListPointer = nullptr;
    ImDrawList mDrawList{nullptr};
    ImDrawData mDrawData;
};

}  // namespace vel
