/*
 * Lists save files through WindowsFile, then either copies them between resource directories with
 * PlatformFile or queues their names; the two jobs share only the file pattern.
 */
#include "Code/Platform/SaveCopyJobs.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Pcg32Random.h"
#include "Code/Platform/AutoPlaySaveQueue.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Linux/Code/WindowsFile.h"

#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace vel
{
namespace
{
constexpr const char* kSavePattern = "*.sav";
}  // namespace

void CopyDownloadedSaves()
{
    if (ConfigOptions::AutoDownloadSavePath.empty())
        return;
    std::vector<std::string> files = WindowsFile::DirectoryGetFiles(kResourceAutoDownload, "", kSavePattern);
    uint32_t copies = 0;
    for (const std::string& file : files)
    {
        if (copies >= kMaxDownloadedSaveCopies)
            break;
        std::string name = PlatformFile::GetFileNameWithExtension(file);
        // A name already present is skipped before the counter moves, so it uses up none of the
        // cap.
        if (PlatformFile::FileExists(kResourceSaveRoot, name))
            continue;
        // A failed copy counts too: the cap bounds the work of one run.
        PlatformFile::CopyFile(kResourceAutoDownload, file, kResourceSaveRoot, name, false);
        ++copies;
    }
}

void FillAutoPlaySaveQueue()
{
    if (!sAutoPlaySaveQueue.empty())
        return;
    std::vector<std::string> files = WindowsFile::DirectoryGetFiles(kResourceSaveRoot, sAutoPlaySaveQueueFolder,
                                                                    kSavePattern);
    // A generator of this job's own: the shared script generators belong to the main thread.
    Pcg32Random random;
    random.Seed(static_cast<uint64_t>(time(nullptr)), Pcg32Random::kDefaultSequence);
    // Fisher-Yates shuffle: element i swaps with one drawn from 0 to i, so it relies on Bounded
    // staying below its argument. With three files, i = 1 draws from 0..1 and i = 2 from 0..2;
    // with none or one the loop does not run.
    for (size_t i = 1; i < files.size(); ++i)
        std::swap(files[i], files[random.Bounded(static_cast<uint32_t>(i + 1))]);
    for (const std::string& file : files)
        sAutoPlaySaveQueue.push_front(file);
}

}  // namespace vel
