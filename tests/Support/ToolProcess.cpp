/*
 * Starts programs with posix_spawn in two ways. RunTool sends the output to a file in a temporary
 * folder, waits for the exit and splits the text into the lines that ToolRun's searches go
 * through. StartTool returns at once with the read end of a pipe and leaves the waiting and
 * closing to its caller. In both, argv and envp point into vectors of strings, which must not
 * change before the spawn.
 */
#include "Support/ToolProcess.h"

#include "Support/TempDir.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vel::test
{

bool ToolRun::Has(const std::string& line) const
{
    return IndexOf(line) < mLines.size();
}

size_t ToolRun::IndexOf(const std::string& line) const
{
    for (size_t i = 0; i < mLines.size(); ++i)
    {
        if (mLines[i] == line)
            return i;
    }
    return mLines.size();
}

std::string ToolRun::Line(const std::string& prefix, size_t skip) const
{
    for (const std::string& line : mLines)
    {
        // rfind at position 0 tests for a prefix only. `skip` goes down only on a match: for
        // prefix "a" and skip 1, the lines "a1", "b", "a2" give "a2".
        if (line.rfind(prefix, 0) == 0 && skip-- == 0)
            return line;
    }
    return "";
}

std::vector<std::string> ToolRun::LinesStartingWith(const std::string& prefix) const
{
    std::vector<std::string> lines;
    for (const std::string& line : mLines)
    {
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

std::string TestProgramFolder()
{
    std::error_code error;
    // An unreadable link gives an empty path, and so an empty string.
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

std::string ToolPath(const std::string& name)
{
    // A test program in /build/tests finds its tools in /build/tools.
    return (std::filesystem::path(TestProgramFolder()).parent_path() / "tools" / name).string();
}

namespace
{

// The tools that open the headless renderer, and so the GL driver.
constexpr const char* kGlDriverTools[] = {
    "ActionRun",   "AssetSample",    "AutoPlay",        "BootRun",     "DebugRun",   "DebugToolsSample",
    "DevCommands", "DialogProbe",    "DrawSample",      "FontDump",    "GameRun",    "HudRun",
    "InputProbe",  "LiveEdit",       "ModelAnimSample", "ModelLoad",   "ModelPlay",  "MovieSample",
    "PackageDump", "PerfDashSample", "PlayerRun",       "ScreenDump",  "ScreenRun",  "ScreenStack",
    "SettingsRun", "SpriteFontTool", "TextLayout",      "WidgetProbe", "WorldSample"};

bool StartsGlDriver(const std::string& name)
{
    return std::find(std::begin(kGlDriverTools), std::end(kGlDriverTools), name) != std::end(kGlDriverTools);
}

}  // namespace

std::vector<std::string> ChildEnvironment(bool glDriver)
{
    constexpr std::string_view kAsanOptions = "ASAN_OPTIONS=";
    std::vector<std::string> environment;
    bool hasAsanOptions = false;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        // The change below is made to a copy, so the test program's own environment stays as it
        // is.
        std::string text = *entry;
        if (glDriver && text.rfind(kAsanOptions, 0) == 0)
        {
            // A later option overrides an earlier one of the same name.
            text += ":detect_leaks=0";
            hasAsanOptions = true;
        }
        environment.push_back(std::move(text));
    }
    // Without an entry to extend, the child gets one of its own.
    if (glDriver && !hasAsanOptions)
        environment.push_back(std::string(kAsanOptions) + "detect_leaks=0");
    return environment;
}

ToolRun RunTool(const std::string& name, const std::vector<std::string>& arguments, ToolErrors errors)
{
    // The folder goes when this function returns, so the output has to be read into `run` before
    // that.
    const TempDir folder;
    const std::string outputPath = folder.File("output.txt");
    std::vector<std::string> texts = {ToolPath(name)};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these actions out in the order they are added. For Merge, descriptor 1
    // must already be the file when 2 is duplicated from it; the two then share one file offset
    // and neither overwrites the other.
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (errors == ToolErrors::Merge)
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else if (errors == ToolErrors::Discard)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> environment = ChildEnvironment(StartsGlDriver(name));
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    ToolRun run;
    // argv[0] is used as a path as it stands, with no search through PATH.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    waitpid(pid, &status, 0);
    // A tool ended by a signal has no exit status and gives -1, as one that never started.
    run.mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after waitpid, when the tool has written all it will.
    run.mOutput = folder.Read("output.txt");
    std::istringstream output(run.mOutput);
    for (std::string line; std::getline(output, line);)
        run.mLines.push_back(line);
    return run;
}

RunningTool StartTool(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    RunningTool tool;
    int output[2];
    // The pipe is made only when there is a program to start. Close-on-exec keeps both ends out of
    // the child's program; the duplicate on descriptor 1 does not inherit that flag and stays
    // open.
    if (arguments.empty() || pipe2(output, O_CLOEXEC) != 0)
        return tool;
    std::vector<std::string> texts = arguments;
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<std::string> entries = environment;
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to close, or a reader of mOutput would never see the end of the
    // output after the tool exits.
    close(output[1]);
    if (spawned != 0)
    {
        close(output[0]);
        return tool;
    }
    // The caller now owns both: the process has to be waited for and the stream closed.
    tool.mPid = pid;
    tool.mOutput = fdopen(output[0], "r");
    return tool;
}

}  // namespace vel::test
