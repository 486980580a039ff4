#pragma once
// A sprite font file read on its own, in the layout tests/Code/Rendering/SpriteFontWriter.h writes
// (format 6, a colour texture of one level), so that what the game's reader makes of a file plays
// no part in a test of what a tool wrote.
#include "Code/Rendering/SpriteFontWriter.h"

#include <vector>

namespace vel::test
{

// Fills `font` from the file's bytes; false for anything else, or bytes left over.
bool ReadSpriteFontFile(const std::vector<char>& bytes, SpriteFontSpec& font);

}  // namespace vel::test
