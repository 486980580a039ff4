// CloudRun ROOT --script FILE [--content DIR] [--option K=V]... [--remote DIR]
//
// Runs the headless screen stack with the save device on ROOT as the local device and, with
// --remote, a scripted remote save device over DIR (uploads take their files from ROOT). FILE
// plays one line at a time:
//   save local|remote|both FILE FROM   the save FROM copied as FILE into ROOT, DIR or both
//   state N                            the remote device's transfer state (0 not ready, 1 ready,
//                                      2 authentication failure, other a failure)
//   upload ok|fail [updates N]         how the remote device's uploads end, after N polls
//   download                           the cloud save download dialog pushed, syncing with the
//                                      cloud ("LoadingProfiles", "GUI/CloudSyncDialog.sjson")
//   upload                             the cloud save upload dialog pushed as the pause screen
//                                      pushes it
//   profile NAME                       the current profile
//   press confirm|alternate|cancel     the top dialog's button
//   step N [DT]                        N updates of DT seconds (default 1/60); the save worker's
//                                      jobs end between updates
//   wait SECONDS                       updates of 0.1 s for that long
//   cache-save, cache-load             the cloud cache saved to or loaded from ROOT
//   mark NAME                          "mark NAME", to find a place in the output
//   dump                               "sync <profile> <state>" per profile and "cloud <file> <sum>
//                                      previous <sum> local <sum>" per save file of ROOT and DIR
// It prints as it happens: "state <dialog> <value> <name>" at each state change of the download or
// upload dialog, "text <key>" when its text changes, "fade <parameter> 0" per mixing fade, "spinner <kind> <persistent
// 0|1>", "log <line>" per log line, "copy <file> <ok|fail>", "remote <call> <arguments>" per remote call, "push
// <screen>" and "pop <screen>", "title <key>" for a pushed three-way dialog, and "cache-file <size> <hex>" after
// "cache-save". Status 0, 1 when a script line fails, 2 for bad arguments.
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/CloudSaveDownloadDialog.h"
#include "Code/GUI/ScreenManager/Screens/CloudSaveUploadDialog.h"
#include "Code/GUI/ScreenManager/Screens/ThreeWayDialog.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/CloudCacheManager.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProfileManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Store/ScriptedRemoteSaveDevice.h"

#include "../Common/SaveFolderTool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace vel;
namespace fs = std::filesystem;

int Usage()
{
    std::fprintf(stderr, "usage: CloudRun ROOT --script FILE [--content DIR] [--option K=V]... [--remote DIR]\n");
    return 2;
}

template <size_t N>
const char* NameOf(int32_t state, const char* const (&names)[N])
{
    return state >= 0 && state < static_cast<int32_t>(N) ? names[state] : "?";
}

const char* StateName(const MessageDialog* dialog, int32_t state)
{
    static const char* const kDownload[] = {"Connecting",   "QueueTransfers", "ListingLocal",     "ListingCloud",
                                            "PostDownload", "Resolving",      "Failed",           "Finishing",
                                            "OpenProfiles", "Done",           "UploadingProfiles"};
    static const char* const kUpload[] = {
        "Starting", "QueueTransfers",  "CheckingConflicts", "AwaitingChoice", "StartUpload", "Uploading",
        "Failed",   "DeferResolution", "Retrying",          "Succeeded",      "Leaving"};
    if (dynamic_cast<const CloudSaveUploadDialog*>(dialog) != nullptr)
        return NameOf(state, kUpload);
    return NameOf(state, kDownload);
}

int32_t StateOf(const MessageDialog* dialog)
{
    if (const auto* upload = dynamic_cast<const CloudSaveUploadDialog*>(dialog))
        return upload->mState;
    return static_cast<const CloudSaveDownloadDialog*>(dialog)->mState;
}

const char* SyncName(CloudSyncState state)
{
    switch (state)
    {
    case CloudSyncState::NoChanges:
        return "NoChanges";
    case CloudSyncState::NewerLocalSave:
        return "NewerLocalSave";
    case CloudSyncState::NewerCloudSave:
        return "NewerCloudSave";
    case CloudSyncState::Conflicted:
        return "Conflicted";
    }
    return "?";
}

void PrintLogLine(void*, uint32_t, const char* line, size_t length)
{
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        --length;
    std::printf("log %.*s\n", static_cast<int>(length), line);
}

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class Run
{
public:
    Run(ScreenManager& screens, ScriptedRemoteSaveDevice* remote, std::string root, std::string remoteFolder)
        : mScreens(screens),
          mRemote(remote),
          mRoot(std::move(root)),
          mRemoteFolder(std::move(remoteFolder))
    {
    }

    // False for a line that cannot be played.
    bool Play(const std::vector<std::string>& words)
    {
        const std::string& verb = words[0];
        const size_t count = words.size();
        if (verb == "save" && count == 4)
            return Save(words[1], words[2], words[3]);
        if (verb == "state" && count == 2 && mRemote != nullptr)
            mRemote->SetTransferState(static_cast<uint8_t>(std::atoi(words[1].c_str())));
        else if (verb == "upload" && (count == 2 || count == 4) && mRemote != nullptr)
        {
            mRemote->SetUploadSucceeds(words[1] == "ok");
            if (count == 4 && words[2] == "updates")
                mRemote->SetTransferUpdates(static_cast<uint32_t>(std::atoi(words[3].c_str())));
        }
        else if (verb == "download" && count == 1)
            Open(VEL_NEW(CloudSaveDownloadDialog, mScreens, true, "LoadingProfiles", "GUI/CloudSyncDialog.sjson"));
        else if (verb == "upload" && count == 1)
        {
            auto* dialog = VEL_NEW(CloudSaveUploadDialog, mScreens, CloudSaveUploadDialog::kTextKey,
                                   CloudSaveUploadDialog::kLayout);
            dialog->mTransitionOnTime = TimeSpan();
            Open(dialog);
        }
        else if (verb == "profile" && count == 2)
            ProfileManager::sCurrentProfileName = words[1];
        else if (verb == "press" && count == 2)
            return Press(words[1]);
        else if (verb == "step" && (count == 2 || count == 3))
        {
            const float dt = count == 3 ? static_cast<float>(std::atof(words[2].c_str())) : 1.0f / 60.0f;
            for (int32_t i = std::atoi(words[1].c_str()); i > 0; --i)
                Update(dt);
        }
        else if (verb == "wait" && count == 2)
        {
            for (int32_t i = static_cast<int32_t>(std::atof(words[1].c_str()) * 10.0 + 0.5); i > 0; --i)
                Update(0.1f);
        }
        else if (verb == "cache-save" && count == 1)
        {
            CloudCacheManager::Save();
            const std::string bytes = ReadFile(fs::path(mRoot) / CloudCacheManager::kCacheFileName);
            std::string hex;
            for (const unsigned char byte : bytes)
            {
                char digits[3];
                std::snprintf(digits, sizeof(digits), "%02x", byte);
                hex += digits;
            }
            std::printf("cache-file %zu %s\n", bytes.size(), hex.c_str());
        }
        else if (verb == "mark" && count == 2)
            std::printf("mark %s\n", words[1].c_str());
        else if (verb == "cache-load" && count == 1)
            CloudCacheManager::Load();
        else if (verb == "dump" && count == 1)
            Dump();
        else
            return false;
        Report();
        return true;
    }

    void Update(float dt)
    {
        mScreens.Update(dt);
        // The jobs an update started end before the next one, so a script plays the same on any
        // machine.
        LoadTaskScheduler.WaitIdle();
        Report();
    }

    // What changed since the last report.
    void Report()
    {
        const std::vector<GameScreen*> now = mScreens.GetScreens();
        for (const GameScreen* before : mShown)
            if (std::find(now.begin(), now.end(), before) == now.end())
            {
                std::printf("pop %s\n", mNames[before].c_str());
                if (before == mDialog)
                    mDialog = nullptr;
            }
        for (GameScreen* screen : now)
        {
            if (std::find(mShown.begin(), mShown.end(), screen) != mShown.end())
                continue;
            mNames[screen] = screen->GetName();
            std::printf("push %s\n", screen->GetName());
            if (auto* choice = dynamic_cast<ThreeWayDialog*>(screen); choice != nullptr && choice->mTitleText)
                std::printf("title %s\n", choice->mTitleText->mDisplayNameId.c_str());
        }
        mShown = now;
        if (mDialog != nullptr)
        {
            if (StateOf(mDialog) != mState)
            {
                mState = StateOf(mDialog);
                std::printf("state %s %d %s\n", mDialog->GetName(), mState, StateName(mDialog, mState));
            }
            if (mDialog->GetTextKey() != mText)
            {
                mText = mDialog->GetTextKey();
                std::printf("text %s\n", mText.c_str());
            }
        }
        if (mRemote != nullptr)
            for (const std::string& call : mRemote->TakeCalls())
                std::printf("remote %s\n", call.c_str());
        std::fflush(stdout);
    }

private:
    void Open(MessageDialog* dialog)
    {
        mDialog = dialog;
        mState = -1;
        mText.clear();
        mScreens.PushScreen(dialog);
    }

    bool Save(const std::string& where, const std::string& file, const std::string& from)
    {
        std::error_code error;
        const bool local = where == "local" || where == "both";
        const bool remote = where == "remote" || where == "both";
        if ((!local && !remote) || (remote && mRemoteFolder.empty()) || !fs::exists(from))
            return false;
        if (local)
            fs::copy_file(from, fs::path(mRoot) / file, fs::copy_options::overwrite_existing, error);
        if (remote && !error)
            fs::copy_file(from, fs::path(mRemoteFolder) / file, fs::copy_options::overwrite_existing, error);
        return !error;
    }

    bool Press(const std::string& which)
    {
        const std::vector<GameScreen*> screens = mScreens.GetScreens();
        for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen)
        {
            auto* menu = dynamic_cast<MenuScreen*>(*screen);
            if (menu == nullptr || menu->IsExiting())
                continue;
            GUIComponentButton* button = nullptr;
            if (which == "confirm")
                button = menu->mConfirmButton;
            else if (which == "cancel")
                button = menu->mCancelButton;
            else if (auto* choice = dynamic_cast<ThreeWayDialog*>(menu); choice != nullptr && which == "alternate")
                button = choice->mConfirmAlternateButton;
            if (button == nullptr)
                continue;
            for (const auto& callback : std::vector(button->mPressedCallbacks))
                callback();
            Report();
            return true;
        }
        return false;
    }

    void Dump()
    {
        for (int32_t profile = 1; profile <= CloudSaveDownloadDialog::kProfileCount; ++profile)
        {
            const std::string name = "Profile" + std::to_string(profile);
            std::printf("sync %s %s\n", name.c_str(), SyncName(CloudCacheManager::GetSyncState(name)));
        }
        std::set<std::string> files;
        for (const std::string& folder : {mRoot, mRemoteFolder})
        {
            if (folder.empty() || !fs::is_directory(folder))
                continue;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                if (entry.path().extension() == ".sav")
                    files.insert(entry.path().filename().string());
        }
        for (const std::string& file : files)
            std::printf("cloud %s %u previous %u local %u\n", file.c_str(), CloudCacheManager::GetCloudChecksum(file),
                        CloudCacheManager::GetPreviousCloudChecksum(file),
                        CloudCacheManager::GetPreviousLocalChecksum(file));
    }

    ScreenManager& mScreens;
    ScriptedRemoteSaveDevice* mRemote;
    std::string mRoot;
    std::string mRemoteFolder;
    MessageDialog* mDialog = nullptr;
    int32_t mState = -1;
    std::string mText;
    std::vector<GameScreen*> mShown;
    std::map<const GameScreen*, std::string> mNames;
};
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-')
        return Usage();
    const std::string root = argv[1];
    std::string content = BuildContentFolder();
    std::string script;
    std::string remoteFolder;
    std::vector<std::string> options;
    for (int i = 2; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (i + 1 >= argc)
            return Usage();
        const std::string value = argv[++i];
        if (argument == "--script")
            script = value;
        else if (argument == "--content")
            content = value;
        else if (argument == "--option")
            options.push_back(value);
        else if (argument == "--remote")
            remoteFolder = value;
        else
            return Usage();
    }
    std::ifstream lines(script);
    if (script.empty() || !lines || !FileSystem::IsDirectory(root) ||
        (!remoteFolder.empty() && !FileSystem::IsDirectory(remoteFolder)))
        return Usage();

    SaveFolderTool tool(content, root);
    if (!SetToolOptions("CloudRun", options))
        return 2;
    if (ProfileManager::sCurrentProfileName.empty())
        ProfileManager::sCurrentProfileName = "Profile1";
    std::unique_ptr<ScriptedRemoteSaveDevice> remote;
    if (!remoteFolder.empty())
    {
        remote = std::make_unique<ScriptedRemoteSaveDevice>(remoteFolder, root);
        sRemoteSaveDevice = remote.get();
    }
    const auto print = [](const std::string& call) { std::printf("%s\n", call.c_str()); };
    CloudSaveDownloadDialog::sCallRecorder = print;
    CloudSaveUploadDialog::sCallRecorder = print;
    Log::SetPrefixFlags(0);
    const int sink = Log::AddSink(&PrintLogLine, nullptr);
    int status = 0;
    {
        ScreenManager screens(nullptr, nullptr);
        Run run(screens, remote.get(), root, remoteFolder);
        for (std::string line; std::getline(lines, line);)
        {
            const std::vector<std::string> words = Words(line);
            if (words.empty() || words[0][0] == '#')
                continue;
            if (!run.Play(words))
            {
                std::printf("bad line %s\n", line.c_str());
                status = 1;
            }
        }
        PlatformService::StopLoadingThreads();
    }
    Log::RemoveSink(sink);
    CloudSaveDownloadDialog::sCallRecorder = nullptr;
    CloudSaveUploadDialog::sCallRecorder = nullptr;
    sRemoteSaveDevice = nullptr;
    return status;
}
