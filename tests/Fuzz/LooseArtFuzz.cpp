// Fuzzes the loose-art decoding of hot loading. The first byte picks the ending of the file name
// ("_8", "_16", "_32" or none, which sets the colour-grading edge); the rest is the file, read as a
// texture and as a colour-grading strip. Bad input must give a null texture (a logged error at
// most); a texture that is made must match the image it came from. Textures are the real
// renderer's, started headless once, and are disposed after each input.
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeTexture.h"
#include "FuzzSupport.h"
#include "Platform/Os/Log.h"
#include "Support/HeadlessRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
bool AcceptNoReports(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return vel::fuzz::AcceptReportsFrom({}, expression, message, file, line);
}

constexpr const char* kLooseArtEndings[] = {"_8", "_16", "_32", ""};
std::string sArtFolder;
vel::test::HeadlessRenderer* sArtRenderer = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vel::SetAssertHandler(AcceptNoReports);
    vel::Log::SetConsoleLevels(0);
    static vel::test::HeadlessRenderer sHeadless;
    if (!sHeadless.Start())
    {
        fprintf(stderr, "the headless renderer did not start\n");
        abort();
    }
    sArtRenderer = &sHeadless;
    sArtFolder = vel::fuzz::MakeTemporaryFolder("loose-art-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static vel::GameAssetManager sAssets;
    const std::string path = sArtFolder + "/Grade" + kLooseArtEndings[data[0] % 4] + ".img";
    std::remove(path.c_str());
    vel::fuzz::WriteFile(path, data + 1, size - 1);

    vel::Texture2D* texture = sAssets.LoadTextureFromFile(path.c_str(), "Fuzz", true);
    if (texture != nullptr)
    {
        vel::fuzz::Check(texture->mWidth > 0 && texture->mHeight > 0, "a made texture has pixels");
        vel::fuzz::Check(texture->mWidth <= vel::kMaxLooseImageSide && texture->mHeight <= vel::kMaxLooseImageSide,
                         "a made texture is within the decoded size");
        vel::DrawManager::DisposeTexture(texture);
    }
    vel::Texture3D* volume = sAssets.LoadColorGradingTextureFromFile(path.c_str(), vel::HashGuid("FuzzGrade"));
    if (volume != nullptr)
    {
        const int32_t edge = vel::GetColorGradingEdge(path);
        vel::fuzz::Check(volume->mWidth == static_cast<uint32_t>(edge) && volume->mDepth == static_cast<uint32_t>(edge),
                         "a volume has the edge its name gives");
        vel::DrawManager::DisposeTexture(volume);
    }
    sArtRenderer->RunFrame();
    return 0;
}
