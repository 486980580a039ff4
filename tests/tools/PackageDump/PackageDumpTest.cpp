// The package dump tool on the demo base package: an atlas frame is found with its rectangle inside
// the atlas texture, and a name no package holds answers the missing texture, reported once.
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace vel
{
namespace
{

std::string PackageDumpPath()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path().parent_path() / "tools" / "PackageDump").string();
}

// The tool's exit status (-1 when it did not run to an exit) and its standard output.
int RunPackageDump(const std::vector<std::string>& arguments, std::string& output)
{
    const test::TempDir folder;
    const std::string outputPath = folder.File("out.txt");
    std::vector<std::string> texts = {PackageDumpPath()};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream file(outputPath);
    std::stringstream text;
    text << file.rdbuf();
    output = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> LinesStartingWith(const std::string& output, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}

// The handle part of a TEXTURE line.
std::string HandleOf(const std::string& line)
{
    std::smatch match;
    return std::regex_search(line, match, std::regex(" = ([0-9]+) ")) ? match[1].str() : std::string();
}

TEST(PackageDumpToolTest, TheDemoBasePackageAnswersAtlasFramesAndTheMissingTexture)
{
    std::string output;
    ASSERT_EQ(RunPackageDump({test::DataPath("../../Content/Packages/1080p"), "Base", "--get", "Demo/Spark", "--get",
                              "Demo/Absent", "--get", "Demo/Absent", "--get", "Dev/Missing", "--get", "Demo/Tile"},
                             output),
              0)
        << output;
    EXPECT_EQ(LinesStartingWith(output, "LOG Package Loaded: Base").size(), 1u) << output;
    for (const char* name : {"NAME Demo/Spark", "NAME Demo/Tile", "NAME Dev/Missing", "NAME EffectHelpers/RGBTable32x1"})
        EXPECT_EQ(LinesStartingWith(output, name).size(), 1u) << name << "\n" << output;

    const std::vector<std::string> textures = LinesStartingWith(output, "TEXTURE ");
    ASSERT_EQ(textures.size(), 5u) << output;
    // The spark's transparent border is trimmed away: both frames share one 32x16 atlas texture.
    struct Frame
    {
        size_t mLine;
        const char* mName;
        const char* mRest;
    };
    for (const Frame& frame : {Frame{0, "Demo/Spark", "atlas 0 0 16 16 texture 32x16"},
                               Frame{4, "Demo/Tile", "atlas 16 0 16 16 texture 32x16"}})
    {
        const std::string handle = HandleOf(textures[frame.mLine]);
        EXPECT_EQ(textures[frame.mLine], std::string("TEXTURE ") + frame.mName + " = " + handle + " " + frame.mRest);
        EXPECT_NE(handle, "0") << frame.mName;
    }
    const std::string missing = HandleOf(textures[3]);
    ASSERT_FALSE(missing.empty()) << textures[3];
    EXPECT_NE(HandleOf(textures[0]), missing);
    EXPECT_NE(HandleOf(textures[4]), HandleOf(textures[0]));
    for (size_t i : {1u, 2u})
        EXPECT_EQ(textures[i], "TEXTURE Demo/Absent = " + missing + " atlas 0 0 16 16 texture 16x16") << textures[i];
    const std::vector<std::string> reports = LinesStartingWith(output, "ASSERT ");
    ASSERT_EQ(reports.size(), 1u) << output;
    EXPECT_EQ(reports[0], "ASSERT Missing AnimData or Texture: Demo/Absent, Requested By: PackageDump");
}

TEST(PackageDumpToolTest, BadArgumentsFail)
{
    std::string output;
    EXPECT_EQ(RunPackageDump({}, output), 2);
    EXPECT_EQ(RunPackageDump({test::DataPath("../../Content/Packages/1080p")}, output), 2) << "no package";
    EXPECT_EQ(RunPackageDump({test::DataPath("../../Content/Packages/1080p"), "Base", "--get"}, output), 2);
}

}  // namespace
}  // namespace vel
