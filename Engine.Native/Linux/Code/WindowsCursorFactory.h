#pragma once
// The cursor factory of this platform, which also confines the mouse to the game window. The
// game's own cursor images come with input; until then every kind is the system's arrow, made
// through SDL. Main thread only.
#include "Code/GUI/Input/CursorManager.h"

namespace vel
{

class WindowsCursorFactory : public PlatformCursorFactory
{
public:
    // Null when SDL's video is not running.
    void* Create(const char* name) override;
    void Destroy(void* cursor) override;
    // Confines the mouse to the part of the game window inside the rectangle (SDL clips to a
    // window's own area); a rectangle without width or height releases it.
    void ClipCursor(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
};

}  // namespace vel
