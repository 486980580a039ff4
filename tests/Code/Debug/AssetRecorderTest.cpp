/*
 * Checks which used assets the recorder remembers and how it writes them out as text files, along
 * with the on-screen label shown while it records. The fixture loads obstacles from two small
 * files, because the dump groups used records by the file they came from. A test records names,
 * calls DumpUsed and then reads the written files back, with a log capture where the printed
 * counts matter. Recording state, obstacle data and folders are global, so TearDown resets them.
 */
#include "Code/Debug/AssetRecorder.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// A file that cannot be opened gives no lines, just like an empty one; Files() tells the two
// apart.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// Obstacles of two files read as the start-up reads them, and dumps written into a temporary
// "Data Dumps" folder.
class AssetRecorderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedObstacles = FileSystem::GetResourceDirectory(kResourceObstacles);
        mSavedDumps = FileSystem::GetResourceDirectory(kResourceDataDumps);
        std::filesystem::create_directories(mDir.File("Obstacles"));
        std::ofstream(mDir.File("Obstacles/Barrels.sjson"))
            << "Obstacles = [\n    { Name = \"Barrel\" }\n    { Name = \"Lamp\" }\n]\n";
        std::ofstream(mDir.File("Obstacles/Crates.sjson")) << "Obstacles = [\n    { Name = \"BigBarrel\" }\n]\n";
        FileSystem::SetResourceDirectory(kResourceObstacles, mDir.File("Obstacles"));
        FileSystem::SetResourceDirectory(kResourceDataDumps, mDir.File("Data Dumps"));
        // Needs the folder set above. Recording starts only after the load, and since nothing is
        // kept while it is off, a test sees just the uses it records itself.
        GameDataManager::ReadAllObstacleData();
        AssetRecorder::Start();
    }

    void TearDown() override
    {
        GameDataManager::Release();
        GameDataManager::ClearSourceLocations();
        VBF_SetCurrentFile("UNKNOWN");
        VBF_SetCurrentLine(0);
        AssetRecorder::Stop();
        DrawManager::sRecorder = nullptr;
        FileSystem::SetResourceDirectory(kResourceObstacles, mSavedObstacles);
        FileSystem::SetResourceDirectory(kResourceDataDumps, mSavedDumps);
    }

    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mDir.File("Data Dumps")))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::vector<std::string> Dump(const std::string& name) const { return ReadLines(mDir.File("Data Dumps/" + name)); }

    test::TempDir mDir;
    std::string mSavedObstacles;
    std::string mSavedDumps;
};

TEST_F(AssetRecorderTest, DumpsGroupDataBySourceFileAndSortNames)
{
    // The names come unsorted and with Lamp twice, so the dump has to both sort and drop repeats.
    for (const char* name : {"Lamp", "BigBarrel", "Barrel", "Lamp"})
        AssetRecorder::RecordUse(AssetCategory::ObstacleData, HashGuid(name));
    for (const char* name : {"b", "a", "B", "a"})
        AssetRecorder::RecordUse(AssetCategory::Package, HashGuid(name));
    AssetRecorder::RecordUse(AssetCategory::GrannyModel, HashGuid("Hero.gr2"));
    AssetRecorder::RecordUse(AssetCategory::VO, HashGuid("Line2"));
    AssetRecorder::RecordUse(AssetCategory::VO, HashGuid("Line1"));

    LogCapture log;
    AssetRecorder::DumpUsed();
    // Upper-case letters have smaller byte values than lower-case ones, which puts B before a.
    EXPECT_EQ(Dump("UsedPackages.txt"), (std::vector<std::string>{"B", "a", "b"})) << "byte order, once each";
    // For obstacles this list names source files, not obstacles. Each of those files has a dump of
    // its own with the used names, indented by one tab.
    EXPECT_EQ(Dump("UsedObstacleData.txt"), (std::vector<std::string>{"Barrels", "Crates"}));
    EXPECT_EQ(Dump("ObstacleData_Barrels.txt"), (std::vector<std::string>{"\tBarrel", "\tLamp"}));
    EXPECT_EQ(Dump("ObstacleData_Crates.txt"), (std::vector<std::string>{"\tBigBarrel"}));
    EXPECT_EQ(Dump("UsedGrannyModel.txt"), (std::vector<std::string>{"Hero.gr2"}));
    EXPECT_EQ(Dump("UsedVo.txt"), (std::vector<std::string>{"Line1", "Line2"}));
    EXPECT_TRUE(Dump("UsedUnitData.txt").empty());
    const std::set<std::string> files = Files();
    EXPECT_EQ(files.count("UsedGrannyAnimation.txt") + files.count("UsedBink.txt"), 0u)
        << "empty model, animation and movie lists write no file";
    // The counts are those of the lists written: 3 packages from four recorded uses, and 2
    // obstacle files for three distinct obstacles.
    for (const char* line : {"START USED DATA DUMP", "Used 3 packages", "Used files for ObstacleData : 2",
                             "Used GrannyModel : 1", "Used VO : 2", "END USED DATA DUMP"})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_FALSE(log.Contains("Used GrannyAnimation"));
}

TEST_F(AssetRecorderTest, AfterStopTheListsAreEmpty)
{
    AssetRecorder::RecordUse(AssetCategory::Package, HashGuid("a"));
    AssetRecorder::Stop();
    AssetRecorder::RecordUse(AssetCategory::Package, HashGuid("b"));
    LogCapture log;
    AssetRecorder::DumpUsed();
    // Neither name is left: stopping drops "a", and "b" arrives while recording is off.
    EXPECT_TRUE(Dump("UsedPackages.txt").empty());
    EXPECT_TRUE(Dump("UsedVo.txt").empty()) << "the voice list is always written";
    EXPECT_TRUE(log.Contains("Used 0 packages"));
}

TEST_F(AssetRecorderTest, AUsedNameWithoutARecordIsLeftOut)
{
    AssetRecorder::RecordUse(AssetCategory::ObstacleData, HashGuid("NoSuchObstacle"));
    LogCapture log;
    // Takes in reports that the lookup of the unknown name may raise; the test itself checks only
    // the log line and the empty list.
    test::AssertRecorder lookups;
    AssetRecorder::DumpUsed();
    EXPECT_TRUE(Dump("UsedObstacleData.txt").empty());
    EXPECT_TRUE(log.Contains("Used ObstacleData NoSuchObstacle has no record"));
}

TEST_F(AssetRecorderTest, SeparatorsInASourceFileNameKeepItsDumpInTheFolder)
{
    // The organization is what the dump groups by, and it becomes part of a file name.
    GameDataManager::FindObstacleData("Barrel")->mOrganization = HashGuid("../Sub/Dir\\Barrels");
    AssetRecorder::RecordUse(AssetCategory::ObstacleData, HashGuid("Barrel"));
    AssetRecorder::DumpUsed();
    EXPECT_EQ(Dump("UsedObstacleData.txt"), (std::vector<std::string>{"../Sub/Dir\\Barrels"}));
    // Both kinds of slash turn into underscores in the file name, while the list above keeps the
    // text as it was.
    EXPECT_EQ(Dump("ObstacleData_.._Sub_Dir_Barrels.txt"), (std::vector<std::string>{"\tBarrel"}));
    // With its slashes left in, the name would lead through ".." out of the dump folder and into
    // Sub.
    EXPECT_FALSE(std::filesystem::exists(mDir.File("Sub")));
}

TEST(AssetRecorderLineTest, LinesAreIndentedAndCutToTheirBuffer)
{
    test::TempDir dir;
    FILE* file = std::fopen(dir.File("Lines.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    AssetRecorder::WriteLine(file, "Name", 2);
    // One tab, 253 characters, the line break and the terminator add up to 256 bytes; the line
    // break survives the cut, so the next line starts afresh.
    AssetRecorder::WriteLine(file, std::string(300, 'x').c_str(), 1);
    // The tabs alone fill the 254 places, which leaves no room for the name.
    AssetRecorder::WriteLine(file, "Tabs", 400);
    // Closing flushes the buffered lines, which have to be on disk before they are read back.
    std::fclose(file);
    const std::vector<std::string> lines = ReadLines(dir.File("Lines.txt"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\t\tName");
    EXPECT_EQ(lines[1], "\t" + std::string(253, 'x')) << "256 bytes with the line break and the terminator";
    EXPECT_EQ(lines[2], std::string(254, '\t'));
}

TEST(AssetRecorderIndicatorTest, TheLabelPulsesAtTheTopRightOnlyWhileRecording)
{
    std::vector<DrawRequest> texts;
    // Other kinds of draw request are ignored, so the count below is that of texts alone.
    DrawManager::sRecorder = [&texts](const DrawRequest& request) {
        if (request.mKind == DrawRequest::Kind::DebugString)
            texts.push_back(request);
    };
    AssetRecorder::DrawIndicator();
    EXPECT_TRUE(texts.empty());
    AssetRecorder::Start();
    AssetRecorder::DrawIndicator();
    AssetRecorder::Stop();
    // The lambda refers to the local texts vector and must not stay installed once the test
    // returns.
    DrawManager::sRecorder = nullptr;
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].mText, "REC");
    EXPECT_EQ(texts[0].mAlignment, 1) << "right-aligned";
    EXPECT_EQ(texts[0].mStart.y, 80.0f);
    // The mask removes the alpha byte, so the check of red, green and blue holds at whatever point
    // of the pulse the label is drawn.
    EXPECT_EQ(texts[0].mColor.ToArgb() & 0x00FFFFFFu, 0x00BB1E10u);
}

}  // namespace
}  // namespace vel
