#pragma once
// Test support for content hot loading: records, in one list and in order, the calls that hot
// loading makes into the subsystems it reaches, each prefixed with the subsystem's name
// ("Screens: ReloadMenus"). Watcher callbacks may call from other threads.
#include "Code/App.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Platform/Os/Memory.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace vel::test
{

// A menu on the App's screen stack that notes each reload of the menus: its one component's
// reload hook runs once per ScreenManager::ReloadMenus. Its layout file does not exist, so the
// reload reads nothing.
class ReloadProbeScreen : public MenuScreen
{
public:
    class ProbeComponent : public GUIComponent
    {
    public:
        void OnReload() override
        {
            if (sSink)
                sSink("ReloadMenus");
        }
    };

    // A type with the menu bits, which no other screen uses.
    static constexpr uint32_t kType = 0x80000003;
    static inline std::function<void(const std::string&)> sSink;

    explicit ReloadProbeScreen(ScreenManager* manager) : MenuScreen(kType, manager)
    {
        mFilePath = "GUI/HotLoadProbe.sjson";
        AddMemberComponent(mProbe, new ProbeComponent(), "mProbe", TYPE_GUI_BOX);
    }
    const char* GetName() const override { return "ReloadProbeScreen"; }

    // Stacks one probe on the App's screens unless one is there already.
    static void Ensure()
    {
        ScreenManager* screens = App::Instance()->GetScreenManager();
        if (!screens->HasScreen(kType))
            screens->PushScreen(VEL_NEW(ReloadProbeScreen, screens));
    }

private:
    ProbeComponent* mProbe = nullptr;
};

class HotLoadCalls
{
public:
    HotLoadCalls()
    {
        // Screen files reach the App's screen stack; the App may only be made once the start-up
        // chose the package folder.
        GameAssetManager::sPackagePath = kResourcePackages1080;
        AnimationManager::sCallRecorder = Recorder("Animations");
        AudioManager::sCallRecorder = Recorder("Audio");
        ReloadProbeScreen::Ensure();
        ReloadProbeScreen::sSink = Recorder("Screens");
        sDebugPrintRecorder = Recorder("Print");
        // As after the game's first data load, whose model batch released the decompression buffer.
        Granny3D::PostLoad();
    }

    ~HotLoadCalls()
    {
        Granny3D::Dispose();
        AnimationManager::sCallRecorder = nullptr;
        AudioManager::sCallRecorder = nullptr;
        ReloadProbeScreen::sSink = nullptr;
        sDebugPrintRecorder = nullptr;
    }

    HotLoadCalls(const HotLoadCalls&) = delete;
    HotLoadCalls& operator=(const HotLoadCalls&) = delete;

    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<std::string> calls;
        calls.swap(mCalls);
        return calls;
    }

    // The calls that hot-loading one data file at `path` makes: the data steps (the model batch
    // around the animations included) read for real and record nothing. A path that holds
    // "Screen", "Dialog" or "UI" anywhere (the temporary folder's random name included) reloads
    // the screens.
    static std::vector<std::string> FileReloadCalls(const std::string& path)
    {
        std::vector<std::string> calls;
        for (const char* screenMark : {"Screen", "Dialog", "UI"})
        {
            if (path.find(screenMark) != std::string::npos)
            {
                calls.push_back("Screens: ReloadMenus");
                break;
            }
        }
        // The animation managers reload their animations for real and record nothing.
        const std::vector<std::string> refresh = {"Print: DebugPrintf 4 OnHotLoadXML( ) [From Code]",
                                                  "Print: DebugPrintf 2 Hot Loaded: " + path};
        calls.insert(calls.end(), refresh.begin(), refresh.end());
        return calls;
    }

    // The calls that hot-loading the loaded script `name` makes: the host reloads it and tells the
    // scripts.
    static std::vector<std::string> ScriptReloadCalls(const std::string& name)
    {
        return {"Print: DebugPrintf 2 " + name + " reloaded.",
                "Print: DebugPrintf 4 OnHotLoadLua( " + name + " ) [From Code]"};
    }

private:
    LeastFormCallRecorder Recorder(const std::string& prefix)
    {
        return [this, prefix](const std::string& call) {
            std::lock_guard<std::mutex> lock(mMutex);
            mCalls.push_back(prefix + ": " + call);
        };
    }

    std::mutex mMutex;
    std::vector<std::string> mCalls;
};

}  // namespace vel::test
