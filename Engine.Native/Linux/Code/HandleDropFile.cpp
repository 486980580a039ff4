#include "Linux/Code/HandleDropFile.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditorWindow.h"
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/PlatformService.h"
#include "Linux/Code/SaveArchiveImport.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vel
{
namespace
{
constexpr const char* kBackupMarker = ".bak";
constexpr const char* kCheckpointMarker = ".v.sav";
constexpr size_t kTimeTextBytes = 128;

// A dropped backup stands for its save: the name is cut at its first ".bak". Only the file name
// is looked at, so a folder such as "my.backup" stays whole.
void CutBackupSuffix(std::string& path)
{
    const size_t nameStart = path.find_last_of("/\\");
    const size_t from = nameStart == std::string::npos ? 0 : nameStart + 1;
    const size_t backup = path.find(kBackupMarker, from);
    if (backup != std::string::npos)
        path.resize(backup);
}

// Writes (replacing) the file; a copy that could not be written whole is removed again.
bool WriteWholeFile(const std::string& path, const std::vector<char>& bytes)
{
    bool ok = false;
    {
        FileStream file;
        if (!file.OpenPath(path, kFileWrite | kFileBinary))
            return false;
        ok = file.Write(bytes.data(), bytes.size()) == bytes.size() && file.Flush();
    }
    if (!ok)
        std::remove(path.c_str());
    return ok;
}

// The user-data folder; empty (after the service's own report) before the start-up bound it.
std::string UserDataFolder()
{
    return PlatformService::GetUserDataPath();
}

// Copies the dropped save into the user-data folder under its time-stamped name, which it returns;
// empty after an assertion report when the save cannot be read or the copy not written.
std::string CopyDroppedSave(const std::string& path)
{
    const std::time_t now = std::time(nullptr);
    std::tm localTime = {};
    localtime_r(&now, &localTime);
    const std::string newName = MakeDroppedSaveName(path, localTime);
    std::vector<char> bytes;
    if (!FileSystem::ReadWholeFile(path, bytes))
    {
        VEL_REPORT("file", nullptr, "Could not read the dropped save %s", path.c_str());
        return std::string();
    }
    const std::string folder = UserDataFolder();
    if (folder.empty() || !WriteWholeFile(FileSystem::JoinPath(folder, newName), bytes))
    {
        VEL_REPORT("open", nullptr, "Could not write %s into the user-data folder", newName.c_str());
        return std::string();
    }
    return newName;
}

void ImportArchive(const std::string& path)
{
    const std::string userData = UserDataFolder();
    if (userData.empty())
        return;
    const std::string importFolder = FileSystem::JoinPath(userData, kDroppedSaveImportFolder);
    std::vector<std::string> extracted;
    if (!FileSystem::CreateDirectories(importFolder) || !ExtractArchiveSaves(path, importFolder, extracted))
    {
        VEL_LOG(kLogError, "HandleDropFile: failed to load zip file: %s", path.c_str());
        return;
    }
    if (extracted.empty())
        return;
    std::string save = ChooseExtractedSave(extracted);
    if (ConfigOptions::CopyDragAndDroppedSaves)
    {
        const std::string newName = MakeImportedSaveName(save, path);
        std::vector<char> bytes;
        if (!FileSystem::ReadWholeFile(save, bytes) || !WriteWholeFile(FileSystem::JoinPath(userData, newName), bytes))
        {
            VEL_LOG(kLogError, "HandleDropFile: could not copy %s to %s", save.c_str(), newName.c_str());
            return;
        }
        save = newName;
    }
    DevLoadSave(save);
}
}  // namespace

std::string MakeDroppedSaveName(std::string_view path, const std::tm& localTime)
{
    char time[kTimeTextBytes];
    if (std::strftime(time, sizeof(time), "%d_%m_%y_%H_%M", &localTime) == 0)
        time[0] = '\0';
    return PlatformFile::GetFileName(path) + "_" + time + ".sav";
}

std::string MakeImportedSaveName(std::string_view savePath, std::string_view archivePath)
{
    const std::string save = PlatformFile::GetFileName(savePath);
    const std::string archive = PlatformFile::GetFileName(archivePath);
    const size_t app = archive.find(kAppName);
    if (app != std::string::npos)
        return save + archive.substr(app + strlen(kAppName)) + ".sav";
    return archive + "_" + save + ".sav";
}

std::string ChooseExtractedSave(const std::vector<std::string>& extracted)
{
    std::vector<std::string> sorted = extracted;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
    {
        if (sorted[i] == sorted[i - 1])
            return sorted[i];
    }
    return extracted.front();
}

void DevLoadSave(const std::string& saveName)
{
    // The save picker's direct load asks the live editor to be left first.
    LoadSaveScreen::LoadDevSave(saveName);
}

void HandleDropFile(const char* droppedPath)
{
    if (droppedPath == nullptr)
        return;
    std::string path(droppedPath, strnlen(droppedPath, kMaxDroppedPathLength));
    CutBackupSuffix(path);
    if (PlatformFile::IsFileExtension(path, "zip"))
    {
        ImportArchive(path);
        return;
    }
    if (!PlatformFile::IsFileExtension(path, "sav") || path.find(kCheckpointMarker) != std::string::npos)
    {
        if (PlatformFile::IsFileExtension(path, "png"))
            LiveEditorWindow::OnFileDropped(path);
        return;
    }
    std::string save = path;
    if (ConfigOptions::CopyDragAndDroppedSaves)
    {
        save = CopyDroppedSave(path);
        if (save.empty())
            return;
    }
    DevLoadSave(save);
}

}  // namespace vel
