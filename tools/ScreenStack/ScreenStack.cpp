// Runs the application's screen manager headless over screens of given names and types and prints
// what it does with them:
//
//   ScreenStack --script FILE [--size WxH]
//
// The window (default 640x360, SDL's offscreen driver) starts active and the world cleared. Script
// lines, one command each ('#' and empty lines are skipped):
//   push NAME TYPE [on S] [off S] [block] [consume] [layer] [dup]
//                               a screen of hexadecimal TYPE on top: transition times in seconds,
//                               blocking the input below, consuming its input, fading as a layer,
//                               allowing duplicates
//   insert NAME TYPE under OTHER   the same, inserted under the screen named OTHER
//   add NAME                    the screen a script opens by that name
//   exit NAME | remove NAME     the screen's ExitScreen | the manager's RemoveScreen
//   remove-all [keepui] [immediately] [keeptop]
//   window active 0|1           option KEY VALUE          notify TEXT
//   capture 0|1                 (a screenshot of the next frame pending)
//   world clear|step            (the world cleared, or one world step counted)
//   step DT [N]                 N updates (default 1) of DT seconds
//   draw                        one frame
// It prints, per update,
//   step <n> update <names top-down> input <names> without <names> count <update count>
// or "step <n> suspended count <update count>" when the focus rule held the screens, then
// "deleted <name>" for each screen the manager deleted and "state <name> <state> <position>" for
// every stacked screen, top first (also after "exit"); "add <name> <type|null>"; for "draw" the line
// "frame <n>" and the frame's recorded drawing in order ("draw screen <name>" for a screen's Draw,
// "draw target", "draw clear", "draw begin <effect> <blend state>", "draw end", "draw rectangle",
// "draw circle", "draw layer <name> alpha <a>", "draw text «<text>» <x> <y> <colour>"). Reports
// print as "ASSERT <message>". Bad arguments or a script that cannot be read exit with status 2, a
// renderer that does not start with status 1.
#include "../Common/AssertLines.h"
#include "../Common/HeadlessScreens.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Platform/Os/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace vel;

ScreenToolLog sLog;
// Outlives the screens, which note their deletion in it up to the App's shut-down.
ProbeScreen::StepNotes sNotes;

bool PrintReport(const char* expression, const char* message, const char*, uint32_t, const char*)
{
    sLog.Add(std::string("ASSERT ") + (AssertLineText(expression, message)));
    return true;
}

std::string Join(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += " " + name;
    return text;
}

class ScreenStackRun
{
public:
    explicit ScreenStackRun(HeadlessScreens& screens) : mScreens(screens) {}

    // False for a line that is not a command.
    bool Run(const std::string& line)
    {
        std::istringstream words(line);
        std::string command;
        words >> command;
        ScreenManager& manager = mScreens.GetScreens();
        if (command == "push" || command == "insert")
            return Push(words, command == "insert");
        if (command == "add")
        {
            std::string name;
            words >> name;
            ScriptActionArgs args;
            GameScreen* screen = manager.AddScreen(name.c_str(), args);
            char text[32];
            snprintf(text, sizeof(text), "0x%X", screen != nullptr ? screen->GetType() : 0u);
            sLog.Add("add " + name + " " + (screen != nullptr ? text : "null"));
            return true;
        }
        if (command == "exit" || command == "remove")
        {
            std::string name;
            words >> name;
            GameScreen* screen = mScreens.FindStacked(name);
            if (screen == nullptr)
                return false;
            if (command == "exit")
            {
                screen->ExitScreen();
                AddStates();
            }
            else
            {
                manager.RemoveScreen(screen);
            }
            return true;
        }
        if (command == "remove-all")
        {
            bool keepUI = false;
            bool immediately = false;
            bool keepTop = false;
            for (std::string flag; words >> flag;)
            {
                keepUI = keepUI || flag == "keepui";
                immediately = immediately || flag == "immediately";
                keepTop = keepTop || flag == "keeptop";
            }
            manager.RemoveAllNonGameplayScreens(keepUI, immediately, keepTop);
            AddDeleted();
            return true;
        }
        if (command == "window")
        {
            std::string what;
            int active = 1;
            words >> what >> active;
            mScreens.GetApp().mHasFocus = active != 0;
            return what == "active";
        }
        if (command == "option")
        {
            std::string key;
            std::string value;
            words >> key >> value;
            return ConfigOptions::SetFromString(key, value);
        }
        if (command == "notify")
        {
            std::string text;
            std::getline(words >> std::ws, text);
            manager.QueueMessage(text.c_str());
            return true;
        }
        if (command == "capture")
        {
            int pending = 0;
            words >> pending;
            App& app = mScreens.GetApp();
            MutexLock lock(app.mShouldCaptureNextFrameMutex);
            app.mScreenshotRequested = pending != 0;
            return true;
        }
        if (command == "world")
        {
            std::string what;
            words >> what;
            World* world = World::Instance();
            if (what == "clear")
                world->Clear(true);
            else if (what == "step")
                ++world->mFrameCount;
            else
                return false;
            return true;
        }
        if (command == "step")
        {
            float dt = 0.0f;
            int count = 1;
            words >> dt;
            if (!(words >> count))
                count = 1;
            for (int i = 0; i < count; ++i)
                Step(dt);
            return true;
        }
        if (command == "draw")
        {
            sLog.Add("frame " + std::to_string(++mFrames));
            mScreens.DrawFrame(sLog, 1.0f / 60.0f);
            return true;
        }
        return false;
    }

private:
    bool Push(std::istringstream& words, bool insert)
    {
        std::string name;
        std::string typeText;
        words >> name >> typeText;
        if (name.empty() || typeText.empty())
            return false;
        ProbeScreen* screen =
            VEL_NEW(ProbeScreen, name, static_cast<uint32_t>(strtoul(typeText.c_str(), nullptr, 16)), sNotes, sLog);
        std::string under;
        for (std::string word; words >> word;)
        {
            if (word == "on" || word == "off")
            {
                double seconds = 0.0;
                words >> seconds;
                (word == "on" ? screen->mTransitionOnTime : screen->mTransitionOffTime) =
                    TimeSpan::FromSeconds(seconds);
            }
            else if (word == "under")
                words >> under;
            else if (word == "block")
                screen->mBlocksInputBelow = true;
            else if (word == "consume")
                screen->mConsumesInput = true;
            else if (word == "layer")
                screen->mFadeAsLayer = true;
            else if (word == "dup")
                screen->mAllowDuplicates = true;
        }
        mScreens.GetScreens().AddScreenAt(screen, true, insert ? under.c_str() : nullptr);
        return true;
    }

    void Step(float dt)
    {
        sNotes = ProbeScreen::StepNotes();
        App& app = mScreens.GetApp();
        mScreens.GetScreens().Update(dt);
        const std::string count = " count " + std::to_string(ScreenManager::GetUpdateCount());
        const std::string step = "step " + std::to_string(++mSteps);
        if (app.mSkipDraw)
            sLog.Add(step + " suspended" + count);
        else
            sLog.Add(step + " update" + Join(sNotes.mUpdated) + " input" + Join(sNotes.mInput) + " without" +
                     Join(sNotes.mWithout) + count);
        AddDeleted();
        AddStates();
    }

    void AddDeleted()
    {
        for (const std::string& name : sNotes.mDeleted)
            sLog.Add("deleted " + name);
        sNotes.mDeleted.clear();
    }

    void AddStates()
    {
        ScreenManager& manager = mScreens.GetScreens();
        for (size_t i = manager.GetScreenCount(); i > 0; --i)
        {
            const GameScreen* screen = manager.GetScreenAt(i - 1);
            char text[256];
            snprintf(text, sizeof(text), "state %s %s %g", screen->GetName(), GetScreenStateName(screen->mScreenState),
                     static_cast<double>(screen->mTransitionPosition));
            sLog.Add(text);
        }
    }

    HeadlessScreens& mScreens;
    int mSteps = 0;
    int mFrames = 0;
};

int Usage()
{
    fprintf(stderr, "usage: ScreenStack --script FILE [--size WxH]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string scriptPath;
    uint32_t width = 640;
    uint32_t height = 360;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--script") == 0 && i + 1 < argc)
            scriptPath = argv[++i];
        else if (strcmp(argv[i], "--size") == 0 && i + 1 < argc)
        {
            if (sscanf(argv[++i], "%ux%u", &width, &height) != 2 || width == 0 || height == 0)
                return Usage();
        }
        else
            return Usage();
    }
    std::ifstream script(scriptPath);
    if (scriptPath.empty() || !script)
        return Usage();
    std::vector<std::string> lines;
    for (std::string line; std::getline(script, line);)
        lines.push_back(line);

    SetAssertHandler(PrintReport);
    Log::SetConsoleLevels(kLogError);
    int status = 0;
    {
        HeadlessScreens screens;
        if (!screens.Start(width, height))
        {
            fprintf(stderr, "the renderer did not start\n");
            return 1;
        }
        ScreenStackRun run(screens);
        for (size_t i = 0; i < lines.size(); ++i)
        {
            const std::string& line = lines[i];
            if (line.empty() || line[0] == '#')
                continue;
            if (!run.Run(line))
            {
                fprintf(stderr, "line %zu: cannot run \"%s\"\n", i + 1, line.c_str());
                status = 2;
                break;
            }
            sLog.Flush();
        }
        sLog.Flush();
    }
    return status;
}
