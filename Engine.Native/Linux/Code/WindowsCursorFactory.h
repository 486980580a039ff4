#pragma once
// The cursor factory of this platform: each kind's image is the ".cur" file named after it in the
// cursor folder (the program's own folder unless a tool or test sets another), made into an SDL
// colour cursor. The factory also confines the mouse to the game window. Main thread only.
#include "Code/GUI/Input/CursorManager.h"

#include <string>

namespace vel
{

class WindowsCursorFactory : public PlatformCursorFactory
{
public:
    // A cursor without an image when the file is missing or malformed or SDL's video is not
    // running.
    PlatformCursor* Create(const char* name) override;
    // Confines the mouse to the part of the game window inside the rectangle (SDL clips to a
    // window's own area); a rectangle without width or height releases it.
    void ClipCursor(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

    // Where the cursor files are; empty for the program's own folder.
    static std::string sCursorFolder;
};

}  // namespace vel
