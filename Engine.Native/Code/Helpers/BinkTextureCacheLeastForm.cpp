// Stand-ins of the movie texture cache until the movie frame decoding is built: no movie creates
// plane textures, so there is nothing to reset or tear down; each call reports through
// BinkTextureCache::sCallRecorder.
#include "Code/Helpers/BinkTextureCache.h"

namespace vel
{

LeastFormCallRecorder BinkTextureCache::sCallRecorder;

void BinkTextureCache::Reset()
{
    ReportLeastFormCall(sCallRecorder, "The movie frame decoding", "BinkTextureCache Reset");
}

void BinkTextureCache::CleanUp()
{
    ReportLeastFormCall(sCallRecorder, "The movie frame decoding", "BinkTextureCache CleanUp");
}

}  // namespace vel
