#pragma once
// Fonts: the game's font set, loaded for the current language. Font loading is not built; until it
// is, the operations are stand-ins (FontsLeastForm.cpp) over the fonts a program registers itself
// (RegisterFont), so that the debug font can be a font the program read.
#include "Code/Debug/LeastForm.h"
#include "Code/GUI/FontHandle.h"
#include "Code/Helpers/HashGuid.h"

#include <cstdint>

namespace vel
{

class SpriteFont;

// The debug font: drawn by the debug texts and the default font of every component record.
inline constexpr const char* DEBUG_NAME = "MonospaceTypewriterBold";

class Fonts
{
public:
    // Waits until the render thread has drawn every recorded frame, then loads the fonts of that
    // language.
    static void ReloadForLanguage(HashGuid language);
    // Loads the fonts of that language unless they are loaded.
    static void LoadForLanguage(HashGuid language);
    // The handle of the font `name` at `size`. A font that is not there is reported ("missing
    // font %s") once any font is there, and gives the default handle.
    static FontHandle GetFontHandle(const char* name, int32_t size);
    // The sprite font of a handle; null when the handle names no font.
    static SpriteFont* GetSpriteFont(FontHandle handle);
    // Puts a font the caller read (and keeps owning) into the set under `name`, rasterised at
    // `size`.
    static void RegisterFont(const char* name, int32_t size, SpriteFont* font);
    // Releases the loaded fonts and forgets the registered ones.
    static void CleanUp();

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
