#pragma once
// An error with a save, a profile or a file that any subsystem queues with the screen manager,
// which shows the matching dialog (chosen by the message key) on its next update.
#include <string>

namespace vel
{

class IPlatformSaveDevice;

struct SaveLoadError
{
    std::string mCode;  // the dialog's message key, e.g. "SaveErrorCorrupt"
    std::string mMessage;
    std::string mFileName;
    std::string mContainer;
    std::string mDirectory;
    // The save device that holds the file, so that a dialog can restore its backup; null when no
    // device was involved.
    IPlatformSaveDevice* mDevice = nullptr;

    // "SaveLoad Error: Code: …, Message: …, FileName: …, Container: …, Directory: …", the form
    // every log line and report about the record uses.
    std::string ToString() const;
};

}  // namespace vel
