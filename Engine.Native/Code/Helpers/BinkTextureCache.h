#pragma once
// The cache of movie plane textures, kept across movies of the same frame size. Plane textures
// come with the movie frame decoding; until then no movie creates any, and the cache's reset and
// teardown are stand-ins (BinkTextureCacheLeastForm.cpp).
#include "Code/Debug/LeastForm.h"

namespace vel
{

class BinkTextureCache
{
public:
    // Destroys the textures of all sizes without sets in use (at world begins).
    void Reset();
    // Reset, then forgets every size (at shut-down).
    void CleanUp();

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
