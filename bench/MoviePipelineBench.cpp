// Frames per second of the movie frame pipeline beside FFmpeg's VP9 decoder (libavcodec) with frame
// threading, both showing their pictures through the same GL layer on the headless renderer. Eight
// generated 320 x 180 movies of 60 frames (lossy, a key frame every 30); an item is one frame of
// one movie shown.
//   MoviePipelineEightMovies  the game's three threads: a recording thread asks each movie for the
//                             next frame (SetFrame, BeginGoto) at most three frames ahead, the
//                             loading scheduler's two threads decode (Run), and this thread, which
//                             holds the GL context, waits and uploads (EndGoto) and starts the next
//                             decode (OnTextureUsedInDraw)
//   MoviePipelineFFmpeg       one libavcodec decoder per movie (frame threading on two threads),
//                             each picture's planes packed and uploaded into R8 textures with one
//                             flush per frame
#include "../tools/Common/HeadlessToolRenderer.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/WorkerManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/SurfaceFormat.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Movie/BinkRuntime.h"
#include "Platform/Movie/MovieFileFormat.h"
#include "Platform/Movie/MovieFileWriter.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <benchmark/benchmark.h>

// libavcodec is a C library whose headers declare no linkage of their own; without this block its
// functions would get C++ names and fail to link.
extern "C"
{
#include <libavcodec/avcodec.h>
}

#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace vel;

constexpr uint32_t kPipelineWidth = 320;
constexpr uint32_t kPipelineHeight = 180;
constexpr uint32_t kPipelineFrameCount = 60;
constexpr uint32_t kPipelineKeyInterval = 30;
constexpr int32_t kPipelineQuantizer = 24;
constexpr uint32_t kPipelineMovieCount = 8;
constexpr uint32_t kPipelineFramesAhead = 3;
constexpr int kPeerThreads = 2;

// The same name serves the file on disk (with ".bik" added), the asset registered through AddBink
// and the movie opened through OpenMovie, so the three must keep using this function.
std::string MovieName(uint32_t index)
{
    return "Pipeline" + std::to_string(index);
}

// The eight movies, written once into a folder of their own, and their bytes for the peer.
struct PipelineMovies
{
    std::filesystem::path mFolder;
    std::vector<std::vector<uint8_t>> mFiles;
    std::vector<MovieFileInfo> mInfos;
};

// Built on the first call and kept until the program ends, so both benchmarks use the same bytes
// and packets may point into them. If a movie cannot be written or read back, the set stays empty,
// which Start detects by the number of files.
const PipelineMovies& Movies()
{
    static const PipelineMovies sMovies = [] {
        PipelineMovies movies;
        movies.mFolder = std::filesystem::temp_directory_path() / "orvane-movie-pipeline-bench";
        std::filesystem::create_directories(movies.mFolder);
        for (uint32_t m = 0; m < kPipelineMovieCount; ++m)
        {
            MovieWriterOptions options;
            options.mWidth = kPipelineWidth;
            options.mHeight = kPipelineHeight;
            options.mFrames = kPipelineFrameCount;
            options.mKeyInterval = kPipelineKeyInterval;
            options.mLossyQuantizer = kPipelineQuantizer;
            std::vector<uint8_t> file;
            MovieFileInfo info;
            std::string error;
            const auto frame = [m](uint32_t f) { return MakeProceduralFrame(f, m * 7, kPipelineWidth, kPipelineHeight); };
            if (!WriteMovieFile(options, frame, file, error) || !ReadMovieFileInfo(file.data(), file.size(), info, error))
                return PipelineMovies();
            std::ofstream out(movies.mFolder / (MovieName(m) + ".bik"), std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
            // Moved only after the bytes were parsed and written out. Index m means the same movie
            // in mFiles and mInfos, and the offsets in the info count from the start of these
            // bytes.
            movies.mFiles.push_back(std::move(file));
            movies.mInfos.push_back(std::move(info));
        }
        return movies;
    }();
    return sMovies;
}

// The renderer on a hidden window, the texture handles, the loading scheduler and the movie module
// on the movies' folder.
class PipelineWorld
{
public:
    bool Start()
    {
        const PipelineMovies& movies = Movies();
        if (movies.mFiles.size() != kPipelineMovieCount || !mRenderer.Open("MoviePipelineBench", 64, 64))
            return false;
        Log::SetConsoleLevels(kLogError);
        TextureHandleManager::Init();
        // Loaded, the draw manager takes the renderer down with it, so the next benchmark starts one.
        DrawManager::Load();
        LoadTaskScheduler.Initialize(2, ~0ull, "LoadTaskScheduler", false, 0.5f);
        FileSystem::SetResourceDirectory(kResourceMovies1080, movies.mFolder.string());
        GameAssetManager::Initialize(&mAssets, kResourcePackages1080);
        // The global pointer refers to a member of this object, so the destructor has to reset it.
        GameAssetManager::sInstance = &mAssets;
        Bink::Initialize(1u << 20, kResourceMovies1080);
        for (uint32_t m = 0; m < kPipelineMovieCount; ++m)
            mAssets.AddBink(HashGuid::InternString(MovieName(m)), 1.0f);
        return true;
    }
    ~PipelineWorld()
    {
        Bink::Movie::CleanUp();
        LoadTaskScheduler.Shutdown();
        GameAssetManager::sInstance = nullptr;
        mAssets.ReleaseAll();
    }

private:
    HeadlessToolRenderer mRenderer;
    GameAssetManager mAssets;
};

// Each iteration plays the sixty frames of all eight movies through a small queue: the recorder
// pushes one entry per frame, this thread pops it and finishes the frame. The movies are opened
// once, outside the timed loop.
void MoviePipelineEightMovies(benchmark::State& state)
{
    PipelineWorld world;
    if (!world.Start())
    {
        state.SkipWithError("the renderer or the movies did not start");
        return;
    }
    std::vector<Bink::Movie*> movies;
    for (uint32_t m = 0; m < kPipelineMovieCount; ++m)
        movies.push_back(Bink::OpenMovie(HashGuid::InternString(MovieName(m))));
    for (auto _ : state)
    {
        std::mutex lock;
        std::condition_variable changed;
        std::deque<std::vector<uint8_t>> recordedFrames;
        // Both counters and the queue are guarded by lock. A frame counts as rendered only after
        // it was popped, so rendered never passes recorded and the unsigned difference cannot
        // wrap.
        uint32_t recorded = 0;
        uint32_t rendered = 0;
        std::thread recorder([&] {
            for (uint32_t frame = 1; frame <= kPipelineFrameCount; ++frame)
            {
                {
                    std::unique_lock<std::mutex> guard(lock);
                    // After frames 1, 2 and 3 the difference is 3 - 0 = 3, so the recorder sleeps
                    // before frame 4 until frame 1 is rendered.
                    changed.wait(guard, [&] { return recorded - rendered < kPipelineFramesAhead; });
                }
                // One flag per movie, in the order of movies. Where BeginGoto returned false, the
                // rendering side skips both EndGoto and OnTextureUsedInDraw. The requests run
                // without the lock, so an earlier frame can be finished meanwhile.
                std::vector<uint8_t> started;
                for (Bink::Movie* movie : movies)
                {
                    movie->SetFrame(static_cast<int32_t>(frame));
                    started.push_back(movie->BeginGoto() ? 1 : 0);
                }
                // Entry and count change under one lock, so they agree whenever the other thread
                // looks. Both threads wait on the same condition variable, one for an entry and
                // the other for room, each with its own test.
                std::lock_guard<std::mutex> guard(lock);
                recordedFrames.push_back(std::move(started));
                ++recorded;
                changed.notify_all();
            }
        });
        for (uint32_t frame = 1; frame <= kPipelineFrameCount; ++frame)
        {
            std::vector<uint8_t> started;
            {
                std::unique_lock<std::mutex> guard(lock);
                changed.wait(guard, [&] { return !recordedFrames.empty(); });
                started = std::move(recordedFrames.front());
                recordedFrames.pop_front();
            }
            // Every started movie finishes its upload before the second loop reports the first
            // texture as used.
            for (size_t m = 0; m < movies.size(); ++m)
            {
                if (started[m] != 0)
                    movies[m]->EndGoto();
            }
            for (size_t m = 0; m < movies.size(); ++m)
            {
                if (started[m] != 0)
                    movies[m]->OnTextureUsedInDraw();
            }
            // Counted only here, so a frame keeps one of the three places until both loops are
            // done with it.
            std::lock_guard<std::mutex> guard(lock);
            ++rendered;
            changed.notify_all();
        }
        // The recorder may still be returning from its last round. It holds the mutex, the queue
        // and the counters by reference, so it must end before they go out of scope; destroying a
        // joinable std::thread would also terminate the program.
        recorder.join();
        // The next round starts again at frame 1, which the last frame's request does not equal.
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPipelineFrameCount * kPipelineMovieCount);
    // Deleted while world, and with it the renderer and the scheduler, is still alive.
    for (Bink::Movie* movie : movies)
        VEL_DELETE(movie);
}
// Decoding happens on other threads, so the rate is taken from wall time; this thread's CPU time
// would leave that work out.
BENCHMARK(MoviePipelineEightMovies)->Unit(benchmark::kMillisecond)->UseRealTime();

// One movie's decoder and its three plane textures.
class PeerMovie
{
public:
    // A null mContext marks a failed start, which IsOpen reports. Without a context the
    // constructor stops before it makes the packet, the frame and the textures; when avcodec_open2
    // fails, avcodec_free_context sets the pointer back to null.
    explicit PeerMovie(uint32_t index) : mIndex(index)
    {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_VP9);
        mContext = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
        if (mContext == nullptr)
            return;
        // The thread settings must be in place before avcodec_open2, which starts the workers.
        // Frame threading makes pictures lag behind packets, so Feed may show none for a packet
        // and the stream has to be drained at its end.
        mContext->thread_count = kPeerThreads;
        mContext->thread_type = FF_THREAD_FRAME;
        if (avcodec_open2(mContext, codec, nullptr) < 0)
            avcodec_free_context(&mContext);
        mPacket = av_packet_alloc();
        mFrame = av_frame_alloc();
        // Luma takes 320 x 180 = 57,600 bytes; each chroma plane has half of either side, 160 x 90
        // = 14,400 bytes. Odd movie sides would not halve evenly.
        const uint32_t sizes[3][2] = {
            {kPipelineWidth, kPipelineHeight}, {kPipelineWidth / 2, kPipelineHeight / 2}, {kPipelineWidth / 2, kPipelineHeight / 2}};
        for (uint32_t p = 0; p < 3; ++p)
        {
            mPlaneWidths[p] = sizes[p][0];
            mPlaneHeights[p] = sizes[p][1];
            mPacked[p].resize(size_t(sizes[p][0]) * sizes[p][1]);
            mTextures[p] = ForgeRenderer::CreateTexture2D(int32_t(sizes[p][0]), int32_t(sizes[p][1]),
                                                          SurfaceFormat::R8Plane, nullptr, uint32_t(mPacked[p].size()),
                                                          "PeerPlane", reinterpret_cast<uint64_t>(mPacked[p].data()), 1, true);
        }
    }
    ~PeerMovie()
    {
        for (Texture2D* texture : mTextures)
            ForgeRenderer::RemoveTexture(texture, true);
        av_frame_free(&mFrame);
        av_packet_free(&mPacket);
        avcodec_free_context(&mContext);
    }
    // The destructor frees the raw pointers held here, so a copy would free them twice.
    PeerMovie(const PeerMovie&) = delete;
    PeerMovie& operator=(const PeerMovie&) = delete;

    bool IsOpen() const { return mContext != nullptr; }

    // Feeds frame `frame` (from 1), or the end of the stream with 0; shows every picture that
    // comes out. Returns the pictures shown.
    uint32_t Feed(uint32_t frame)
    {
        const PipelineMovies& movies = Movies();
        if (frame == 0)
            avcodec_send_packet(mContext, nullptr);
        else
        {
            const MovieFrameEntry& entry = movies.mInfos[mIndex].mFrames[frame - 1];
            // Borrows the movie's bytes; the cast is there because AVPacket's data pointer is not
            // const. No buffer reference is set, so freeing the packet leaves these bytes alone.
            mPacket->data = const_cast<uint8_t*>(movies.mFiles[mIndex].data() + entry.mOffset);
            mPacket->size = int(entry.mSize);
            avcodec_send_packet(mContext, mPacket);
        }
        uint32_t shown = 0;
        // A packet may yield no picture or several. The loop ends on any nonzero result, be it a
        // need for more input, the end of a drained stream or an error.
        while (avcodec_receive_frame(mContext, mFrame) == 0)
        {
            Upload();
            ++shown;
        }
        return shown;
    }
    void Restart() { avcodec_flush_buffers(mContext); }

private:
    // Has to finish with mFrame before the next avcodec_receive_frame, which releases the picture
    // it holds.
    void Upload()
    {
        for (uint32_t p = 0; p < 3; ++p)
        {
            // The decoder may pad its rows, so linesize can exceed the plane's width; copying by
            // rows drops the padding. Row 2 of a chroma plane lands at byte 2 x 160 = 320.
            for (uint32_t row = 0; row < mPlaneHeights[p]; ++row)
                memcpy(mPacked[p].data() + size_t(row) * mPlaneWidths[p],
                       mFrame->data[p] + size_t(row) * size_t(mFrame->linesize[p]), mPlaneWidths[p]);
            ForgeRenderer::UpdateTextureResource(mTextures[p], 1, mPacked[p].data(), uint32_t(mPacked[p].size()), false);
        }
    }

    uint32_t mIndex = 0;
    AVCodecContext* mContext = nullptr;
    AVPacket* mPacket = nullptr;
    AVFrame* mFrame = nullptr;
    uint32_t mPlaneWidths[3] = {};
    uint32_t mPlaneHeights[3] = {};
    std::vector<uint8_t> mPacked[3];
    Texture2D* mTextures[3] = {};
};

void MoviePipelineFFmpeg(benchmark::State& state)
{
    // Declared before peers and so destroyed after them, on the early return below too: their
    // textures are removed while the renderer still exists.
    PipelineWorld world;
    if (!world.Start())
    {
        state.SkipWithError("the renderer or the movies did not start");
        return;
    }
    std::vector<std::unique_ptr<PeerMovie>> peers;
    for (uint32_t m = 0; m < kPipelineMovieCount; ++m)
    {
        peers.push_back(std::make_unique<PeerMovie>(m));
        if (!peers.back()->IsOpen())
        {
            state.SkipWithError("no VP9 decoder");
            return;
        }
    }
    uint32_t shown = 0;
    for (auto _ : state)
    {
        // A drained decoder takes no more packets until it is flushed, so each iteration after the
        // first depends on this. Frame 1 is a key frame and needs nothing from before.
        for (const auto& peer : peers)
            peer->Restart();
        for (uint32_t frame = 1; frame <= kPipelineFrameCount; ++frame)
        {
            for (const auto& peer : peers)
                shown += peer->Feed(frame);
            ForgeRenderer::FlushGPUResources();
        }
        // Brings out the pictures the frame threads still hold, so that their upload is timed too;
        // otherwise the next Restart would discard them.
        for (const auto& peer : peers)
            shown += peer->Feed(0);
        ForgeRenderer::FlushGPUResources();
    }
    benchmark::DoNotOptimize(shown);
    state.SetItemsProcessed(int64_t(state.iterations()) * kPipelineFrameCount * kPipelineMovieCount);
    peers.clear();
}
BENCHMARK(MoviePipelineFFmpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
