/*
 * Turns 16-bit interleaved PCM into an Ogg Vorbis stream in memory and back. Encoding feeds the
 * samples to libvorbis in small chunks, and each chunk is drained from analysis blocks to packets
 * to Ogg pages before the next goes in. Decoding lets vorbisfile pull bytes through callbacks over
 * a memory cursor, and checks the stream's format against what the sample declares before reading
 * frames. Decoding and checking share one loop that differs only in whether the decoded values are
 * kept.
 */
#include "Platform/AudioEngine/VorbisCodec.h"

#include "Platform/AudioEngine/BankContent.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace vel::AudioEngine
{
namespace
{
constexpr float kVorbisQuality = 0.5f;
constexpr int kVorbisSerial = 0x56534E44;
constexpr uint32_t kEncodeChunkFrames = 1024;
constexpr int kDecodeChunkBytes = 8192;
// Gaps in a damaged stream that decoding skips before it gives up on it.
constexpr uint32_t kMaxHoles = 64;

// Header and body lie in separate buffers that libogg owns and may reuse at the next call on the
// stream, so both are copied out at once.
void AppendPage(const ogg_page& page, std::vector<uint8_t>& out)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves every finished block through the encoder into pages.
void DrainBlocks(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::vector<uint8_t>& out)
{
    ogg_packet packet;
    ogg_page page;
    // One chunk of input can complete no block or several, and a block's packets come out through
    // the bitrate manager, hence the nested loops.
    while (vorbis_analysis_blockout(&dsp, &block) == 1)
    {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
        {
            ogg_stream_packetin(&stream, &packet);
            // Gives only pages that libogg considers full; packets left over wait in the stream
            // for later calls or the final flush.
            while (ogg_stream_pageout(&stream, &page) != 0)
                AppendPage(page, out);
        }
    }
}

// A stream read from memory through vorbisfile's callbacks.
struct MemoryStream
{
    const uint8_t* mBytes = nullptr;
    size_t mSize = 0;
    size_t mAt = 0;
};

// Follows fread: only whole items are copied and counted. With 10 bytes left, size 4 and count 5,
// it copies 8 bytes and returns 2.
size_t ReadMemory(void* buffer, size_t size, size_t count, void* source)
{
    auto* stream = static_cast<MemoryStream*>(source);
    if (size == 0)
        return 0;
    size_t items = std::min(count, (stream->mSize - stream->mAt) / size);
    memcpy(buffer, stream->mBytes + stream->mAt, items * size);
    stream->mAt += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* stream = static_cast<MemoryStream*>(source);
    ogg_int64_t base = whence == SEEK_CUR ? ogg_int64_t(stream->mAt) : whence == SEEK_END ? ogg_int64_t(stream->mSize) : 0;
    ogg_int64_t target = base + offset;
    // A target equal to the size is allowed, because vorbisfile seeks to the end to learn the
    // stream's length. A refused seek leaves the cursor where it was.
    if (target < 0 || target > ogg_int64_t(stream->mSize))
        return -1;
    stream->mAt = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source)
{
    return static_cast<long>(static_cast<MemoryStream*>(source)->mAt);
}
}  // namespace

bool EncodeVorbis(const BankSample& sample, std::vector<uint8_t>& out, std::string& problem)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, static_cast<long>(sample.mChannels), static_cast<long>(sample.mRate),
                               kVorbisQuality) != 0)
    {
        vorbis_info_clear(&info);
        problem = "the Vorbis encoder refuses " + std::to_string(sample.mChannels) + " channels at " +
                  std::to_string(sample.mRate) + " Hz";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kVorbisSerial);
    ogg_packet header;
    ogg_packet commentHeader;
    ogg_packet codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing forces the three header packets out now, so that audio starts on a fresh page as
    // the Ogg Vorbis mapping requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(page, out);
    for (uint32_t done = 0; done < sample.mFrames;)
    {
        uint32_t frames = std::min(kEncodeChunkFrames, sample.mFrames - done);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(frames));
        for (uint32_t c = 0; c < sample.mChannels; ++c)
        {
            // Splits interleaved values into one float array per channel, scaled to -1 up to just
            // under 1: 16384 becomes 0.5.
            for (uint32_t k = 0; k < frames; ++k)
                buffer[c][k] = float(sample.mPcm[size_t(done + k) * sample.mChannels + c]) / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(frames));
        DrainBlocks(dsp, block, stream, out);
        done += frames;
    }
    // Writing zero frames tells the encoder that the input has ended; the drain after it collects
    // the last blocks, and the flush writes out the partly filled page.
    vorbis_analysis_wrote(&dsp, 0);
    DrainBlocks(dsp, block, stream, out);
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(page, out);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

namespace
{
// Decodes the stream, keeping its frames in `sample.mPcm` only when `keep` says so.
bool DecodeVorbisFrames(const uint8_t* bytes, size_t size, BankSample& sample, bool keep, std::string& problem)
{
    MemoryStream source{bytes, size, 0};
    // There is no close callback: the bytes stay the caller's, and ov_clear frees only the
    // decoder's state.
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0)
    {
        problem = "sample " + sample.mName + " is not an Ogg Vorbis stream";
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || uint32_t(info->channels) != sample.mChannels || uint32_t(info->rate) != sample.mRate)
    {
        ov_clear(&file);
        problem = "sample " + sample.mName + " decodes to another rate or channel count";
        return false;
    }
    // The frames grow as they decode, so a sample claiming more than its stream holds costs no more
    // memory than the stream gives.
    size_t wanted = size_t(sample.mFrames) * sample.mChannels;
    // Happens in both modes, so a check also leaves mPcm empty.
    sample.mPcm.clear();
    size_t have = 0;
    bool ok = true;
    uint32_t holes = 0;
    std::vector<char> chunk(kDecodeChunkBytes);
    while (have < wanted)
    {
        int section = 0;
        // Asks for little-endian signed 16-bit values, interleaved. The result is a byte count,
        // zero at the end of the stream, or a negative error.
        long read = ov_read(&file, chunk.data(), kDecodeChunkBytes, 0, 2, 1, &section);
        // A skipped hole adds no values. The 65th hole fails this test and falls through to the
        // error branch below.
        if (read == OV_HOLE && ++holes <= kMaxHoles)
            continue;
        if (read < 0)
        {
            ok = false;
            break;
        }
        if (read == 0)
            break;
        // A chained stream can change format from one section to the next, which would make the
        // value count meaningless.
        const vorbis_info* now = ov_info(&file, section);
        if (!now || now->channels != info->channels || now->rate != info->rate)
        {
            ok = false;
            break;
        }
        // Cuts the last chunk to what is still needed: with 3000 values wanted and 2048 held, a
        // read of 4096 bytes adds 952.
        size_t values = std::min(size_t(read) / sizeof(int16_t), wanted - have);
        if (keep)
        {
            sample.mPcm.resize(have + values);
            memcpy(sample.mPcm.data() + have, chunk.data(), values * sizeof(int16_t));
        }
        have += values;
    }
    ov_clear(&file);
    if (!ok)
        problem = "sample " + sample.mName + " does not decode";
    else if (have < wanted)
        problem = "sample " + sample.mName + " ends before its frames";
    return ok && have == wanted;
}

}  // namespace

bool DecodeVorbis(const uint8_t* bytes, size_t size, BankSample& sample, std::string& problem)
{
    return DecodeVorbisFrames(bytes, size, sample, true, problem);
}

bool CheckVorbis(const uint8_t* bytes, size_t size, BankSample& sample, std::string& problem)
{
    return DecodeVorbisFrames(bytes, size, sample, false, problem);
}

}  // namespace vel::AudioEngine
