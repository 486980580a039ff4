#include "Code/Helpers/Bink.h"

namespace vel
{
namespace
{
uint32_t sMovieDirectory = 0;
uint64_t sStreamCacheBytes = 0;
}  // namespace

void Bink::Initialize(uint64_t streamCacheBytes, uint32_t movieDirectory)
{
    sStreamCacheBytes = streamCacheBytes;
    sMovieDirectory = movieDirectory;
}

uint32_t Bink::GetMovieDirectory()
{
    return sMovieDirectory;
}

uint64_t Bink::GetStreamCacheBytes()
{
    return sStreamCacheBytes;
}

}  // namespace vel
