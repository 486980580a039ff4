// Runs the asset manager's loose-art hot loading and the asset recorder over a content tree, on
// the real renderer headless and without packages:
//
//   AssetSample hotload CONTENT NAME... [--no-search] [--attempts N] [--autohotload] [--live=false]
//   AssetSample lut CONTENT NAME PATH [--texel U,V,W]...
//   AssetSample record CONTENT DUMP_DIR [--use CATEGORY:NAME]...
//
// hotload asks GetTexture for each name (with --no-search, HotloadTexture with the search off and
// an attempt limit of 2); --attempts sets LiveCreateTexturesRetryAttempts, --autohotload turns
// AutoHotLoad on and --live=false LiveCreateTextures off. The log prints as it comes (the raw and
// timing lines among it), then per name
//   TEXTURE <name> = <handle> <w>x<h> kind <k> file <texture name> first <b> <g> <r> <a>
// (the first pixel's bytes as handed to the renderer) or "TEXTURE <name> = missing"; then the
// hot-load update runs and "published <name>" follows for every name now in the look-up map, and
// "hotloaded <count>".
// lut hot loads the colour-grading volume NAME from the table path PATH and prints
// "VOLUME <name> <edge>" and "texel <u> <v> <w> = <b> <g> <r> <a>" per --texel, or
// "VOLUME <name> missing".
// record starts the recorder, reads the tree's game data as the start-up does, records each
// --use (CATEGORY is a category name as the dumps write it: Package, ObstacleData, VO, ...), writes
// the dumps into DUMP_DIR and prints every file written ("FILE <name>") with its lines.
// Reports print as "ASSERT <message>". Bad arguments exit with status 2, a renderer that does not
// start with status 1.
#include "../Common/AssertLines.h"
#include "../Common/HeadlessToolRenderer.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/AssetRecorder.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Linux/Code/ContentFolders.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/ProgramPath.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr const char* kSampleCategoryNames[] = {
    "Texture2D",      "Texture3D",  "GrannyModel",   "GrannyAnimation", "Bink",  "ObstacleData", "UnitData",
    "ProjectileData", "WeaponData", "AnimationData", "TextData",        "Audio", "VO",           "Package"};
constexpr uint32_t kSampleWindowSide = 64;
constexpr uint32_t kSampleRecords = 64;
constexpr int32_t kEditorAttempts = 2;
constexpr int32_t kVolumeAttempts = 20;

void PrintLine(void*, uint32_t, const char* line, size_t length)
{
    fwrite(line, 1, length, stdout);
}

int Usage()
{
    fprintf(stderr, "usage: AssetSample hotload CONTENT NAME... [--no-search] [--attempts N] [--autohotload] "
                    "[--live=false]\n"
                    "       AssetSample lut CONTENT NAME PATH [--texel U,V,W]...\n"
                    "       AssetSample record CONTENT DUMP_DIR [--use CATEGORY:NAME]...\n");
    return 2;
}

std::string LooseArtPath(const std::string& file)
{
    return FileSystem::JoinPath(FileSystem::GetResourceDirectory(kResourceContent), "../Assets/Textures/" + file);
}

void PrintTexture(const char* name, TextureHandle handle, bool search)
{
    const TextureData* slot = TextureHandleManager::Get(handle);
    if (!handle.IsValid() || slot == nullptr || slot->mTexturePtr == nullptr)
    {
        printf("TEXTURE %s = missing\n", name);
        return;
    }
    const ForgeTexture& texture = *slot->mTexturePtr;
    LooseImage image;
    const std::string file = search ? LooseArtPath(texture.mName) : texture.mName;
    uint8_t first[4] = {};
    if (DecodeLooseImage(file, true, image))
    {
        std::memcpy(first, image.mPixels, sizeof(first));
        VEL_FREE(image.mPixels);
    }
    printf("TEXTURE %s = %u %ux%u kind %u file %s first %u %u %u %u\n", name, handle.mValue, texture.mWidth,
           texture.mHeight, static_cast<uint32_t>(slot->mAtlasEntry.mNameSuffix), texture.mName.c_str(), first[0],
           first[1], first[2], first[3]);
}

int RunHotload(GameAssetManager& assets, const std::vector<std::string>& names, bool search)
{
    for (const std::string& name : names)
    {
        const HashGuid id = HashGuid::InternString(name);
        const TextureHandle handle =
            search ? assets.GetTexture(id, "AssetSample") : assets.HotloadTexture(id, false, kEditorAttempts);
        PrintTexture(name.c_str(), handle, search);
    }
    assets.UpdateHotload();
    for (const std::string& name : names)
        if (assets.FindTextureHandle(HashGuid::InternString(name)).IsValid())
            printf("published %s\n", name.c_str());
    printf("hotloaded %zu\n", assets.GetHotLoadedTextureCount());
    return 0;
}

// The volume's bytes as the hot load made them: the first of its files that holds a whole strip.
std::vector<uint8_t> VolumeBytes(const std::string& tablePath, int32_t& edge)
{
    for (const char* extension : {".png", ".jpg", ".tga"})
    {
        for (const char* ending : {"", "_32"})
        {
            const std::string file = LooseArtPath(tablePath + ending + extension);
            LooseImage image;
            if (!FileSystem::Exists(FileSystem::ResolveSystemPath(file)) || !DecodeLooseImage(file, false, image))
                continue;
            edge = GetColorGradingEdge(file);
            uint8_t* volume = BuildColorGradingVolume(image, edge, tablePath.c_str());
            VEL_FREE(image.mPixels);
            if (volume == nullptr)
                continue;
            std::vector<uint8_t> bytes(volume, volume + static_cast<size_t>(edge) * edge * edge * 4);
            VEL_FREE(volume);
            return bytes;
        }
    }
    return {};
}

int RunLut(GameAssetManager& assets, const std::string& name, const std::string& tablePath,
           const std::vector<std::string>& texels)
{
    Texture3D* volume = assets.HotloadTexture3D(HashGuid::InternString(name), HashGuid::InternString(tablePath),
                                                kVolumeAttempts);
    if (volume == nullptr)
    {
        printf("VOLUME %s missing\n", name.c_str());
        return 0;
    }
    printf("VOLUME %s %u\n", name.c_str(), volume->mWidth);
    int32_t edge = 0;
    const std::vector<uint8_t> bytes = VolumeBytes(tablePath, edge);
    for (const std::string& texel : texels)
    {
        int u = 0;
        int v = 0;
        int w = 0;
        if (std::sscanf(texel.c_str(), "%d,%d,%d", &u, &v, &w) != 3 || u < 0 || v < 0 || w < 0 || u >= edge ||
            v >= edge || w >= edge)
        {
            printf("texel %s outside the volume\n", texel.c_str());
            continue;
        }
        const size_t at = ((static_cast<size_t>(w) * edge + v) * edge + u) * 4;
        printf("texel %d %d %d = %u %u %u %u\n", u, v, w, bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]);
    }
    return 0;
}

int RunRecord(const std::string& content, const std::string& dumps, const std::vector<std::string>& uses)
{
    ContentMounts mounts;
    mounts.mContentRoot = content;
    mounts.mDebugRoot = content;
    mounts.mDocumentsRoot = dumps;
    RegisterResourceDirectories(mounts);
    FileSystem::SetResourceDirectory(kResourceDataDumps, dumps);
    AssetRecorder::Start();
    GameDataManager::ReadGameData();
    for (const std::string& use : uses)
    {
        const size_t colon = use.find(':');
        const auto* category = std::find_if(std::begin(kSampleCategoryNames), std::end(kSampleCategoryNames),
                                            [&use, colon](const char* candidate) { return use.compare(0, colon, candidate) == 0; });
        if (colon == std::string::npos || category == std::end(kSampleCategoryNames))
        {
            fprintf(stderr, "unknown use %s\n", use.c_str());
            return 2;
        }
        AssetRecorder::RecordUse(static_cast<AssetCategory>(category - std::begin(kSampleCategoryNames)),
                                 HashGuid::InternString(use.substr(colon + 1)));
    }
    AssetRecorder::DumpUsed();
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dumps))
        files.insert(entry.path().filename().string());
    for (const std::string& file : files)
    {
        printf("FILE %s\n", file.c_str());
        std::ifstream lines(std::filesystem::path(dumps) / file);
        for (std::string line; std::getline(lines, line);)
            printf("  %s\n", line.c_str());
    }
    GameDataManager::Release();
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    using namespace vel;
    if (argc < 4)
        return Usage();
    const std::string mode = argv[1];
    const std::string content = argv[2];
    std::vector<std::string> positional;
    std::vector<std::string> repeated;
    bool search = true;
    bool live = true;
    bool autoHotload = false;
    int32_t attempts = ConfigOptions::LiveCreateTexturesRetryAttempts;
    for (int i = 3; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--no-search")
            search = false;
        else if (argument == "--autohotload")
            autoHotload = true;
        else if (argument == "--live=false")
            live = false;
        else if (argument == "--attempts" && hasValue)
            attempts = std::atoi(argv[++i]);
        else if ((argument == "--texel" || argument == "--use") && hasValue)
            repeated.emplace_back(argv[++i]);
        else if (argument.rfind("--", 0) == 0)
            return Usage();
        else
            positional.push_back(argument);
    }

    SetAssertHandler(PrintAssertLine);
    Log::SetConsoleLevels(0);
    Log::SetPrefixFlags(0);
    Log::AddSink(PrintLine, nullptr);
    if (mode == "record")
        return positional.size() == 1 ? RunRecord(content, positional[0], repeated) : Usage();

    // The draw manager's start reads its fallback model from the build's own content.
    const std::filesystem::path buildContent =
        std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "Content";
    FileSystem::SetResourceDirectory(kResourceModels, (buildContent / "GR2").string());
    FileSystem::SetResourceDirectory(kResourceOptimisedModels, (buildContent / "GR2/_Optimized").string());
    HeadlessToolRenderer renderer;
    if (!renderer.OpenPixelDrawing("AssetSample", kSampleWindowSide, kSampleWindowSide, kSampleRecords))
    {
        fprintf(stderr, "the renderer did not start\n");
        return 1;
    }
    FileSystem::SetResourceDirectory(kResourceContent, content);
    ConfigOptions::LiveCreateTextures = live;
    ConfigOptions::LiveCreateTexturesRetryAttempts = attempts;
    ConfigOptions::AutoHotLoad = autoHotload;
    GameAssetManager assets;
    GameAssetManager::Initialize(&assets, kResourcePackages1080);
    int status = 0;
    if (mode == "hotload" && !positional.empty())
        status = RunHotload(assets, positional, search);
    else if (mode == "lut" && positional.size() == 2)
        status = RunLut(assets, positional[0], positional[1], repeated);
    else
        status = Usage();
    assets.Dispose();
    return status;
}
