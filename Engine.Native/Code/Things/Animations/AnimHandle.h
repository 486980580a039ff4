#pragma once
// AnimHandle: where an animation lives, as the 32-bit value of its entity's AnimHandle component:
// the slot index in its pool (bits 0-24), the pool's type code (bits 25-29) and the layer of the
// animation manager that owns the pool (bits 30-31: 0 World, 1 GUI, 2 Launch, 3 Debug). The zero
// handle stands for "no handle".
#include <cstdint>

namespace vel
{

class Animation;

struct AnimHandle
{
    uint32_t mValue = 0;

    static constexpr AnimHandle Make(uint32_t index, uint32_t type, uint32_t manager)
    {
        return AnimHandle{(index & 0x1FFFFFFu) | (type & 0x1Fu) << 25 | (manager & 0x3u) << 30};
    }
    constexpr uint32_t GetIndex() const { return mValue & 0x1FFFFFFu; }
    constexpr uint32_t GetType() const { return (mValue >> 25) & 0x1Fu; }
    constexpr uint32_t GetManager() const { return mValue >> 30; }
};

// The animation the handle names: the animation manager of its layer gives the animation at its
// pool index in its pool of its type (AnimationManager::GetAnimation). No check of its own.
Animation* ResolveAnimHandle(AnimHandle handle);

}  // namespace vel
