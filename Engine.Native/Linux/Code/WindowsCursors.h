#pragma once
// One OS cursor of this platform: an SDL colour cursor, owned and freed with the object. A cursor
// without an image (its file was missing or malformed, or SDL's video is not running) hides the
// pointer when applied. Main thread only.
#include "Code/GUI/Input/CursorManager.h"

struct SDL_Cursor;

namespace vel
{

class WindowsCursor : public PlatformCursor
{
public:
    explicit WindowsCursor(SDL_Cursor* handle) : mHandle(handle) {}
    ~WindowsCursor() override;
    WindowsCursor(const WindowsCursor&) = delete;
    WindowsCursor& operator=(const WindowsCursor&) = delete;

    // Makes it SDL's cursor and shows the pointer, or hides the pointer without an image.
    void Apply() override;

    SDL_Cursor* mHandle;
};

}  // namespace vel
