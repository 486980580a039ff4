// The package tool: the demo packages committed under Content/Packages are what it writes now from
// their lines in Assets/Packages.txt, and those movies under Content/Movies what the movie writer
// writes now (scripts/demo-packages writes them again); and its usage errors.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{

int RunPackageWriter(const std::vector<std::string>& arguments)
{
    return test::RunTool("PackageWriter", arguments, test::ToolErrors::Discard).mExitCode;
}

std::vector<char> ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every package Assets/Packages.txt lists, made again from its line the way scripts/demo-packages
// makes it, must equal the committed one of both sizes.
TEST(PackageWriterToolTest, TheDemoPackagesAreCurrent)
{
    const test::TempDir folder;
    ASSERT_EQ(test::RunTool("MovieWriter", {folder.Path(), "DemoLoop", "--alpha", "--mask", "--atlas", "3"},
                            test::ToolErrors::Discard)
                  .mExitCode,
              0);
    // The pictures DemoArt draws are committed under Assets/Textures, where the packages take them.
    const std::string textures = test::DataPath("../../Assets/Textures");
    const test::TempDir art;
    const test::ToolRun drawn = test::RunTool("DemoArt", {art.Path()}, test::ToolErrors::Discard);
    ASSERT_EQ(drawn.mExitCode, 0);
    std::istringstream pictures(drawn.mOutput);
    for (std::string picture; std::getline(pictures, picture);)
    {
        if (picture.empty())
            continue;
        const std::vector<char> bytes = ReadAll(art.File(picture));
        ASSERT_FALSE(bytes.empty()) << picture;
        EXPECT_EQ(ReadAll(textures + "/" + picture), bytes) << picture << ": run scripts/demo-packages";
    }
    const std::map<std::string, std::string> places = {{"$TEXTURES", textures}, {"$MOVIES", folder.Path()}};

    std::ifstream list(test::DataPath("../../Assets/Packages.txt"));
    ASSERT_TRUE(list.is_open());
    std::vector<std::string> names;
    std::string line;
    while (std::getline(list, line))
    {
        std::istringstream words(line);
        std::string name;
        if (!(words >> name) || name[0] == '#')
            continue;
        std::vector<std::string> arguments = {folder.Path(), name};
        for (std::string word; words >> word;)
        {
            const auto place = places.find(word.substr(0, word.find('/')));
            arguments.push_back(place == places.end() ? word : place->second + word.substr(place->first.size()));
        }
        ASSERT_EQ(RunPackageWriter(arguments), 0) << name;
        names.push_back(name);
    }
    // The base package and the six the launch loads before any map are among them.
    for (const char* expected : {"Base", "Launch", "Dev", "GUI", "GUI_Mouse", "Fx", "ScriptsBase"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;

    for (const char* size : {"1080p", "720p"})
    {
        for (const std::string& name : names)
        {
            const std::vector<char> written = ReadAll(folder.File(name + ".pkg"));
            ASSERT_FALSE(written.empty()) << name;
            EXPECT_EQ(ReadAll(test::DataPath(std::string("../../Content/Packages/") + size + "/" + name + ".pkg")),
                      written)
                << size << " " << name << ": run scripts/demo-packages";
        }
        for (const char* movie : {"DemoLoop.bik", "DemoLoop_mask.bik", "DemoLoop.bik_atlas"})
        {
            const std::vector<char> movieBytes = ReadAll(folder.File(movie));
            ASSERT_FALSE(movieBytes.empty()) << movie;
            EXPECT_EQ(ReadAll(test::DataPath(std::string("../../Content/Movies/") + size + "/" + movie)), movieBytes)
                << size << " " << movie << ": run scripts/demo-packages";
        }
    }
}

TEST(PackageWriterToolTest, MovieRecordsNeedANameAndAReadableAtlas)
{
    const test::TempDir folder;
    EXPECT_EQ(RunPackageWriter({folder.Path(), "P", "--movie", ":2"}), 1);
    EXPECT_EQ(RunPackageWriter({folder.Path(), "P", "--movie", "Intro:0"}), 1);
    EXPECT_EQ(RunPackageWriter({folder.Path(), "P", "--movie-atlas", folder.File("Absent.bik_atlas")}), 2);
    EXPECT_EQ(RunPackageWriter({folder.Path(), "P", "--movie", "Intro:0.5"}), 0);
}

TEST(PackageWriterToolTest, BadArgumentsAndImagesFail)
{
    const test::TempDir folder;
    EXPECT_EQ(RunPackageWriter({folder.Path()}), 1);
    EXPECT_EQ(RunPackageWriter({folder.Path(), "P", "image.png"}), 1) << "an image before any --root";
    EXPECT_EQ(RunPackageWriter({folder.Path(), "P", "--root", folder.Path(), "absent.png"}), 2);
    EXPECT_EQ(RunPackageWriter({"/nonexistent-folder", "P"}), 2);
}

}  // namespace
}  // namespace vel
