// Runs the movie module without a renderer over a folder of movie files:
//   MovieOpen MOVIE_DIR [--cache BYTES] [--preload NAME]... [--reset] [--open NAME]...
//             [--open-mask NAME]... [--dispose NAME]... [--retry] [--map NAME] [--updates N]
// The module starts on the folder with a stream cache of BYTES (default 29360128) and every
// ".bik" of the folder becomes a movie file record. --map and --updates put a running world with
// that map name and that many updates in place before the steps. The steps then run in the given
// order: --preload reads a movie (and its "_mask") into the stream cache, --reset empties it,
// --open opens a movie by name, --open-mask opens one with its "_mask" movie, --dispose disposes
// of and frees the oldest open movie of that name, --retry loads every stopped movie again. The
// module's log lines are printed as they come, assertions as "report <expression>: <message>",
// and:
//   open <name> from <memory|disk> <w>x<h> frames <n> mask <0|1> state <loaded|stopped|placeholder>
//   retry <name> state <state>
//   stats used <bytes> capacity <bytes>
//   open-handles <n>
// and after the module's clean-up "open-handles 0". Exit status 0, or 1 on a usage error.
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/BinkFile.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/World/World.h"
#include "Platform/Movie/BinkRuntime.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace vel;

constexpr uint32_t kDefaultCacheBytes = 29360128;
constexpr const char* kMovieFileExtension = ".bik";

struct Step
{
    std::string mKind;
    std::string mName;
};

struct OpenArguments
{
    std::string mFolder;
    uint32_t mCacheBytes = kDefaultCacheBytes;
    std::vector<Step> mSteps;
    std::string mMap;
    int32_t mUpdates = -1;
};

void PrintLine(void*, uint32_t level, const char* line, size_t length)
{
    if ((level & (kLogInfo | kLogWarning | kLogError)) != 0)
        fwrite(line, 1, length, stdout);
}

bool PrintReport(const char* expression, const char* message, const char*, uint32_t, const char*)
{
    printf("report %s: %s\n", expression != nullptr ? expression : "", message != nullptr ? message : "");
    return true;
}

bool ParseArguments(int argc, char** argv, OpenArguments& args)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--cache" && hasValue)
        {
            char* end = nullptr;
            const unsigned long long bytes = strtoull(argv[++i], &end, 10);
            if (*end != '\0' || bytes > UINT32_MAX)
                return false;
            args.mCacheBytes = static_cast<uint32_t>(bytes);
        }
        else if ((arg == "--preload" || arg == "--open" || arg == "--open-mask" || arg == "--dispose") && hasValue)
            args.mSteps.push_back(Step{arg.substr(2), argv[++i]});
        else if (arg == "--reset" || arg == "--retry")
            args.mSteps.push_back(Step{arg.substr(2), ""});
        else if (arg == "--map" && hasValue)
            args.mMap = argv[++i];
        else if (arg == "--updates" && hasValue)
            args.mUpdates = atoi(argv[++i]);
        else if (arg.rfind("--", 0) == 0 || !args.mFolder.empty())
            return false;
        else
            args.mFolder = arg;
    }
    return !args.mFolder.empty();
}

const char* StateOf(const Bink::Movie& movie)
{
    if (!movie.mIsLoading)
        return "loaded";
    return movie.mIsOpen ? "stopped" : "placeholder";
}

void PrintOpened(const std::string& name, const Bink::Movie* movie)
{
    if (movie == nullptr)
    {
        printf("open %s none\n", name.c_str());
        return;
    }
    const BinkHandle* handle = movie->mHbink;
    const bool fromDisk = movie->mFile == nullptr || movie->mFile->mOpenedFromDisk;
    printf("open %s from %s %ux%u frames %u mask %d state %s\n", name.c_str(), fromDisk ? "disk" : "memory",
           handle != nullptr ? handle->Width : 0, handle != nullptr ? handle->Height : 0,
           handle != nullptr ? handle->Frames : 0, movie->mHasMask ? 1 : 0, StateOf(*movie));
}

void RegisterFolder(GameAssetManager& assets, const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        const std::string file = entry.path().filename().string();
        if (entry.is_regular_file() && file.size() > strlen(kMovieFileExtension) &&
            file.compare(file.size() - strlen(kMovieFileExtension), std::string::npos, kMovieFileExtension) == 0)
            names.push_back(file.substr(0, file.size() - strlen(kMovieFileExtension)));
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        assets.AddBink(HashGuid::InternString(name), 1.0f);
}

Bink::Movie* OpenWithMask(const std::string& name)
{
    GameAssetManager* assets = GameAssetManager::sInstance;
    const HashGuid guid = HashGuid::InternString(name);
    TextureAtlasEntry entry;
    BinkFile* file = assets->GetBink(guid, entry);
    if (file == nullptr)
        return Bink::OpenMovie(guid);
    TextureAtlasEntry maskEntry;
    BinkFile* mask = assets->GetBink(HashGuid::InternString(name + Bink::kMaskSuffix), maskEntry);
    return VEL_NEW(Bink::Movie, file, mask, entry, TextureAtlasEntry(), guid);
}

void RunStep(const Step& step, std::vector<std::pair<std::string, Bink::Movie*>>& movies)
{
    if (step.mKind == "preload")
        Bink::Preload(0, step.mName.c_str());
    else if (step.mKind == "reset")
        Bink::ResetStreamCache(false);
    else if (step.mKind == "open" || step.mKind == "open-mask")
    {
        Bink::Movie* movie =
            step.mKind == "open" ? Bink::OpenMovie(HashGuid::InternString(step.mName)) : OpenWithMask(step.mName);
        PrintOpened(step.mName, movie);
        if (movie != nullptr)
            movies.emplace_back(step.mName, movie);
    }
    else if (step.mKind == "dispose")
    {
        const auto found =
            std::find_if(movies.begin(), movies.end(), [&step](const auto& open) { return open.first == step.mName; });
        if (found == movies.end())
            return;
        found->second->Dispose();
        VEL_DELETE(found->second);
        movies.erase(found);
    }
    else if (step.mKind == "retry")
    {
        for (auto& [name, movie] : movies)
        {
            if (!movie->mIsOpen || !movie->mIsLoading)
                continue;
            movie->RetryLoad();
            printf("retry %s state %s\n", name.c_str(), StateOf(*movie));
        }
    }
}

void StartWorld(const OpenArguments& args)
{
    if (args.mMap.empty() && args.mUpdates < 0)
        return;
    World::Init();
    World* world = World::Instance();
    world->mIsRunning = true;
    world->mFrameCount = args.mUpdates >= 0 ? args.mUpdates : Bink::kUncachedLoadUpdates;
    if (!args.mMap.empty())
    {
        world->mMap.mData = VEL_NEW(MapData);
        world->mMap.mData->SetName(args.mMap);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    OpenArguments args;
    if (!ParseArguments(argc, argv, args))
    {
        fprintf(stderr, "usage: MovieOpen MOVIE_DIR [--cache BYTES] [--preload NAME]... [--reset] [--open NAME]... "
                        "[--open-mask NAME]... [--dispose NAME]... [--retry] [--map NAME] [--updates N]\n");
        return 1;
    }
    Log::SetConsoleLevels(0);
    Log::SetPrefixFlags(0);
    const int sink = Log::AddSink(PrintLine, nullptr);
    SetAssertHandler(PrintReport);

    TextureHandleManager::InitTexturePools();
    GameAssetManager assets;
    GameAssetManager::Initialize(&assets, kResourcePackages1080);
    GameAssetManager::sInstance = &assets;
    FileSystem::SetResourceDirectory(kResourceMovies1080, args.mFolder);
    Bink::Initialize(args.mCacheBytes, kResourceMovies1080);
    RegisterFolder(assets, FileSystem::GetResourceDirectory(kResourceMovies1080));
    StartWorld(args);

    std::vector<std::pair<std::string, Bink::Movie*>> movies;
    for (const Step& step : args.mSteps)
        RunStep(step, movies);
    uint64_t used = 0;
    uint64_t capacity = 0;
    Bink::GetStreamCacheStats(used, capacity);
    printf("stats used %llu capacity %llu\n", static_cast<unsigned long long>(used),
           static_cast<unsigned long long>(capacity));
    printf("open-handles %d\n", Bink::GetOpenHandleCount());

    Bink::Movie::CleanUp();
    printf("open-handles %d\n", BinkGetOpenHandleCount());
    if (World::Instance() != nullptr)
        World::Exit();
    GameAssetManager::sInstance = nullptr;
    assets.ReleaseAll();
    TextureHandleManager::ReleaseTexturePools();
    Log::RemoveSink(sink);
    return 0;
}
