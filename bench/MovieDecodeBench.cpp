// Decode speed of the movie layer beside FFmpeg's VP9 decoder (libavcodec), in one program on the
// same packets in the same memory: a generated 640 x 360 movie of 120 frames, lossy, with a key
// frame every 30. An item is one decoded frame.
//   MovieDecodeForwardLayer    BinkNextFrame and BinkDoFrame over the 120 frames, each decoded into
//                              the program's plane memory (two sets)
//   MovieDecodeForwardFFmpeg   avcodec_send_packet and avcodec_receive_frame over the same packets
//   MovieDecodeBackwardLayer   from frame 120 down to 1, BinkGoto (which feeds the key frame up to
//                              the frame before) and BinkDoFrame
//   MovieDecodeBackwardFFmpeg  the same seeks by hand: a flush, then every packet from the key frame
//                              up to the frame, the last one's picture taken
// Both decoders run on one thread. The layer copies each picture into the registered planes; the
// peer leaves it in its own frame.
#include "Platform/Movie/BinkRuntime.h"
#include "Platform/Movie/MovieFileFormat.h"
#include "Platform/Movie/MovieFileWriter.h"

#include <benchmark/benchmark.h>

extern "C"
{
#include <libavcodec/avcodec.h>
}

#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr uint32_t kDecodeWidth = 640;
constexpr uint32_t kDecodeHeight = 360;
constexpr uint32_t kDecodeFrames = 120;
constexpr uint32_t kDecodeKeyInterval = 30;
constexpr int32_t kDecodeQuantizer = 24;

struct DecodeMovie
{
    std::vector<uint8_t> mFile;
    MovieFileInfo mInfo;
};

const DecodeMovie& Movie()
{
    static const DecodeMovie sMovie = [] {
        DecodeMovie movie;
        MovieWriterOptions options;
        options.mWidth = kDecodeWidth;
        options.mHeight = kDecodeHeight;
        options.mFrames = kDecodeFrames;
        options.mKeyInterval = kDecodeKeyInterval;
        options.mLossyQuantizer = kDecodeQuantizer;
        std::string error;
        const auto frame = [](uint32_t f) { return MakeProceduralFrame(f, 0, kDecodeWidth, kDecodeHeight); };
        if (!WriteMovieFile(options, frame, movie.mFile, error) ||
            !ReadMovieFileInfo(movie.mFile.data(), movie.mFile.size(), movie.mInfo, error))
            movie.mFile.clear();
        return movie;
    }();
    return sMovie;
}

class LayerDecoder
{
public:
    LayerDecoder()
    {
        const DecodeMovie& movie = Movie();
        mHandle = BinkOpen(movie.mFile.data(), movie.mFile.size(), kBinkOpenFromMemory);
        if (mHandle == nullptr)
            return;
        BinkGetFrameBuffersInfo(mHandle, &mBuffers);
        for (uint32_t s = 0; s < kBinkFrameSetCount; ++s)
        {
            for (uint32_t p = 0; p < kBinkPlaneA; ++p)
            {
                const bool chroma = p != kBinkPlaneY;
                BinkPlane& plane = mBuffers.mSets[s].mPlanes[p];
                plane.mPitch = chroma ? mBuffers.mChromaWidth : mBuffers.mLumaWidth;
                mMemory[s][p].resize(size_t(plane.mPitch) * (chroma ? mBuffers.mChromaHeight : mBuffers.mLumaHeight));
                plane.mBuffer = mMemory[s][p].data();
            }
        }
        BinkRegisterFrameBuffers(mHandle, &mBuffers);
    }
    ~LayerDecoder() { BinkClose(mHandle); }

    BinkHandle* mHandle = nullptr;
    BinkFrameBuffers mBuffers;
    std::vector<uint8_t> mMemory[kBinkFrameSetCount][kBinkPlaneCount];
};

class FFmpegDecoder
{
public:
    FFmpegDecoder()
    {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_VP9);
        mContext = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
        if (mContext == nullptr)
            return;
        mContext->thread_count = 1;
        if (avcodec_open2(mContext, codec, nullptr) < 0)
            avcodec_free_context(&mContext);
        mPacket = av_packet_alloc();
        mFrame = av_frame_alloc();
    }
    ~FFmpegDecoder()
    {
        av_frame_free(&mFrame);
        av_packet_free(&mPacket);
        avcodec_free_context(&mContext);
    }

    // Feeds frame `frame` (from 1); true when it gave a picture.
    bool Decode(uint32_t frame)
    {
        const DecodeMovie& movie = Movie();
        const MovieFrameEntry& entry = movie.mInfo.mFrames[frame - 1];
        mPacket->data = const_cast<uint8_t*>(movie.mFile.data() + entry.mOffset);
        mPacket->size = int(entry.mSize);
        if (avcodec_send_packet(mContext, mPacket) < 0)
            return false;
        return avcodec_receive_frame(mContext, mFrame) == 0;
    }

    AVCodecContext* mContext = nullptr;
    AVPacket* mPacket = nullptr;
    AVFrame* mFrame = nullptr;
};

uint32_t KeyBefore(uint32_t frame)
{
    return (frame - 1) / kDecodeKeyInterval * kDecodeKeyInterval + 1;
}

void MovieDecodeForwardLayer(benchmark::State& state)
{
    LayerDecoder decoder;
    if (decoder.mHandle == nullptr)
    {
        state.SkipWithError("the movie did not open");
        return;
    }
    for (auto _ : state)
    {
        BinkGoto(decoder.mHandle, 1);
        for (uint32_t frame = 1; frame <= kDecodeFrames; ++frame)
        {
            if (frame > 1)
                BinkNextFrame(decoder.mHandle);
            benchmark::DoNotOptimize(BinkDoFrame(decoder.mHandle));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kDecodeFrames);
}
BENCHMARK(MovieDecodeForwardLayer)->Unit(benchmark::kMillisecond);

void MovieDecodeForwardFFmpeg(benchmark::State& state)
{
    FFmpegDecoder decoder;
    if (decoder.mContext == nullptr)
    {
        state.SkipWithError("no VP9 decoder");
        return;
    }
    for (auto _ : state)
    {
        avcodec_flush_buffers(decoder.mContext);
        for (uint32_t frame = 1; frame <= kDecodeFrames; ++frame)
            benchmark::DoNotOptimize(decoder.Decode(frame));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kDecodeFrames);
}
BENCHMARK(MovieDecodeForwardFFmpeg)->Unit(benchmark::kMillisecond);

void MovieDecodeBackwardLayer(benchmark::State& state)
{
    LayerDecoder decoder;
    if (decoder.mHandle == nullptr)
    {
        state.SkipWithError("the movie did not open");
        return;
    }
    for (auto _ : state)
    {
        for (uint32_t frame = kDecodeFrames; frame >= 1; --frame)
        {
            BinkGoto(decoder.mHandle, frame);
            benchmark::DoNotOptimize(BinkDoFrame(decoder.mHandle));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kDecodeFrames);
}
BENCHMARK(MovieDecodeBackwardLayer)->Unit(benchmark::kMillisecond);

void MovieDecodeBackwardFFmpeg(benchmark::State& state)
{
    FFmpegDecoder decoder;
    if (decoder.mContext == nullptr)
    {
        state.SkipWithError("no VP9 decoder");
        return;
    }
    for (auto _ : state)
    {
        for (uint32_t frame = kDecodeFrames; frame >= 1; --frame)
        {
            avcodec_flush_buffers(decoder.mContext);
            bool shown = false;
            for (uint32_t fed = KeyBefore(frame); fed <= frame; ++fed)
                shown = decoder.Decode(fed);
            benchmark::DoNotOptimize(shown);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kDecodeFrames);
}
BENCHMARK(MovieDecodeBackwardFFmpeg)->Unit(benchmark::kMillisecond);
}  // namespace
