// The settings files of the game data folder, read by each of their three kinds: what a file that
// is missing, does not parse or starts with another key does to the list (nothing), and what an
// empty root does (nothing, silently).
#include "Code/DataStructures/SettingsFile.h"

#include "Code/DataStructures/BloomData.h"
#include "Code/DataStructures/ColorGradingData.h"
#include "Code/DataStructures/MapGroupData.h"
#include "MapData/MapDataFixture.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
class SettingsFileTest : public test::MapDataFixture
{
protected:
    // Reads `file` with each kind's reader into a list that holds one record named "Kept"; the
    // name the list's first record has afterwards, and its size.
    struct Outcome
    {
        size_t mSize;
        std::string mFirstName;
    };
    template <typename Record, typename SetName, typename GetName>
    static Outcome ReadOver(const char* file, SetName setName, GetName getName)
    {
        std::vector<Record> list(1);
        setName(list[0]);
        Record::ReadFile(list, file);
        return {list.size(), list.empty() ? std::string() : getName(list[0])};
    }

    static std::vector<Outcome> ReadWithEachKind(const char* file)
    {
        return {
            ReadOver<BloomData>(
                file, [](BloomData& r) { r.mName = HashGuid("Kept"); },
                [](const BloomData& r) { return std::string(r.mName.c_str()); }),
            ReadOver<ColorGradingData>(
                file, [](ColorGradingData& r) { r.mName = HashGuid("Kept"); },
                [](const ColorGradingData& r) { return std::string(r.mName.c_str()); }),
            ReadOver<MapGroupData>(
                file, [](MapGroupData& r) { r.Name = "Kept"; }, [](const MapGroupData& r) { return r.Name; }),
        };
    }
};

TEST_F(SettingsFileTest, ABadFileLeavesTheListOfEveryKind)
{
    const char* labels[] = {"BloomData", "ColorGradingData", "MapGroupData"};
    const char* wrongRoot[] = {
        "BloomSetting should start with \"BloomSettings\" or \"BloomSetting\" Key",
        "ColorGradings should start with \"ColorGrading\" or \"ColorGradings\" Key",
        "MapGroups should start with \"MapGroups\" or \"MapGroup\" Key",
    };
    struct Case
    {
        const char* mFile;
        bool mCrashes;      // ScriptManager::HasCrashed
        bool mInvalidData;  // the option InvalidData
    };
    const Case cases[] = {
        {"Missing.sjson", true, false},
        {"Broken.sjson", true, false},
        {"WrongRoot.sjson", false, true},
        {"Empty.sjson", false, false},
    };
    for (const Case& c : cases)
    {
        test::AssertRecorder recorder;
        std::vector<Outcome> outcomes = ReadWithEachKind(c.mFile);
        EXPECT_EQ(ScriptManager::HasCrashed, c.mCrashes) << c.mFile;
        EXPECT_EQ(ConfigOptions::InvalidData, c.mInvalidData) << c.mFile;
        for (size_t kind = 0; kind < outcomes.size(); ++kind)
        {
            EXPECT_EQ(outcomes[kind].mSize, 1u) << c.mFile << " " << labels[kind];
            EXPECT_EQ(outcomes[kind].mFirstName, "Kept") << c.mFile << " " << labels[kind];
            std::string label = labels[kind];
            std::string expected;
            if (c.mCrashes)
                expected = std::string(c.mFile) == "Missing.sjson"
                               ? label + " Missing.sjson Create Stream Had Errors."
                               : "[SyntaxError][" + label + "] Game is NOT playable, Syntax error in ";
            else if (c.mInvalidData)
                expected = wrongRoot[kind];
            if (!expected.empty())
            {
                EXPECT_TRUE(recorder.Saw(expected)) << c.mFile << " " << expected;
            }
        }
        EXPECT_EQ(recorder.Count(), c.mCrashes || c.mInvalidData ? outcomes.size() : 0u) << c.mFile;
        ScriptManager::HasCrashed = false;
        ConfigOptions::InvalidData = false;
    }
}
}  // namespace
}  // namespace vel
