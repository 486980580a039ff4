#pragma once
// A save device without files that tells each backup, restore and delete it is asked for, as
// "<operation> <owner> <folder> <file>", and answers as configured: the error dialogs' probe and
// their tests watch through it what a dialog's buttons ask of the device that reported an error.
// Any thread may call it. Header only: tools/Common holds no program of its own.
#include "Code/Players/IPlatformSaveDevice.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vel
{

class RecordingSaveDevice : public IPlatformSaveDevice
{
public:
    using Listener = std::function<void(const std::string& call)>;

    explicit RecordingSaveDevice(Listener listener) : mListener(std::move(listener)) {}

    uint8_t Load(const std::string&, const std::string&, const std::string&, const SaveReader&) override
    {
        return kSaveResultFailed;
    }
    uint8_t Save(const std::string&, const std::string&, const std::string&, const std::string&,
                 const SaveWriter&) override
    {
        return kSaveResultOk;
    }
    bool HasBackup(const std::string& owner, const std::string& folder, const std::string& fileName) override
    {
        Tell("HasBackup", owner, folder, fileName);
        return mHasBackup;
    }
    uint8_t RestoreBackup(const std::string& owner, const std::string& folder, const std::string& fileName) override
    {
        Tell("RestoreBackup", owner, folder, fileName);
        return mRestoreResult;
    }
    uint8_t RestoreChosenBackup(const std::string& owner, const std::string& folder, const std::string& fileName,
                                const std::string& backupName, const std::string&) override
    {
        Tell("RestoreChosenBackup", owner, folder, fileName + " " + backupName);
        return mRestoreResult;
    }
    // Without files there is no backup to hold.
    void HoldBackup(const std::string&, const std::string&, const std::string&, bool) override {}
    bool Delete(const std::string& owner, const std::string& folder, const std::string& fileName) override
    {
        Tell("Delete", owner, folder, fileName);
        return true;
    }
    bool Exists(const std::string&, const std::string&, const std::string&) override { return false; }
    std::string GetPath(const std::string&, const std::string& folder, const std::string& fileName) override
    {
        return folder + "/" + fileName;
    }
    DateTime GetModifiedTime(const std::string&, const std::string&, const std::string&) override { return DateTime(); }
    std::vector<std::string> ListFiles(const std::string&, const std::string&, const std::string&) override
    {
        return {};
    }

    bool mHasBackup = false;
    uint8_t mRestoreResult = kSaveResultNone;

private:
    void Tell(const char* operation, const std::string& owner, const std::string& folder, const std::string& file)
    {
        if (mListener)
            mListener(std::string(operation) + " " + owner + " " + folder + " " + file);
    }

    Listener mListener;
};

}  // namespace vel
