#pragma once
// Small movies for the tests of the movie frame pipeline, written into a temporary movie folder
// that the asset manager knows: "Clip" (16 x 8 with alpha, 12 frames, a key frame every 4) with
// its "Clip_mask", "Flat" (16 x 8 without alpha) and "Wide" (32 x 8 with alpha). The loading task
// scheduler runs one thread; Block holds it so that decode tasks stay pending until Unblock. With
// WantsRenderer the headless renderer gives the planes real textures.
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/WorkerManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/BinkFile.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Movie/BinkRuntime.h"
#include "Platform/Movie/MovieFileWriter.h"
#include "Platform/Os/FileSystem.h"
#include "Support/HeadlessRenderer.h"
#include "Support/TempDir.h"
#include "Support/TestEvent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vel::test
{

class BinkPipelineFixture : public testing::Test
{
protected:
    static constexpr uint32_t kMaskFrameOffset = 128;

    virtual bool WantsRenderer() const { return false; }

    void SetUp() override
    {
        if (WantsRenderer())
            ASSERT_TRUE(mRenderer.Start());
        else
            TextureHandleManager::InitTexturePools();
        mSavedFolder = FileSystem::GetResourceDirectory(kResourceMovies1080);
        FileSystem::SetResourceDirectory(kResourceMovies1080, mDir.Path());
        GameAssetManager::Initialize(&mAssets, kResourcePackages1080);
        GameAssetManager::sInstance = &mAssets;
        Bink::Initialize(1u << 20, kResourceMovies1080);
        WriteMovie("Clip", 16, 8, true, 0);
        WriteMovie("Clip_mask", 16, 8, true, kMaskFrameOffset);
        WriteMovie("Flat", 16, 8, false, 0);
        WriteMovie("Wide", 32, 8, true, 0);
        LoadTaskScheduler.Initialize(1, ~0ull, "LoadTaskScheduler", false, 0.5f);
    }
    void TearDown() override
    {
        Unblock();
        LoadTaskScheduler.WaitIdle();
        Bink::Movie::CleanUp();
        LoadTaskScheduler.Shutdown();
        BinkSetDecodeDelay(0);
        GameAssetManager::sInstance = nullptr;
        mAssets.ReleaseAll();
        FileSystem::SetResourceDirectory(kResourceMovies1080, mSavedFolder);
        if (WantsRenderer())
            mRenderer.Stop();
        else
            TextureHandleManager::ReleaseTexturePools();
    }

    void WriteMovie(const char* name, uint32_t width, uint32_t height, bool alpha, uint32_t frameOffset)
    {
        MovieWriterOptions options;
        options.mWidth = width;
        options.mHeight = height;
        options.mFrames = 12;
        options.mKeyInterval = 4;
        options.mAlpha = alpha;
        WriteMovie(name, options, frameOffset);
    }
    void WriteMovie(const char* name, const MovieWriterOptions& options, uint32_t frameOffset)
    {
        const uint32_t width = options.mWidth;
        const uint32_t height = options.mHeight;
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(WriteMovieFile(
            options, [&](uint32_t f) { return MakeProceduralFrame(f, frameOffset, width, height); }, bytes, error))
            << error;
        std::ofstream out(mDir.File(std::string(name) + ".bik"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        mAssets.AddBink(HashGuid::Intern(name), 1.0f);
    }

    Bink::Movie* Open(const char* name, bool withMask)
    {
        if (!withMask)
            return Bink::OpenMovie(HashGuid::Intern(name));
        TextureAtlasEntry entry;
        TextureAtlasEntry maskEntry;
        BinkFile* file = mAssets.GetBink(HashGuid::Intern(name), entry);
        BinkFile* mask = mAssets.GetBink(HashGuid::InternString(std::string(name) + "_mask"), maskEntry);
        return VEL_NEW(Bink::Movie, file, mask, entry, maskEntry, HashGuid::Intern(name));
    }

    // The render thread's part of one draw of a command whose decode was started.
    static void Draw(Bink::Movie& movie)
    {
        movie.EndGoto();
        movie.OnTextureUsedInDraw();
    }

    // Records and draws one frame showing `frame`: true when a decode was queued.
    static bool Play(Bink::Movie& movie, int32_t frame)
    {
        movie.SetFrame(frame);
        const bool started = movie.BeginGoto();
        if (started)
            Draw(movie);
        return started;
    }

    // Holds the scheduler's only thread until Unblock.
    void Block()
    {
        mRelease = std::make_unique<TestEvent>();
        TestEvent* release = mRelease.get();
        mBlocker = LoadTaskScheduler.Submit([release] { release->Wait(); });
    }
    void Unblock()
    {
        if (mRelease)
            mRelease->Set();
        LoadTaskScheduler.Wait(mBlocker);
    }

    // Where the plane's bytes of the set decoded last differ from the procedural picture of `frame`
    // ("" when they do not).
    static std::string PlaneMismatch(const BinkFrameBuffers& buffers, uint32_t plane, uint32_t frame,
                                     uint32_t frameOffset)
    {
        const uint32_t width = buffers.mLumaWidth;
        const uint32_t height = buffers.mLumaHeight;
        const MoviePlanes expected = MakeProceduralFrame(frame, frameOffset, width, height);
        const std::vector<uint8_t>* planes[] = {&expected.mY, &expected.mCr, &expected.mCb, &expected.mA};
        const BinkPlane& actual = buffers.mSets[buffers.mCurrentSet.load()].mPlanes[plane];
        const uint32_t rowBytes = plane == kBinkPlaneY || plane == kBinkPlaneA ? width : width / 2;
        const uint32_t rows = plane == kBinkPlaneY || plane == kBinkPlaneA ? height : height / 2;
        if (actual.mBuffer == nullptr)
            return "no memory";
        for (uint32_t row = 0; row < rows; ++row)
        {
            if (memcmp(actual.mBuffer + size_t(row) * actual.mPitch, planes[plane]->data() + size_t(row) * rowBytes,
                       rowBytes) != 0)
                return "row " + std::to_string(row);
        }
        return "";
    }

    HeadlessRenderer mRenderer;
    TempDir mDir;
    std::string mSavedFolder;
    GameAssetManager mAssets;
    std::unique_ptr<TestEvent> mRelease;
    uint32_t mBlocker = 0;
};

}  // namespace vel::test
