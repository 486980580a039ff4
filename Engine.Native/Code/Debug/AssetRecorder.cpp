/*
 * Collects asset names into one set per category, from whichever thread looks them up, and turns
 * the sets into text files on demand. Start opens the gate that RecordUse tests; Stop closes it
 * and empties the sets. DumpUsed works on copies taken under the lock one category at a time, so
 * recording can go on between them and during the file writing. Data categories take a longer way:
 * each name is looked up again to learn its source file, and the names are grouped by it.
 */
#include "Code/Debug/AssetRecorder.h"

#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/GameDataType.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace vel
{
namespace
{
using NameSet = std::unordered_set<HashGuid, HashGuidHash>;

// Read by the loading workers without a lock, so it is atomic.
std::atomic<bool> sRecording{false};
std::mutex sUsedLock;
// Indexed by category value, so a category must pass IsCategory or be a constant below Count. A
// name used many times is held once.
std::array<NameSet, static_cast<size_t>(AssetCategory::Count)> sUsed;

using NameList = std::vector<std::string>;

// Read by the label's pulse: seconds since the process started.
const uint64_t sRecorderProcessStartUs = Clock::GetTimeUs();
constexpr uint32_t kRecordingColour = 0xFFBB1E10u;
constexpr float kIndicatorRight = 1900.0f;
constexpr float kIndicatorTop = 80.0f;
constexpr double kPi = 3.14159265358979323846;
constexpr size_t kDumpLineBytes = 256;
// In the order of AssetCategory. The assertion below checks only the number of entries, so a
// category moved in the enum must be moved here as well.
constexpr const char* kRecorderCategoryNames[] = {
    "Texture2D",     "Texture3D",     "GrannyModel", "GrannyAnimation", "Bink",  "ObstacleData", "UnitData",
    "ProjectileData", "WeaponData", "AnimationData", "TextData",        "Audio", "VO",           "Package"};
static_assert(std::size(kRecorderCategoryNames) == static_cast<size_t>(AssetCategory::Count));
constexpr AssetCategory kDataCategories[] = {AssetCategory::ObstacleData,   AssetCategory::UnitData,
                                             AssetCategory::ProjectileData, AssetCategory::WeaponData,
                                             AssetCategory::AnimationData,  AssetCategory::TextData};
constexpr AssetCategory kModelAndMovieCategories[] = {AssetCategory::GrannyModel, AssetCategory::GrannyAnimation,
                                                      AssetCategory::Bink};

bool IsCategory(AssetCategory category)
{
    return category < AssetCategory::Count;
}

const char* CategoryName(AssetCategory category)
{
    return kRecorderCategoryNames[static_cast<size_t>(category)];
}

// The record kind a data category counts: ObstacleData is Obstacle, and so on in order.
GameDataType DataTypeOf(AssetCategory category)
{
    // Valid for ObstacleData to TextData only. ProjectileData, for example, is 7 - 5 = 2 places
    // after Obstacle, so both enums must keep the same run of kinds.
    return static_cast<GameDataType>(static_cast<uint8_t>(category) - static_cast<uint8_t>(AssetCategory::ObstacleData) +
                                     static_cast<uint8_t>(GameDataType::Obstacle));
}

// Byte order as unsigned characters, which std::string's own comparison already is.
NameList SortedNames(const std::vector<HashGuid>& names)
{
    NameList texts;
    texts.reserve(names.size());
    for (HashGuid name : names)
        texts.emplace_back(name.c_str());
    std::sort(texts.begin(), texts.end());
    return texts;
}

std::vector<HashGuid> CopyOf(AssetCategory category)
{
    // The lock is held just for the copy; sorting and file writing happen without it and do not
    // hold up loading threads. The copy comes in the set's own order, which is unspecified.
    std::lock_guard<std::mutex> lock(sUsedLock);
    const NameSet& names = sUsed[static_cast<size_t>(category)];
    return std::vector<HashGuid>(names.begin(), names.end());
}

// A dump file in "Data Dumps"; null when it cannot be made (the dump goes on without it).
FILE* OpenDump(const std::string& fileName)
{
    return std::fopen(FileSystem::ResolvePath(kResourceDataDumps, fileName).c_str(), "w");
}

void WriteDump(const std::string& fileName, const NameList& names, uint32_t indent)
{
    FILE* file = OpenDump(fileName);
    // Without a file the names are not echoed to the log either, as the echo is part of WriteLine.
    if (file == nullptr)
        return;
    for (const std::string& name : names)
        AssetRecorder::WriteLine(file, name.c_str(), indent);
    std::fclose(file);
}

// A source file's name inside a dump's file name: separators would place the dump elsewhere.
std::string FlattenedFileName(std::string name)
{
    // For example, "Units/Boss.txt" becomes "Units_Boss.txt".
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\\', '_');
    return name;
}

void DumpDataCategory(AssetCategory category)
{
    const char* categoryName = CategoryName(category);
    // An ordered map, so the source files are listed and dumped by name rather than in hash order.
    std::map<std::string, std::vector<HashGuid>> byFile;
    for (HashGuid name : CopyOf(category))
    {
        const GameData* record = GameDataManager::GetData(DataTypeOf(category), name);
        // Without a record the source file of a name is unknown, so there is no group to put it
        // in.
        if (record == nullptr)
        {
            VEL_LOG(kLogWarning, "Used %s %s has no record; it is left out of the dump", categoryName, name.c_str());
            continue;
        }
        byFile[record->mOrganization.c_str()].push_back(name);
    }
    VEL_RAWLOG(kLogInfo, "Used files for %s : %zu\n", categoryName, byFile.size());
    FILE* list = OpenDump(std::string("Used") + categoryName + ".txt");
    for (const auto& [fileName, names] : byFile)
    {
        // A list that could not be made does not stop the dumps per source file.
        if (list != nullptr)
            AssetRecorder::WriteLine(list, fileName.c_str(), 0);
        WriteDump(std::string(categoryName) + "_" + FlattenedFileName(fileName) + ".txt", SortedNames(names), 1);
    }
    if (list != nullptr)
        std::fclose(list);
    VEL_RAWLOG(kLogInfo, "\n\n");
}
}  // namespace

void AssetRecorder::Start()
{
    sRecording.store(true);
    VEL_LOG(kLogInfo, "Asset recording started");
}

bool AssetRecorder::IsRecording()
{
    return sRecording.load();
}

void AssetRecorder::Stop()
{
    // The gate closes before the sets are emptied, so look-ups that begin during the clearing are
    // turned away.
    sRecording.store(false);
    std::lock_guard<std::mutex> lock(sUsedLock);
    for (NameSet& names : sUsed)
        names.clear();
}

void AssetRecorder::RecordUse(AssetCategory category, HashGuid name)
{
    // Tested before the lock is taken: with recording off, a look-up pays for one atomic read and
    // never waits.
    if (!sRecording.load() || !IsCategory(category))
        return;
    std::lock_guard<std::mutex> lock(sUsedLock);
    sUsed[static_cast<size_t>(category)].insert(name);
}

bool AssetRecorder::WasUsed(AssetCategory category, HashGuid name)
{
    if (!IsCategory(category))
        return false;
    std::lock_guard<std::mutex> lock(sUsedLock);
    return sUsed[static_cast<size_t>(category)].count(name) != 0;
}


void AssetRecorder::DrawIndicator()
{
    if (!IsRecording())
        return;
    // Worked out once, on the first frame that draws the label. The offset counts twice: an
    // sDesignOffset.x of 50 puts the label at 1900 + 100 = 2000.
    static const Vector2 sPosition(kIndicatorRight + 2.0f * Resolution::sDesignOffset.x, kIndicatorTop);
    const double seconds = static_cast<double>(Clock::GetTimeUs() - sRecorderProcessStartUs) / 1000000.0;
    // One pulse lasts two seconds: the alpha byte is 127 at 0 s, 255 at 0.5 s and 0 at 1.5 s.
    const double alpha = 0.5 + 0.5 * std::sin(kPi * seconds);
    const auto alphaByte = static_cast<uint8_t>(std::clamp(std::trunc(alpha * 255.0), 0.0, 255.0));
    Vector2 size;
    DrawManager::DrawDebugString(size, "REC", sPosition, Color::WithAlphaByte(Color(kRecordingColour), alphaByte), 1);
}

void AssetRecorder::WriteLine(FILE* file, const char* text, uint32_t indent)
{
    char line[kDumpLineBytes];
    // Room is kept for the line break and the terminator; what does not fit is cut.
    const size_t room = kDumpLineBytes - 2;
    // An indent of 254 or more fills the line with tabs and leaves no room for text; with an
    // indent of 1, 253 characters of text fit. A null text is treated as an empty one.
    const size_t tabs = std::min<size_t>(indent, room);
    std::memset(line, '\t', tabs);
    const size_t length = std::min(std::strlen(text != nullptr ? text : ""), room - tabs);
    std::memcpy(line + tabs, text != nullptr ? text : "", length);
    line[tabs + length] = '\n';
    line[tabs + length + 1] = '\0';
    // With a null file the line still goes to the log.
    if (file != nullptr)
        std::fputs(line, file);
    VEL_RAWLOG(kLogInfo, "%s", line);
}

void AssetRecorder::DumpUsed()
{
    VEL_LOG(kLogInfo, "START USED DATA DUMP");
    // Opening a file does not make its folder, so the folder has to exist before the first dump
    // file is opened.
    FileSystem::CreateDirectories(FileSystem::ResolvePath(kResourceDataDumps, ""));
    const NameList packages = SortedNames(CopyOf(AssetCategory::Package));
    VEL_RAWLOG(kLogInfo, "Used %zu packages\n", packages.size());
    WriteDump("UsedPackages.txt", packages, 0);
    VEL_RAWLOG(kLogInfo, "\n\n");

    for (AssetCategory category : kDataCategories)
        DumpDataCategory(category);

    for (AssetCategory category : kModelAndMovieCategories)
    {
        // One copy serves the emptiness test, the logged count and the file, so the three agree
        // even while recording goes on.
        const std::vector<HashGuid> names = CopyOf(category);
        if (names.empty())
            continue;
        VEL_RAWLOG(kLogInfo, "Used %s : %zu\n", CategoryName(category), names.size());
        NameList texts;
        for (HashGuid name : names)
            texts.emplace_back(name.c_str());
        WriteDump(std::string("Used") + CategoryName(category) + ".txt", texts, 0);
        VEL_RAWLOG(kLogInfo, "\n\n");
    }

    const NameList voices = SortedNames(CopyOf(AssetCategory::VO));
    VEL_RAWLOG(kLogInfo, "Used %s : %zu\n", CategoryName(AssetCategory::VO), voices.size());
    WriteDump("UsedVo.txt", voices, 0);
    VEL_RAWLOG(kLogInfo, "\n\n");
    VEL_LOG(kLogInfo, "END USED DATA DUMP");
}

}  // namespace vel
