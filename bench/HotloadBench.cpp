// Live creation of loose art: 100 PNG files of 256 x 256 pixels created as textures through
// HotloadTexture on the headless renderer (file read, decode, swizzle, atlas entry, handle and the
// texture made on the calling thread), beside libspng decoding the same files to RGBA, the floor
// of any loose-art path. The ratio of the two is the cost of everything around the decode.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Linux/Code/AppWindow.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Support/HeadlessBenchRenderer.h"

#include <benchmark/benchmark.h>
#include <spng.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace vel;

constexpr int kHotloadFiles = 100;
constexpr int kHotloadSide = 256;
constexpr int32_t kHotloadWindowSide = 64;

std::string BenchName(int index)
{
    return "Bench/Art" + std::to_string(index);
}

// A content tree in a temporary folder with the art beside it, and the renderer started headless.
struct HotloadScene
{
    AppWindow mWindow;
    std::filesystem::path mFolder;
    std::vector<std::string> mFiles;
    std::vector<HashGuid> mNames;
    bool mReady = false;

    HotloadScene()
    {
        Log::SetConsoleLevels(kLogError);
        if (!bench::StartHeadlessRenderer(mWindow, "Hotload", kHotloadWindowSide, kHotloadWindowSide))
            return;
        TextureHandleManager::Init();
        DrawManager::Load();
        mFolder = std::filesystem::temp_directory_path() / ("hotload-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(mFolder / "Content");
        std::filesystem::create_directories(mFolder / "Assets/Textures/Bench");
        std::vector<uint8_t> pixels(static_cast<size_t>(kHotloadSide) * kHotloadSide * 4);
        for (int index = 0; index < kHotloadFiles; ++index)
        {
            // Gradients that differ per file, so that no two files compress alike.
            for (size_t i = 0; i < pixels.size() / 4; ++i)
            {
                pixels[i * 4] = static_cast<uint8_t>(i % kHotloadSide + index);
                pixels[i * 4 + 1] = static_cast<uint8_t>(i / kHotloadSide);
                pixels[i * 4 + 2] = static_cast<uint8_t>((i * 7) >> 3);
                pixels[i * 4 + 3] = static_cast<uint8_t>(255 - (i & 15));
            }
            const std::string file = (mFolder / "Assets/Textures" / (BenchName(index) + ".png")).string();
            if (stbi_write_png(file.c_str(), kHotloadSide, kHotloadSide, 4, pixels.data(), kHotloadSide * 4) == 0)
                return;
            mFiles.push_back(file);
            mNames.push_back(HashGuid::InternString(BenchName(index)));
        }
        FileSystem::SetResourceDirectory(kResourceContent, (mFolder / "Content").string());
        ConfigOptions::LiveCreateTextures = true;
        mReady = true;
    }

    ~HotloadScene()
    {
        if (mReady)
        {
            DrawManager::Exit();
            TextureHandleManager::Exit();
        }
        mWindow.Destroy();
        std::error_code error;
        if (!mFolder.empty())
            std::filesystem::remove_all(mFolder, error);
    }
};

HotloadScene& GetHotloadScene()
{
    static HotloadScene sScene;
    return sScene;
}

void BM_HotloadTextures(benchmark::State& state)
{
    HotloadScene& scene = GetHotloadScene();
    if (!scene.mReady)
    {
        state.SkipWithError("the headless renderer did not start");
        return;
    }
    GameAssetManager assets;
    for (auto _ : state)
    {
        for (HashGuid name : scene.mNames)
            benchmark::DoNotOptimize(assets.HotloadTexture(name, true, 1, false));
        state.PauseTiming();
        // The textures go back to their pools and their GPU textures with the next frame.
        for (HashGuid name : scene.mNames)
            assets.RemoveAtlas(name);
        if (ForgeRenderer::CmdRecord_BeginFrame())
            ForgeRenderer::CmdRecord_EndFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kHotloadFiles);
}
BENCHMARK(BM_HotloadTextures)->Unit(benchmark::kMillisecond);

// The floor: each file read and decoded to 8-bit RGBA, nothing swizzled, registered or created.
void BM_SpngDecode(benchmark::State& state)
{
    HotloadScene& scene = GetHotloadScene();
    std::vector<uint8_t> encoded;
    std::vector<uint8_t> decoded(static_cast<size_t>(kHotloadSide) * kHotloadSide * 4);
    for (auto _ : state)
    {
        for (const std::string& file : scene.mFiles)
        {
            FILE* stream = std::fopen(file.c_str(), "rb");
            if (stream == nullptr)
            {
                state.SkipWithError("a bench file is missing");
                return;
            }
            std::fseek(stream, 0, SEEK_END);
            encoded.resize(static_cast<size_t>(std::ftell(stream)));
            std::fseek(stream, 0, SEEK_SET);
            const size_t read = std::fread(encoded.data(), 1, encoded.size(), stream);
            std::fclose(stream);
            spng_ctx* context = spng_ctx_new(0);
            spng_set_png_buffer(context, encoded.data(), read);
            spng_decode_image(context, decoded.data(), decoded.size(), SPNG_FMT_RGBA8, 0);
            spng_ctx_free(context);
            benchmark::DoNotOptimize(decoded.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kHotloadFiles);
}
BENCHMARK(BM_SpngDecode)->Unit(benchmark::kMillisecond);

}  // namespace
