#pragma once
// Helpers of the cloud-save dialogs for a save that exists on two save devices: copying a save's
// bytes from one device to another, and the question shown when the local and the remote copy of
// a save slot disagree. Stateless; the main thread or the save worker (the devices lock their own
// file access, the copy waits for the file's write order).
#include <string>

namespace vel
{

class IPlatformSaveDevice;
struct SaveInfo;

class SaveHelper
{
public:
    // Reads `fileName` whole from `source` (container "Profiles", root folder) and saves it on
    // `destination` (no container, root folder), in the file's write order (ProgressManager::
    // ChangeInWriteOrder: after every write of the file accepted before). True exactly when the
    // destination saved it. A missing device gives false; an unreadable or empty source logs
    // "Error reading %s, will not write to destination device" and writes nothing.
    static bool CopySaveBetweenDevices(const std::string& fileName, IPlatformSaveDevice* source,
                                       IPlatformSaveDevice* destination);

    // The conflict question for the local and the remote save: for each, its run number (completed
    // runs + 1; 0 for a corrupt or unsupported save), its date and time ("%D   %r", empty for a
    // corrupt or unsupported save) and its tag (the newer mark for the later save, then the
    // corrupt or incompatible mark). In zh-CN the fixed Chinese layout; otherwise the description
    // of "CloudSaveMessage_StorageConflict_WIP" with the six values (local run, date, tag, remote
    // run, date, tag) put in place of its placeholders. The translated text is never used as a
    // printf format: %d, %i, %u take the next number and %s the next text, %N$d and %N$s the N-th
    // value, %% is a percent sign; a text with any other placeholder, or one that does not match
    // the values, is shown as written after an error line.
    static std::string GetStorageConflictMessage(const SaveInfo& local, const SaveInfo& remote);

private:
    // The copy itself, on the calling thread.
    static bool CopyNow(const std::string& fileName, IPlatformSaveDevice* source, IPlatformSaveDevice* destination);
};

}  // namespace vel
