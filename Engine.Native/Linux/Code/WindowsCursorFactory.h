#pragma once
// The cursor factory of this platform. The game's own cursor images come with input; until then
// every kind is the system's arrow, made through SDL. Main thread only.
#include "Code/GUI/Input/CursorManager.h"

namespace vel
{

class WindowsCursorFactory : public PlatformCursorFactory
{
public:
    // Null when SDL's video is not running.
    void* Create(const char* name) override;
    void Destroy(void* cursor) override;
};

}  // namespace vel
