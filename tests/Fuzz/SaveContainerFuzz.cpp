// Fuzzes the binary save container: loading arbitrary bytes with and without checksum
// verification, reading the header's checksum, and a round trip of the input as a payload, which
// must load back unchanged. Any assertion counts as a finding: bad input must be rejected with a
// logged error, never reach a consistency check.
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/MemoryStream.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
bool AbortOnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    fprintf(stderr, "assertion %s (%s) at %s:%u\n", expression ? expression : "", message ? message : "", file, line);
    abort();
}

void LoadBoth(const uint8_t* data, size_t size)
{
    for (bool verify : {true, false})
    {
        vel::MemoryStream source;
        source.Open(data, size);
        vel::BinaryLoadData load(verify);
        if (load.Load(source))
        {
            uint8_t rest[64];
            while (load.mStream.Read(rest, sizeof(rest)) != 0)
            {
            }
        }
        load.ReadChecksum(source);
    }
}

void RoundTrip(const uint8_t* data, size_t size)
{
    bool checksum = size % 2 == 0;
    vel::BinarySaveData save(size, checksum);
    if (save.mStream.Write(data, size) != size || !save.Prepare())
        abort();
    std::vector<uint8_t> file(size + save.mHeaderSize);
    vel::MemoryStream target;
    target.Open(file.data(), file.size(), vel::kFileWrite);
    if (!save.Write(target) || target.Tell() != static_cast<int64_t>(file.size()))
        abort();

    vel::MemoryStream source;
    source.Open(file.data(), file.size());
    vel::BinaryLoadData load(checksum);
    if (!load.Load(source) || !load.mCppCompatVersion)
        abort();
    std::vector<uint8_t> payload(size);
    if (load.mStream.Read(payload.data(), size) != size || (size != 0 && memcmp(payload.data(), data, size) != 0))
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
    LoadBoth(data, size);
    RoundTrip(data, size);
    return 0;
}
