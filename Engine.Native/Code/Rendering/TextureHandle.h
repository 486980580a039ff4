#pragma once
// TextureHandle: how everything that draws names a texture, a plain 32-bit value passed by value.
// Bits 0-23 are a slot of TextureHandleManager's table, bits 24-31 the slot's generation when the
// handle was made. The default handle (0) and any handle of slot 0 are invalid, and a handle stops
// being valid once its slot has been freed (its generation moved on), so every lookup of a stale
// handle fails instead of reaching a newer texture.
//
// The generation has 8 bits and wraps: a slot freed and handed out 256 times over carries its first
// generation again, so a handle kept that long becomes valid for whatever the slot then holds. A
// holder that may outlive its texture must drop the handle when it releases it, not keep it.
//
// Lookups take no lock and may run on any thread; validity and the texture object are inline
// reads of two compact arrays beside the table (TextureHandleManager writes them).
#include <cstdint>

namespace vel
{

class ForgeTexture;

namespace TextureHandleSlots
{
constexpr uint32_t kCount = 120000;
// Each slot's generation, written and read with relaxed atomic builtins.
extern uint8_t sGenerations[kCount];
// Each slot's texture object.
extern ForgeTexture* sTextures[kCount];
}  // namespace TextureHandleSlots

struct TextureHandle
{
    static constexpr uint32_t kSlotMask = 0xFFFFFFu;
    static constexpr uint32_t kGenerationShift = 24;

    uint32_t mValue = 0;

    constexpr TextureHandle() = default;
    constexpr explicit TextureHandle(uint32_t value) : mValue(value) {}
    constexpr bool operator==(const TextureHandle& o) const = default;

    constexpr uint32_t GetSlot() const { return mValue & kSlotMask; }
    constexpr uint32_t GetGeneration() const { return mValue >> kGenerationShift; }

    bool IsValid() const
    {
        const uint32_t slot = GetSlot();
        return slot != 0 && slot < TextureHandleSlots::kCount &&
               GetGeneration() == __atomic_load_n(&TextureHandleSlots::sGenerations[slot], __ATOMIC_RELAXED);
    }
    // The slot's texture object; null for an invalid handle.
    ForgeTexture* GetTexture() const { return IsValid() ? TextureHandleSlots::sTextures[GetSlot()] : nullptr; }
    // The whole source image's size of the slot's atlas entry; 0 for an invalid handle.
    int32_t GetWidth() const;
    int32_t GetHeight() const;
};

}  // namespace vel
