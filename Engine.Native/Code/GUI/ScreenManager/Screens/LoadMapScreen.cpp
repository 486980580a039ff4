/*
 * Builds a developer list of the map files on disk, one button per map, and loads the map whose
 * button is pressed. Init fills mMaps from the maps folder, takes last-used times from a cache
 * file, makes the buttons and stops the world, which OnExit starts again. SortButtons is the one
 * place that orders, filters and positions the buttons; Init, the two sort buttons and typing in
 * the filter box lead to it. Sort type, direction and filter live in ConfigOptions, so they
 * outlast the screen. A press records the time of use, then loads a developer save made on that
 * map, or requests the map itself when no save matches.
 */
#include "Code/GUI/ScreenManager/Screens/LoadMapScreen.h"

#include "Code/App.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/LoadMapScreenCache.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/DeveloperPickers.h"
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Random.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace vel
{
namespace
{
// Logged both when the cache cannot be read and when it cannot be replaced.
constexpr const char* kCacheMissing = "Could not open LoadMapScreen.cache";
constexpr const char* kMapButtonName = "mapButton";
constexpr const char* kSaveFilePattern = "*.sav";
constexpr float kMapArrowFadeSeconds = 0.25f;
// In bytes; LoadThumbnails cuts a longer full path to this length.
constexpr size_t kMaxThumbnailPath = 512;

bool HoldsText(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// A save name's tokens: each runs from its start to the first ' ', '.' or ',' at or after its
// second character, and is trimmed of spaces and tabs.
std::vector<std::string> SaveNameTokens(const std::string& name)
{
    // "F_Boss01 12.sav" gives "F_Boss01", "12" and "sav".
    std::vector<std::string> tokens;
    size_t start = 0;
    while (start < name.size())
    {
        // Searching from start + 1 lets a separator stand as a token's first character. In "a  b"
        // the second token is " b", which the trim below turns into "b".
        size_t end = name.find_first_of(" .,", start + 1);
        if (end == std::string::npos)
            end = name.size();
        std::string token = name.substr(start, end - start);
        const size_t first = token.find_first_not_of(" \t");
        const size_t last = token.find_last_not_of(" \t");
        // A token of blanks alone is kept as an empty string: "a   b", with three spaces, gives
        // "a", "" and "b".
        tokens.push_back(first == std::string::npos ? std::string() : token.substr(first, last - first + 1));
        start = end + 1;
    }
    return tokens;
}

bool IsAlphabeticalMapSort()
{
    // Only this exact text selects the alphabetical order; with any other value the list is sorted
    // by last use.
    return ConfigOptions::LoadMapScreenSortType == "Alphabetical";
}

// The UTC calendar time of `seconds` in whole seconds; the epoch when it cannot be converted.
DateTime FileTime(time_t seconds)
{
    struct tm fields = {};
    // gmtime_r fills the caller's struct, so no static buffer is shared between threads.
    if (gmtime_r(&seconds, &fields) == nullptr)
        return DateTime();
    DateTime calendar;
    // struct tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 is January
    // 2024.
    calendar.mYear = fields.tm_year + 1900;
    calendar.mMonth = fields.tm_mon + 1;
    calendar.mDay = fields.tm_mday;
    calendar.mHour = fields.tm_hour;
    calendar.mMinute = fields.tm_min;
    calendar.mSecond = fields.tm_sec;
    DateTime time;
    time = calendar;  // the assignment derives the rest from the calendar fields
    return time;
}

// The wildcard pattern the listing matches names against.
std::string NamePattern(const std::string& pattern)
{
    // One leading '*' and then one leading '.' are dropped and "*." is put back, so "*.sav",
    // ".sav" and "sav" all end as "*.sav". A rest that still holds '*' or '.' is used as it is:
    // "foo*" stays "foo*".
    std::string rest = pattern;
    if (!rest.empty() && rest[0] == '*')
        rest.erase(0, 1);
    if (!rest.empty() && rest[0] == '.')
        rest.erase(0, 1);
    if (rest.find_first_of("*.") != std::string::npos)
        return rest;
    return "*." + rest;
}
}  // namespace

// Appends to `entries` without clearing it and looks at one folder level only. A folder that
// cannot be opened adds nothing.
void LoadMapScreen::FindFiles(uint32_t directory, const std::string& subfolder, const std::string& pattern,
                              std::vector<MapEntry>& entries)
{
    std::filesystem::path folder = FileSystem::GetResourceDirectory(directory);
    if (!subfolder.empty())
        folder /= subfolder;
    const std::string wanted = NamePattern(pattern);
    std::error_code error;
    std::filesystem::directory_iterator listing(folder, error);
    if (error)
        return;
    for (const std::filesystem::directory_entry& item : listing)
    {
        const std::string name = item.path().filename().string();
        // fnmatch returns 0 for a match, and with no flags it is case-sensitive. A backslash is
        // legal in a POSIX file name, so such names have to be skipped explicitly.
        if (name.find_first_of("/\\") != std::string::npos || fnmatch(wanted.c_str(), name.c_str(), 0) != 0)
            continue;
        struct stat status = {};
        // stat follows symbolic links, so a link to a regular file is listed, while a folder whose
        // name matches the pattern is not.
        if (stat(item.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        MapEntry& entry = entries.emplace_back();
        // The name is relative to the resource directory and still has its extension, the form
        // ReadCache compares with.
        entry.mName = subfolder.empty() ? name : (std::filesystem::path(subfolder) / name).string();
        entry.mModifiedTime = FileTime(status.st_mtime);
        // The file's access time is just the starting value; ReadCache replaces it for maps that
        // have a cache record.
        entry.mLastUsedTime = FileTime(status.st_atime);
    }
}

void LoadMapScreen::ReadCache(std::vector<MapEntry>& entries)
{
    // Held for the whole read and merge. WriteCache takes the same mutex, so a replacement cannot
    // fall in between.
    std::lock_guard<std::mutex> lock(LoadMapScreenCacheMutex());
    std::vector<uint8_t> bytes;
    if (!ReadLoadMapScreenCacheFile(bytes))
    {
        // A missing cache is not fatal: the entries keep the access times set by FindFiles.
        VEL_LOG(kLogInfo, "%s", kCacheMissing);
        return;
    }
    std::vector<LoadMapScreenCacheRecord> records;
    // A damaged record ends the read; the records before it still count.
    ParseLoadMapScreenCache(bytes.data(), bytes.size(), records);
    for (const LoadMapScreenCacheRecord& record : records)
    {
        // Records without a listed map are ignored. If two records name the same map, the later
        // one wins, as it overwrites the time set by the earlier one.
        for (MapEntry& entry : entries)
        {
            if (entry.mName == record.GetFileName())
            {
                entry.mLastUsedTime = DecodeCacheTime(record.mTime);
                break;
            }
        }
    }
}

void LoadMapScreen::WriteCache(const std::vector<MapEntry>& entries)
{
    // The records come from `entries` alone, so a map that is no longer listed gets no record in
    // the new cache.
    std::vector<LoadMapScreenCacheRecord> records;
    records.reserve(entries.size());
    for (const MapEntry& entry : entries)
    {
        LoadMapScreenCacheRecord& record = records.emplace_back();
        // The extension is added back and a terminating zero stored as part of the field, because
        // ReadCache matches against full file names.
        record.mNameField = entry.mName + kMapExtension;
        record.mNameField.push_back('\0');
        record.mTime = EncodeCacheTime(entry.mLastUsedTime);
    }
    // Taken only after the records are built, so the lock covers just the encoding and the
    // replacement.
    std::lock_guard<std::mutex> lock(LoadMapScreenCacheMutex());
    if (!ReplaceLoadMapScreenCache(EncodeLoadMapScreenCache(records)))
        VEL_LOG(kLogInfo, "%s", kCacheMissing);
}

// When set, it receives a line such as "load map F_Opening01" or "dev load " and the save's name.
// It observes only; the load goes ahead as well.
std::function<void(const std::string& call)> LoadMapScreen::sCallRecorder;

LoadMapScreen::LoadMapScreen() : MenuScreen(kScreenType)
{
    mBlocksInputBelow = true;
}

// The order matters: cache times are merged while names are still file names, the controls exist
// before the layout file is loaded, and SortButtons comes after the filter text is set.
void LoadMapScreen::Init(ScreenManager* manager, const char* name)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "LoadMapScreen::Init", __FILE__, __LINE__);
    namespace Key = KeyboardButtonId;
    namespace Pad = GamepadButtonId;
    MenuScreen::Init(manager, name);
    CreateStandardComponents();

    DateTime newest;
    mMaps.clear();
    FindFiles(kResourceMaps, std::string(), std::string("*") + kMapExtension, mMaps);
    ReadCache(mMaps);
    VEL_LOG(kLogInfo, "Maps from: %s", FileSystem::GetResourceDirectory(kResourceMaps).c_str());
    // Has to follow ReadCache, which looks entries up by the names FindFiles stored.
    for (MapEntry& entry : mMaps)
        entry.mName = PlatformFile::NormalizePath(entry.mName);
    for (MapEntry& entry : mMaps)
    {
        VEL_LOG(kLogInfo, "Adding %s", entry.mName.c_str());
        // The strict comparison keeps the first of several equally new maps: of the times 5, 9, 9
        // the second entry is chosen.
        if (entry.mModifiedTime > newest)
        {
            mNewestMapName = entry.mName;
            newest = entry.mModifiedTime;
        }
        auto* button = AddSharedRecordComponent(new GUIComponentButton(this), kMapButtonName);
        button->mData.Name = kButtonDataName;
        button->mPressedComponentCallbacks.push_back([this](GUIComponent* pressed) { OnMapButtonPressed(pressed); });
        // The tag holds the plain map name and serves as its identity for sorting, highlighting
        // and loading. The visible text may gain a biome suffix below, so it cannot be used for
        // that.
        button->mTag = entry.mName;
        button->SetText(entry.mName.c_str());
        // Names like "F_Opening01" carry their biome's letter before the first '_'.
        if (entry.mName.find('_') == 1)
        {
            // "F_Opening01" asks for "BiomeF_Short". The test above needs '_' at index 1, so a
            // name such as "Test_01" gets no suffix.
            const std::string key = std::string("Biome") + entry.mName[0] + "_Short";
            const char* display = GameDataManager::GetDisplayName(key.c_str());
            // A display text that contains the key itself is no real name, so the button then
            // shows the map name alone.
            if (display != nullptr && !HoldsText(display, key.c_str()))
                button->AppendTextFormat(" (%s)", display);
        }
        entry.mButton = button;
    }
    // The list is still in directory order here, since SortButtons has not run yet.
    if (!mMaps.empty() && !ConfigOptions::UseMouse)
        SelectComponent(mMaps.front().mButton);
    // The world stays stopped while this screen is open; OnExit makes the matching Start call.
    if (World* world = World::Instance())
        world->Stop();

    CreatePickerControls(
        mLeftArrow, mRightArrow, mFileFilter, mFileFilterHint, [this] { PreviousPage(); }, [this] { NextPage(); });
    AddMemberComponent(mAlphabeticalSortButton, new GUIComponentButton(this), "mAlphabeticalSortButton",
                       TYPE_GUI_BUTTON);
    mAlphabeticalSortButton->mPressedCallbacks.push_back([this] { SortAlphabetical(); });
    AddMemberComponent(mChronologicalSortButton, new GUIComponentButton(this), "mChronologicalSortButton",
                       TYPE_GUI_BUTTON);
    mChronologicalSortButton->mPressedCallbacks.push_back([this] { SortChronological(); });
    AddMemberComponent(mPostRewardSavesButton, new GUIComponentButton(this), "mPostRewardSavesButton", TYPE_GUI_BUTTON);
    mPostRewardSavesButton->mPressedComponentCallbacks.push_back([this](GUIComponent*) { TogglePostRewardSaves(); });

    LoadFromFile(kLayoutFile);
    // Must precede SortButtons, which copies the box's text back into this option and would
    // otherwise overwrite the remembered filter.
    if (!ConfigOptions::LoadMapScreenFilter.empty())
        mFileFilter->SetText(ConfigOptions::LoadMapScreenFilter.c_str());
    // Puts the text cursor behind the last byte of the filter, so typing continues it.
    mFilterCursor = static_cast<int32_t>(mFileFilter->GetText().size());
    SortButtons();
    RefreshPostRewardGlyph();
}

bool LoadMapScreen::CompareAlphabetical(const MapEntry& a, const MapEntry& b) const
{
    // An entry compared with itself must give false, as std::sort demands a strict ordering.
    if (a.mButton == b.mButton)
        return false;
    const std::string& left = a.mButton != nullptr ? a.mButton->mTag : a.mName;
    const std::string& right = b.mButton != nullptr ? b.mButton->mTag : b.mName;
    // Reversing swaps the operands instead of negating the result; a negated "less" would be true
    // for equal names and break std::sort.
    return ConfigOptions::LoadMapScreenSortReverse ? right < left : left < right;
}

bool LoadMapScreen::CompareChronological(const MapEntry& a, const MapEntry& b) const
{
    if (a.mButton == b.mButton)
        return false;
    const DateTime left = a.mLastUsedTime;
    const DateTime right = b.mLastUsedTime;
    // Unreversed, the map unused for longest comes first; reversed, the one used last.
    return ConfigOptions::LoadMapScreenSortReverse ? right < left : left < right;
}

void LoadMapScreen::SortButtons()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "SortButtons", __FILE__, __LINE__);
    // Done before the early return, so the hint also follows the filter box when no maps were
    // found.
    UpdateFilterHint(mFileFilter, mFileFilterHint);
    if (mMaps.empty())
        return;
    // The loop below gives visible buttons absolute positions, which discards the shifts made by
    // NextPage and PreviousPage, so the page number has to return to 0 with them.
    mPage = 0;
    const Vector2 start(mMaps.front().mButton->mData.X, mMaps.front().mButton->mData.Y);

    const bool alphabetical = IsAlphabeticalMapSort();
    {
        ProfileZone sortZone;
        ProfileZone::Begin(sortZone, alphabetical ? "AlphabeticalSort" : "ChronologicalSort", __FILE__, __LINE__);
        std::sort(mMaps.begin(), mMaps.end(), [this, alphabetical](const MapEntry& a, const MapEntry& b) {
            return alphabetical ? CompareAlphabetical(a, b) : CompareChronological(a, b);
        });
    }
    GUIComponentButton* active = alphabetical ? mAlphabeticalSortButton : mChronologicalSortButton;
    GUIComponentButton* inactive = alphabetical ? mChronologicalSortButton : mAlphabeticalSortButton;
    if (active != nullptr && inactive != nullptr)
    {
        active->SetTextColor(Color(LoadSaveScreen::kActiveSortColor));
        inactive->SetTextColor(Color(LoadSaveScreen::kInactiveSortColor));
        active->RefreshText();
        // " ^" marks the plain order (A first, or oldest use first) and " v" the reversed one.
        active->AppendText(ConfigOptions::LoadMapScreenSortReverse ? " v" : " ^");
    }

    if (mFileFilter != nullptr)
        ConfigOptions::LoadMapScreenFilter = mFileFilter->GetText();
    // Filter and button text are both lowered, so case does not matter. The match is on the
    // visible text, so typing part of a biome's name finds its maps too.
    const std::string filter = LowerCasePickerText(ConfigOptions::LoadMapScreenFilter);
    const World* world = World::Instance();
    const std::string loaded = world != nullptr ? world->mMap.GetName() : std::string();

    // Both counts are rebuilt by the loop below and feed GetLastPage; maps hidden by the filter
    // count in neither.
    mNumVisibleMaps = 0;
    mMapsPerPage = 0;
    Vector2 place = start;
    for (MapEntry& entry : mMaps)
    {
        GUIComponentButton* button = entry.mButton;
        if (!filter.empty() && LowerCasePickerText(button->GetTextCopy()).find(filter) == std::string::npos)
        {
            // Skipping the rest of the step leaves `place` unchanged, so a hidden map leaves no
            // gap in its column.
            button->HideAndDisable();
            continue;
        }
        // The loaded map's colour takes precedence when that map is also the newest.
        if (!loaded.empty() && button->mTag == loaded)
            button->SetTextColor(Color(kLoadedMapColor));
        else if (button->mTag == mNewestMapName)
            button->SetTextColor(Color(kNewestMapColor));
        if (GUIComponentTextBox* text = button->GetTextBox())
            text->RelayoutAndGetLines();
        const float height = button->mData.SpacingY;
        float width = 0.0f;
        // Starts a new column when the button would cross the bottom. With a start at 100, a step
        // of 30 and a bottom of 200, rows stand at 100, 130 and 160; the next would end at 220, so
        // it opens the next column at 100.
        if (place.y + height > kColumnBottom)
        {
            width = button->mData.SpacingX;
            place.x += width;
            place.y = start.y;
        }
        ++mNumVisibleMaps;
        button->ShowAndEnable();
        button->SetPosition(place);
        if (place.x + width < LoadSaveScreen::kSafeRight)
            ++mMapsPerPage;
        place.y += height;
    }
}

// The first press switches the sort type and keeps the direction; a press while the type is
// already active flips it. From reversed chronological, one press gives reversed alphabetical and
// a second gives plain alphabetical.
void LoadMapScreen::SortAlphabetical()
{
    if (ConfigOptions::LoadMapScreenSortType == "Alphabetical")
        ConfigOptions::LoadMapScreenSortReverse = !ConfigOptions::LoadMapScreenSortReverse;
    else
        ConfigOptions::LoadMapScreenSortType = "Alphabetical";
    SortButtons();
    ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
}

void LoadMapScreen::SortChronological()
{
    // The direction flag is shared with the alphabetical sort. A stored type that is neither name
    // already sorts by last use, so the first press then only stores the proper name.
    if (ConfigOptions::LoadMapScreenSortType == "Chronological")
        ConfigOptions::LoadMapScreenSortReverse = !ConfigOptions::LoadMapScreenSortReverse;
    else
        ConfigOptions::LoadMapScreenSortType = "Chronological";
    SortButtons();
    ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
}

// Needs no new sort, since the option affects only which save ChooseSave prefers. Unlike the sort
// methods, it does not save the profile itself.
void LoadMapScreen::TogglePostRewardSaves()
{
    ConfigOptions::LoadMapScreenUsePostReward = !ConfigOptions::LoadMapScreenUsePostReward;
    ConfigOptions::NotePlayerChoice("LoadMapScreenUsePostReward");
    RefreshPostRewardGlyph();
}

void LoadMapScreen::RefreshPostRewardGlyph()
{
    if (mPostRewardSavesButton == nullptr)
        return;
    // With the option on, the button shows its own glyph; with it off, the record's
    // SelectedGraphic takes the place of the normal texture.
    if (ConfigOptions::LoadMapScreenUsePostReward)
        mPostRewardSavesButton->RefreshGraphicGlyph();
    else
        mPostRewardSavesButton->SetNormalTexture(mPostRewardSavesButton->mData.SelectedGraphic, true);
}

int32_t LoadMapScreen::GetLastPage() const
{
    return LoadSaveScreen::GetLastPage(mNumVisibleMaps, mMapsPerPage);
}

void LoadMapScreen::NextPage()
{
    if (mPage >= GetLastPage())
        return;
    ++mPage;
    // Paging shifts the buttons instead of laying them out again, so on page 2 they stand two page
    // widths left of their first position. mPage and this shift must change together.
    for (MapEntry& entry : mMaps)
        entry.mButton->MoveBy(Vector2(-LoadSaveScreen::kPageWidth, 0.0f));
}

void LoadMapScreen::PreviousPage()
{
    // Without this guard the columns would slide right past their starting place.
    if (mPage <= 0)
        return;
    --mPage;
    for (MapEntry& entry : mMaps)
        entry.mButton->MoveBy(Vector2(LoadSaveScreen::kPageWidth, 0.0f));
}

// Follows the sorted order, so after SortButtons this is the top button of the first column. Null
// when the filter hides every map.
GUIComponentButton* LoadMapScreen::GetFirstEnabledMapButton() const
{
    for (const MapEntry& entry : mMaps)
        if (entry.mButton->mIsEnabled)
            return entry.mButton;
    return nullptr;
}

// Sets at most one texture per call, which spreads the loading over many input steps;
// mNextThumbnail remembers where to go on.
void LoadMapScreen::LoadThumbnails()
{
    const std::string folder = FileSystem::GetResourceDirectory(kResourceMaps);
    while (mNextThumbnail < mMaps.size())
    {
        GUIComponentButton* button = mMaps[mNextThumbnail].mButton;
        // Hidden maps are passed over. They get their turn after a filter change, when HandleInput
        // sets the index back to 0.
        if (button->mNormalTexture.IsValid() || button->mIsHidden)
        {
            ++mNextThumbnail;
            continue;
        }
        const std::string path = button->mTag + "_Thumbnail.png";
        if (ConfigOptions::LiveCreateTextures && PlatformFile::FileExists(kResourceMaps, path))
        {
            std::string full = (std::filesystem::path(folder) / path).string();
            if (full.size() > kMaxThumbnailPath)
                full.resize(kMaxThumbnailPath);
            button->SetNormalTexture(HashGuid::Intern(full.c_str()), true);
            if (button->mNormalTexture.IsValid())
            {
                button->SetScale(button->mData.Scale);
                button->SetTextScale(button->mData.TextScale);
            }
            // The index is not advanced here: the next call finds the texture valid and steps past
            // it, or asks again if it is not valid.
            return;
        }
        // A map without a thumbnail does not end the call, so a run of such maps is passed in one
        // go.
        button->SetScale(button->mData.Scale);
        button->SetTextScale(button->mData.TextScale);
        ++mNextThumbnail;
    }
}

// Returns an empty string when no save belongs to the map. `pick` receives the number of
// candidates and returns an index.
std::string LoadMapScreen::ChooseSave(const std::string& map, const std::vector<std::string>& saveNames,
                                      bool usePostReward, const std::function<uint32_t(uint32_t)>& pick)
{
    std::vector<const std::string*> matching;
    std::vector<const std::string*> preferred;
    for (const std::string& save : saveNames)
    {
        const std::vector<std::string> tokens = SaveNameTokens(save);
        // The map must equal a whole token, so "F_Boss01" is not found in "F_Boss010.sav".
        if (std::find(tokens.begin(), tokens.end(), map) == tokens.end())
            continue;
        matching.push_back(&save);
        if (HoldsText(save, "Survival"))
            continue;
        // Prefers saves whose "PostReward" mark agrees with the option. With the option on,
        // "F_Boss01 PostReward.sav" beats "F_Boss01.sav"; if only the latter exists, nothing is
        // preferred and it is taken from `matching`. Survival saves are likewise only a fallback.
        if (HoldsText(save, "PostReward") == usePostReward)
            preferred.push_back(&save);
    }
    const std::vector<const std::string*>& candidates = preferred.empty() ? matching : preferred;
    if (candidates.empty())
        return std::string();
    const uint32_t count = static_cast<uint32_t>(candidates.size());
    // Without a picker, or with an index out of range, the first candidate is taken.
    const uint32_t index = pick ? pick(count) : 0;
    return *candidates[index < count ? index : 0];
}

void LoadMapScreen::OnMapButtonPressed(GUIComponent* button)
{
    if (button == nullptr || button->mTag.empty())
        return;
    // Copied because the callbacks below capture the name by value and so do not depend on the
    // button still existing.
    const std::string map = button->mTag;
    std::vector<std::string> saves;
    // Without a developer save device the list stays empty, and the press goes straight to loading
    // the map.
    if (sDevSaveDevice != nullptr)
        saves = sDevSaveDevice->ListFiles("", "", kSaveFilePattern);
    for (MapEntry& entry : mMaps)
    {
        if (entry.mName == map)
        {
            // Recorded and written before AttemptLeave, so the use is kept whether or not the
            // callback runs. The buttons stay where they are until the next sort.
            entry.mLastUsedTime = DateTime::UtcNow();
            break;
        }
    }
    WriteCache(mMaps);

    const std::string save = ChooseSave(map, saves, ConfigOptions::LoadMapScreenUsePostReward,
                                        [](uint32_t count) { return RandomIndex(count); });
    if (!save.empty())
    {
        ConfigOptions::ResetRoomData = true;
        LiveEditor::AttemptLeave([this, save] {
            ExitScreen();
            if (sCallRecorder)
                sCallRecorder("dev load " + save);
            ConfigOptions::LastManualLoadName = save;
            // The launch screen's RestoreBootSave reads this option, so it is set before the
            // profile is saved.
            ConfigOptions::DirectLoadSave = save;
            ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
            ScriptManager::StartDevLoad(save);
        });
        return;
    }
    LiveEditor::AttemptLeave([map] {
        if (sCallRecorder)
            sCallRecorder("load map " + map);
        ProgressManager::sDebugToolsUsed = 1;
        ConfigOptions::DirectLoad = map;
        // RestoreBootSave tries a non-empty DirectLoadSave before the DirectLoad map is
        // considered, so an old save name left here would displace the map just chosen.
        ConfigOptions::DirectLoadSave = std::string();
        ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
        // The gameplay screen's next update resets the game and begins the map.
        ScriptManager::sLoadMapName = map;
    });
}

void LoadMapScreen::Update(float dt, PlayerManager* players)
{
    MenuScreen::Update(dt, players);
    FadePickerArrows(mLeftArrow, mRightArrow, mPage, GetLastPage(), kMapArrowFadeSeconds);
}

bool LoadMapScreen::HandleInput(InputHandler* input, float dt)
{
    // The base class handles the input first, even a null one; the code after the check
    // dereferences it.
    MenuScreen::HandleInput(input, dt);
    if (input == nullptr)
        return false;
    // Changed filter text rebuilds the list at once, while thumbnails wait until the typing
    // pauses.
    if (mFileFilter != nullptr && Debug::HandleTextInput(*input, dt, *mFileFilter, mFilterCursor, false))
    {
        SortButtons();
        if (GUIComponentButton* first = GetFirstEnabledMapButton())
        {
            // Turning mouse mode off and moving the cursor to the first match lets the select
            // input below act without a mouse click.
            ConfigOptions::UseMouse = false;
            input->mCursor.SetPosition(first->GetPosition());
        }
        // Restarts the wait. With a delay of 0.25 s and steps of 0.1 s, the timer falls to 0.15,
        // 0.05 and -0.05, so loading resumes on the third step and then runs on every step until
        // the next edit.
        mThumbnailTimer = ConfigOptions::TextInputRepeatDelay;
        mNextThumbnail = 0;
    }
    else
    {
        mThumbnailTimer -= dt;
        if (mThumbnailTimer < 0.0f)
            LoadThumbnails();
    }
    // Enter presses the selected component in either mode; the general select input counts here
    // only while the mouse is off.
    if (mSelectedComponent != nullptr &&
        (input->IsKeyPressed(KeyboardButtonId::Enter) || (!ConfigOptions::UseMouse && input->IsSelectPressed())))
        mSelectedComponent->Press(mSelectedComponent->GetPosition());
    return false;
}

void LoadMapScreen::OnExit()
{
    // Balances the Stop call made in Init.
    if (World* world = World::Instance())
        world->Start();
    MenuScreen::OnExit();
}

bool HandleLoadMapScreenKey(InputHandler& input)
{
    // Both options must be on, or the key does nothing and is reported as unhandled.
    if (!ConfigOptions::DebugKeysEnabled || !ConfigOptions::UnsafeDebugKeysEnabled)
        return false;
    // F1 opens or closes the screen; on a gamepad the right stick must already be held when D-pad
    // left is pressed.
    const bool pressed =
        input.IsKeyPressed(KeyboardButtonId::F1) || (input.IsGamepadButtonDown(GamepadButtonId::RightStick) &&
                                                     input.IsGamepadButtonPressed(GamepadButtonId::DPadLeft));
    return ToggleDeveloperScreen(pressed, LoadMapScreen::kScreenType, [] { return VEL_NEW(LoadMapScreen); });
}

}  // namespace vel
