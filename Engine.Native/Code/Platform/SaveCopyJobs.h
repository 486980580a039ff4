#pragma once
// Two start-up jobs of the shell that work on save files, both run on the loading task scheduler:
// - CopyDownloadedSaves copies "*.sav" files from the download folder (resource directory 37,
//   bound when the option AutoDownloadSavePath is set) into the save folder root, skipping names
//   that exist there, at most kMaxDownloadedSaveCopies copies (failed ones included) per run.
//   The start-up waits for it before anything else uses the save folder.
// - FillAutoPlaySaveQueue lists the "*.sav" files of the autoplay folder under the save root,
//   shuffles them and puts them in front of the (empty) autoplay save queue.
// Failed copies and empty folders only make the jobs do less.
#include <cstdint>

namespace vel
{

constexpr uint32_t kMaxDownloadedSaveCopies = 50;

void CopyDownloadedSaves();
void FillAutoPlaySaveQueue();

}  // namespace vel
