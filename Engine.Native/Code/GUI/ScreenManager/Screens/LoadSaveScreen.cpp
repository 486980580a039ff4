#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/TextData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/StringExtensions.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Script/ScriptManager.h"
#include "Linux/Code/ShellOpen.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vel
{

SaveInfoTable LoadSaveScreen::mSaveInfos;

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

bool SaveInfoTable::Insert(const std::string& fileName, const SaveInfo& info)
{
    std::lock_guard<std::mutex> lock(mLock);
    return mEntries.emplace(fileName, info).second;
}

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
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i)
    {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return value < 0 ? "-" + grouped : grouped;
}

// Any name but the profile's own backups and saves, for the picker's clean-up.
bool IsRunSave(const std::string& fileName)
{
    return Holds(fileName, "Run") && !Holds(fileName, "Profile");
}
}  // namespace

void LoadSaveScreen::LoadDevSave(const std::string& fileName)
{
    // No picker can be open yet, so there is none to leave first.
    LiveEditor::AttemptLeave([fileName] {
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

void LoadSaveScreen::ShowInExplorer(const std::string& path)
{
    if (path.empty() || !FileSystem::Exists(path))
        return;
    std::string folder = path;
    if (!FileSystem::IsDirectory(folder))
    {
        const size_t slash = folder.find_last_of("/\\");
        folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash == 0 ? 1 : slash);
    }
    OpenFolder(folder);
}

void LoadSaveScreen::ClearSaveInfoCache()
{
    mSaveInfos.Clear();
}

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
    for (const std::string& name : names)
    {
        if (Holds(name, ".v.sav"))
            continue;
        if (Holds(name, ".v") && PlatformFile::GetFileSize(kUserDataResourceDirectory, name) < kMinMarkerBytes)
            continue;
        SaveInfo info;
        if (!mSaveInfos.Find(name, info))
        {
            info.mTime = device->GetModifiedTime("", "", name);
            char text[100];
            info.mTime.Format("%D %R", text, sizeof(text));
            info.mTimeText = text;
            mSaveInfos.Insert(name, info);
        }
        Listing listing;
        listing.mFileName = name;
        listing.mCaption = info.mTimeText + " - " + PlatformFile::GetFileNameWithoutExtension(name);
        listings.push_back(std::move(listing));
    }
    return listings;
}

bool LoadSaveScreen::IsAlphabeticalSort()
{
    return ConfigOptions::LoadSaveScreenSortType == "Alphabetical";
}

void LoadSaveScreen::SortSaveFiles(std::vector<std::string>& fileNames)
{
    const bool reverse = ConfigOptions::LoadSaveScreenSortReverse;
    if (IsAlphabeticalSort())
    {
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
            VEL_ASSERT_FAIL_MSG("saveInfo1It != LoadSaveScreen::mSaveInfos.end() && saveInfo2It != "
                                "LoadSaveScreen::mSaveInfos.end() && \"Unable to find save infos to compare\"");
            info.mTime = DateTime();
        }
        timed.emplace_back(info.mTime, std::move(name));
    }
    std::stable_sort(timed.begin(), timed.end(), [reverse](const auto& a, const auto& b) {
        return reverse ? b.first < a.first : a.first < b.first;
    });
    for (size_t i = 0; i < timed.size(); ++i)
        fileNames[i] = std::move(timed[i].second);
}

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

std::string LoadSaveScreen::FormatSaveInfo(const std::string& fileName, const std::string& filter)
{
    SaveInfo info;
    if (fileName.empty() || !mSaveInfos.Find(fileName, info))
        return std::string();
    const StringExtensions::StringList words = FilterWords(ToLower(filter));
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
    return savesPerPage > 0 ? (visibleSaves - 1) / savesPerPage : 1;
}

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
        if (!info.mTags.empty())
            continue;
        reading.store(true);
        const DateTime listedTime = info.mTime;
        const std::string listedText = info.mTimeText;
        DateTime saveTime;
        ProgressManager::GetSaveInfo(profileName, name, device, info, saveTime);
        info.mTime = listedTime;
        info.mTimeText = listedText;
        // An entry erased while the file was read belongs to a rewritten file: it stays unread.
        mSaveInfos.Replace(name, info);
    }
    reading.store(false);
}

bool LoadSaveScreen::IsCleanupEnabled()
{
    return ConfigOptions::AutoDeleteExtraDevSaves && ConfigOptions::LoadSaveScreenSortType == "Chronological" &&
           ConfigOptions::LoadSaveScreenSortReverse;
}

int32_t LoadSaveScreen::DeleteExtraDevSaves(const std::vector<std::string>& sortedFileNames, bool enabled,
                                            int32_t maxDevSaves, IPlatformSaveDevice* device,
                                            const std::atomic<bool>& allowed, std::atomic<bool>& blocked)
{
    if (blocked.exchange(true))
        return 0;
    const int32_t count = static_cast<int32_t>(sortedFileNames.size());
    if (device == nullptr || !enabled || count <= maxDevSaves)
        return 0;
    const int32_t limit = maxDevSaves;
    const int32_t considered = std::min(count, count - limit + kExtraDevSavesMargin);
    int32_t deleted = 0;
    for (int32_t i = 1; i <= considered; ++i)
    {
        if (!allowed.load())
            break;
        const std::string& name = sortedFileNames[static_cast<size_t>(count - i)];
        // A name without a summary had no time to sort by, so it is not known to be old.
        if (!IsRunSave(name) || !mSaveInfos.Contains(name))
            continue;
        if (device->Delete("", "", name))
            ++deleted;
    }
    return deleted;
}

}  // namespace vel
