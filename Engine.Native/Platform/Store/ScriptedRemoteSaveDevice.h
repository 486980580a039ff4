#pragma once
// A remote save device of our own over a folder, for the cloud-save dialogs' tests and tools: its
// files are plain files of the folder, its cloud answers are the ones its caller sets, and every
// call is recorded as text ("ListFiles QUEUE *.sav", "Delete CANCELTRANSFERS", "UploadFile Profile2
// Profile2.sav", ...: the call's name and its non-empty arguments). The game never installs it:
// there is no store here.
//
// Cloud answers: GetTransferState gives the set state (0 not ready, 1 ready or finished, 2
// authentication failure, any other a failure) while no upload runs. An upload copies the named
// file from the upload folder into the device's folder once it has been polled the set number of
// times; until then the state reads 0, and after it 1 when uploads are set to succeed, else 3.
// "CANCELTRANSFERS" as a Delete's owner drops the running uploads.
//
// Thread-safe: one lock guards the answers, the calls and the files' operations.
#include "Code/Players/IPlatformSaveDevice.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace vel
{

class ScriptedRemoteSaveDevice final : public IPlatformSaveDevice
{
public:
    static constexpr uint8_t kUploadFailedState = 3;

    // The device's files lie in `folder`; uploads take their files from `uploadFolder` (the local
    // save folder). Both are system paths.
    ScriptedRemoteSaveDevice(std::string folder, std::string uploadFolder);

    void SetTransferState(uint8_t state);
    void SetUploadSucceeds(bool succeeds);
    // How many polls of GetTransferState an upload takes (0: done at the first poll).
    void SetTransferUpdates(uint32_t updates);
    // The calls recorded since the last take, oldest first.
    std::vector<std::string> TakeCalls();

    uint8_t Load(const std::string& owner, const std::string& folder, const std::string& fileName,
                 const SaveReader& reader) override;
    uint8_t Save(const std::string& owner, const std::string& folder, const std::string& fileName,
                 const std::string& displayText, const SaveWriter& writer) override;
    bool HasBackup(const std::string& owner, const std::string& folder, const std::string& fileName) override;
    uint8_t RestoreBackup(const std::string& owner, const std::string& folder, const std::string& fileName) override;
    uint8_t RestoreChosenBackup(const std::string& owner, const std::string& folder, const std::string& fileName,
                                const std::string& backupName, const std::string& bytes) override;
    // The device keeps no backups: nothing to hold. It takes no lock, as it may be called from
    // inside a reader, which Load runs holding the lock.
    void HoldBackup(const std::string& owner, const std::string& folder, const std::string& fileName,
                    bool held) override;
    bool Delete(const std::string& owner, const std::string& folder, const std::string& fileName) override;
    bool Exists(const std::string& owner, const std::string& folder, const std::string& fileName) override;
    std::string GetPath(const std::string& owner, const std::string& folder, const std::string& fileName) override;
    DateTime GetModifiedTime(const std::string& owner, const std::string& folder, const std::string& fileName) override;
    std::vector<std::string> ListFiles(const std::string& owner, const std::string& folder,
                                       const std::string& pattern) override;

    bool BeginCloudListing(bool flag) override;
    bool EndCloudListing(bool flag) override;
    uint32_t UploadFile(const std::string& profileName, const std::string& fileName) override;
    uint8_t GetTransferState() override;
    bool IsCloudReady() override;

private:
    struct Upload
    {
        std::string mFileName;
        uint32_t mPollsLeft = 0;
    };

    void Record(std::initializer_list<std::string> parts);
    // The file's path in the device's folder; empty for a name that would leave it.
    std::string PathOf(const std::string& fileName) const;

    std::mutex mLock;
    std::string mFolder;
    std::string mUploadFolder;
    uint8_t mTransferState = 1;
    bool mUploadSucceeds = true;
    uint32_t mTransferUpdates = 0;
    uint32_t mNextTransfer = 1;
    bool mLastUploadFailed = false;
    std::vector<Upload> mUploads;
    std::vector<std::string> mCalls;
};

}  // namespace vel
