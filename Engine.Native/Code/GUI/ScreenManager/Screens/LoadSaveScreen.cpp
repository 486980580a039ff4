/*
 * Runs the developers' save picker and, in its second mode, the picker of a profile's backups.
 * ListSaveFiles turns the device's files into captioned listings, SetupSaveButtons makes a button
 * from each, and SortAndLayout sorts, filters and places them in columns that the page arrows
 * shift sideways. A load job then reads the saves' summaries into the static, mutex-guarded
 * mSaveInfos table, while clean-up jobs may delete old run saves. A chosen save passes through
 * LiveEditor::AttemptLeave to a developer load; a backup is first confirmed and written over the
 * profile's save. Jobs use the screen's members, so they are stopped through mLoadInfosAllowed and
 * waited for before the screen goes.
 */
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"

#include "Code/App.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/TextData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/CloudSaveDownloadDialog.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/StringExtensions.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Players/SaveFormat.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Linux/Code/ShellOpen.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vel
{

SaveInfoTable LoadSaveScreen::mSaveInfos;
std::function<void(const std::string& folder)> LoadSaveScreen::sOpenFolder = [](const std::string& folder) {
    if (sOpenFolder)
        sOpenFolder(folder);
};
std::function<void(const std::string& call)> LoadSaveScreen::sCallRecorder;

// Copies the entry out under the lock, so the caller works on a snapshot that a job can change or
// erase in the table meanwhile. When the name is missing, `out` keeps what it held.
bool SaveInfoTable::Find(const std::string& fileName, SaveInfo& out) const
{
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mEntries.find(fileName);
    if (it == mEntries.end())
        return false;
    out = it->second;
    return true;
}

bool SaveInfoTable::Contains(const std::string& fileName) const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mEntries.count(fileName) != 0;
}

// Leaves an existing entry as it is and answers false, because emplace does not overwrite. A
// caller that wants fresh values has to erase the name first, as ListSaveFiles does.
bool SaveInfoTable::Insert(const std::string& fileName, const SaveInfo& info)
{
    std::lock_guard<std::mutex> lock(mLock);
    return mEntries.emplace(fileName, info).second;
}

// The counterpart of Insert: it changes an entry that exists and never creates one.
// ReadSaveSummaries relies on this so that a late result cannot bring back an entry erased during
// the read.
bool SaveInfoTable::Replace(const std::string& fileName, const SaveInfo& info)
{
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mEntries.find(fileName);
    if (it == mEntries.end())
        return false;
    it->second = info;
    return true;
}

void SaveInfoTable::Erase(const std::string& fileName)
{
    std::lock_guard<std::mutex> lock(mLock);
    mEntries.erase(fileName);
}

void SaveInfoTable::Clear()
{
    // Declared before the lock, so it is destroyed after the lock is released: the old entries are
    // freed without holding up other threads.
    std::unordered_map<std::string, SaveInfo> empty;
    std::lock_guard<std::mutex> lock(mLock);
    mEntries.swap(empty);
}

size_t SaveInfoTable::Size() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mEntries.size();
}

namespace
{
constexpr int32_t kExtraDevSavesMargin = 20;
constexpr int32_t kMinMarkerBytes = 10;

std::string ToLower(std::string text)
{
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 would give where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool Holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The lower-cased display name of the text record `tag`; empty when there is none.
std::string TagDisplayName(const std::string& tag)
{
    const TextData* text = GameDataManager::GetTextData(tag.c_str());
    if (text == nullptr || text->DisplayName == nullptr)
        return std::string();
    return ToLower(text->DisplayName);
}

StringExtensions::StringList FilterWords(const std::string& filter)
{
    StringExtensions::StringList words;
    StringExtensions::Split(filter, words, ' ');
    return words;
}

// "%'d": the digits grouped by three with commas.
std::string GroupThousands(int32_t value)
{
    // Widened before the absolute value is taken, so that the lowest int32_t, which has no
    // positive counterpart in 32 bits, still comes out right.
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i)
    {
        // A comma goes in where the digits left are a multiple of three, but never in front. For
        // 1234567 that is at i = 1 (six left) and i = 4 (three left), giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return value < 0 ? "-" + grouped : grouped;
}

// Any name but the profile's own backups and saves, for the picker's clean-up.
bool IsRunSave(const std::string& fileName)
{
    // Both tests are case-sensitive and look anywhere in the name: "Run_12.sav" passes, while
    // "Profile1_Run.sav" and "run_12.sav" do not and so stay out of the clean-up.
    return Holds(fileName, "Run") && !Holds(fileName, "Profile");
}
}  // namespace

// Starts a developer load of a save by name, without needing an open picker. The work sits in the
// callback given to the leave step, so the name is captured by value and the picker is looked up
// when the callback runs, not when the load is asked for.
void LoadSaveScreen::LoadDevSave(const std::string& fileName)
{
    LiveEditor::AttemptLeave([fileName] {
        ScreenManager* screens = App::Exists() ? App::Instance()->GetScreenManager() : nullptr;
        if (GameScreen* picker = screens != nullptr ? screens->FindScreenByName("LoadSaveScreen") : nullptr)
            picker->ExitScreen();
        if (sCallRecorder)
            sCallRecorder("dev load " + fileName);
        // These options are set before the profile is saved and the load starts.
        // LastManualLoadName is also what LoadLastManualLoad repeats and what SortAndLayout
        // colours in the list.
        ConfigOptions::ResetRoomData = false;
        ConfigOptions::LastManualLoadName = fileName;
        ConfigOptions::DirectLoadSave = fileName;
        ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
        ScriptManager::StartDevLoad(fileName);
    });
}

void LoadSaveScreen::LoadLastManualLoad()
{
    const std::string name = ConfigOptions::LastManualLoadName;
    if (!name.empty())
        LoadDevSave(name);
}

// Opens the folder that holds `path`, or `path` itself when it is a directory. A path that is
// empty or does not exist is ignored.
void LoadSaveScreen::ShowInExplorer(const std::string& path)
{
    if (path.empty() || !FileSystem::Exists(path))
        return;
    std::string folder = path;
    if (!FileSystem::IsDirectory(folder))
    {
        const size_t slash = folder.find_last_of("/\\");
        // "saves/a.sav" gives "saves" and a bare "a.sav" gives ".". For "/a.sav" the slash is at
        // 0, so one character is kept and the root "/" is opened instead of an empty name.
        folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash == 0 ? 1 : slash);
    }
    if (sOpenFolder)
        sOpenFolder(folder);
}

void LoadSaveScreen::ClearSaveInfoCache()
{
    mSaveInfos.Clear();
}

std::string LoadSaveScreen::BackupCaption(const SaveInfo& summary, const DateTime& saveTime)
{
    // A location without a display name is shown by its raw identifier, so the caption still says
    // where the backup was made.
    const char* place = GameDataManager::GetDisplayName(summary.mLocation.c_str());
    return std::string(place != nullptr ? place : summary.mLocation.c_str()) + " - " +
           CloudSaveDownloadDialog::FormatSaveTime(saveTime);
}

namespace
{
// The backup's bytes, read whole from the device; false when it cannot be read.
bool ReadBackup(IPlatformSaveDevice* device, const std::string& profileName, const std::string& fileName,
                std::string& bytes)
{
    // Kept apart from the device's status: success needs both a good status and a callback that
    // ran and got as many bytes as it asked for.
    bool whole = false;
    const uint8_t status = device->Load(profileName, "", fileName, [&bytes, &whole](FileStream& stream) {
        // Counts from the stream's present position, so anything already consumed ahead of it is
        // not expected again.
        const int64_t size = stream.GetSize() - stream.Tell();
        bytes.assign(size > 0 ? static_cast<size_t>(size) : 0, '\0');
        whole = stream.Read(bytes.data(), bytes.size()) == bytes.size();
        return whole;
    });
    return status == kSaveResultOk && whole;
}

// Of backups holding the same save, only the newest is offered; the others leave the list.
void ListEachSaveOnce(std::vector<LoadSaveScreen::Listing>& listings, std::vector<DateTime>& times)
{
    // Compares the listings pairwise by their bytes and keeps `times` in step with `listings`,
    // index by index. Each listing must have its bytes, which holds because ListSaveFiles calls
    // this for backups alone and drops those it could not read.
    for (size_t i = 0; i < listings.size(); ++i)
    {
        for (size_t j = i + 1; j < listings.size();)
        {
            // `j` moves on here but not after an erase, since the erase slides the next listing
            // into slot `j`, where it still has to be compared.
            if (*listings[j].mBytes != *listings[i].mBytes)
            {
                ++j;
                continue;
            }
            // On equal times the one listed first stays. With times 10 at i and 12 at j, i is the
            // older: the two are swapped, so slot i holds 12, and slot j is erased.
            const size_t older = times[j] > times[i] ? i : j;
            VEL_LOG(kLogInfo, "The backup %s holds the same save as %s; it is not listed twice",
                    listings[older].mFileName.c_str(), listings[older == i ? j : i].mFileName.c_str());
            if (older == i)
            {
                std::swap(listings[i], listings[j]);
                std::swap(times[i], times[j]);
            }
            listings.erase(listings.begin() + static_cast<std::ptrdiff_t>(j));
            times.erase(times.begin() + static_cast<std::ptrdiff_t>(j));
        }
    }
}
}  // namespace

// Builds the picker's rows in the device's order; sorting comes later. Both modes leave the file's
// modified time in mSaveInfos, but only backups are opened here and carry their bytes, because the
// ordinary saves' summaries are left to ReadSaveSummaries.
std::vector<LoadSaveScreen::Listing> LoadSaveScreen::ListSaveFiles(IPlatformSaveDevice* device, bool showBackups,
                                                                   const std::string& profileName)
{
    std::vector<Listing> listings;
    if (device == nullptr)
        return listings;
    const std::string pattern = showBackups ? profileName + ".sav.bak*" : std::string("*.sav");
    const std::vector<std::string> names = device->ListFiles("", "", pattern);
    if (!ConfigOptions::AutoDeleteExtraDevSaves && static_cast<int64_t>(names.size()) >= ConfigOptions::MaxDevSaves)
    {
        VEL_ASSERT_FAIL_MSG("You have over %d save files in your \\Saved Games\\Orvane II\\ folder.  It is recommended "
                            "you delete old dev saves or this screen will keep getting slower!",
                            static_cast<int32_t>(ConfigOptions::MaxDevSaves));
    }
    std::vector<DateTime> times;
    for (const std::string& name : names)
    {
        // Names holding ".v.sav" are left out whatever their size. Other names holding ".v" are
        // left out below ten bytes: a "Run.v2.sav" of 9 bytes is skipped and one of 10 is listed.
        if (Holds(name, ".v.sav"))
            continue;
        if (Holds(name, ".v") && PlatformFile::GetFileSize(kUserDataResourceDirectory, name) < kMinMarkerBytes)
            continue;
        Listing listing;
        listing.mFileName = name;
        SaveInfo summary;
        DateTime saveTime;
        if (showBackups)
        {
            // Read once: the bytes that name the backup are the bytes a restore puts in place.
            auto bytes = std::make_shared<std::string>();
            if (!ReadBackup(device, profileName, name, *bytes) ||
                !ProgressManager::ReadSaveInfoOfBytes(name, *bytes, summary, saveTime))
            {
                VEL_LOG(kLogWarning, "The backup %s does not read as a save; it is not offered", name.c_str());
                continue;
            }
            listing.mBytes = std::move(bytes);
        }
        SaveInfo info;
        // A backup's time is read afresh: the device rewrites backups without the table hearing of it.
        if (showBackups || !mSaveInfos.Find(name, info))
        {
            // Insert does not overwrite, so an old entry has to go first. The new entry starts
            // without tags, which makes ReadSaveSummaries read the file's summary again.
            mSaveInfos.Erase(name);
            info.mTime = device->GetModifiedTime("", "", name);
            char text[100];
            info.mTime.Format("%D %R", text, sizeof(text));
            info.mTimeText = text;
            mSaveInfos.Insert(name, info);
        }
        // A backup's caption shows the time stored in the save, while an ordinary save's shows the
        // file's modified time. The two can differ.
        listing.mCaption = showBackups ? BackupCaption(summary, saveTime)
                                       : info.mTimeText + " - " + PlatformFile::GetFileNameWithoutExtension(name);
        listings.push_back(std::move(listing));
        // Pushed together with the listing, past the last `continue`, so the two vectors keep
        // matching indices. This is the file's modified time, and it decides which of two equal
        // backups is the newest.
        times.push_back(info.mTime);
    }
    if (showBackups)
        ListEachSaveOnce(listings, times);
    return listings;
}

bool LoadSaveScreen::IsAlphabeticalSort()
{
    return ConfigOptions::LoadSaveScreenSortType == "Alphabetical";
}

// Orders names in place by the sort options, either by text or by the times in mSaveInfos. The
// result holds the same names as the input, which SortAndLayout needs to find a button for each.
void LoadSaveScreen::SortSaveFiles(std::vector<std::string>& fileNames)
{
    const bool reverse = ConfigOptions::LoadSaveScreenSortReverse;
    if (IsAlphabeticalSort())
    {
        // Reversing swaps the operands instead of negating the result, so equal names still
        // compare as false both ways, as std::stable_sort requires. The comparison goes by
        // character code: "Run_B" comes before "Run_a".
        std::stable_sort(fileNames.begin(), fileNames.end(),
                         [reverse](const std::string& a, const std::string& b) { return reverse ? b < a : a < b; });
        return;
    }
    // The times are taken once, so that an entry the progress manager erases meanwhile cannot
    // change the order halfway through the sort.
    std::vector<std::pair<DateTime, std::string>> timed;
    timed.reserve(fileNames.size());
    for (std::string& name : fileNames)
    {
        SaveInfo info;
        if (!mSaveInfos.Find(name, info))
        {
            // A name without an entry is reported but still sorted, under a default time. Dropping
            // it would leave `timed` shorter than `fileNames`, and the write-back below would
            // leave emptied names at the end.
            VEL_ASSERT_FAIL_MSG("saveInfo1It != LoadSaveScreen::mSaveInfos.end() && saveInfo2It != "
                                "LoadSaveScreen::mSaveInfos.end() && \"Unable to find save infos to compare\"");
            info.mTime = DateTime();
        }
        timed.emplace_back(info.mTime, std::move(name));
    }
    // Without reverse the oldest save comes first; with it the newest does. The clean-up depends
    // on the latter, as it deletes from the end of the list.
    std::stable_sort(timed.begin(), timed.end(), [reverse](const auto& a, const auto& b) {
        return reverse ? b.first < a.first : a.first < b.first;
    });
    for (size_t i = 0; i < timed.size(); ++i)
        fileNames[i] = std::move(timed[i].second);
}

// Every word of the filter has to be found, ignoring case, in the file name or in one of the
// save's tags or their display names. For "run ice", "Run_01.sav" supplies "run" and a tag has to
// supply "ice". A save whose summary is not read yet has no tags and is judged by its name.
bool LoadSaveScreen::MatchesFilter(const std::string& fileName, const std::string& filter)
{
    if (filter.empty())
        return true;
    const std::string name = ToLower(fileName);
    const std::string whole = ToLower(filter);
    SaveInfo info;
    const bool hasInfo = mSaveInfos.Find(fileName, info);
    for (const std::string& word : FilterWords(whole))
    {
        if (Holds(name, word))
            continue;
        bool found = false;
        if (hasInfo)
        {
            for (const std::string& tag : info.mTags)
            {
                const std::string display = TagDisplayName(tag);
                // A display name holding the whole filter also holds each of its words, so the
                // remaining words need no check of their own.
                if (!display.empty() && Holds(display, whole))
                    return true;
                if (Holds(ToLower(tag), word) || (!display.empty() && Holds(display, word)))
                {
                    found = true;
                    break;
                }
            }
        }
        if (!found)
            return false;
    }
    return true;
}

// Builds the text shown for the save under the pointer, or nothing when the table does not know
// the file. Tags appear as stored, not by display name, although both are searched for the
// filter's words.
std::string LoadSaveScreen::FormatSaveInfo(const std::string& fileName, const std::string& filter)
{
    SaveInfo info;
    if (fileName.empty() || !mSaveInfos.Find(fileName, info))
        return std::string();
    const StringExtensions::StringList words = FilterWords(ToLower(filter));
    // The line breaks are written as a backslash and an "n" within the string, not as newline
    // characters.
    std::string text = "Save Info:";
    text += info.mDebugToolsUsed ? " \\n Used Cheats" : " \\n No Cheats";
    text += " \\n " + GroupThousands(info.mSpentShrinePoints) + " Heat";
    for (const std::string& tag : info.mTags)
    {
        const std::string lowerTag = ToLower(tag);
        const std::string display = TagDisplayName(tag);
        bool matched = false;
        for (const std::string& word : words)
        {
            // One matching word is enough to mark a tag, whereas MatchesFilter wants all the words
            // found before it shows the save.
            if (Holds(lowerTag, word) || (!display.empty() && Holds(display, word)))
            {
                matched = true;
                break;
            }
        }
        text += " \\n ";
        if (matched)
            text += "{#RareFormat}";
        text += tag;
    }
    return text;
}

// Fills columns from top to bottom, starting a new one when the next place would pass kSafeBottom.
// `savesPerPage` counts the places left of kSafeRight, so a list too short to fill the first page
// gives just its own length.
std::vector<Vector2> LoadSaveScreen::PlaceSaveButtons(size_t count, Vector2 start, Vector2 spacing,
                                                      int32_t& savesPerPage)
{
    std::vector<Vector2> places;
    places.reserve(count);
    savesPerPage = 0;
    Vector2 place = start;
    for (size_t i = 0; i < count; ++i)
    {
        places.push_back(place);
        if (place.x < kSafeRight)
            ++savesPerPage;
        place.y += spacing.y;
        // The test is strict and follows the step, so a place exactly at the bottom is still used.
        // With a start of 100, steps of 300 and a bottom of 1000, a column holds 100, 400, 700 and
        // 1000; 1300 starts the next.
        if (place.y > kSafeBottom)
        {
            place.x += spacing.x;
            place.y = start.y;
        }
    }
    return places;
}

int32_t LoadSaveScreen::GetLastPage(int32_t visibleSaves, int32_t savesPerPage)
{
    // The index counts from 0: with 20 saves a page, 40 saves give 39 / 20 = 1 and 41 give 40 / 20
    // = 2. A page size of 0 answers 1 and is never divided by.
    return savesPerPage > 0 ? (visibleSaves - 1) / savesPerPage : 1;
}

// Runs on a load worker and fills in the summaries of listed saves one file at a time. `allowed`
// is looked at between files, so clearing it ends the job after the file in hand. `reading` goes
// up at the first real read and comes down on every way out, which drives the spinner.
void LoadSaveScreen::ReadSaveSummaries(const std::vector<std::string>& fileNames, IPlatformSaveDevice* device,
                                       const std::string& profileName, const std::atomic<bool>& allowed,
                                       std::atomic<bool>& reading)
{
    for (const std::string& name : fileNames)
    {
        if (!allowed.load())
            break;
        SaveInfo info;
        if (!mSaveInfos.Find(name, info))
        {
            VEL_LOG(kLogError, "Save button does not exist");
            VEL_ASSERT_FAIL_MSG("Save button does not exist");
            continue;
        }
        // Tags mark an entry as already read, so opening the picker again does not read it twice.
        // A save whose summary has no tags is read on each opening.
        if (!info.mTags.empty())
            continue;
        reading.store(true);
        const DateTime listedTime = info.mTime;
        const std::string listedText = info.mTimeText;
        DateTime saveTime;
        ProgressManager::GetSaveInfo(profileName, name, device, info, saveTime);
        // The listed time and its text are put back over whatever the summary brought, because the
        // list is sorted and captioned by them and must not change order when a summary arrives.
        info.mTime = listedTime;
        info.mTimeText = listedText;
        // An entry erased while the file was read belongs to a rewritten file: it stays unread.
        mSaveInfos.Replace(name, info);
    }
    reading.store(false);
}

// The clean-up takes the end of the list for the oldest saves, which is true only when the list is
// sorted by time with the newest first. In any other order it stays off.
bool LoadSaveScreen::IsCleanupEnabled()
{
    return ConfigOptions::AutoDeleteExtraDevSaves && ConfigOptions::LoadSaveScreenSortType == "Chronological" &&
           ConfigOptions::LoadSaveScreenSortReverse;
}

int32_t LoadSaveScreen::DeleteExtraDevSaves(const std::vector<std::string>& sortedFileNames, bool enabled,
                                            int32_t maxDevSaves, IPlatformSaveDevice* device,
                                            const std::atomic<bool>& allowed, std::atomic<bool>& blocked)
{
    // Takes the single turn that a cleared flag offers, even when the checks below then find
    // nothing to do. The summary job clears the flag when it ends, so one clean-up can act after
    // the summaries are read, and calls before or after it return 0.
    if (blocked.exchange(true))
        return 0;
    const int32_t count = static_cast<int32_t>(sortedFileNames.size());
    if (device == nullptr || !enabled || count <= maxDevSaves)
        return 0;
    const int32_t limit = maxDevSaves;
    // Looks past the limit by the margin, so that one pass makes room for new saves. With 110
    // saves and a limit of 100 it considers the last 30; if all can be deleted, 80 remain. The
    // outer minimum keeps the index within the list when the limit is below the margin.
    const int32_t considered = std::min(count, count - limit + kExtraDevSavesMargin);
    int32_t deleted = 0;
    for (int32_t i = 1; i <= considered; ++i)
    {
        if (!allowed.load())
            break;
        // i = 1 is the last name, the oldest one, and the walk goes towards newer saves. Names
        // skipped below still use up a place, so fewer files than considered may be deleted.
        const std::string& name = sortedFileNames[static_cast<size_t>(count - i)];
        // A name without a summary had no time to sort by, so it is not known to be old.
        if (!IsRunSave(name) || !mSaveInfos.Contains(name))
            continue;
        bool gone = false;
        // The callback writes to the local `gone`, so this relies on the change being finished
        // when the call returns. Only deletions the device reports as done are counted.
        ProgressManager::ChangeInWriteOrder("", name, [device, &name, &gone] { gone = device->Delete("", "", name); });
        if (gone)
            ++deleted;
    }
    return deleted;
}

// --- The screen ---

namespace
{
namespace Key = KeyboardButtonId;
namespace Pad = GamepadButtonId;
constexpr float kArrowFadeSeconds = 0.2f;
constexpr float kSpinnerFadeSeconds = 0.2f;
constexpr const char* kSaveButtonName = "saveButton";
constexpr const char* kSaveButtonComponentName = "SaveFileButton";

// Puts the chosen backup's bytes in place of the profile's save, on the save worker (waited for,
// as the device's own restore of ".bak" is); the device keeps the save they replace as the newest
// backup. A temporary save of the profile (the run given up or left behind) would be newer than
// the backup and win Continue, so it takes the backup's bytes too, as a save through the device,
// whose own backup keeps the temporary save it replaces. Each file is changed in its write order:
// a save of it still queued lands first, never over the restored backup. False when the profile's
// save was left as it was.
bool RestoreBackupOver(const std::string& backup, const std::string& bytes, const std::string& profile)
{
    IPlatformSaveDevice* device = sDevSaveDevice;
    if (device == nullptr)
        return false;
    const std::string save = profile + sSaveExtension;
    const std::string temp = profile + ProgressManager::kTempSaveSuffix + sSaveExtension;
    VEL_LOG(kLogInfo, "Restoring backup: %s", backup.c_str());
    // Starts as "no result", so a restore that never runs counts as a failure and not as success.
    uint8_t restored = kSaveResultNone;
    ProgressManager::ChangeInWriteOrder("", save, [device, &profile, &save, &backup, &bytes, &restored] {
        restored = device->RestoreChosenBackup(profile, "", save, backup, bytes);
    });
    if (restored != kSaveResultOk)
    {
        VEL_LOG(kLogError, "Could not restore %s from %s", save.c_str(), backup.c_str());
        return false;
    }
    ProgressManager::ChangeInWriteOrder("", temp, [device, &profile, &temp, &backup, &bytes] {
        // The temporary save is replaced, never created: a profile without one keeps just its
        // restored save.
        if (!device->Exists(profile, "", temp))
            return;
        // A failure here is logged but does not turn the answer to false, since by now the
        // profile's own save already holds the backup.
        if (device->Save(profile, "", temp, "", [&bytes](FileStream& stream) {
                return stream.Write(bytes.data(), bytes.size()) == bytes.size();
            }) != kSaveResultOk)
            VEL_LOG(kLogError, "%s could not take the restored backup %s", temp.c_str(), backup.c_str());
    });
    return true;
}

// The buttons carry their file names in mTag. Copying them in list order gives the jobs something
// to work on that does not depend on the buttons.
std::vector<std::string> FileNamesOf(const std::vector<GUIComponentButton*>& buttons)
{
    std::vector<std::string> names;
    names.reserve(buttons.size());
    for (const GUIComponentButton* button : buttons)
        names.push_back(button->mTag);
    return names;
}
}  // namespace

LoadSaveScreen::LoadSaveScreen(bool showBackups) : MenuScreen(kScreenType), mShowBackups(showBackups)
{
    mBlocksInputBelow = true;
}

LoadSaveScreen::~LoadSaveScreen()
{
    // The jobs hold copies of the names, never the buttons; still, none may run once they go.
    WaitForJobs();
}

// Blocks until the summary job and all queued clean-ups are done. It does not ask them to stop, so
// callers that want a short wait clear mLoadInfosAllowed first. It can be called repeatedly: the
// clean-up jobs are forgotten after the wait, and a job number of 0 means that none was started.
void LoadSaveScreen::WaitForJobs()
{
    if (mLoadInfosJob != 0)
        LoadTaskScheduler.Wait(mLoadInfosJob);
    for (uint32_t job : mCleanupJobs)
        LoadTaskScheduler.Wait(job);
    mCleanupJobs.clear();
}

// Gives the clean-up its turn once the summaries are in. It acts a single time per screen and does
// nothing for backups.
void LoadSaveScreen::FinishSummaries()
{
    if (mShowBackups || mCleanupAfterSummariesQueued)
        return;
    // The summary job unblocks the clean-up as its last step, so waiting for it makes sure that
    // the clean-up queued below finds the flag cleared.
    if (mLoadInfosJob != 0)
        LoadTaskScheduler.Wait(mLoadInfosJob);
    mCleanupAfterSummariesQueued = true;
    // When the screen is already leaving, permission has been withdrawn and no new job is started
    // for it.
    if (mLoadInfosAllowed.load())
        QueueCleanup();
}

// Builds the picker in a fixed order: buttons and controls are made, the layout file is read into
// them, the stored filter is put back, and then the list is sorted and placed. The summary job
// starts last, as it takes the names from the sorted buttons.
void LoadSaveScreen::Init(ScreenManager* manager, const char* name)
{
    MenuScreen::Init(manager, name);
    CreateBack();
    CreateBackground(std::string());
    CreateTitleText();

    // Paired with the Start in OnExit, so the game stands still while the picker is open.
    if (World* world = World::Instance())
        world->Stop();
    ConfigOptions::FastForward = false;

    // The buttons have to exist before LoadFromFile, because SortAndLayout takes its starting
    // place and spacing from the layout values read into them.
    SetupSaveButtons();
    if (!mSaveButtons.empty() && !ConfigOptions::UseMouse)
        SelectComponent(mSaveButtons.front());

    CreatePickerControls(
        mLeftArrow, mRightArrow, mFileFilter, mFileFilterHint, [this] { PreviousPage(); }, [this] { NextPage(); });
    AddMemberComponent(mDeleteHint, new GUIComponentTextBox(), "mDeleteHint", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mOpenInWindowsHint, new GUIComponentTextBox(), "mOpenInWindowsHint", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mAlphabeticalSortButton, new GUIComponentButton(this), "mAlphabeticalSortButton",
                       TYPE_GUI_BUTTON);
    mAlphabeticalSortButton->mPressedCallbacks.push_back([this] { SortAlphabetical(); });
    AddMemberComponent(mChronologicalSortButton, new GUIComponentButton(this), "mChronologicalSortButton",
                       TYPE_GUI_BUTTON);
    mChronologicalSortButton->mPressedCallbacks.push_back([this] { SortChronological(); });
    AddMemberComponent(mLoadSpinner, new GUIComponentAnimation(), "mLoadSpinner", TYPE_GUI_ANIMATION);
    AddMemberComponent(mNotableSaveInfo, new GUIComponentTextBox(), "mNotableSaveInfo", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mNoBackupsText, new GUIComponentTextBox(), "mNoBackupsText", TYPE_GUI_TEXT_BOX);

    LoadFromFile(kLayoutFile);
    PlaceInPicture();

    // Has to come before SortAndLayout, which copies the box's text back into the option; an empty
    // box would wipe the filter kept from the last time.
    if (!ConfigOptions::LoadSaveScreenFilter.empty())
        mFileFilter->SetText(ConfigOptions::LoadSaveScreenFilter.c_str());
    // The cursor starts behind the restored text, so typing goes on where it ended.
    mFilterCursor = static_cast<int32_t>(mFileFilter->GetText().size());

    SortAndLayout();

    if (!mShowBackups)
    {
        // Set before the job is submitted: the job checks it ahead of its first file and would
        // otherwise read nothing.
        mLoadInfosAllowed.store(true);
        // Names and profile are copied for the job, so sorting the buttons or changing the profile
        // while it runs does not disturb it.
        const std::vector<std::string> names = FileNamesOf(mSaveButtons);
        const std::string profile = ProfileManager::sCurrentProfileName;
        mLoadInfosJob = LoadTaskScheduler.Submit([this, names, profile] {
            ReadSaveSummaries(names, sDevSaveDevice, profile, mLoadInfosAllowed, mReadingInfos);
            mCleanupBlocked.store(false);
        });
    }

    mLoadSpinner->mOpacity = 0.0f;
    mLoadSpinner->mTargetOpacity = 0.0f;

    if (mShowBackups)
    {
        // Backups are neither sorted by choice nor filtered nor given save details, so the
        // controls for these are made as usual and then hidden.
        for (GUIComponent* component : std::initializer_list<GUIComponent*>{
                 mChronologicalSortButton, mAlphabeticalSortButton, mFileFilter, mFileFilterHint, mNotableSaveInfo})
            component->HideAndDisable();
    }
    // Without a backup there are no pages to turn nor backups to act on: the picker says why it is
    // empty, and its Cancel is all there is to press.
    const bool noBackups = mShowBackups && mSaveButtons.empty();
    for (GUIComponent* component :
         std::initializer_list<GUIComponent*>{mLeftArrow, mRightArrow, mDeleteHint, mOpenInWindowsHint})
        if (noBackups)
            component->HideAndDisable();
    if (!noBackups)
        mNoBackupsText->HideAndDisable();
    // Opens on the first save shown, so the first Enter or A chooses it.
    GUIComponentButton* first = GetFirstEnabledSaveButton();
    TakeFocus(first != nullptr ? static_cast<GUIComponent*>(first) : mCancelButton);
}

// Makes one button per listed file, named by its mTag, which is the key used later to sort, load,
// delete or restore it. Without a save device the list stays empty.
void LoadSaveScreen::SetupSaveButtons()
{
    if (sDevSaveDevice == nullptr)
        return;
    for (const Listing& listing : ListSaveFiles(sDevSaveDevice, mShowBackups, ProfileManager::sCurrentProfileName))
    {
        // Every save button takes the layout's one "saveButton" record.
        auto* button = AddSharedRecordComponent(new GUIComponentButton(this), kSaveButtonName);
        button->mData.Name = kSaveButtonComponentName;
        button->mTag = listing.mFileName;
        button->mPressedComponentCallbacks.push_back([this](GUIComponent* pressed) { OnSaveButtonPressed(pressed); });
        button->SetText(listing.mCaption.c_str());
        // Shares the bytes read during listing, so a restore writes exactly the content that the
        // caption describes, even if the file has changed since.
        if (listing.mBytes != nullptr)
            mBackupBytes[listing.mFileName] = listing.mBytes;
        if (!mShowBackups)
        {
            // Save details are wired up in the developer mode alone; in the backup mode the box
            // that shows them is hidden.
            button->mMouseOverCallbacks.push_back([this](GUIComponent* over) { ShowSaveInfo(over); });
            button->mMouseOffCallbacks.push_back([this](GUIComponent*) { HideSaveInfo(); });
        }
        mSaveButtons.push_back(button);
    }
}

// Shows a button only when it lies wholly within the picture, edges included; one that sticks out
// on any side is hidden and cannot be pressed. This is how paging works, so the button's position
// has to be set before the call.
void LoadSaveScreen::ShowIfOnScreen(GUIComponent* button)
{
    const Rectangle bounds = button->GetScreenBounds();
    const Vector2 picture = Resolution::sDesignOffset;
    const bool inside = bounds.x >= picture.x && bounds.y >= picture.y &&
                        bounds.x + bounds.width <= picture.x + kScreenWidth &&
                        bounds.y + bounds.height <= picture.y + kScreenHeight;
    if (inside)
        button->ShowAndEnable();
    else
        button->HideAndDisable();
}

// Rebuilds the whole list after opening, a change of order or an edit of the filter, and returns
// to page 0. Buttons are given absolute places, which undoes any shift by MovePage. With no
// buttons it stops after the filter hint.
void LoadSaveScreen::SortAndLayout()
{
    UpdateFilterHint(mFileFilter, mFileFilterHint);
    if (mSaveButtons.empty())
        return;
    mPage = 0;
    // The list stands in the picture, which the letterbox bars move off the window's corner.
    const Vector2 picture = Resolution::sDesignOffset;
    // The buttons share one layout record, so the place is the same whichever button is in front
    // after earlier sorts.
    const Vector2 start = Vector2(mSaveButtons.front()->mData.X, mSaveButtons.front()->mData.Y) + picture;

    std::vector<std::string> names = FileNamesOf(mSaveButtons);
    SortSaveFiles(names);
    std::vector<GUIComponentButton*> sorted;
    sorted.reserve(mSaveButtons.size());
    for (const std::string& name : names)
    {
        auto found = std::find_if(mSaveButtons.begin(), mSaveButtons.end(),
                                  [&](const GUIComponentButton* button) { return button->mTag == name; });
        sorted.push_back(*found);
        // Taking the found button out of the old list means that two buttons with the same name
        // are each moved once, instead of the first being taken twice.
        mSaveButtons.erase(found);
    }
    mSaveButtons = std::move(sorted);

    GUIComponentButton* active = IsAlphabeticalSort() ? mAlphabeticalSortButton : mChronologicalSortButton;
    GUIComponentButton* inactive = IsAlphabeticalSort() ? mChronologicalSortButton : mAlphabeticalSortButton;
    if (active != nullptr && inactive != nullptr)
    {
        active->SetTextColor(Color(kActiveSortColor));
        inactive->SetTextColor(Color(kInactiveSortColor));
        active->RefreshText();
        // " v" marks the reversed order and " ^" the plain one, so by time " v" means the newest
        // first.
        active->AppendText(ConfigOptions::LoadSaveScreenSortReverse ? " v" : " ^");
    }

    // Keeps the typed text in the options, where MovePage and the save details read it and from
    // which the next opening restores it.
    if (mFileFilter != nullptr)
        ConfigOptions::LoadSaveScreenFilter = mFileFilter->GetText();
    const std::string filter = ConfigOptions::LoadSaveScreenFilter;

    mNumVisibleSaves = 0;
    mSavesPerPage = 0;
    Vector2 place = start;
    // The same walk as in PlaceSaveButtons, but hidden saves take no place, each button brings its
    // own spacing, and both limits move with the picture's offset.
    for (GUIComponentButton* button : mSaveButtons)
    {
        if (!MatchesFilter(button->mTag, filter))
        {
            button->HideAndDisable();
            continue;
        }
        if (button->mTag == ConfigOptions::LastManualLoadName)
            button->SetTextColor(Color(kLastManualLoadColor));
        ++mNumVisibleSaves;
        button->SetPosition(place);
        ShowIfOnScreen(button);
        if (place.x < kSafeRight + picture.x)
            ++mSavesPerPage;
        place.y += button->mData.SpacingY;
        if (place.y > kSafeBottom + picture.y)
        {
            place.x += button->mData.SpacingX;
            place.y = start.y;
        }
    }
    // The details mark the tags that match the filter, so the text under a resting pointer has to
    // be built again when the filter changes.
    if (mMouseOverComponent != nullptr)
        ShowSaveInfo(mMouseOverComponent);
    QueueCleanup();
}

// Hands a clean-up to the load workers. Names, switch and limit are taken now, on the calling
// thread, so the job works on one consistent state even if the options change before it runs.
void LoadSaveScreen::QueueCleanup()
{
    const std::vector<std::string> names = FileNamesOf(mSaveButtons);
    const bool enabled = IsCleanupEnabled();
    const int32_t maxDevSaves = ConfigOptions::MaxDevSaves;
    mCleanupJob = LoadTaskScheduler.Submit([this, names, enabled, maxDevSaves] {
        mDeletedCount.fetch_add(
            DeleteExtraDevSaves(names, enabled, maxDevSaves, sDevSaveDevice, mLoadInfosAllowed, mCleanupBlocked));
    });
    if (mCleanupJob != 0)
        mCleanupJobs.push_back(mCleanupJob);
}

// Shifts all the buttons, hidden ones too, so that they keep their distances and a later turn back
// puts them where they were. What then lies in the picture and matches the filter is shown.
void LoadSaveScreen::MovePage(float dx)
{
    const std::string filter = ConfigOptions::LoadSaveScreenFilter;
    for (GUIComponentButton* button : mSaveButtons)
    {
        button->SetPosition(Vector2(button->mPosition.x + dx, button->mPosition.y));
        if (MatchesFilter(button->mTag, filter))
            ShowIfOnScreen(button);
        else
            button->HideAndDisable();
    }
}

void LoadSaveScreen::NextPage()
{
    // Stops at the last page, so mPage and the total shift stay in step: after n pages the list
    // stands n * kPageWidth to the left of its first place.
    if (mPage >= GetLastPage())
        return;
    ++mPage;
    MovePage(-kPageWidth);
}

void LoadSaveScreen::PreviousPage()
{
    if (mPage <= 0)
        return;
    --mPage;
    MovePage(kPageWidth);
}

// Pressing the active order turns its direction round. Coming from the other order changes the
// type and keeps the direction, so a reversed list by time becomes a reversed list by name.
void LoadSaveScreen::SortAlphabetical()
{
    if (ConfigOptions::LoadSaveScreenSortType == "Alphabetical")
        ConfigOptions::LoadSaveScreenSortReverse = !ConfigOptions::LoadSaveScreenSortReverse;
    else
        ConfigOptions::LoadSaveScreenSortType = "Alphabetical";
    SortAndLayout();
}

void LoadSaveScreen::SortChronological()
{
    if (ConfigOptions::LoadSaveScreenSortType == "Chronological")
        ConfigOptions::LoadSaveScreenSortReverse = !ConfigOptions::LoadSaveScreenSortReverse;
    else
        ConfigOptions::LoadSaveScreenSortType = "Chronological";
    SortAndLayout();
}

GUIComponentButton* LoadSaveScreen::GetFirstEnabledSaveButton() const
{
    for (GUIComponentButton* button : mSaveButtons)
    {
        if (button->mIsEnabled)
            return button;
    }
    return nullptr;
}

void LoadSaveScreen::ShowSaveInfo(GUIComponent* button)
{
    // Leaves the present text alone when the component is no listed save, for example an arrow
    // without a tag.
    if (button == nullptr || mNotableSaveInfo == nullptr || button->mTag.empty() || !mSaveInfos.Contains(button->mTag))
        return;
    const std::string text = FormatSaveInfo(button->mTag, ConfigOptions::LoadSaveScreenFilter);
    mNotableSaveInfo->SetText(text.c_str());
    mNotableSaveInfo->SetTargetOpacityFull();
    mNotableSaveInfo->Show();
}

void LoadSaveScreen::HideSaveInfo()
{
    if (mNotableSaveInfo != nullptr)
        mNotableSaveInfo->SetTargetOpacityZero();
}

bool LoadSaveScreen::IsConfirmPressed(InputHandler* input)
{
    // Space belongs to the filter, where it separates words, so it must not also choose the
    // selected save.
    if (input == nullptr || input->IsKeyPressed(Key::Space))
        return false;
    return input->IsSelectPressed();
}

// Handles the picker's own keys first and passes the input to the menu last. The order matters
// because the menu's handling can press a button, and OnSaveButtonPressed then reads the
// mOpenInExplorer flag set here.
bool LoadSaveScreen::HandleInput(InputHandler* input, float dt)
{
    mOpenInExplorer = false;
    if (input == nullptr)
        return MenuScreen::HandleInput(input, dt);
    if (input->IsKeyPressed(Key::Delete))
        DeleteUnderPointer();
    if (!mShowBackups && mFileFilter != nullptr &&
        Debug::HandleTextInput(*input, dt, *mFileFilter, mFilterCursor, true))
        OnFilterEdited(input);
    if (mSelectedComponent != nullptr)
    {
        // Runs while mOpenInExplorer is still false, so Enter or A loads the save even with Shift
        // held; only a Shift click reveals the file.
        if (input->IsKeyPressed(Key::Enter) || input->IsGamepadButtonPressed(Pad::A))
            mSelectedComponent->Press(mSelectedComponent->GetPosition());
        mOpenInExplorer = input->IsKeyDown(Key::LeftShift) && input->IsMouseButtonPressed(0);
    }
    return MenuScreen::HandleInput(input, dt);
}

void LoadSaveScreen::DeleteUnderPointer()
{
    GUIComponent* over = mMouseOverComponent;
    // The pointer may rest on an arrow or a sort button; unless it is one of the save buttons,
    // Delete does nothing.
    if (over == nullptr || std::find(mSaveButtons.begin(), mSaveButtons.end(), over) == mSaveButtons.end())
        return;
    if (IPlatformSaveDevice* device = sDevSaveDevice)
    {
        // After the writes of the file already queued, so that none of them puts it back.
        const std::string fileName = over->mTag;
        ProgressManager::ChangeInWriteOrder("", fileName, [device, &fileName] { device->Delete("", "", fileName); });
    }
    // Without its bytes the backup can no longer be restored: LoadSave returns early for it.
    mBackupBytes.erase(over->mTag);
    over->HideAndDisable();
}

void LoadSaveScreen::OnFilterEdited(InputHandler* input)
{
    SortAndLayout();
    GUIComponentButton* first = GetFirstEnabledSaveButton();
    if (first == nullptr)
        return;
    // Hands control from the mouse to the keys and puts the cursor on the first match, so typing
    // part of a name and pressing Enter is enough to load it.
    ConfigOptions::UseMouse = false;
    if (input != nullptr)
        input->mCursor.SetPosition(first->GetPosition());
}

void LoadSaveScreen::OnSaveButtonPressed(GUIComponent* button)
{
    if (button == nullptr)
        return;
    if (mOpenInExplorer)
    {
        std::string path = FileSystem::ResolvePath(PCSaveDevice::kSaveResourceDirectory, button->mTag);
        // Cuts overlong paths to the limit. ShowInExplorer then ignores the result if nothing
        // exists under the shortened path.
        if (path.size() > kMaxRevealPath)
            path.resize(kMaxRevealPath);
        ShowInExplorer(path);
        return;
    }
    // Loads the selected component, not the `button` passed in, which serves only for the reveal
    // above.
    if (mSelectedComponent != nullptr)
        LoadSelectedSave(mSelectedComponent);
}

void LoadSaveScreen::LoadSelectedSave(GUIComponent* button)
{
    if (button == nullptr || button->mTag.empty())
        return;
    // An ordinary save loads at once. A backup overwrites the profile's save, so it goes through a
    // question first.
    if (mShowBackups)
        AskToRestoreBackup(button->mTag);
    else
        LoadSave(button->mTag, false);
}

void LoadSaveScreen::AskToRestoreBackup(const std::string& fileName)
{
    ScreenManager* manager = mScreenManager;
    if (manager == nullptr)
        return;
    // One question at a time: a second press while one is open is dropped. A question that is
    // already leaving does not count, so the player can ask again straight away.
    if (const GameScreen* asked = manager->GetScreen(ExitConfirmDialog::kType); asked != nullptr && !asked->IsExiting())
        return;
    auto* question = VEL_NEW(ExitConfirmDialog, manager, "", 0.0f, true);
    question->SetMessage(kRestoreQuestion);
    // The picker is found again on the answer: it may have gone while the question stood.
    const auto picker = [manager] { return dynamic_cast<LoadSaveScreen*>(manager->GetScreen(kScreenType)); };
    question->mCancelButton->mPressedCallbacks.push_back([question, picker, fileName] {
        question->ExitScreen();
        if (LoadSaveScreen* screen = picker())
        {
            // Searched by name again, because the button may have left the list; then the focus
            // stays where it is.
            const auto kept = std::find_if(screen->mSaveButtons.begin(), screen->mSaveButtons.end(),
                                           [&fileName](const GUIComponentButton* b) { return b->mTag == fileName; });
            if (kept != screen->mSaveButtons.end())
                screen->TakeFocus(*kept);
        }
    });
    question->mConfirmButton->mPressedCallbacks.push_back([question, picker, fileName] {
        question->ExitScreen();
        if (LoadSaveScreen* screen = picker())
            screen->LoadSave(fileName, true);
    });
    manager->PushScreen(question);
}

// Loads a save or, with `backup` set, first restores the backup over the profile's save and loads
// that. The bytes are held by a shared pointer captured in the callback, so they stay alive even
// if the picker forgets them before the leave step runs.
void LoadSaveScreen::LoadSave(const std::string& fileName, bool backup)
{
    const auto found = mBackupBytes.find(fileName);
    const std::shared_ptr<const std::string> bytes = found != mBackupBytes.end() ? found->second : nullptr;
    if (backup && bytes == nullptr)
        return;
    LiveEditor::AttemptLeave([this, fileName, backup, bytes] {
        std::string loaded = fileName;
        if (backup)
        {
            const std::string profile = ProfileManager::sCurrentProfileName;
            if (sCallRecorder)
                sCallRecorder("restore backup " + fileName);
            // Restoring comes before the picker closes, so on failure the player gets the message
            // with the list still open and no load is started.
            if (!RestoreBackupOver(fileName, *bytes, profile))
            {
                if (mScreenManager != nullptr)
                    mScreenManager->PushScreen(VEL_NEW(MessageDialog, *mScreenManager, kRestoreFailedMessage));
                return;
            }
            // From here on the profile's save is what gets loaded, as it now holds the backup's
            // content; the backup file itself is not played.
            loaded = profile + sSaveExtension;
            // The backup is played again: a run given up or cleared before does not hide it.
            EndedRuns::Begin(profile);
        }
        // Has to precede the wait: leaving withdraws the jobs' permission, so they end after the
        // file in hand and not after the whole list.
        ExitScreen();
        // The summary job stops after its current file; the load never reads beside it.
        WaitForJobs();
        if (sCallRecorder)
            sCallRecorder("dev load " + loaded);
        ConfigOptions::ResetRoomData = false;
        ConfigOptions::LastManualLoadName = loaded;
        ConfigOptions::DirectLoadSave = loaded;
        ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
        ScriptManager::StartDevLoad(loaded);
    });
}

// Follows the jobs and the page each frame: it starts the clean-up that waits for the summaries,
// fades the spinner with mReadingInfos and shows an arrow while there is a page on its side.
void LoadSaveScreen::Update(float dt, PlayerManager* players)
{
    MenuScreen::Update(dt, players);
    // The clean-up queued while the summaries were read could not act; it gets its turn now.
    if (!mCleanupAfterSummariesQueued && !mShowBackups && mLoadInfosJob != 0 && LoadTaskScheduler.IsDone(mLoadInfosJob))
        FinishSummaries();
    if (mLoadSpinner != nullptr)
    {
        if (mReadingInfos.load())
            mLoadSpinner->FadeIn(kSpinnerFadeSeconds);
        else
            mLoadSpinner->FadeOut(kSpinnerFadeSeconds);
    }
    // An empty backup picker has its arrows and hints hidden by Init; going on would show some of
    // them again.
    if (mShowBackups && mSaveButtons.empty())
        return;
    ShowHintsOf(Controls::IsGamepadStyle());
    if (mLeftArrow != nullptr)
    {
        if (mPage > 0)
            mLeftArrow->FadeIn(kArrowFadeSeconds);
        else
            mLeftArrow->FadeOut(kArrowFadeSeconds);
    }
    if (mRightArrow != nullptr)
    {
        if (mPage < GetLastPage())
            mRightArrow->FadeIn(kArrowFadeSeconds);
        else
            mRightArrow->FadeOut(kArrowFadeSeconds);
    }
}

void LoadSaveScreen::ShowHintsOf(bool pad)
{
    // Called each frame but acts only when the input style changes, so the text is not set again
    // and again.
    if (mPadHintsShown == pad || mDeleteHint == nullptr || mOpenInWindowsHint == nullptr)
        return;
    mPadHintsShown = pad;
    // The pad neither deletes nor reveals: its hint names what its buttons do here instead.
    mDeleteHint->SetLocalizedDisplayName(pad ? (mShowBackups ? kBackupPadHint : kPadHint) : kDeleteHint);
    if (pad)
        mOpenInWindowsHint->HideAndDisable();
    else
        mOpenInWindowsHint->ShowAndEnable();
}

// Tells the jobs to stop without waiting, so closing the screen does not hold up the frame. The
// wait follows in OnExit, or in LoadSave before a load.
void LoadSaveScreen::ExitScreen()
{
    mLoadInfosAllowed.store(false);
    MenuScreen::ExitScreen();
}

void LoadSaveScreen::OnExit()
{
    mLoadInfosAllowed.store(false);
    // The jobs are finished before the world starts again, so none of them is still reading or
    // deleting saves while the game runs.
    WaitForJobs();
    if (World* world = World::Instance())
        world->Start();
    MenuScreen::OnExit();
}

// Opens the picker with F2, or DPadUp while RightStick is held, and closes it with the same keys.
// The answer is true only when a picker was opened, not when one was closed.
bool HandleDeveloperScreenKeys(InputHandler& input)
{
    if (!ConfigOptions::DebugKeysEnabled)
        return false;
    const bool pressed = input.IsKeyPressed(Key::F2) ||
                         (input.IsGamepadButtonDown(Pad::RightStick) && input.IsGamepadButtonPressed(Pad::DPadUp));
    ScreenManager* screens = App::Exists() ? App::Instance()->GetScreenManager() : nullptr;
    if (!pressed || screens == nullptr)
        return false;
    // Asked before ExitDebugScreens, which closes the developer screens; afterwards it could not
    // tell whether the key was meant to close the picker.
    const bool open = screens->HasScreen(LoadSaveScreen::kScreenType);
    screens->ExitDebugScreens();
    if (open)
        return false;
    auto* picker = VEL_NEW(LoadSaveScreen, false);
    picker->Init(screens, "");
    screens->PushScreen(picker);
    return true;
}

// Opens the picker in its backup mode for the current profile. Unlike the developer key, it checks
// no debug option and closes no other screens.
void LoadSaveScreen::OpenBackups(ScreenManager* manager)
{
    if (manager == nullptr)
        return;
    auto* picker = VEL_NEW(LoadSaveScreen, true);
    picker->Init(manager, "");
    manager->PushScreen(picker);
}

}  // namespace vel
