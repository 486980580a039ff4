#pragma once
// An error with a save, a profile or a file that any subsystem queues with the screen manager,
// which shows the matching dialog (chosen by the message key) on its next update.
#include <cstdint>
#include <string>

namespace vel
{

struct SaveLoadError
{
    std::string mCode;       // the dialog's message key, e.g. "SaveErrorCorrupt"
    std::string mMessage;
    std::string mFileName;
    std::string mContainer;
    std::string mDirectory;
    uint64_t mValue = 0;
};

}  // namespace vel
