// Loads texture packages on the real renderer, headless, and prints what they registered:
//
//   PackageDump DIR NAME... [--get TEXTURE]...
//
// The packages NAME (files DIR/NAME.pkg, with the packages they include) are loaded in order into
// the base group from DIR as the full-size package folder. It prints:
//   LOG <line>                      every line the loads log, as logged
//   NAME <name>                     every name that has a texture handle, sorted
//   TEXTURE <name> = <handle> atlas <x> <y> <w> <h> texture <W>x<H>
//                                   for each --get, in order: the handle GetTexture answers, its
//                                   atlas rectangle and the size of the texture behind it (a
//                                   missing name answers the missing texture's handle)
// Reports print as "ASSERT <message>". Bad arguments exit with status 2; a renderer that does not
// start, with status 1.
#include "Code/Audio/AudioManager.h"
#include "../Common/AssertLines.h"
#include "../Common/HeadlessToolRenderer.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/ProgramPath.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr int32_t kDumpSwapWidth = 64;
constexpr int32_t kDumpSwapHeight = 48;

struct DumpOptions
{
    const char* mDirectory = nullptr;
    std::vector<std::string> mPackages;
    std::vector<std::string> mTextures;
};

void PrintLogLine(void*, uint32_t, const char* line, size_t length)
{
    printf("LOG %.*s", static_cast<int>(length), line);
}

int DumpUsage()
{
    fprintf(stderr, "usage: PackageDump DIR NAME... [--get TEXTURE]...\n");
    return 2;
}

bool ParseDumpOptions(int argc, char** argv, DumpOptions& options)
{
    if (argc < 3 || argv[1][0] == '-')
        return false;
    options.mDirectory = argv[1];
    for (int i = 2; i < argc; ++i)
    {
        if (strcmp(argv[i], "--get") == 0 && i + 1 < argc)
            options.mTextures.emplace_back(argv[++i]);
        else if (argv[i][0] != '-')
            options.mPackages.emplace_back(argv[i]);
        else
            return false;
    }
    return !options.mPackages.empty();
}

// The real renderer on a hidden window with the texture handles and the draw manager's own
// textures, as the game's start-up leaves them.
class HeadlessPackageRenderer
{
public:
    bool Start()
    {
        if (!mRenderer.Open("PackageDump", kDumpSwapWidth, kDumpSwapHeight))
            return false;
        TextureHandleManager::Init();
        DrawManager::Load();
        return true;
    }

private:
    HeadlessToolRenderer mRenderer;
};

void PrintNames(const GameAssetManager& assets)
{
    std::vector<std::string> names;
    names.reserve(assets.mTextureHandles.size());
    for (const auto& [name, handle] : assets.mTextureHandles)
        names.emplace_back(name.c_str());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        printf("NAME %s\n", name.c_str());
}

void PrintTexture(GameAssetManager& assets, const std::string& name)
{
    const TextureHandle handle = assets.GetTexture(HashGuid(name.c_str()), "PackageDump");
    const TextureData* slot = TextureHandleManager::Get(handle);
    Rectangle rect;
    uint32_t width = 0;
    uint32_t height = 0;
    if (slot != nullptr)
    {
        rect = slot->mAtlasEntry.mRect;
        if (slot->mTexturePtr != nullptr)
        {
            width = slot->mTexturePtr->mWidth;
            height = slot->mTexturePtr->mHeight;
        }
    }
    printf("TEXTURE %s = %u atlas %d %d %d %d texture %ux%u\n", name.c_str(), handle.mValue, rect.x, rect.y,
           rect.width, rect.height, width, height);
}

int RunDump(const DumpOptions& options)
{
    HeadlessPackageRenderer renderer;
    if (!renderer.Start())
    {
        fprintf(stderr, "the headless renderer did not start\n");
        return 1;
    }
    const std::string directory = (std::filesystem::absolute(options.mDirectory) / "").string();
    FileSystem::SetResourceDirectory(kResourcePackages1080, directory);
    GameAssetManager assets;
    GameAssetManager::Initialize(&assets, kResourcePackages1080);
    const int sink = Log::AddSink(PrintLogLine, nullptr);
    for (const std::string& package : options.mPackages)
        assets.LoadPackage(HashGuid(package.c_str()), static_cast<int32_t>(PackageGroup::Base));
    Log::RemoveSink(sink);
    PrintNames(assets);
    for (const std::string& texture : options.mTextures)
        PrintTexture(assets, texture);
    fflush(stdout);
    assets.Dispose();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    DumpOptions options;
    if (!ParseDumpOptions(argc, argv, options))
        return DumpUsage();
    SetAssertHandler(PrintAssertLine);
    Log::SetConsoleLevels(0);
    Log::SetPrefixFlags(0);
    return RunDump(options);
}
