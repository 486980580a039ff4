#pragma once
// The autoplay save queue's folder: the folder under the save root whose "*.sav" files the autoplay
// players load in turn. Empty until ConfigOptions::ApplyCommandLine copies AutoPlaySaveQueueFolderStr
// into it. A copy rather than a pointer into the option, so that resetting the option never leaves
// it dangling. Main thread only.
#include <deque>
#include <string>

namespace vel
{

extern std::string sAutoPlaySaveQueueFolder;

// The save-file names (under the save root) that the autoplay players load in turn, taken from
// the front. Filled once by FillAutoPlaySaveQueue (SaveCopyJobs.h) on a loading thread before any
// autoplay player reads it.
extern std::deque<std::string> sAutoPlaySaveQueue;

}  // namespace vel
