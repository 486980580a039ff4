#pragma once
// The developer save picker: the save files of the developer save device, filtered by text, sorted
// by name or time, paged, with a summary of the save under the pointer, a Delete key, a reveal in
// the file manager and a developer load of the chosen save; in backup mode the backups of the
// current profile's save.
//
// Present so far: the picker's listing, filtering, sorting, paging and summary text, its two jobs
// on the save worker (reading the summaries, deleting surplus developer saves) and its statics
// (the direct load of a save by name, the reload of the last one chosen, the reveal, the summary
// cache). The screen that shows them (its buttons and input) comes with the menu screens.
//
// The picker in backup mode that the error dialogs open is a stand-in until the picker screen is
// built (LoadSaveScreenLeastForm.cpp).
//
// Threads: the main thread, except ReadSaveSummaries and DeleteExtraDevSaves, which run on the save
// worker over copies of the listed names; mSaveInfos is guarded for both.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Players/SaveInfo.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace vel
{

class IPlatformSaveDevice;
class ScreenManager;

// The summaries of the save files read so far, by file name with its extension. A summary whose
// tag list is empty counts as not yet read. Every operation takes the table's lock, so the summary
// job, the progress manager (which erases the entry of every file it rewrites) and the main thread
// may use it at once; entries are copied in and out, never referenced.
class SaveInfoTable
{
public:
    bool Find(const std::string& fileName, SaveInfo& out) const;
    bool Contains(const std::string& fileName) const;
    // Stores `info` unless the file has an entry already; true when it stored.
    bool Insert(const std::string& fileName, const SaveInfo& info);
    // Replaces the entry; false (and nothing stored) when the file has none, as after an erase.
    bool Replace(const std::string& fileName, const SaveInfo& info);
    void Erase(const std::string& fileName);
    // Empties the table and frees its buckets.
    void Clear();
    size_t Size() const;

private:
    mutable std::mutex mLock;
    std::unordered_map<std::string, SaveInfo> mEntries;
};

class LoadSaveScreen
{
public:
    static constexpr uint32_t kScreenType = 0x10003;
    // The design screen, its safe area (7.5 % margins) and the width of one page.
    static constexpr float kSafeRight = 1776.0f;
    static constexpr float kSafeBottom = 999.0f;
    static constexpr float kPageWidth = 1920.0f;
    static constexpr uint32_t kInactiveSortColor = 0xFFFFFFFF;
    static constexpr uint32_t kActiveSortColor = 0xFFFFD700;
    static constexpr uint32_t kLastManualLoadColor = 0xFFFF0000;

    // Asks the live editor to be left, then: ResetRoomData off, LastManualLoadName and
    // DirectLoadSave set to `fileName`, the current profile saved (with the save indicator, on the
    // loading scheduler) and a developer load of the save started.
    static void LoadDevSave(const std::string& fileName);
    // LoadDevSave of the save named by the option LastManualLoadName; nothing while it is empty.
    static void LoadLastManualLoad();
    // Shows the folder holding `path` in the desktop's file manager (selecting the file itself
    // has no portable form); nothing when the path does not exist.
    static void ShowInExplorer(const std::string& path);
    static void ClearSaveInfoCache();
    // Pushes the picker listing the current profile's backups onto `manager`.
    static void OpenBackups(ScreenManager* manager);
    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    // One listed save: its file name and the caption "<date> - <name without extension>".
    struct Listing
    {
        std::string mFileName;
        std::string mCaption;
    };
    // The saves of `device` in its listing order: "*.sav", or in backup mode `profileName`
    // followed by ".sav.bak*". Names holding ".v.sav" (validity markers) are left out, and so are
    // names holding ".v" whose file is below 10 bytes. A file without a summary gets one holding
    // its modification time and that time's "%D %R" text. Reports an assertion when
    // AutoDeleteExtraDevSaves is clear and MaxDevSaves files or more are listed. Nothing without a
    // device.
    static std::vector<Listing> ListSaveFiles(IPlatformSaveDevice* device, bool showBackups,
                                              const std::string& profileName);

    // Sorts file names by LoadSaveScreenSortType ("Alphabetical" by name, any other word by the
    // summaries' times) in the direction of LoadSaveScreenSortReverse (names descending, newest
    // first). The times are read once before sorting; a name without a summary reports an
    // assertion and sorts as the oldest.
    static void SortSaveFiles(std::vector<std::string>& fileNames);
    static bool IsAlphabeticalSort();

    // Whether the save matches the filter text: every space-separated word is found in the file
    // name, a tag id or a tag's display name, or one display name holds the whole filter text.
    // Letter case is ignored; an empty filter matches everything.
    static bool MatchesFilter(const std::string& fileName, const std::string& filter);
    // The summary panel's text for the save: "Save Info:", the cheats line, the heat and the tags,
    // "{#RareFormat}" before each tag the filter's words match. Empty without a summary.
    static std::string FormatSaveInfo(const std::string& fileName, const std::string& filter);

    // The places of `count` visible save buttons: columns from `start` downwards, `spacing.y` apart,
    // a new column `spacing.x` to the right when the next place would lie below the safe area;
    // columns go on past the screen's right edge and pages show them a screen width at a time.
    // `savesPerPage` counts the places left of the safe area's right edge.
    static std::vector<Vector2> PlaceSaveButtons(size_t count, Vector2 start, Vector2 spacing, int32_t& savesPerPage);
    // (visible - 1) / per page, or 1 when no save fits a page.
    static int32_t GetLastPage(int32_t visibleSaves, int32_t savesPerPage);

    // The summary job: for each name in order while `allowed` holds, the summary of a file whose
    // entry has no tags is read from its header (its time stays the modification time). `reading`
    // is true while a file is read (the spinner shows it). A name without an entry is an error.
    static void ReadSaveSummaries(const std::vector<std::string>& fileNames, IPlatformSaveDevice* device,
                                  const std::string& profileName, const std::atomic<bool>& allowed,
                                  std::atomic<bool>& reading);
    // Whether the options let the clean-up delete: AutoDeleteExtraDevSaves, "Chronological" and
    // reversed (so that the list ends with the oldest saves). Read on the main thread when the
    // clean-up is queued.
    static bool IsCleanupEnabled();
    // The clean-up job over the names in sorted order (a copy taken when it was queued): it acts
    // once (it claims `blocked`, which the summary job clears) and, when `enabled` and more than
    // `maxDevSaves` names are listed, considers the oldest n - maxDevSaves + 20 and deletes those
    // holding "Run" but not "Profile" whose summary is present. Stops when `allowed` clears. The
    // number of files deleted.
    static int32_t DeleteExtraDevSaves(const std::vector<std::string>& sortedFileNames, bool enabled,
                                       int32_t maxDevSaves, IPlatformSaveDevice* device,
                                       const std::atomic<bool>& allowed, std::atomic<bool>& blocked);

    // The summaries read so far, by file name; the progress manager erases the entry of every file
    // it writes.
    static SaveInfoTable mSaveInfos;
};

}  // namespace vel
