// Fuzzes the readers of the save file's layout over an unverified container: the input is the
// payload behind "VKB1" and a checksum field, read as a game save's header and script-state block
// and, from just after the magic, as a checkpoint marker. A header that reads must write back to
// the bytes it was read from. Any assertion, a sanitizer report or an allocation larger than the
// input allows is a finding.
#include "FuzzSupport.h"

#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Code/Players/SaveFormat.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/MemoryStream.h"

#include <cstring>
#include <vector>

namespace
{
using namespace vel;
using fuzz::Check;

constexpr size_t kPayloadOffset = 8;

bool AbortOnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    fprintf(stderr, "assertion %s (%s) at %s:%u\n", expression ? expression : "", message ? message : "", file, line);
    abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetAssertHandler(AbortOnAssert);
    Log::SetConsoleLevels(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file = {'V', 'K', 'B', '1', 0, 0, 0, 0};
    file.insert(file.end(), data, data + size);
    MemoryStream source;
    source.Open(file.data(), file.size());
    BinaryLoadData load(false);
    Check(load.Load(source), "an unverified container loads");

    load.mStream.Seek(static_cast<int64_t>(kPayloadOffset));
    SaveHeader header;
    if (SaveFormat::ReadHeader(load, header))
    {
        const size_t headerEnd = static_cast<size_t>(load.mStream.Tell());
        std::string block;
        if (SaveFormat::ReadScriptState(load, block))
            Check(block.size() <= size, "a block is never larger than the input");
        BinarySaveData written(headerEnd, false);
        SaveFormat::WriteHeader(written, header);
        const size_t writtenEnd = static_cast<size_t>(written.mStream.Tell());
        // The marker-sized prefix differs (no checksum field): compare the payloads.
        Check(writtenEnd - written.mHeaderSize == headerEnd - kPayloadOffset, "a header writes back as long");
        Check(memcmp(written.mData.data() + written.mHeaderSize, file.data() + kPayloadOffset,
                     headerEnd - kPayloadOffset) == 0,
              "a header writes back to its bytes");
    }

    load.mStream.Seek(4);
    uint32_t version = 0;
    uint8_t flag = 0;
    if (SaveFormat::ReadCheckpointMarker(load, version, flag))
        Check(size >= 1, "a marker needs its bytes");
    return 0;
}
