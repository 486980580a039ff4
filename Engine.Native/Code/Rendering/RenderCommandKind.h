#pragma once
// The kinds of render command and the packed entries of the command order list, which say in which
// order the commands of the different per-kind lists are replayed.
#include <cstdint>

namespace vel
{

// The code of a command in the order list.
enum class RenderCommandKind : uint8_t
{
    Debug = 0,
    Begin = 1,
    End = 2,
    Draw = 3,
    DrawString = 4,
    ResetAmbientLight = 5,
    SetAmbientLight = 6,
    Draw2D = 7,
    Draw3D = 8,
    ResetResourceData3D = 9,
    SetRenderTarget = 10,
    Clear = 11,
    SetViewport = 12,
    SetScissor = 13,
    SetCameraPosition = 14,
    DrawMovie = 15,
    MarkZPass = 16,
    ImGui = 17,  // one per slot, no list
};
constexpr uint32_t kRenderCommandListKinds = 17;

// Order entry: bits 0-23 the command's index in its kind's list, bits 24-31 the kind.
constexpr uint32_t kOrderIndexMask = 0xFFFFFFu;
constexpr uint32_t kOrderKindShift = 24;
constexpr uint32_t PackRenderCommandOrder(RenderCommandKind kind, uint32_t index)
{
    return (index & kOrderIndexMask) | ((static_cast<uint32_t>(kind) & 0xFFu) << kOrderKindShift);
}
constexpr RenderCommandKind GetOrderKind(uint32_t entry)
{
    return static_cast<RenderCommandKind>((entry >> kOrderKindShift) & 0xFFu);
}
constexpr uint32_t GetOrderIndex(uint32_t entry)
{
    return entry & kOrderIndexMask;
}

}  // namespace vel
