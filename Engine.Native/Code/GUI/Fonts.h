#pragma once
// Fonts: the game's font set, loaded for the current language. Font loading is not built; until it
// is, the operations are stand-ins (FontsLeastForm.cpp).
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"

#include <cstdint>

namespace vel
{

class Fonts
{
public:
    // Waits until the render thread has drawn every recorded frame, then loads the fonts of that
    // language.
    static void ReloadForLanguage(HashGuid language);
    // Loads the fonts of that language unless they are loaded.
    static void LoadForLanguage(HashGuid language);
    // The handle of the font `name` at `size`; 0 while no font is loaded.
    static uint32_t GetFontHandle(const char* name, int32_t size);
    // Releases the loaded fonts.
    static void CleanUp();

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
