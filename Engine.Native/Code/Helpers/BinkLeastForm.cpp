// Stand-ins of the movie operations until the media system is built. No movie file is ever
// opened, so a frame decode (BeginGoto) answers that nothing was started and Dispose, Release and
// RetryLoad do nothing; each reports through Movie::sCallRecorder. The stream cache is always empty, so its
// reset only logs, and the movie caches' teardown logs that it did nothing.
#include "Code/Helpers/Bink.h"

#include "Platform/Os/Log.h"

namespace vel
{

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

void Bink::Movie::RetryLoad()
{
    ReportLeastFormCall(sCallRecorder, "The media system", "Movie RetryLoad");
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
