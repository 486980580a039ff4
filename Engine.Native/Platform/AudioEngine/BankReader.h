#pragma once
// Reads the audio layer's files (BankFormat.h) and checks every field before it is used: sizes,
// offsets, counts, indices, text references, value ranges and checksums. A refused file leaves its
// outputs in an unspecified state and names its first problem in `problem`. Results:
// kErrFileNotFound for an empty stream, kErrFormat for a wrong magic, version or codec (or a WAV
// file that is not 16-bit PCM), kErrFileBad for anything else malformed, kErrMemory when the data
// cannot be held. Nothing is read past a section's end or the stream's end.
#include "Platform/AudioEngine/AudioResult.h"
#include "Platform/AudioEngine/BankContent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{
class IStream;
}

namespace vel::AudioEngine
{

// Where a bank's sample data lie, as ReadBankMetadata found them.
struct BankSampleLayout
{
    uint64_t mOffset = 0;  // of section 5 in the file; 0 with mSize 0 when the bank has none
    uint64_t mSize = 0;
    uint64_t mHash = 0;
    std::vector<uint64_t> mSampleOffsets;  // per sample, inside the section
    std::vector<uint64_t> mSampleSizes;
};

// The header, the section table and every section but the sample data.
Result ReadBankMetadata(IStream& stream, BankContent& content, BankSampleLayout& samples, std::string& problem);
// Section 5, checked against its checksum, into every sample's mPcm.
Result ReadBankSampleData(IStream& stream, const BankSampleLayout& samples, BankContent& content, std::string& problem);
// Where a voice bank's lines lie in its file, as ReadVoiceBankLayout found them.
struct VoiceBankLayout
{
    std::vector<uint64_t> mOffsets;  // per line
    std::vector<uint64_t> mSizes;
};

// A whole voice bank, every sub-sound checked against its checksum. With `keepCoded`, Vorbis lines
// are checked to decode and kept coded (BankSample::mCoded) instead of decoded.
Result ReadVoiceBankFile(IStream& stream, VoiceBankContent& content, bool keepCoded, std::string& problem);
// A voice bank's header and sub-sound table only: the lines get no data, their places go to `layout`.
Result ReadVoiceBankLayout(IStream& stream, VoiceBankContent& content, VoiceBankLayout& layout, std::string& problem);
// A RIFF WAV file of 16-bit PCM, mono or stereo; `sample` gets no name.
Result ReadWavFile(IStream& stream, BankSample& sample, std::string& problem);
// A WAV file's format and the place of its frames (`dataOffset`), without reading them.
Result ReadWavLayout(IStream& stream, BankSample& sample, uint64_t& dataOffset, std::string& problem);

}  // namespace vel::AudioEngine
