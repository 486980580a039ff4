/*
 * Plays a remote save device over a plain folder, with cloud answers set by the caller. File
 * operations check the name, then work directly on the folder; the owner matters to them only as
 * recorded text, except for the cancelling owner in Delete. UploadFile merely queues a name, and
 * it is the polling of GetTransferState that counts uploads down and finally copies them. One
 * non-recursive mutex covers the answers, uploads and recorded calls, so the private helpers
 * expect it to be held or touch nothing that changes.
 */
#include "Platform/Store/ScriptedRemoteSaveDevice.h"

#include "Platform/Os/CrashSafeFile.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fnmatch.h>
#include <system_error>
#include <utility>

namespace vel
{
namespace
{
constexpr const char* kCancelOwner = "CANCELTRANSFERS";

// A bare file name: nothing that climbs out of the folder or names a subfolder.
bool IsPlainName(const std::string& name)
{
    // "a.sav" passes; "../a.sav", "sub/a.sav" and "sub\a.sav" do not, as both kinds of separator
    // are refused.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}
}  // namespace

ScriptedRemoteSaveDevice::ScriptedRemoteSaveDevice(std::string folder, std::string uploadFolder)
    : mFolder(std::move(folder)),
      mUploadFolder(std::move(uploadFolder))
{
}

void ScriptedRemoteSaveDevice::SetTransferState(uint8_t state)
{
    std::lock_guard<std::mutex> lock(mLock);
    mTransferState = state;
}

void ScriptedRemoteSaveDevice::SetUploadSucceeds(bool succeeds)
{
    std::lock_guard<std::mutex> lock(mLock);
    mUploadSucceeds = succeeds;
}

void ScriptedRemoteSaveDevice::SetTransferUpdates(uint32_t updates)
{
    std::lock_guard<std::mutex> lock(mLock);
    mTransferUpdates = updates;
}

std::vector<std::string> ScriptedRemoteSaveDevice::TakeCalls()
{
    std::lock_guard<std::mutex> lock(mLock);
    // Leaves an empty list behind, so the next take starts with calls made after this one.
    return std::exchange(mCalls, {});
}

// Called with mLock held; taking it here would deadlock. Empty parts leave no double space:
// "Load", "" and "a.sav" become "Load a.sav".
void ScriptedRemoteSaveDevice::Record(std::initializer_list<std::string> parts)
{
    std::string call;
    for (const std::string& part : parts)
    {
        if (part.empty())
            continue;
        if (!call.empty())
            call += ' ';
        call += part;
    }
    mCalls.push_back(std::move(call));
}

std::string ScriptedRemoteSaveDevice::PathOf(const std::string& fileName) const
{
    return IsPlainName(fileName) ? mFolder + "/" + fileName : std::string();
}

uint8_t ScriptedRemoteSaveDevice::Load(const std::string& owner, const std::string&, const std::string& fileName,
                                       const SaveReader& reader)
{
    std::lock_guard<std::mutex> lock(mLock);
    Record({"Load", owner, fileName});
    const std::string path = PathOf(fileName);
    std::error_code error;
    // A missing file, a folder and an empty file all read as failed. If the size cannot be read,
    // file_size gives a huge value, not 0, and the open below decides.
    if (path.empty() || !std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) == 0)
        return kSaveResultFailed;
    FileStream stream;
    if (!stream.OpenPath(path, kFileRead | kFileBinary))
        return kSaveResultCorrupt;
    // The reader runs with mLock held, so it must not call a method of this device that locks.
    // What it makes of the content does not change the result.
    reader(stream);
    return kSaveResultOk;
}

uint8_t ScriptedRemoteSaveDevice::Save(const std::string& owner, const std::string&, const std::string& fileName,
                                       const std::string&, const SaveWriter& writer)
{
    std::lock_guard<std::mutex> lock(mLock);
    Record({"Save", owner, fileName});
    const std::string path = PathOf(fileName);
    // A refused name answers None, which tells it apart from a write that was tried and failed.
    if (path.empty())
        return kSaveResultNone;
    return WriteFileCrashSafe(path, writer) ? kSaveResultOk : kSaveResultFailed;
}

bool ScriptedRemoteSaveDevice::HasBackup(const std::string&, const std::string&, const std::string&)
{
    return false;
}

uint8_t ScriptedRemoteSaveDevice::RestoreBackup(const std::string&, const std::string&, const std::string&)
{
    return kSaveResultNone;
}

uint8_t ScriptedRemoteSaveDevice::RestoreChosenBackup(const std::string&, const std::string&, const std::string&,
                                                      const std::string&, const std::string&)
{
    return kSaveResultNone;
}

void ScriptedRemoteSaveDevice::HoldBackup(const std::string&, const std::string&, const std::string&, bool) {}

bool ScriptedRemoteSaveDevice::Delete(const std::string& owner, const std::string&, const std::string& fileName)
{
    std::lock_guard<std::mutex> lock(mLock);
    Record({"Delete", owner, fileName});
    // The file name plays no part in a cancel. Dropping running uploads makes later polls read as
    // failed until a new upload starts; with none running, the previous outcome stays.
    if (owner == kCancelOwner)
    {
        if (!mUploads.empty())
            mLastUploadFailed = true;
        mUploads.clear();
        return true;
    }
    const std::string path = PathOf(fileName);
    if (path.empty())
        return false;
    std::error_code error;
    std::filesystem::remove(path, error);
    // Answers whether the file is gone, not whether this call removed it: deleting a file that was
    // never there is a success.
    return !std::filesystem::exists(path, error);
}

bool ScriptedRemoteSaveDevice::Exists(const std::string&, const std::string&, const std::string& fileName)
{
    std::lock_guard<std::mutex> lock(mLock);
    const std::string path = PathOf(fileName);
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string ScriptedRemoteSaveDevice::GetPath(const std::string&, const std::string&, const std::string& fileName)
{
    return mFolder + "/" + fileName;
}

DateTime ScriptedRemoteSaveDevice::GetModifiedTime(const std::string&, const std::string&, const std::string& fileName)
{
    std::lock_guard<std::mutex> lock(mLock);
    // Returned unchanged when the name is refused, the file is missing or its time cannot be read.
    DateTime time;
    const std::string path = PathOf(fileName);
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return time;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error)
        return time;
    // The file clock may count from another epoch, so the time goes through the system clock
    // before it is taken as Unix seconds.
    const auto system = std::chrono::file_clock::to_sys(written);
    time.SetFromUnixTimeUtc(std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count());
    return time;
}

std::vector<std::string> ScriptedRemoteSaveDevice::ListFiles(const std::string& owner, const std::string&,
                                                             const std::string& pattern)
{
    std::lock_guard<std::mutex> lock(mLock);
    Record({"ListFiles", owner, pattern});
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(mFolder, error))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
            names.push_back(name);
    }
    // Directory order is unspecified; sorting gives callers the same list on each run.
    std::sort(names.begin(), names.end());
    return names;
}

bool ScriptedRemoteSaveDevice::BeginCloudListing(bool flag)
{
    std::lock_guard<std::mutex> lock(mLock);
    Record({"BeginCloudListing", flag ? "1" : "0"});
    return true;
}

bool ScriptedRemoteSaveDevice::EndCloudListing(bool flag)
{
    std::lock_guard<std::mutex> lock(mLock);
    Record({"EndCloudListing", flag ? "1" : "0"});
    return true;
}

uint32_t ScriptedRemoteSaveDevice::UploadFile(const std::string& profileName, const std::string& fileName)
{
    std::lock_guard<std::mutex> lock(mLock);
    Record({"UploadFile", profileName, fileName});
    if (!IsPlainName(fileName))
        return 0;
    // The poll count is fixed here, so a later SetTransferUpdates does not touch uploads already
    // running.
    mUploads.push_back({fileName, mTransferUpdates});
    // A new upload wipes the earlier failure. Its number starts at 1, leaving 0 to mean a refused
    // name.
    mLastUploadFailed = false;
    return mNextTransfer++;
}

bool ScriptedRemoteSaveDevice::IsCloudReady()
{
    std::lock_guard<std::mutex> lock(mLock);
    Record({"IsCloudReady"});
    return true;
}

uint8_t ScriptedRemoteSaveDevice::GetTransferState()
{
    std::lock_guard<std::mutex> lock(mLock);
    if (mUploads.empty())
        return mLastUploadFailed ? kUploadFailedState : mTransferState;
    // Each poll takes one from every upload still waiting, and nothing lands until all have
    // reached 0. With counts 2 and 0, the first two polls answer 0 and the third copies both
    // files.
    bool running = false;
    for (Upload& upload : mUploads)
    {
        if (upload.mPollsLeft > 0)
        {
            --upload.mPollsLeft;
            running = true;
        }
    }
    if (running)
        return 0;
    // Every upload has had its polls: it lands, or the set answer fails it.
    bool failed = !mUploadSucceeds;
    for (const Upload& upload : mUploads)
    {
        if (!mUploadSucceeds)
            break;
        // The copy stands first in the expression so that one failure does not skip the files
        // after it.
        failed = !CopyFileCrashSafe(mUploadFolder + "/" + upload.mFileName, mFolder + "/" + upload.mFileName) || failed;
    }
    // The outcome is reported once from here. Later polls give the set transfer state after a
    // success, and the failed state after a failure.
    mUploads.clear();
    mLastUploadFailed = failed;
    return failed ? kUploadFailedState : 1;
}

}  // namespace vel
