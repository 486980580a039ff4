// Loads the fonts of a content folder for a language and prints them:
//
//   FontDump CONTENT --language CODE [--handle NAME SIZE]... [--reload CODE] [--measure NAME TEXT]...
//
// CONTENT is the content folder (its "Game/Fonts.sjson", "Fonts/bin" and "Game/Text"). The tool
// starts the renderer headless (SDL's offscreen driver), the asset manager and the text data,
// makes CODE the language and loads its fonts. It prints one line per font in load order:
//   font <index> <name> size <FontSize> outline <OutlineExtraSpace> file <file|none>
//        sprite <ok|null> emphasis <name|none>
// then "memory <bytes>" (the sprite fonts' texture memory), one
//   handle <name> <size> index <i> set <s> ratio <r> english <e>
// per --handle and one "measure <name> <w> <h>" per --measure (the text measured in the handle's
// sprite font at the font's own size, times its ratio). With --reload the fonts are loaded again
// for the other language (as a language change does) and everything is printed again.
// Every report prints as "ASSERT <message>" where it happens.
#include "../Common/AssertLines.h"
#include "../Common/HeadlessToolRenderer.h"
#include "../Common/TextContent.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/GUI/Fonts.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/ProgramPath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace vel;

const char* OrNone(HashGuid id)
{
    return id.empty() ? "none" : id.c_str();
}

void PrintFonts(const GameAssetManager& assets, const std::vector<std::pair<std::string, int32_t>>& handles,
                const std::vector<std::pair<std::string, std::string>>& measures)
{
    for (size_t i = 0; i < GAME.mFonts.size(); ++i)
    {
        const FontData& font = GAME.mFonts[i];
        std::printf("font %zu %s size %g outline %g file %s sprite %s emphasis %s\n", i, font.mName.c_str(),
                    static_cast<double>(font.mFontSize), static_cast<double>(font.mOutlineExtraSpace),
                    OrNone(font.mFontFile), font.mSpriteFont != nullptr ? "ok" : "null", OrNone(font.mEmphasisFont));
    }
    std::printf("memory %llu\n", static_cast<unsigned long long>(assets.GetFontTextureMemory()));
    for (const auto& [name, size] : handles)
    {
        const FontHandle handle = Fonts::GetFontHandle(name.c_str(), size);
        std::printf("handle %s %d index %d set %d ratio %.6g english %.6g\n", name.c_str(), size, handle.mIndex,
                    handle.mFontSet, static_cast<double>(handle.mRatio), static_cast<double>(handle.mEnglishFontRatio));
    }
    for (const auto& [name, text] : measures)
    {
        const FontHandle handle = Fonts::GetFontHandle(name.c_str(), 0);
        const SpriteFont* font = Fonts::GetSpriteFont(handle);
        if (font == nullptr)
        {
            std::printf("measure %s none\n", name.c_str());
            continue;
        }
        const Vector2 size = font->MeasureString(text) * handle.mRatio;
        std::printf("measure %s %g %g\n", name.c_str(), static_cast<double>(size.x), static_cast<double>(size.y));
    }
}

int Usage()
{
    std::fprintf(stderr, "usage: FontDump CONTENT --language CODE [--handle NAME SIZE]... [--reload CODE] "
                         "[--measure NAME TEXT]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-')
        return Usage();
    const std::string content = argv[1];
    std::string language;
    std::string reload;
    std::vector<std::pair<std::string, int32_t>> handles;
    std::vector<std::pair<std::string, std::string>> measures;
    for (int i = 2; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--language") == 0 && i + 1 < argc)
            language = argv[++i];
        else if (std::strcmp(argv[i], "--reload") == 0 && i + 1 < argc)
            reload = argv[++i];
        else if (std::strcmp(argv[i], "--handle") == 0 && i + 2 < argc)
        {
            handles.emplace_back(argv[i + 1], std::atoi(argv[i + 2]));
            i += 2;
        }
        else if (std::strcmp(argv[i], "--measure") == 0 && i + 2 < argc)
        {
            measures.emplace_back(argv[i + 1], argv[i + 2]);
            i += 2;
        }
        else
            return Usage();
    }
    if (language.empty())
        return Usage();

    SetAssertHandler(&PrintAssertLine);
    Log::SetConsoleLevels(0);
    SetTextContentFolders(content);
    HeadlessToolRenderer renderer;
    if (!renderer.OpenPixelDrawing("FontDump", 64, 64, 4))
    {
        std::fprintf(stderr, "the headless renderer did not start\n");
        return 1;
    }
    {
        GameAssetManager assets;
        GameAssetManager::sInstance = &assets;
        Language::SetLanguage(language);
        if (FileSystem::IsDirectory(FileSystem::ResolvePath(kResourceText, "")))
            GameDataManager::ReadTextData();
        Fonts::LoadForLanguage(Language::sCurrent.mCode);
        PrintFonts(assets, handles, measures);
        if (!reload.empty())
        {
            Language::SetLanguage(reload);
            Fonts::ReloadForLanguage(Language::sCurrent.mCode);
            PrintFonts(assets, handles, measures);
        }
        std::fflush(stdout);
        Fonts::CleanUp();
        GameDataManager::Release();
        GameAssetManager::sInstance = nullptr;
    }
    Language::Shutdown();
    SetAssertHandler(nullptr);
    return 0;
}
