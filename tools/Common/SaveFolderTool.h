#pragma once
// The set-up of the save screens' tools: a content folder's layouts and texts (English), the menu
// banks when the content has them, the platform's worker threads, and one save device over ROOT
// serving as the local and the developer device; every report printed as "ASSERT <message>" on
// standard output. Header only: tools/Common holds no program of its own.
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/ProgramPath.h"

#include "AssertLines.h"
#include "MenuAudio.h"
#include "TextContent.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vel
{

// The build's own Content folder, beside the tools' folder.
inline std::string BuildContentFolder()
{
    return (std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "Content").string();
}

// Each "K=V" set by name; false (with a line naming the tool) for the first that is not an option.
inline bool SetToolOptions(const char* tool, const std::vector<std::string>& options)
{
    for (const std::string& option : options)
    {
        const size_t equals = option.find('=');
        if (equals == std::string::npos ||
            !ConfigOptions::SetFromString(option.substr(0, equals), option.substr(equals + 1)))
        {
            std::fprintf(stderr, "%s: bad option %s\n", tool, option.c_str());
            return false;
        }
    }
    return true;
}

class SaveFolderTool
{
public:
    SaveFolderTool(const std::string& content, const std::string& root, const std::string& texts = std::string())
        : mAudio(FileSystem::IsDirectory(FileSystem::JoinPath(content, "Audio/Desktop")))
    {
        SetAssertHandler(&PrintAssertLine);
        Log::SetConsoleLevels(kLogWarning | kLogError);
        SetTextContentFolders(content);
        if (!texts.empty())
            FileSystem::SetResourceDirectory(kResourceText, texts);
        FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, root);
        // The menu banks, so that the screens' cues are known and play without output.
        if (mAudio)
            StartMenuAudio(content);
        PlatformService::Initialize();
        mDevice.Init();
        sLocalSaveDevice = &mDevice;
        sDevSaveDevice = &mDevice;
        Language::SetLanguage("en");
        if (FileSystem::IsDirectory(FileSystem::ResolvePath(kResourceText, "")))
            GameDataManager::ReadTextData();
    }
    ~SaveFolderTool()
    {
        PlatformService::CleanUp();
        sLocalSaveDevice = nullptr;
        sDevSaveDevice = nullptr;
        mDevice.Shutdown();
        GameDataManager::Release();
        if (mAudio)
            StopMenuAudio();
        Language::Shutdown();
        SetAssertHandler(nullptr);
    }
    SaveFolderTool(const SaveFolderTool&) = delete;
    SaveFolderTool& operator=(const SaveFolderTool&) = delete;

    PCSaveDevice& Device() { return mDevice; }

private:
    bool mAudio;
    PCSaveDevice mDevice;
};

}  // namespace vel
