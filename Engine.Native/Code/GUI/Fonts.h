#pragma once
// Fonts: the game's font set, loaded for the current language.
//
// Least form: fonts are not built yet; the calls report through sCallRecorder (see
// Debug/LeastForm.h): "ReloadForLanguage <language code>".
#include "Debug/LeastForm.h"
#include "Helpers/HashGuid.h"

namespace vel
{

class Fonts
{
public:
    // Waits until the render thread has drawn every recorded frame, then loads the fonts of that
    // language.
    static void ReloadForLanguage(HashGuid language);

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
