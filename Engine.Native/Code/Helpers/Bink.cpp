#include "Code/Helpers/Bink.h"

#include "Platform/Os/Log.h"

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

LeastFormCallRecorder Bink::Movie::sCallRecorder;

bool Bink::Movie::BeginGoto()
{
    ReportLeastFormCall(sCallRecorder, "The media system", "Movie BeginGoto");
    return false;
}

void Bink::Movie::Dispose()
{
    ReportLeastFormCall(sCallRecorder, "The media system", "Movie Dispose");
}

void Bink::Movie::Release()
{
    ReportLeastFormCall(sCallRecorder, "The media system", "Movie Release");
}

void Bink::ResetStreamCache(bool keep)
{
    static_cast<void>(keep);
    VEL_LOG(kLogInfo, "POST BINK CACHE RESET: ");
}

void Bink::Movie::CleanUp()
{
    VEL_LOG(kLogDebug, "The media system is not built yet; Movie CleanUp has no effect");
}

}  // namespace vel
