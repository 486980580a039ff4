// The copy of Dear ImGui's draw data into the frame being recorded (main thread), which the replay
// hands to the renderer's ImGui pass (render thread). Each slot's record belongs to the thread that
// owns the slot: the main thread writes the write slot's, the render thread reads the read slot's.
#include "Code/Debug/Assert.h"
#include "Code/Rendering/RenderCommandDrawImGui.h"
#include "Code/Rendering/RenderCommandKind.h"
#include "Code/Rendering/RenderCommands.h"

#include <cstring>

namespace vel
{
namespace
{
RenderCommandDrawImGui sImGuiSlots[RenderCommands::kFrameSlots];
bool sImGuiReserved = false;

// Sizes a merged buffer for `newSize` entries: the data must exist (it was reserved), and reaching
// the reserved capacity is reported before the buffer grows, past the new size so that frames of
// that size fit from then on without a report.
template <typename T>
void ResizeMergedBuffer(ImVector<T>& buffer, int newSize, const char* dataCheck, const char* capacityCheck,
                        const char* bufferName)
{
    VEL_CHECK(buffer.Data != nullptr, dataCheck, nullptr);
    if (newSize >= buffer.Capacity)
    {
        VEL_REPORT(capacityCheck, nullptr, "Warning: ImGui::ImDrawList %s capacity exceeded. New size: %d", bufferName,
                   newSize);
        buffer.reserve(buffer._grow_capacity(newSize + 1));
    }
    buffer.resize(newSize);
}
}  // namespace

void RenderCommands::InitializeImGui(const RenderCommandCapacities& capacities)
{
    // The lists' shared data belongs to the context current when a frame is copied; any context
    // made before the ring takes its share now.
    const ImDrawListSharedData* shared = ImGui::GetCurrentContext() ? ImGui::GetDrawListSharedData() : nullptr;
    for (RenderCommandDrawImGui& command : sImGuiSlots)
    {
        command.mDrawList._ClearFreeMemory();
        command.mDrawList._Data = shared;
        command.mDrawList.CmdBuffer.reserve(static_cast<int>(capacities.mImGuiCommands));
        command.mDrawList.IdxBuffer.reserve(static_cast<int>(capacities.mImGuiIndices));
        command.mDrawList.VtxBuffer.reserve(static_cast<int>(capacities.mImGuiVertices));
        command.mDrawListPointer = nullptr;
        command.mDrawData.Clear();
        command.mViewportCount = 0;
    }
    sImGuiReserved = true;
}

void RenderCommands::ExitImGui()
{
    for (RenderCommandDrawImGui& command : sImGuiSlots)
    {
        command.mDrawList._ClearFreeMemory();
        command.mDrawList._Data = nullptr;
        command.mDrawListPointer = nullptr;
        command.mDrawData.Clear();
        command.mViewportCount = 0;
    }
    sImGuiReserved = false;
}

RenderCommandDrawImGui* RenderCommands::GetWriteImGuiCommand()
{
    return sImGuiReserved ? &sImGuiSlots[GetWriteSlot()] : nullptr;
}

RenderCommandDrawImGui* RenderCommands::GetReadImGuiCommand()
{
    return sImGuiReserved ? &sImGuiSlots[GetReadSlot()] : nullptr;
}

void RenderCommands::AddImGui()
{
    RenderCommandDrawImGui* command = GetWriteImGuiCommand();
    if (!command || !AddCommandOrder(RenderCommandKind::ImGui, 0))
        return;
    command->mViewportCount = 0;
    if (!ImGui::GetCurrentContext())
        return;
    const ImDrawData* drawData = ImGui::GetDrawData();
    if (!drawData)
        return;
    command->mViewportCount = 1;
    CopyImGuiDrawData(0, *command, *drawData, command->mDrawData);
}

void RenderCommands::CopyImGuiDrawData(uint32_t viewportIndex, RenderCommandDrawImGui& command,
                                       const ImDrawData& source, ImDrawData& destination)
{
    VEL_CHECK(viewportIndex == 0, "viewportIndex == 0", nullptr, "Dear ImGui 1.86 has only the main viewport");
    ImDrawList& merged = command.mDrawList;
    command.mDrawListPointer = &merged;
    merged._Data = ImGui::GetDrawListSharedData();
    merged._ResetForNewFrame();
    destination = source;

    int cmdCount = 0;
    int idxCount = 0;
    int vtxCount = 0;
    for (int i = 0; i < source.CmdListsCount; ++i)
    {
        const ImDrawList* list = source.CmdLists[i];
        if (!list)
            continue;
        const int newCmdCount = cmdCount + list->CmdBuffer.Size;
        ResizeMergedBuffer(merged.CmdBuffer, newCmdCount, "drawList->CmdBuffer.Data",
                           "newSize < drawList->CmdBuffer.Capacity", "CmdBuffer");
        for (int j = 0; j < list->CmdBuffer.Size; ++j)
        {
            ImDrawCmd& copied = merged.CmdBuffer[cmdCount + j];
            copied = list->CmdBuffer[j];
            copied.IdxOffset += static_cast<unsigned int>(idxCount);
            copied.VtxOffset += static_cast<unsigned int>(vtxCount);
        }

        const int newIdxCount = idxCount + list->IdxBuffer.Size;
        ResizeMergedBuffer(merged.IdxBuffer, newIdxCount, "drawList->IdxBuffer.Data",
                           "newSize < drawList->IdxBuffer.Capacity", "IdxBuffer");
        if (list->IdxBuffer.Size > 0)
            memcpy(merged.IdxBuffer.Data + idxCount, list->IdxBuffer.Data,
                   sizeof(ImDrawIdx) * static_cast<size_t>(list->IdxBuffer.Size));

        const int newVtxCount = vtxCount + list->VtxBuffer.Size;
        ResizeMergedBuffer(merged.VtxBuffer, newVtxCount, "drawList->VtxBuffer.Data",
                           "newSize < drawList->VtxBuffer.Capacity", "VtxBuffer");
        if (list->VtxBuffer.Size > 0)
            memcpy(merged.VtxBuffer.Data + vtxCount, list->VtxBuffer.Data,
                   sizeof(ImDrawVert) * static_cast<size_t>(list->VtxBuffer.Size));

        merged.Flags |= list->Flags;
        cmdCount = newCmdCount;
        idxCount = newIdxCount;
        vtxCount = newVtxCount;
    }
    destination.CmdLists = &command.mDrawListPointer;
    destination.CmdListsCount = source.CmdListsCount > 0 ? 1 : 0;
}

}  // namespace vel
