// The game program itself, started headless on SDL's offscreen driver with a per-user folder of
// its own: it draws frames, stops in order on SIGINT with status 0, refuses a second copy on the
// same per-user folder, and reports modified content.
#include "Platform/Os/Process.h"
#include "Support/SettingsFiles.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"
#include "Support/VirtualDisplay.h"
#include "Support/WaitFor.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vel
{
namespace
{
constexpr int kStartTimeoutMs = 120000;  // a sanitizer build on a software rasteriser starts slowly
constexpr int kStopTimeoutMs = 60000;
constexpr const char* kLogName = "Orvane II/Orvane II.log";
constexpr const char* kFirstFrameLine = "Render thread presented its first frame";

// The build puts the game program in its top folder and this test program in tests/ below it.
std::string GameProgramPath()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path().parent_path() / "Orvane2").string();
}

// One run of the game program; killed if a test leaves it running.
class GameProcess
{
public:
    ~GameProcess()
    {
        if (mPid > 0)
        {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
    }

    // Runs on SDL's offscreen driver, or on the X display `display` when one is given.
    bool Start(const std::string& dataHome, const std::vector<std::string>& arguments, const std::string& outputPath,
               const std::string& display = std::string())
    {
        // The game runs the GL driver: no leak check of its own (ChildEnvironment says why).
        std::vector<std::string> environment;
        for (std::string& text : test::ChildEnvironment(true))
        {
            if (text.rfind("SDL_VIDEODRIVER=", 0) != 0 && text.rfind("SDL_AUDIODRIVER=", 0) != 0 &&
                text.rfind("XDG_DATA_HOME=", 0) != 0 && text.rfind("DISPLAY=", 0) != 0 &&
                text.rfind("LP_NUM_THREADS=", 0) != 0)
                environment.push_back(std::move(text));
        }
        // Mesa's rasteriser threads can leave the process in a state that crashes
        // LeakSanitizer's exit scan; the game's frames rasterise as well on the render thread.
        environment.push_back("LP_NUM_THREADS=0");
        if (display.empty())
            environment.push_back("SDL_VIDEODRIVER=offscreen");
        else
            environment.push_back("DISPLAY=" + display);
        environment.push_back("SDL_AUDIODRIVER=dummy");
        environment.push_back("XDG_DATA_HOME=" + dataHome);

        std::vector<std::string> argv = {GameProgramPath()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> argvPointers;
        for (std::string& argument : argv)
            argvPointers.push_back(argument.data());
        argvPointers.push_back(nullptr);
        std::vector<char*> environmentPointers;
        for (std::string& entry : environment)
            environmentPointers.push_back(entry.data());
        environmentPointers.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        int result =
            posix_spawn(&mPid, argv[0].c_str(), &actions, nullptr, argvPointers.data(), environmentPointers.data());
        posix_spawn_file_actions_destroy(&actions);
        if (result != 0)
            mPid = -1;
        return result == 0;
    }

    bool IsRunning()
    {
        if (mPid <= 0)
            return false;
        int status = 0;
        pid_t done = waitpid(mPid, &status, WNOHANG);
        if (done == mPid)
        {
            mPid = -1;
            mStatus = status;
            return false;
        }
        return true;
    }

    // True when the process ended within the time; `status` is its wait status.
    bool WaitForExit(int timeoutMs, int& status)
    {
        if (!test::WaitFor([this] { return !IsRunning(); }, std::chrono::milliseconds(timeoutMs)))
            return false;
        status = mStatus;
        return true;
    }

    void Signal(int signal)
    {
        if (mPid > 0)
            kill(mPid, signal);
    }

    pid_t GetPid() const { return mPid; }

private:
    pid_t mPid = -1;
    int mStatus = 0;
};

// Waits until the file holds `text`, or the process ends, or the time runs out.
bool WaitForText(const test::TempDir& folder, const std::string& relative, const std::string& text,
                 GameProcess& process, int timeoutMs)
{
    auto holdsText = [&] { return folder.Read(relative).find(text) != std::string::npos; };
    test::WaitFor([&] { return holdsText() || !process.IsRunning(); }, std::chrono::milliseconds(timeoutMs));
    return holdsText();
}

// The positions of `lines` in `log`, each searched after the previous one; npos when missing.
bool AppearInOrder(const std::string& log, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines)
    {
        at = log.find(line, at);
        if (at == std::string::npos)
        {
            ADD_FAILURE() << "missing or out of order: " << line;
            return false;
        }
    }
    return true;
}

TEST(GameProgramTest, HeadlessRunDrawsFramesAndStopsInOrderOnSigint)
{
    test::TempDir home;
    GameProcess game;
    ASSERT_TRUE(game.Start(home.Path(), {}, home.File("output.txt")));
    ASSERT_TRUE(WaitForText(home, kLogName, kFirstFrameLine, game, kStartTimeoutMs)) << home.Read("output.txt");

    game.Signal(SIGINT);
    int status = 0;
    ASSERT_TRUE(game.WaitForExit(kStopTimeoutMs, status));
    std::string log = home.Read(kLogName);
    ASSERT_TRUE(WIFEXITED(status)) << home.Read("output.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0) << home.Read("output.txt");
    EXPECT_TRUE(
        AppearInOrder(log, {"Previous stack guard size was", "Running Orvane II in 64-bit", "Initial startup in",
                            "DisplayModes Configured", "PlatformService Initialized", "Renderer Loaded",
                            "Application Init+Load", kFirstFrameLine, "Quit requested by signal 2",
                            "CalyxMainApp::Exit()", "renderThread exit", "Shutting down", "Orvane II shut down"}))
        << log;
    // The draw manager's start loaded the fallback model from the content's optimized file: a
    // failure on either road would name its file.
    EXPECT_EQ(log.find("Blank_Mesh.gr2"), std::string::npos) << log;
    // A clean quit logs no error, on any thread: every thread that holds a GL context of the
    // renderer is gone before the renderer, and every script reference before the script state.
    // The content load may still be running when the signal comes; the shut-down waits for it, and
    // every file of the demo is there, so a quit gives it nothing to fail on.
    const size_t quit = log.find("Quit requested by signal 2");
    ASSERT_NE(quit, std::string::npos);
    std::istringstream afterQuit(log.substr(quit));
    std::string errors;
    for (std::string line; std::getline(afterQuit, line);)
    {
        if (line.find(" ERR|") != std::string::npos)
            errors += line + "\n";
    }
    EXPECT_EQ(errors, "");
    EXPECT_EQ(log.find("still taken", quit), std::string::npos) << log.substr(quit);
    // Past start-up, standard error carries only warnings and errors, and nothing is printed per
    // frame to the terminal that started the game.
    std::string output = home.Read("output.txt");
    EXPECT_NE(output.find("Running Orvane II in 64-bit"), std::string::npos) << output;
    EXPECT_EQ(output.find(kFirstFrameLine), std::string::npos) << output;
    EXPECT_EQ(output.find("Waiting for a message"), std::string::npos) << output;
}

TEST(GameProgramTest, SecondCopyOnTheSameUserFolderExitsWhileTheFirstRunsOn)
{
    test::TempDir home;
    GameProcess first;
    ASSERT_TRUE(first.Start(home.Path(), {}, home.File("first.txt")));
    ASSERT_TRUE(WaitForText(home, kLogName, kFirstFrameLine, first, kStartTimeoutMs)) << home.Read("first.txt");

    GameProcess second;
    ASSERT_TRUE(second.Start(home.Path(), {}, home.File("second.txt")));
    int status = 0;
    ASSERT_TRUE(second.WaitForExit(kStopTimeoutMs, status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);  // exit(-1)
    std::string output = home.Read("second.txt");
    EXPECT_NE(output.find("Showing MessageBox: Duplicate EXE Open"), std::string::npos) << output;
    EXPECT_NE(output.find("Orvane II Already Running"), std::string::npos) << output;
    EXPECT_NE(output.find("Please close any other instances of Orvane II.exe, then try again."), std::string::npos);

    EXPECT_TRUE(first.IsRunning());
    first.Signal(SIGTERM);
    ASSERT_TRUE(first.WaitForExit(kStopTimeoutMs, status));
    ASSERT_TRUE(WIFEXITED(status)) << home.Read("first.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0) << home.Read("first.txt");
    // The refused copy neither emptied nor wrote the first one's log.
    std::string log = home.Read(kLogName);
    EXPECT_NE(log.find(kFirstFrameLine), std::string::npos);
    EXPECT_EQ(log.find("Duplicate EXE Open"), std::string::npos);
}

// A content folder that is not there, or holds no game data, ends the start at once: the message
// names the folder, the log has it, and the status is a failed start's. No file of the folder is
// tried (each would wait through its retries).
TEST(GameProgramTest, AStartOnAFolderWithoutGameDataEndsAtOnceNamingTheFolder)
{
    test::TempDir empty;
    const std::pair<std::string, std::string> cases[] = {
        {"/nonexistent", "The content folder /nonexistent does not exist, so Orvane II cannot start."},
        {empty.Path(), "The content folder " + empty.Path() + " holds no game data, so Orvane II cannot start."},
    };
    for (const auto& [folder, message] : cases)
    {
        SCOPED_TRACE(folder);
        test::TempDir home;
        GameProcess game;
        ASSERT_TRUE(game.Start(home.Path(), {"-content=" + folder}, home.File("output.txt")));
        int status = 0;
        ASSERT_TRUE(game.WaitForExit(kStopTimeoutMs, status)) << home.Read(kLogName);
        ASSERT_TRUE(WIFEXITED(status)) << home.Read("output.txt");
        EXPECT_EQ(WEXITSTATUS(status), 255);
        const std::string log = home.Read(kLogName);
        EXPECT_TRUE(AppearInOrder(
            log, {"Content folder " + folder, "Orvane II Cannot Start: " + message, "Orvane II shut down"}))
            << log;
        EXPECT_NE(home.Read("output.txt").find(message), std::string::npos) << home.Read("output.txt");
        EXPECT_EQ(log.find("Unable to read"), std::string::npos) << log;
        EXPECT_EQ(log.find("Running Orvane II in"), std::string::npos) << "the start went on: " << log;
    }
}

// The live processes of the dialog program's group `group`.
std::vector<pid_t> DialogProcesses(pid_t group)
{
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc"))
    {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // "pid (comm) state ppid pgrp ...": the name may hold blanks, so the fields after it are
        // read from its closing parenthesis.
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        pid_t processGroup = 0;
        fields >> state >> parent >> processGroup;
        if (processGroup == group && state != 'Z')
            found.push_back(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    }
    return found;
}

// The dialog program's process, started by `game`; -1 while there is none.
pid_t FindDialogOf(pid_t game)
{
    std::ifstream children("/proc/" + std::to_string(game) + "/task/" + std::to_string(game) + "/children");
    pid_t child = -1;
    while (children >> child)
    {
        std::ifstream name("/proc/" + std::to_string(child) + "/comm");
        std::string comm;
        if (std::getline(name, comm) && std::string("Orvane2MessageBox").rfind(comm, 0) == 0)
            return child;
    }
    return -1;
}

// On a real display a second copy of the game shows its message box and waits for a click: the
// first copy runs, the second one's box is up (the dialog program and the process that draws the
// dialog, in the program's group). What the second copy leaves behind when it ends comes to this
// process (a subreaper) until the test ends.
class SecondCopysMessageBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!mDisplay.Start())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_TRUE(mFirst.Start(mHome.Path(), {}, mHome.File("first.txt")));
        ASSERT_TRUE(WaitForText(mHome, kLogName, kFirstFrameLine, mFirst, kStartTimeoutMs)) << mHome.Read("first.txt");
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        ASSERT_TRUE(mSecond.Start(mHome.Path(), {}, mHome.File("second.txt"), mDisplay.GetName()));
        // The dialog is up once the dialog program has started the process that draws it.
        ASSERT_TRUE(test::WaitFor(
            [&] {
                mDialog = FindDialogOf(mSecond.GetPid());
                return (mDialog > 0 && DialogProcesses(mDialog).size() >= 2) || !mSecond.IsRunning();
            },
            std::chrono::milliseconds(kStartTimeoutMs)))
            << mHome.Read("second.txt");
        if (mSecond.IsRunning())
            return;
        // SDL draws its dialog with the display's core fonts (scripts/setup installs them).
        ASSERT_NE(mHome.Read("second.txt").find("Could not show the message box"), std::string::npos)
            << mHome.Read("second.txt");
        GTEST_SKIP() << "this display cannot draw a message box";
    }
    void TearDown() override
    {
        // Orphans of the dialog's group are collected; none may be left for the next test.
        if (mDialog > 0)
            while (waitpid(-mDialog, nullptr, WNOHANG) > 0)
            {
            }
        prctl(PR_SET_CHILD_SUBREAPER, 0);
        if (!mFirst.IsRunning())
            return;
        mFirst.Signal(SIGTERM);
        int status = 0;
        ASSERT_TRUE(mFirst.WaitForExit(kStopTimeoutMs, status));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << mHome.Read("first.txt");
    }

    test::VirtualDisplay mDisplay;
    test::TempDir mHome;
    GameProcess mFirst;
    GameProcess mSecond;
    pid_t mDialog = -1;
};

// A termination signal ends the copy while the dialog is up, with the status of a failed start,
// and the dialog goes with it.
TEST_F(SecondCopysMessageBoxTest, ATerminationSignalEndsTheCopyAndItsBox)
{
    mSecond.Signal(SIGTERM);
    int status = 0;
    ASSERT_TRUE(mSecond.WaitForExit(kStopTimeoutMs, status)) << mHome.Read("second.txt");
    ASSERT_TRUE(WIFEXITED(status)) << mHome.Read("second.txt");
    EXPECT_EQ(WEXITSTATUS(status), 255);
    const std::string output = mHome.Read("second.txt");
    EXPECT_TRUE(AppearInOrder(
        output, {"Showing MessageBox: Duplicate EXE Open", "The message box is closed: the game is quitting"}))
        << output;
    EXPECT_TRUE(DialogProcesses(mDialog).empty()) << "the dialog outlived the game";
}

// The copy killed (SIGKILL: no handler of its own runs) takes its box with it: the dialog program
// and the process that draws the dialog end, not left on the screen as orphans.
TEST_F(SecondCopysMessageBoxTest, TheBoxEndsWhenItsGameIsKilled)
{
    mSecond.Signal(SIGKILL);
    int status = 0;
    ASSERT_TRUE(mSecond.WaitForExit(kStopTimeoutMs, status));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const bool ended = test::WaitFor(
        [&] {
            while (waitpid(-mDialog, nullptr, WNOHANG) > 0)
            {
            }
            return DialogProcesses(mDialog).empty();
        },
        std::chrono::milliseconds(kStopTimeoutMs));
    EXPECT_TRUE(ended) << "the dialog outlived its killed game";
    if (!ended)
        kill(-mDialog, SIGKILL);
}

// The dialog program watches the game that started it: named another process as its game (as when
// the game ended before the watch began, the box then another process's child), it ends at once
// with no dialog tried; a command line without the game is refused.
TEST(GameProgramTest, TheDialogProgramEndsAtOnceWhenItsGameIsGone)
{
    const std::string program = (std::filesystem::path(GameProgramPath()).parent_path() / "Orvane2MessageBox").string();
    const std::string notItsParent = std::to_string(getpid() + 1);
    const char* gone[] = {"error", "Caption", "Text", notItsParent.c_str()};
    EXPECT_EQ(Process::RunProcessFor(program.c_str(), gone, 4, nullptr, kStopTimeoutMs), 3);
    const char* withoutGame[] = {"error", "Caption", "Text"};
    EXPECT_EQ(Process::RunProcessFor(program.c_str(), withoutGame, 3, nullptr, kStopTimeoutMs), 2);
}

TEST(GameProgramTest, ModifiedScriptsAreReported)
{
    test::TempDir home;
    test::TempDir content;
    content.Write("Scripts/Main.lua", "print('changed')\n");
    content.Write("Scripts/checksums.txt", "47740fa850619f94  Main.lua\n");
    // The rest of a content tree the game starts on without reports: the shaders and the settings.
    std::filesystem::path shaders = std::filesystem::path(GameProgramPath()).parent_path() / "Content/Shaders";
    std::filesystem::create_directory_symlink(std::filesystem::canonical(shaders), content.File("Shaders"));
    test::WriteEmptySettingsFiles(content, "Game");
    GameProcess game;
    ASSERT_TRUE(game.Start(home.Path(), {"-content=" + content.Path()}, home.File("output.txt")));
    ASSERT_TRUE(WaitForText(home, kLogName, kFirstFrameLine, game, kStartTimeoutMs)) << home.Read("output.txt");
    game.Signal(SIGINT);
    int status = 0;
    ASSERT_TRUE(game.WaitForExit(kStopTimeoutMs, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << home.Read("output.txt");
    EXPECT_NE(home.Read(kLogName).find("mismatched file Main.lua"), std::string::npos);
}

TEST(GameProgramTest, ACopyOfTheContentFolderRunsOnItsOwn)
{
    // Copied as "cp -r" copies: a link stays a link, so one that points out of the tree breaks.
    const std::filesystem::path content =
        std::filesystem::canonical(std::filesystem::path(GameProgramPath()).parent_path() / "Content");
    test::TempDir home;
    test::TempDir copy;
    std::filesystem::copy(content, copy.File("Content"),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(copy.File("Content")))
        EXPECT_FALSE(entry.is_symlink()) << entry.path() << ": the content folder holds real files only";
    GameProcess game;
    ASSERT_TRUE(game.Start(home.Path(), {"-content=" + copy.File("Content")}, home.File("output.txt")));
    ASSERT_TRUE(WaitForText(home, kLogName, kFirstFrameLine, game, kStartTimeoutMs)) << home.Read("output.txt");
    game.Signal(SIGINT);
    int status = 0;
    ASSERT_TRUE(game.WaitForExit(kStopTimeoutMs, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << home.Read("output.txt");
    const std::string log = home.Read(kLogName);
    EXPECT_EQ(log.find("Unable to read shader file"), std::string::npos) << log;
    EXPECT_EQ(log.find("which does not exist"), std::string::npos) << log;
}

TEST(GameProgramTest, LosingTheDisplayEndsTheProgram)
{
    test::VirtualDisplay display;
    if (!display.Start())
        GTEST_SKIP() << "no Xvfb";
    test::TempDir home;
    GameProcess game;
    ASSERT_TRUE(game.Start(home.Path(), {}, home.File("output.txt"), display.GetName()));
    ASSERT_TRUE(WaitForText(home, kLogName, kFirstFrameLine, game, kStartTimeoutMs)) << home.Read("output.txt");

    // Xlib ends the process from whichever thread notices first; it must end, not hang on the way.
    display.Stop();
    int status = 0;
    EXPECT_TRUE(game.WaitForExit(kStopTimeoutMs, status)) << home.Read("output.txt");
}
// Without its shaders the game's start spends seconds on each missing file (its retries, then a
// failed check). A quit signal in the middle of that ends the start where it is: the game ends in
// order with status 0 and never draws a frame. The time allowed only keeps a hang from blocking
// the run; that a quit ends the retries and their waits at once is shown, by count, in
// PlatformFileTest and ThreadTest.
TEST(GameProgramTest, ATerminationSignalDuringASlowStartEndsTheGameInOrder)
{
    test::TempDir home;
    test::TempDir content;
    test::WriteEmptySettingsFiles(content, "Game");
    GameProcess game;
    ASSERT_TRUE(game.Start(home.Path(), {"-content=" + content.Path()}, home.File("output.txt")));
    // The first shader has failed after its retries; the next one is being retried.
    ASSERT_TRUE(WaitForText(home, kLogName, "Unable to read shader file: Default.shader", game, kStartTimeoutMs))
        << home.Read("output.txt");

    game.Signal(SIGTERM);
    int status = 0;
    ASSERT_TRUE(game.WaitForExit(kStopTimeoutMs, status)) << home.Read(kLogName).substr(0, 4000);
    ASSERT_TRUE(WIFEXITED(status)) << home.Read("output.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0) << home.Read("output.txt");
    const std::string log = home.Read(kLogName);
    EXPECT_TRUE(AppearInOrder(log, {"Unable to read shader file: Default.shader", "Quit requested by signal 15",
                                    "CalyxMainApp::Exit()", "Orvane II shut down"}))
        << log;
    EXPECT_EQ(log.find(kFirstFrameLine), std::string::npos) << "the start did not run on to the game";
}

}  // namespace
}  // namespace vel
