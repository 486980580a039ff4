#pragma once
// The game's font set. Present so far: which language the fonts were last loaded for. Reading
// "Fonts.sjson", sprite fonts and font handles come with the GUI's text. Main thread only.
#include "Helpers/HashGuid.h"

namespace vel
{

class Fonts
{
public:
    // Loads the fonts of `language` unless a load has finished already.
    static void LoadForLanguage(HashGuid language);
    // Forgets the loaded fonts and loads those of `language`.
    static void ReloadForLanguage(HashGuid language);

    // The language of the fonts loaded last; empty before the first load.
    static HashGuid sLoadedLanguage;
    static bool sIsInitialized;
};

}  // namespace vel
