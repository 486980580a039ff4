// Fuzzes the analytics client's readers of outside bytes: the collector's init answer (as text)
// and the stored session file (as its bytes, and, for a file of the record's size, once more with
// a checksum that matches so the later checks are reached). Neither may read outside its input;
// any assertion counts as a finding.
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Serialization/Adler32.h"
#include "Linux/Code/AnalyticsSessionRecord.h"
#include "Linux/Code/GameAnalyticsService.h"
#include "Platform/Os/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{
bool AbortOnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    fprintf(stderr, "assertion %s (%s) at %s:%u\n", expression ? expression : "", message ? message : "", file, line);
    abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vel::SetAssertHandler(AbortOnAssert);
    vel::Log::SetConsoleLevels(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The client reads answers as NUL-terminated text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    int64_t serverTime = 0;
    vel::GameAnalyticsService::ReadInitAnswer(text.c_str(), serverTime);

    // Exactly the input's bytes, so that a read past them is seen.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
    memcpy(bytes.get(), data, size);
    vel::GameAnalyticsService::CheckSessionFile(bytes.get(), size);
    if (size == vel::kSessionRecordBytes)
    {
        const uint32_t checksum = vel::Adler32(vel::kAdler32Initial, bytes.get(), vel::kSessionChecksumStart,
                                               size - vel::kSessionChecksumStart);
        memcpy(bytes.get(), &checksum, sizeof(checksum));
        vel::GameAnalyticsService::CheckSessionFile(bytes.get(), size);
    }
    return 0;
}
