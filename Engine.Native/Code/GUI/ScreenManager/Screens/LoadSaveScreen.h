#pragma once
// The developer save picker: the save files of the developer save device, filtered by text, sorted
// by name or time, paged, with a summary of the save under the pointer, a Delete key, a reveal in
// the file manager and a developer load of the chosen save; in backup mode the backups of the
// current profile's save, one of which a press restores over the profile's save and loads once the
// player confirms the question it asks. The world stands still while the picker is open. The hints
// name what the device in use does (the keys and the mouse, or the pad); a backups picker without
// a backup to offer says so.
//
// Threads: the main thread, except the summary job and the clean-up job, which run on the save
// worker over copies of the listed names; mSaveInfos is guarded for both, and the screen waits for
// both jobs before it goes.
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Players/SaveInfo.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vel
{

class GUIComponentAnimation;
class GUIComponentButton;
class GUIComponentTextBox;
class InputHandler;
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

class LoadSaveScreen : public MenuScreen
{
public:
    static constexpr uint32_t kScreenType = 0x10003;
    static constexpr uint32_t kType = kScreenType;
    static constexpr const char* kLayoutFile = "GUI/LoadSaveScreen.sjson";
    static constexpr float kScreenWidth = 1920.0f;
    static constexpr float kScreenHeight = 1080.0f;
    static constexpr size_t kMaxRevealPath = 512;
    // The text key of the question asked before a backup replaces the profile's save.
    static constexpr const char* kRestoreQuestion = "LoadSaveScreen_RestoreBackup";
    // The message shown when a confirmed backup could not be put in place; the picker stays.
    static constexpr const char* kRestoreFailedMessage = "LoadSaveScreen_RestoreFailed";
    // The hints shown while the pad is in use, in place of the keys' and the mouse's.
    static constexpr const char* kPadHint = "LoadSaveScreen_PadHint";
    static constexpr const char* kBackupPadHint = "LoadSaveScreen_BackupPadHint";
    static constexpr const char* kDeleteHint = "LoadSaveScreen_DeleteHint";

    // `showBackups` lists the current profile's backups instead of every save.
    explicit LoadSaveScreen(bool showBackups);
    // Waits for the jobs.
    ~LoadSaveScreen() override;

    const char* GetName() const override { return "LoadSaveScreen"; }
    // Stops the summary job, waits for both jobs, starts the world, then leaves as a menu.
    void OnExit() override;
    // The menu's update, the spinner following the summary job, the page arrows' fades and the
    // hints of the device in use.
    void Update(float dt, PlayerManager* players) override;
    // Delete over a save button, the filter's typing, Enter or pad A on the selection, and
    // Shift-click for a reveal; then the menu's own input.
    bool HandleInput(InputHandler* input, float dt) override;
    void ExitScreen() override;
    // Builds the picker: stops the world, lists the saves, makes the components, reads
    // "GUI/LoadSaveScreen.sjson", lays the list out and starts the summary job.
    void Init(ScreenManager* manager, const char* name) override;
    // False when Space went down (a space belongs to the filter), else the Select control.
    bool IsConfirmPressed(InputHandler* input) override;

    // Lists the device's saves as buttons (SetupSaveButtons).
    void SetupSaveButtons();
    // Sorts, filters and places the buttons on page 0 and queues the clean-up.
    void SortAndLayout();
    void NextPage();
    void PreviousPage();
    // The sort buttons: the other order, or the other direction when the order is already theirs.
    void SortAlphabetical();
    void SortChronological();
    GUIComponentButton* GetFirstEnabledSaveButton() const;
    // Delete over a save button: the file goes through the device and its button hides (the
    // counts stay until the next sort). Nothing over any other component.
    void DeleteUnderPointer();
    // After an edit of the filter: the list sorted and laid out again, and the cursor (with the
    // mouse left) on the first save that shows.
    void OnFilterEdited(InputHandler* input);
    void ShowSaveInfo(GUIComponent* button);
    void HideSaveInfo();
    // A reveal of the file while Shift was held for the click, else the selected save is loaded.
    void OnSaveButtonPressed(GUIComponent* button);
    // Normal mode: the dev load of the button's save. Backup mode: the question kRestoreQuestion,
    // opening on its cancel answer (which keeps the profile's save); its confirm answer restores
    // the bytes the backup's caption was read from over the profile's save, which is then loaded
    // (a restore that fails shows kRestoreFailedMessage and leaves the picker open). One question
    // at a time.
    void LoadSelectedSave(GUIComponent* button);
    // Shown and enabled when its screen bounds lie inside the picture (the design screen between
    // the letterbox bars), hidden and disabled otherwise.
    static void ShowIfOnScreen(GUIComponent* button);
    int32_t GetLastPage() const { return GetLastPage(mNumVisibleSaves, mSavesPerPage); }
    // Waits for the summary and clean-up jobs queued so far.
    void WaitForJobs();
    // Once the summary job is done (waited for here), the clean-up that could not act while it
    // read is queued again, once per picker; Update does the same when it sees the job done.
    void FinishSummaries();
    // The files the clean-up jobs of this picker deleted.
    int32_t GetDeletedCount() const { return mDeletedCount.load(); }

    // How a reveal reaches the desktop (OpenFolder by default); tools replace it to see the path.
    static std::function<void(const std::string& folder)> sOpenFolder;
    // A test seam: while set, sees "dev load <file>" and "restore backup <file>" as the picker
    // loads or restores.
    static std::function<void(const std::string& call)> sCallRecorder;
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
    // Pushes the picker listing the current profile's backups onto `manager` (nothing without one).
    static void OpenBackups(ScreenManager* manager);

    // One listed save: its file name and the caption "<date> - <name without extension>"; a
    // backup also carries the bytes its caption was read from, which a restore puts in place.
    struct Listing
    {
        std::string mFileName;
        std::string mCaption;
        std::shared_ptr<const std::string> mBytes;
    };
    // The saves of `device` in its listing order: "*.sav", or in backup mode `profileName`
    // followed by ".sav.bak*". Names holding ".v.sav" (validity markers) are left out, and so are
    // names holding ".v" whose file is below 10 bytes. A file without a summary gets one holding
    // its modification time and that time's "%D %R" text. Each backup is read once: one that is no
    // whole save of this version is left out, as is one holding the same save as a newer backup,
    // so no save is listed twice. Reports an assertion when AutoDeleteExtraDevSaves is clear and
    // MaxDevSaves files or more are listed. Nothing without a device.
    static std::vector<Listing> ListSaveFiles(IPlatformSaveDevice* device, bool showBackups,
                                              const std::string& profileName);
    // A backup's caption names what it holds, as the profile's slot names its save: the place
    // (in the player's language) and the save's time, "<place> - <time>".
    static std::string BackupCaption(const SaveInfo& summary, const DateTime& saveTime);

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

    int32_t mNumVisibleSaves = 0;
    int32_t mSavesPerPage = 0;
    int32_t mFilterCursor = 0;
    int32_t mPage = 0;
    bool mOpenInExplorer = false;
    bool mShowBackups = false;
    // In the current sort order; the screen owns them.
    std::vector<GUIComponentButton*> mSaveButtons;
    uint32_t mLoadInfosJob = 0;
    uint32_t mCleanupJob = 0;
    std::atomic<bool> mLoadInfosAllowed{false};
    std::atomic<bool> mCleanupBlocked{true};
    GUIComponentButton* mLeftArrow = nullptr;
    GUIComponentButton* mRightArrow = nullptr;
    GUIComponentTextBox* mFileFilter = nullptr;
    GUIComponentTextBox* mFileFilterHint = nullptr;
    GUIComponentTextBox* mDeleteHint = nullptr;
    GUIComponentTextBox* mOpenInWindowsHint = nullptr;
    GUIComponentButton* mAlphabeticalSortButton = nullptr;
    GUIComponentButton* mChronologicalSortButton = nullptr;
    GUIComponentAnimation* mLoadSpinner = nullptr;
    GUIComponentTextBox* mNotableSaveInfo = nullptr;
    // Shown in backup mode when there is no backup to offer.
    GUIComponentTextBox* mNoBackupsText = nullptr;

private:
    void QueueCleanup();
    void AskToRestoreBackup(const std::string& fileName);
    // The hints of the device in use: the pad's one line, or the keys' and the mouse's two.
    void ShowHintsOf(bool pad);
    // Leaves the picker and loads `fileName`, restored first over the profile's save when `backup`.
    void LoadSave(const std::string& fileName, bool backup);
    // Moves every save button by `dx` and shows those on screen that pass the filter.
    void MovePage(float dx);

    // The summary job is reading a file: the spinner fades in.
    std::atomic<bool> mReadingInfos{false};
    std::atomic<int32_t> mDeletedCount{0};
    std::vector<uint32_t> mCleanupJobs;
    bool mCleanupAfterSummariesQueued = false;
    // In backup mode, the bytes each listed backup was read from, by file name.
    std::unordered_map<std::string, std::shared_ptr<const std::string>> mBackupBytes;
    // Whether the hints show the pad's; unknown until the first update.
    std::optional<bool> mPadHintsShown;
};

// The developer screens' keys of a player's input (F2 and the right stick with D-pad up open and
// close the save picker), with DebugKeysEnabled. True when a screen was opened.
bool HandleDeveloperScreenKeys(InputHandler& input);

}  // namespace vel
