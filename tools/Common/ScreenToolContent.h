#pragma once
// What the GUI tools that lay out or draw a content folder's screens set up before their first
// screen, in the order the game's start-up makes it, and take down in the reverse order: the
// assertion lines and a quiet console, the content's text folders, the headless renderer, the menu
// banks without sound output (when the folder has banks), the base texture packages (when it has
// them), a language with its texts and fonts. A tool opens its own objects inside the content's
// lifetime and ends them before it does. Header only: tools/Common holds no program of its own.
#include "../Common/AssertLines.h"
#include "../Common/ContentPackages.h"
#include "../Common/HeadlessToolRenderer.h"
#include "../Common/MenuAudio.h"
#include "../Common/TextContent.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/GUI/Fonts.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace vel
{

class ScreenToolContent
{
public:
    explicit ScreenToolContent(std::string content) : mContent(std::move(content))
    {
        SetAssertHandler(&PrintAssertLine);
        Log::SetConsoleLevels(0);
        SetTextContentFolders(mContent);
    }

    ~ScreenToolContent()
    {
        if (mAssets.has_value())
        {
            Fonts::CleanUp();
            GameDataManager::Release();
            GameAssetManager::sInstance = nullptr;
        }
        // Unloading a package unloads the bank of its name too, which the running audio manager
        // refuses for the base banks: the audio stops first.
        if (mAudio)
            StopMenuAudio();
        if (mHasPackages)
            mAssets->Dispose();
        mAssets.reset();
        Language::Shutdown();
        SetAssertHandler(nullptr);
    }

    ScreenToolContent(const ScreenToolContent&) = delete;
    ScreenToolContent& operator=(const ScreenToolContent&) = delete;

    // The renderer on a hidden window of that size; false (and a line on standard error) when it
    // does not start.
    bool OpenRenderer(const char* tool, uint32_t width, uint32_t height, uint32_t textBudget)
    {
        if (mRenderer.OpenPixelDrawing(tool, width, height, textBudget))
            return true;
        std::fprintf(stderr, "the headless renderer did not start\n");
        return false;
    }

    // The menu banks, so that the records' cue names are checked as a screen checks them and cues
    // play; nothing when the folder has no banks.
    void StartAudio()
    {
        mAudio = FileSystem::IsDirectory(FileSystem::JoinPath(mContent, "Audio/Desktop"));
        if (mAudio)
            StartMenuAudio(mContent);
    }

    // The base packages, then the language's texts and fonts, each when the folder holds them.
    void LoadScreens(const std::string& language)
    {
        mAssets.emplace();
        mHasPackages = LoadContentBasePackages(*mAssets, mContent);
        GameAssetManager::sInstance = &*mAssets;
        Language::SetLanguage(language.c_str());
        if (FileSystem::IsDirectory(FileSystem::ResolvePath(kResourceText, "")))
            GameDataManager::ReadTextData();
        if (FileSystem::IsDirectory(FileSystem::ResolvePath(kResourceFonts, "")))
            Fonts::LoadForLanguage(Language::sCurrent.mCode);
    }

    HeadlessToolRenderer& Renderer() { return mRenderer; }

private:
    std::string mContent;
    // Made before the assets, so it goes after them: every texture and font is released first.
    HeadlessToolRenderer mRenderer;
    bool mAudio = false;
    bool mHasPackages = false;
    std::optional<GameAssetManager> mAssets;
};

}  // namespace vel
