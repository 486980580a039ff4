#pragma once
// A save device that hands every file operation to another device as it is: a tool or a test
// derives from it and stands in front of only the operations it watches or holds back. The other
// device must outlive it. Header only: tools/Common holds no program of its own.
#include "Code/Players/IPlatformSaveDevice.h"

#include <string>
#include <vector>

namespace vel
{

class PassThroughSaveDevice : public IPlatformSaveDevice
{
public:
    // `inner` may still be under construction (a member of the deriving class): it is only stored.
    explicit PassThroughSaveDevice(IPlatformSaveDevice& inner) : mInner(inner) {}

    uint8_t Load(const std::string& owner, const std::string& folder, const std::string& fileName,
                 const SaveReader& reader) override
    {
        return mInner.Load(owner, folder, fileName, reader);
    }
    uint8_t Save(const std::string& owner, const std::string& folder, const std::string& fileName,
                 const std::string& displayText, const SaveWriter& writer) override
    {
        return mInner.Save(owner, folder, fileName, displayText, writer);
    }
    bool HasBackup(const std::string& owner, const std::string& folder, const std::string& fileName) override
    {
        return mInner.HasBackup(owner, folder, fileName);
    }
    uint8_t RestoreBackup(const std::string& owner, const std::string& folder, const std::string& fileName) override
    {
        return mInner.RestoreBackup(owner, folder, fileName);
    }
    uint8_t RestoreChosenBackup(const std::string& owner, const std::string& folder, const std::string& fileName,
                                const std::string& backupName, const std::string& bytes) override
    {
        return mInner.RestoreChosenBackup(owner, folder, fileName, backupName, bytes);
    }
    void HoldBackup(const std::string& owner, const std::string& folder, const std::string& fileName,
                    bool held) override
    {
        mInner.HoldBackup(owner, folder, fileName, held);
    }
    bool Delete(const std::string& owner, const std::string& folder, const std::string& fileName) override
    {
        return mInner.Delete(owner, folder, fileName);
    }
    bool Exists(const std::string& owner, const std::string& folder, const std::string& fileName) override
    {
        return mInner.Exists(owner, folder, fileName);
    }
    std::string GetPath(const std::string& owner, const std::string& folder, const std::string& fileName) override
    {
        return mInner.GetPath(owner, folder, fileName);
    }
    DateTime GetModifiedTime(const std::string& owner, const std::string& folder, const std::string& fileName) override
    {
        return mInner.GetModifiedTime(owner, folder, fileName);
    }
    std::vector<std::string> ListFiles(const std::string& owner, const std::string& folder,
                                       const std::string& pattern) override
    {
        return mInner.ListFiles(owner, folder, pattern);
    }

protected:
    IPlatformSaveDevice& mInner;
};

}  // namespace vel
