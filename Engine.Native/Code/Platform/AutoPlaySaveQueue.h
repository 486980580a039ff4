#pragma once
// The autoplay save queue's folder: the folder under the save root whose "*.sav" files the autoplay
// players load in turn. Empty until ConfigOptions::ApplyCommandLine copies AutoPlaySaveQueueFolderStr
// into it. A copy rather than a pointer into the option, so that resetting the option never leaves
// it dangling. Main thread only.
#include <string>

namespace vel
{

extern std::string sAutoPlaySaveQueueFolder;

}  // namespace vel
