// The ProfileRun tool, started as a program on a fresh save folder over the demo content: which
// profile and options a start reads, and which pending requests the gameplay screen carries out
// in each update, as a user sees them.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{
class ProfileRunTest : public testing::Test
{
protected:
    test::ToolRun Run(const std::vector<std::string>& steps) const
    {
        std::vector<std::string> arguments = {mRoot.Path(), "--content", test::DataPath("../../Content")};
        arguments.insert(arguments.end(), steps.begin(), steps.end());
        return test::RunTool("ProfileRun", arguments, test::ToolErrors::Discard);
    }

    test::TempDir mRoot;
};

using Lines = std::vector<std::string>;

TEST_F(ProfileRunTest, AFirstStartMarksProfile1AndAnActivatedProfileIsTheNextStartsOne)
{
    const test::ToolRun first = Run({});
    EXPECT_EQ(first.mExitCode, 0);
    EXPECT_EQ(first.mLines, Lines{"profile Profile1"}) << first.mOutput;
    EXPECT_EQ(mRoot.Read("activeProfile"), std::string("VKB1\x08\0\0\0Profile1", 16));

    const test::ToolRun activated = Run({"--activate", "Profile3", "--set", "MusicVolume=0.25", "--save"});
    ASSERT_EQ(activated.mLines.size(), 4u) << activated.mOutput;
    EXPECT_EQ(activated.mLines[1], "profile Profile3");
    EXPECT_EQ(activated.mLines[2], "files activeProfile DebugSettingsWin.sjson GlobalSettingsWin.sjson Profile1.sjson "
                                   "Profile3.sjson");
    EXPECT_EQ(activated.mLines[3].rfind("backups activeProfile.bak", 0), 0u) << "replaced files keep a backup";

    EXPECT_EQ(Run({"--print", "MusicVolume"}).mLines, (Lines{"profile Profile3", "option MusicVolume 0.25"}));
}

// The option DefaultProfileName moves the start to its profile, and that profile stays the next
// start's one without the option.
TEST_F(ProfileRunTest, DefaultProfileNameChoosesTheProfileOfThisAndLaterStarts)
{
    EXPECT_EQ(Run({"--option", "DefaultProfileName=Profile2"}).mLines, Lines{"profile Profile2"});
    EXPECT_EQ(mRoot.Read("activeProfile"), std::string("VKB1\x08\0\0\0Profile2", 16));
    EXPECT_EQ(Run({}).mLines, Lines{"profile Profile2"});
}

TEST_F(ProfileRunTest, TheDebugFileOverridesTheOthersAndTheCommandLineOverridesAll)
{
    mRoot.Write("Profile1.sjson", "{ MusicVolume = 0.1 }");
    mRoot.Write("GlobalSettingsWin.sjson", "{ MusicVolume = 0.2 }");
    mRoot.Write("DebugSettingsWin.sjson", "{ MusicVolume = 0.3 }");
    EXPECT_TRUE(Run({"--print", "MusicVolume"}).Has("option MusicVolume 0.3"));
    EXPECT_TRUE(Run({"--option", "MusicVolume=0.4", "--print", "MusicVolume"}).Has("option MusicVolume 0.4"));
}

// A developer load ends its update; a restore that finds nothing lets the map start run in the
// same update; a damaged save queues exactly one error.
TEST_F(ProfileRunTest, EachUpdateCarriesOutItsRequestsInOrder)
{
    const test::ToolRun devThenRestore = Run({"--dev-load", "A.sav", "--restore", "Profile1", "--updates", "3"});
    EXPECT_EQ(devThenRestore.mLines,
              (Lines{"profile Profile1", "update 1 request dev", "update 2 request restore", "update 3 request none"}))
        << devThenRestore.mOutput;

    const test::ToolRun restoreAndMap = Run({"--restore", "Profile1", "--load-map", "Crypt01", "--updates", "2"});
    EXPECT_EQ(restoreAndMap.mLines,
              (Lines{"profile Profile1", "update 1 request restore map", "update 2 request none"}))
        << restoreAndMap.mOutput;

    mRoot.Write("Profile1.sav", "VKB1junk");
    const test::ToolRun damaged = Run({"--restore", "Profile1", "--updates", "2"});
    EXPECT_EQ(damaged.LinesStartingWith("error "), Lines{"error SaveErrorCorrupt Profile1.sav"}) << damaged.mOutput;
    EXPECT_TRUE(damaged.Has("update 1 request restore"));
}

TEST_F(ProfileRunTest, AWrongCommandLineOrOptionExitsWithTwo)
{
    for (const Lines& steps :
         {Lines{"--updates"}, Lines{"--bogus"}, Lines{"--option", "NoSuchOption=1"}, Lines{"--print", "NoSuchOption"}})
        EXPECT_EQ(Run(steps).mExitCode, 2) << steps[0];
}

}  // namespace
}  // namespace vel
