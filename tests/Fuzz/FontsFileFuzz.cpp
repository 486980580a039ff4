// Fuzzes the font loader: the input is the whole of "Fonts.sjson", loaded for "en" over a font
// folder of the fixture sprite font ("en/Fixture", "fr/Fixture", and one file outside the folder
// that a name with ".." would reach), so the file names come from the input. Then every declared
// name is asked for a handle at sizes 0, 14 and 22 and the handle resolved to its sprite font.
// The loader's reports on bad input are its answer, not findings; what must hold is that every
// handle carries a finite, non-zero ratio, resolves within the font list, and that a font without
// a sprite font resolves to none. Textures are the real renderer's: it is started headless once.
#include "Code/GUI/Fonts.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/SpriteFont.h"
#include "FuzzSupport.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Support/HeadlessRenderer.h"

#include "../Code/Rendering/SpriteFontWriter.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
std::string sGame;

bool AcceptFontReports(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return vel::fuzz::AcceptReportsFrom({"GUI/Fonts.cpp", "Helpers/GameAssetManager"}, expression, message, file, line);
}

bool Usable(float ratio)
{
    return std::isfinite(ratio) && ratio != 0.0f;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    using namespace vel;
    SetAssertHandler(AcceptFontReports);
    Log::SetConsoleLevels(0);
    // Stopped at exit, before the engine's own static objects go.
    static test::HeadlessRenderer sRenderer;
    fuzz::Check(sRenderer.Start(), "the headless renderer starts");
    static GameAssetManager sAssets;
    GameAssetManager::sInstance = &sAssets;

    const std::filesystem::path root = fuzz::MakeTemporaryFolder("FontsFileFuzz");
    const std::vector<uint8_t> font = test::MakeFixtureFontFile();
    for (const char* folder : {"bin/en", "bin/fr", "Outside", "Game"})
        std::filesystem::create_directories(root / folder);
    for (const char* file : {"bin/en/Fixture.xnb", "bin/fr/Fixture.xnb", "Outside/Fixture.xnb"})
        fuzz::WriteFile((root / file).string(), font.data(), font.size());
    sGame = (root / "Game").string();
    FileSystem::SetResourceDirectory(kResourceGame, sGame);
    FileSystem::SetResourceDirectory(kResourceFonts, (root / "bin").string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vel;
    fuzz::WriteFile(sGame + "/Fonts.sjson", data, size);
    Fonts::ReloadForLanguage(HashGuid::Intern("en"));
    fuzz::Check(Fonts::IsInitialized(), "a load always finishes");

    std::vector<HashGuid> names;
    for (const FontData& font : GAME.mFonts)
        names.push_back(font.mName);
    for (const auto& [name, size] : GAME.mFontSizeMap)
        names.push_back(name);
    for (const HashGuid name : names)
    {
        for (const int32_t size : {0, 14, 22})
        {
            const FontHandle handle = Fonts::GetFontHandle(name, size);
            fuzz::Check(Usable(handle.mRatio) && Usable(handle.mEnglishFontRatio), "a handle's ratios are usable");
            SpriteFont* sprite = Fonts::GetSpriteFont(handle);
            if (GAME.mFonts.empty())
            {
                fuzz::Check(sprite == nullptr, "no font resolves to no sprite font");
                continue;
            }
            fuzz::Check(handle.mIndex >= 0 && static_cast<size_t>(handle.mIndex) < GAME.mFonts.size(),
                        "a handle names a loaded font");
            fuzz::Check(sprite == GAME.mFonts[static_cast<size_t>(handle.mIndex)].mSpriteFont,
                        "a handle resolves to its font's sprite font");
            if (sprite != nullptr)
                sprite->MeasureString("AB");
        }
    }
    return 0;
}
