// Plays a movie through the frame pipeline on the real renderer, headless:
//
//   MovieSample MOVIE_DIR NAME OUT.png [--mask] [--frames LIST] [--draws-per-frame N]
//               [--second NAME] [--delay-ms N]
//
// On a 192x64 swap chain (SDL's offscreen driver) with the draw manager, the loading scheduler and
// the movie module on MOVIE_DIR, NAME is opened (by name, or with --mask through the loading
// constructor with its "_mask" movie). For each frame of LIST (comma-separated, default 1) a frame
// is recorded in which the movie is asked for that frame and drawn N times (default 1) in the
// middle, its Y plane blitted 1:1 into the top-left corner and its mask's Y plane into the top-right
// one; the frame is replayed as the render thread does, read back and checked (error and warning
// log lines print as they come):
//   frame <n> <next|goto|none> gpu <ok|first mismatch> cpu <ok|first mismatch>
// where gpu compares the blitted planes (red channel) and cpu all planes of the set decoded last
// with the procedural picture of the frame (the mask's raised by 128). Then:
//   requests <n>                                      requests queued for the movie
//   second <name> frame 1 cpu <ok|first mismatch>     for --second, twice (see below)
//   textures created <n> reused <n> hit <percent> bytes <n>
// --second opens, plays and disposes another movie (of the same size) and then a third of that
// name, so the third takes the set the second freed. --delay-ms holds every decode that long; the
// tool's window counts as active, so a decode longer than the render thread's limit is reported.
// The last frame is written to OUT.png. Reports print as "ASSERT <message>". Bad arguments exit with status 2; a renderer or movie that does not start, or
// a picture that cannot be written, with status 1.
#include "../Common/AssertLines.h"
#include "../Common/HeadlessToolRenderer.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/WorkerManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/BinkFile.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Movie/BinkRuntime.h"
#include "Platform/Movie/MovieFileWriter.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr int32_t kSwapWidth = 192;
constexpr int32_t kSwapHeight = 64;
constexpr uint32_t kBytesPerPixel = 4;
constexpr uint32_t kMaskFrameOffset = 128;
constexpr uint32_t kStreamCacheBytes = 1u << 20;
constexpr Color kClearColor(0, 0, 0, 255);
constexpr const char* kPlaneNames[] = {"Y", "Cr", "Cb", "A"};

struct Options
{
    const char* mFolder = nullptr;
    const char* mName = nullptr;
    const char* mOutput = nullptr;
    bool mMask = false;
    std::vector<int32_t> mFrames{1};
    uint32_t mDrawsPerFrame = 1;
    const char* mSecond = nullptr;
    uint32_t mDelayMs = 0;
};

struct TextureFigures
{
    uint32_t mCreated = 0;
    uint32_t mReused = 0;
};

void PrintLine(void*, uint32_t level, const char* line, size_t length)
{
    if ((level & (kLogWarning | kLogError)) != 0)
        fwrite(line, 1, length, stdout);
}

int Usage()
{
    fprintf(stderr, "usage: MovieSample MOVIE_DIR NAME OUT.png [--mask] [--frames LIST] [--draws-per-frame N] "
                    "[--second NAME] [--delay-ms N]\n");
    return 2;
}

bool ParseCount(const char* text, uint32_t& value)
{
    char* end = nullptr;
    const unsigned long parsed = strtoul(text, &end, 10);
    if (end == text || *end != '\0' || parsed > 100000)
        return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

bool ParseFrames(const char* text, std::vector<int32_t>& frames)
{
    frames.clear();
    const char* at = text;
    while (*at != '\0')
    {
        char* end = nullptr;
        const long frame = strtol(at, &end, 10);
        if (end == at || (*end != ',' && *end != '\0') || frame < -100000 || frame > 100000)
            return false;
        frames.push_back(static_cast<int32_t>(frame));
        at = *end == ',' ? end + 1 : end;
    }
    return !frames.empty();
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    if (argc < 4)
        return false;
    options.mFolder = argv[1];
    options.mName = argv[2];
    options.mOutput = argv[3];
    for (int i = 4; i < argc; ++i)
    {
        const bool hasValue = i + 1 < argc;
        if (strcmp(argv[i], "--mask") == 0)
            options.mMask = true;
        else if (strcmp(argv[i], "--frames") == 0 && hasValue)
        {
            if (!ParseFrames(argv[++i], options.mFrames))
                return false;
        }
        else if (strcmp(argv[i], "--draws-per-frame") == 0 && hasValue)
        {
            if (!ParseCount(argv[++i], options.mDrawsPerFrame) || options.mDrawsPerFrame == 0)
                return false;
        }
        else if (strcmp(argv[i], "--second") == 0 && hasValue)
            options.mSecond = argv[++i];
        else if (strcmp(argv[i], "--delay-ms") == 0 && hasValue)
        {
            if (!ParseCount(argv[++i], options.mDelayMs))
                return false;
        }
        else
            return false;
    }
    return true;
}

// The real renderer on a hidden window, the texture handles, the draw manager with a small frame
// ring, the loading scheduler and the movie module on the movie folder.
class MovieDrawing
{
public:
    bool Start(const Options& options)
    {
        if (!mRenderer.OpenPixelDrawing("MovieSample", kSwapWidth, kSwapHeight, 64))
            return false;
        LoadTaskScheduler.Initialize(2, ~0ull, "LoadTaskScheduler", false, 0.5f);
        FileSystem::SetResourceDirectory(kResourceMovies1080, options.mFolder);
        GameAssetManager::Initialize(&mAssets, kResourcePackages1080);
        GameAssetManager::sInstance = &mAssets;
        Bink::Initialize(kStreamCacheBytes, kResourceMovies1080);
        for (const char* name : {options.mName, options.mSecond})
        {
            if (name == nullptr)
                continue;
            mAssets.AddBink(HashGuid::Intern(name), 1.0f);
            mAssets.AddBink(HashGuid::InternString(std::string(name) + Bink::kMaskSuffix), 1.0f);
        }
        return true;
    }

    void Stop()
    {
        Bink::Movie::CleanUp();
        LoadTaskScheduler.Shutdown();
        GameAssetManager::sInstance = nullptr;
        mAssets.ReleaseAll();
        RenderCommands::DisposeTextures();
    }

    Bink::Movie* Open(const char* name, bool withMask, TextureFigures& figures)
    {
        const int32_t before = TextureHandleManager::GetUsedCount(TexturePool::Texture2D);
        Bink::Movie* movie = nullptr;
        if (!withMask)
            movie = Bink::OpenMovie(HashGuid::Intern(name));
        else
        {
            TextureAtlasEntry entry;
            TextureAtlasEntry maskEntry;
            BinkFile* file = mAssets.GetBink(HashGuid::Intern(name), entry);
            BinkFile* mask = mAssets.GetBink(HashGuid::InternString(std::string(name) + Bink::kMaskSuffix), maskEntry);
            if (file != nullptr)
                movie = VEL_NEW(Bink::Movie, file, mask, entry, maskEntry, HashGuid::Intern(name));
        }
        if (movie == nullptr || movie->mIsLoading)
            return movie;
        const uint32_t created =
            static_cast<uint32_t>(TextureHandleManager::GetUsedCount(TexturePool::Texture2D) - before);
        uint32_t held = 0;
        for (TextureHandle handle : movie->mHandles)
        {
            const ForgeTexture* texture = handle.GetTexture();
            if (texture == nullptr || texture->mTextureType != ForgeTextureType::MOVIE_TEXTURE)
                continue;
            const auto* planes = static_cast<const MovieTexture*>(texture);
            held += (planes->mTexture0 != nullptr ? 1u : 0u) + (planes->mTexture1 != nullptr ? 1u : 0u);
        }
        figures.mCreated += created;
        figures.mReused += held - created;
        return movie;
    }

private:
    HeadlessToolRenderer mRenderer;
    GameAssetManager mAssets;
};

void SubmitBlit(TextureHandle plane, float x)
{
    const ForgeTexture* texture = plane.GetTexture();
    if (texture == nullptr)
        return;
    uint32_t index = 0;
    Drawable* drawable = DrawManager::AllocDrawable(index);
    *drawable = DrawManager::kDefaultDrawable;
    drawable->mTexture = plane;
    drawable->mDestRect =
        RectangleF(x, 0.0f, static_cast<float>(texture->mWidth), static_cast<float>(texture->mHeight));
    DrawManager::SubmitDrawable(index);
}

// Handles showing the whole of the movie's and the mask's Y plane (the movie's own handles carry
// its atlas entry), on the same movie textures.
struct BlitHandles
{
    TextureHandle mMovie;
    TextureHandle mMask;

    explicit BlitHandles(const Bink::Movie& movie)
    {
        if (ForgeTexture* luma = movie.mHandles[static_cast<uint32_t>(Bink::PlaneIDs::Y)].GetTexture())
            mMovie = TextureHandleManager::CreateHandle(luma, HashGuid("MovieSampleY"));
        if (ForgeTexture* luma = movie.mHandles[static_cast<uint32_t>(Bink::PlaneIDs::MaskY)].GetTexture())
            mMask = TextureHandleManager::CreateHandle(luma, HashGuid("MovieSampleMaskY"));
    }
    ~BlitHandles()
    {
        TextureHandleManager::ReleaseHandle(mMovie);
        TextureHandleManager::ReleaseHandle(mMask);
    }
    BlitHandles(const BlitHandles&) = delete;
    BlitHandles& operator=(const BlitHandles&) = delete;
};

// One recorded frame: the movie drawn `draws` times, then its Y plane and its mask's blitted.
void RecordFrame(Bink::Movie& movie, const BlitHandles& blits, int32_t frame, uint32_t draws)
{
    movie.SetFrame(frame);
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    DrawManager::Clear(kClearColor, true, false, false);
    const Matrix4 view = Matrix4::Identity();
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), ForgeCommonBlendState::Opaque,
                       ForgeCommonDepthState::None, 0, nullptr, &view);
    for (uint32_t draw = 0; draw < draws; ++draw)
    {
        uint32_t index = 0;
        Drawable* drawable = DrawManager::AllocDrawable(index);
        *drawable = DrawManager::kDefaultDrawable;
        drawable->mTexture = movie.mHandles[static_cast<uint32_t>(Bink::PlaneIDs::Y)];
        drawable->mDestRect = RectangleF(64.0f, 0.0f, 64.0f, 64.0f);
        DrawManager::SubmitMovieDrawable(index, 0.0f, &movie);
    }
    DrawManager::End();
    // A batch of its own, so that the blits sample the planes the movie's draw has just shown.
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), ForgeCommonBlendState::Opaque,
                       ForgeCommonDepthState::None, 0, nullptr, &view);
    SubmitBlit(blits.mMovie, 0.0f);
    SubmitBlit(blits.mMask, 128.0f);
    DrawManager::End();
    DrawManager::EndFrameRecording();
}

void Replay(std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& height)
{
    RenderCommands::FinishWrite();
    RenderCommands::SetRenderCamera(Vector2(kSwapWidth * 0.5f, kSwapHeight * 0.5f), 1.0f);
    DrawManager::Finish();
    RenderCommands::FinishRead(false);
    RenderCommands::FinallyDisposeBinks();
    TextureHandleManager::FlushReleases();
    ForgeRenderer::ReadBackScreenshot(pixels, width, height);
}

// The first place where the blitted plane differs from the expected luma, or "".
std::string GpuMismatch(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t left, const BinkFrameBuffers& buffers,
                        uint32_t frame, uint32_t offset, const char* what)
{
    const MoviePlanes expected = MakeProceduralFrame(frame, offset, buffers.mLumaWidth, buffers.mLumaHeight);
    for (uint32_t y = 0; y < buffers.mLumaHeight && y < static_cast<uint32_t>(kSwapHeight); ++y)
    {
        for (uint32_t x = 0; x < buffers.mLumaWidth && left + x < width; ++x)
        {
            const uint8_t red = pixels[(size_t(y) * width + left + x) * kBytesPerPixel];
            const uint8_t wanted = expected.mY[size_t(y) * buffers.mLumaWidth + x];
            if (red != wanted)
                return std::string(what) + " Y " + std::to_string(x) + "," + std::to_string(y) + " " +
                       std::to_string(red) + "!=" + std::to_string(wanted);
        }
    }
    return "";
}

std::string CpuMismatch(const BinkFrameBuffers& buffers, uint32_t frame, uint32_t offset, const char* what)
{
    const uint32_t width = buffers.mLumaWidth;
    const uint32_t height = buffers.mLumaHeight;
    const MoviePlanes expected = MakeProceduralFrame(frame, offset, width, height);
    const std::vector<uint8_t>* planes[] = {&expected.mY, &expected.mCr, &expected.mCb, &expected.mA};
    const BinkFrameSet& set = buffers.mSets[buffers.mCurrentSet.load()];
    for (uint32_t plane = 0; plane < kBinkPlaneCount; ++plane)
    {
        const BinkPlane& actual = set.mPlanes[plane];
        if (actual.mAllocate <= 0)
            continue;
        const bool full = plane == kBinkPlaneY || plane == kBinkPlaneA;
        const uint32_t rowBytes = full ? width : width / 2;
        const uint32_t rows = full ? height : height / 2;
        if (actual.mBuffer == nullptr)
            return std::string(what) + " " + kPlaneNames[plane] + " no memory";
        for (uint32_t row = 0; row < rows; ++row)
        {
            if (memcmp(actual.mBuffer + size_t(row) * actual.mPitch, planes[plane]->data() + size_t(row) * rowBytes,
                       rowBytes) != 0)
                return std::string(what) + " " + kPlaneNames[plane] + " row " + std::to_string(row);
        }
    }
    return "";
}

const char* StepOf(const BinkHandleCounts& before, const BinkHandleCounts& after)
{
    if (after.mGotos != before.mGotos)
        return "goto";
    return after.mNextFrames != before.mNextFrames ? "next" : "none";
}

std::string OrOk(const std::string& mismatch)
{
    return mismatch.empty() ? "ok" : mismatch;
}

// Opens, plays frame 1 of and disposes of a movie of the second name.
bool PlaySecond(MovieDrawing& drawing, const char* name, TextureFigures& figures)
{
    Bink::Movie* movie = drawing.Open(name, false, figures);
    if (movie == nullptr || movie->mIsLoading)
    {
        fprintf(stderr, "cannot open %s\n", name);
        return false;
    }
    std::vector<uint8_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    {
        const BlitHandles blits(*movie);
        RecordFrame(*movie, blits, 1, 1);
        Replay(pixels, width, height);
    }
    // A mask movie's picture is raised like the mask's.
    const std::string shownName = name;
    const size_t suffix = strlen(Bink::kMaskSuffix);
    const bool isMask = shownName.size() > suffix && shownName.compare(shownName.size() - suffix, suffix, Bink::kMaskSuffix) == 0;
    const std::string cpu = CpuMismatch(*movie->mFrameBuffers, 1, isMask ? kMaskFrameOffset : 0, "movie");
    printf("second %s frame 1 cpu %s\n", name, OrOk(cpu).c_str());
    movie->Dispose();
    VEL_DELETE(movie);
    return true;
}

int Run(const Options& options)
{
    MovieDrawing drawing;
    if (!drawing.Start(options))
    {
        fprintf(stderr, "the headless renderer did not start\n");
        return 1;
    }
    BinkSetDecodeDelay(options.mDelayMs);
    const Bink::Movie::DecodeWaitSeam activeWindow{true, [](uint32_t task, uint32_t timeoutMs) {
                                                        return LoadTaskScheduler.Wait(task, timeoutMs);
                                                    }};
    Bink::Movie::sDecodeWaitSeam = &activeWindow;
    Bink::ResetTextureCacheStats();
    TextureFigures figures;
    Bink::Movie* movie = drawing.Open(options.mName, options.mMask, figures);
    if (movie == nullptr || movie->mIsLoading)
    {
        fprintf(stderr, "cannot open %s\n", options.mName);
        drawing.Stop();
        return 1;
    }
    std::vector<uint8_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    auto blits = std::make_unique<BlitHandles>(*movie);
    for (const int32_t frame : options.mFrames)
    {
        const BinkHandleCounts before = BinkGetHandleCounts(movie->mHbink);
        RecordFrame(*movie, *blits, frame, options.mDrawsPerFrame);
        Replay(pixels, width, height);
        // A decode that outlasted the render thread's wait is still writing the planes.
        LoadTaskScheduler.WaitIdle();
        const BinkHandleCounts after = BinkGetHandleCounts(movie->mHbink);
        const uint32_t shown = static_cast<uint32_t>(movie->mCurrentFrame);
        std::string gpu = GpuMismatch(pixels, width, 0, *movie->mFrameBuffers, shown, 0, "movie");
        std::string cpu = CpuMismatch(*movie->mFrameBuffers, shown, 0, "movie");
        if (movie->mHasMask)
        {
            if (gpu.empty())
                gpu = GpuMismatch(pixels, width, 128, *movie->mMaskFrameBuffers, shown, kMaskFrameOffset, "mask");
            if (cpu.empty())
                cpu = CpuMismatch(*movie->mMaskFrameBuffers, shown, kMaskFrameOffset, "mask");
        }
        printf("frame %d %s gpu %s cpu %s\n", frame, StepOf(before, after), OrOk(gpu).c_str(), OrOk(cpu).c_str());
    }
    printf("requests %u\n", movie->mWriteTask);
    if (options.mSecond != nullptr && !(PlaySecond(drawing, options.mSecond, figures) &&
                                        PlaySecond(drawing, options.mSecond, figures)))
    {
        drawing.Stop();
        return 1;
    }
    printf("textures created %u reused %u hit %.1f bytes %u\n", figures.mCreated, figures.mReused,
           static_cast<double>(Bink::GetTextureCacheHitPercent()), Bink::GetTextureCacheBytes());
    Bink::Movie::sDecodeWaitSeam = nullptr;
    blits.reset();
    movie->Dispose();
    VEL_DELETE(movie);
    drawing.Stop();
    if (pixels.empty() || !stbi_write_png(options.mOutput, static_cast<int>(width), static_cast<int>(height),
                                          kBytesPerPixel, pixels.data(), static_cast<int>(width * kBytesPerPixel)))
    {
        fprintf(stderr, "cannot write %s\n", options.mOutput);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return Usage();
    SetAssertHandler(PrintAssertLine);
    Log::SetConsoleLevels(0);
    Log::SetPrefixFlags(0);
    const int sink = Log::AddSink(PrintLine, nullptr);
    const int status = Run(options);
    Log::RemoveSink(sink);
    return status;
}
