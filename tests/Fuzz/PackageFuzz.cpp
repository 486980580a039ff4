// Fuzzes the texture package reader. The first byte picks what the rest is read as: a whole
// package file ("Fuzz.pkg" in a private package folder), a manifest ("Fuzz.pkg_manifest", beside
// a package file that does not exist), each loaded and then unloaded with everything it included,
// or a bink-atlas body. Bad input must end with a logged error: the only reports
// accepted are the asset manager's own on a broken record and the content reader's on a texture's
// unsupported flags. Textures are the real renderer's, started headless once; after each input the
// manager is emptied and one frame runs, so released handles go back to the table.
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "FuzzSupport.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/MemoryStream.h"
#include "Support/HeadlessRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
bool AcceptReaderReports(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return vel::fuzz::AcceptReportsFrom({"GameAssetManager", "ContentAssetReader"}, expression, message, file, line);
}

std::string sFolder;
vel::test::HeadlessRenderer* sRenderer = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vel::SetAssertHandler(AcceptReaderReports);
    vel::Log::SetConsoleLevels(0);
    static vel::test::HeadlessRenderer sHeadless;
    if (!sHeadless.Start())
    {
        fprintf(stderr, "the headless renderer did not start\n");
        abort();
    }
    sRenderer = &sHeadless;
    sFolder = vel::fuzz::MakeTemporaryFolder("package-fuzz");
    vel::FileSystem::SetResourceDirectory(vel::kResourcePackages1080, sFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static vel::GameAssetManager sAssets;
    vel::GameAssetManager::Initialize(&sAssets, vel::kResourcePackages1080);
    const uint8_t pick = data[0] % 3;
    if (pick < 2)
    {
        const std::string package = sFolder + "/Fuzz.pkg";
        const std::string manifest = package + "_manifest";
        std::remove(package.c_str());
        std::remove(manifest.c_str());
        vel::fuzz::WriteFile(pick == 0 ? package : manifest, data + 1, size - 1);
        sAssets.LoadPackage(vel::HashGuid("Fuzz"), 1);
        vel::fuzz::Check(sAssets.FindPackage(vel::HashGuid("Fuzz")) != nullptr, "a read package is known");
        sAssets.UnloadPackageGroup(1);
        vel::fuzz::Check(sAssets.mPackages.empty(), "the group unload forgets every package");
    }
    else
    {
        vel::MemoryStream stream;
        stream.Open(static_cast<const void*>(data + 1), size - 1);
        float scale = 0.0f;
        sAssets.ReadBinkAtlas(stream, scale);
    }
    sAssets.Dispose();
    sRenderer->RunFrame();
    return 0;
}
