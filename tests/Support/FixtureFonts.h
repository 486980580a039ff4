#pragma once
// The fixture fonts loaded as the game loads its fonts: the game folder (default the plain fixture
// tree tests/data/Fonts/Plain/Game, whose "Fonts.sjson" declares the debug font alone, rasterised at
// 20) and the fonts folder tests/data/Fonts/Fonts/bin, read through an asset manager (the
// process's, or one of its own while none exists). Sprite fonts need textures: the test runs a
// renderer (HeadlessRenderer). The fonts are cleaned up at both ends and the folders restored.
// Header only: it reaches the engine, which the core support library does not link.
#include "Code/GUI/Fonts.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Support/TempDir.h"

#include <memory>
#include <string>

namespace vel::test
{

class FixtureFonts
{
public:
    explicit FixtureFonts(const std::string& gameFolder = DataPath("Fonts/Plain/Game"))
        : mSavedGame(FileSystem::GetResourceDirectory(kResourceGame)),
          mSavedFonts(FileSystem::GetResourceDirectory(kResourceFonts))
    {
        Fonts::CleanUp();
        FileSystem::SetResourceDirectory(kResourceGame, gameFolder);
        FileSystem::SetResourceDirectory(kResourceFonts, DataPath("Fonts/Fonts/bin"));
        if (GameAssetManager::sInstance == nullptr)
        {
            mAssets = std::make_unique<GameAssetManager>();
            GameAssetManager::sInstance = mAssets.get();
        }
    }

    ~FixtureFonts()
    {
        Fonts::CleanUp();
        if (mAssets != nullptr)
            GameAssetManager::sInstance = nullptr;
        mAssets.reset();
        FileSystem::SetResourceDirectory(kResourceGame, mSavedGame);
        FileSystem::SetResourceDirectory(kResourceFonts, mSavedFonts);
    }

    FixtureFonts(const FixtureFonts&) = delete;
    FixtureFonts& operator=(const FixtureFonts&) = delete;

    // Loads the fonts for `language` (again when they were loaded).
    void Load(const char* language = "en") { Fonts::ReloadForLanguage(HashGuid::Intern(language)); }

private:
    std::string mSavedGame;
    std::string mSavedFonts;
    std::unique_ptr<GameAssetManager> mAssets;
};

}  // namespace vel::test
