/*
 * Builds the engine up in stages and takes it down again in one fixed order. The constructor
 * registers the object in sApp and makes what needs no options for the window; OnStart creates the
 * asset manager and the rendering components; Initialize gives those components their GPU
 * resources, loads launch content and pushes the first screen. Each stage uses what the previous
 * one made without checking for null, so the order of calls is part of the contract. The
 * destructor saves the profile while the managers still stand, then releases them.
 */
#include "Code/App.h"
#include "Code/Debug/LiveEditorWindow.h"

#include "Code/Audio/AudioManager.h"
#include "Code/CodeVersion.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsApply.h"
#include "Code/Debug/Debug.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/DebugText.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Debug/Profiler.h"
#include "Code/ECS/EntityManager.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/RandomNumberGenerator.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Rendering/BloomComponent.h"
#include "Code/Rendering/BlurComponent.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/MaterialManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/ShadowMapComponent.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <ctime>

namespace vel
{
namespace
{
App* sApp = nullptr;

constexpr int32_t kDebugFontSize = 14;
constexpr uint32_t kPerfDashHistory = 128;
// Counts from KeyA: 'K' - 'A' is 10, so this is KeyA + 10. It relies on the letter keys having
// consecutive ids in alphabetical order.
constexpr KeyCode kKeyK = KeyboardButtonId::KeyA + ('K' - 'A');
}  // namespace

bool IsPlatformStartBlocked()
{
    return false;
}

App* App::Instance()
{
    if (sApp == nullptr)
    {
        // The path is checked this early because OnStart later hands it to
        // GameAssetManager::Initialize.
        if (GameAssetManager::sPackagePath == GameAssetManager::kPackagePathUnset)
        {
            VEL_LOG(kLogError, "App created before PACKAGE_PATH set");
            VEL_REPORT("PACKAGE_PATH != RD_COUNT", nullptr, "App created before PACKAGE_PATH set");
        }
        // The result is not stored here: the constructor sets sApp itself, and the return below
        // reads it from there.
        VEL_NEW(App);
    }
    return sApp;
}

bool App::Exists()
{
    // Reads the pointer directly, since going through Instance would create the object. WaitForJob
    // uses the answer to choose between a plain wait and one that also draws frames.
    return sApp != nullptr;
}

App::App()
{
    // Done before anything else in the constructor, so code called further down, such as the
    // ScreenManager's constructor, can use Instance without starting a second App.
    if (sApp == nullptr)
        sApp = this;
    mBugReportScreenshotIsReady.Init(false, "mBugReportScreenshotIsReady");
    VEL_LOG(kLogInfo, "Starting app: %s %s", "Dev", GetCodeVersionString());
    // 0 means that no seed is fixed, and the current time is taken. With DebugRNGSeed = 42 each
    // run creates the generator with 42. OnStart seeds the main thread's own generator separately.
    int32_t seed = ConfigOptions::DebugRNGSeed != 0 ? ConfigOptions::DebugRNGSeed : static_cast<int32_t>(time(nullptr));
    RandomNumberGenerator::Create(seed);
    mShouldCaptureNextFrameMutex.Init(Mutex::kDefaultSpinCount, "mShouldCaptureNextFrameMutex");
    // The screen manager receives the address of a member, so it must be deleted while this App
    // still exists; the destructor does that explicitly.
    mScreenManager = VEL_NEW(ScreenManager, this, &mRenderTargetManager);
    HashGuid::InitInternTable();
}

void App::OnStart()
{
    int32_t width = ConfigOptions::X;
    int32_t height = ConfigOptions::Y;
    Resolution::sDesignWidth = static_cast<int32_t>(kAppDesignWidth);
    Resolution::sDesignHeight = static_cast<int32_t>(kAppDesignHeight);
    Resolution::Resize(width, height);
    VEL_LOG(kLogInfo, "Initializing graphics device: %dx%d", width, height);
    // The option is stated negatively. With NoFixedStep set, UpdateAndDraw makes one Update with
    // the whole scaled frame time instead of a number of steps of mStepMs.
    mFixedStep = !ConfigOptions::NoFixedStep;
    // The pending size starts equal to the current one, and mResolutionChangePending stays false,
    // so this records no change.
    mPendingWidth = width;
    mPendingHeight = height;
    VEL_LOG(kLogInfo, "Setting fullscreen: %s", ConfigOptions::FullScreen ? "true" : "false");
    mFullscreen = ConfigOptions::FullScreen;

    {
        // The braces around each zone end its lifetime with the work it names; without them the
        // zones of this method would all last until its end.
        ProfileZone zone;
        ProfileZone::Begin(zone, "AssetManager Initialize", __FILE__, __LINE__);
        mAssetManager = VEL_NEW(GameAssetManager);
        TextureHandleManager::Init();
        GameAssetManager::Initialize(mAssetManager, GameAssetManager::sPackagePath);
        if (GameAssetManager::sInstance != nullptr)
            VEL_ASSERT_FAIL_MSG("asset manager already initialized");
        // Published after Initialize has returned, so code that goes through sInstance finds a
        // manager that has its package path.
        GameAssetManager::sInstance = mAssetManager;
    }

    EntityManager::InitializeSystems();

    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Create components", __FILE__, __LINE__);
        VEL_LOG(kLogInfo, "Create components");
        // The screen manager dates from the constructor, before there was an asset manager, so it
        // gets the pointer now.
        mScreenManager->SetAssetManager(mAssetManager);
        DebugAction colorGradingScreenshot("ColorGrading screenshot");
        // The lambda captures nothing and touches static options alone, so the registered action
        // does not depend on this App or on the local variable it is moved from.
        colorGradingScreenshot.mCallback = [] {
            ConfigOptions::ColorGradingScreenshot = !ConfigOptions::ColorGradingScreenshot;
            DebugPrintf(static_cast<uint32_t>(DebugDisplayCategory::Default),
                        "ConfigOptions::ColorGradingScreenshot = %d", ConfigOptions::ColorGradingScreenshot ? 1 : 0);
        };
        Debug::RegisterDebugAction(DebugKeyModifier::Control, kKeyK, std::move(colorGradingScreenshot),
                                   Debug::sKeyActions);
        // The components are only constructed here. Their Init and CreateRenderTargets calls wait
        // for Initialize, where DrawManager::Init has run first.
        mBlurComponent = VEL_NEW(BlurComponent, &mRenderTargetManager);
        mBloomComponent = VEL_NEW(BloomComponent, &mRenderTargetManager);
        DrawManager::sRenderTargets = &mRenderTargetManager;
        mShadowMapComponent = VEL_NEW(ShadowMapComponent);
        const Vector2 shadowMapSize = ShadowMapComponent::GetDefaultSize();
        mShadowMapComponent->SetSize(shadowMapSize.x, shadowMapSize.y);
        VEL_LOG(kLogInfo, "Full screen bloom");
        VEL_LOG(kLogInfo, "Frame rate counter");
    }

    // Content hot loading and its folder watchers, when the option AutoHotLoad is on.
    RegisterDebugOverlayKeys();
    Debug::Initialize();
    VEL_LOG(kLogInfo, "Done with constructor");
    // A fixed DebugRNGSeed holds for the main thread's own generator too (the weapons' spread and the
    // scripts draw from it), so two runs with the same seed and input play the same game.
    uint32_t seed =
        ConfigOptions::DebugRNGSeed != 0 ? static_cast<uint32_t>(ConfigOptions::DebugRNGSeed) : Clock::GetTimeMs();
    VEL_LOG(kLogInfo, "Setting RandomSeed: %d", static_cast<int32_t>(seed));
    RandomNumberGenerator::SeedThread(seed);
    // Set last, when everything OnStart makes exists; the cloud-save indicator does nothing before
    // it.
    mStarted = true;
}

// Needs a finished OnStart: the screen manager's assets and the blur, bloom and shadow components
// are used below without null checks.
void App::Initialize()
{
    VEL_LOG(kLogInfo, "App Initialize");
    Profiler::Init();
    Profiler::NameMainThread();
    NotifyPlatformEvent(0, 0);
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "App.Initialize", __FILE__, __LINE__);
        DrawManager::sGuiEffect = kGuiEffect;
        DrawManager::Init(Resolution::sFullViewport, Rectangle());
        // The debug font's handle is taken again after every load of the fonts.
        Fonts::SetLoadedCallback([] { App::Instance()->InitFonts(); });
        // Comes after the font callback is registered, so fonts loaded from here on also reach
        // InitFonts.
        mScreenManager->LoadLaunchContent();
        mBlurComponent->Init();
        ColorGradingComponent::LoadNeutralLut();
        mShadowMapComponent->CreateRenderTargets();
        mBloomComponent->Init();
        PerfDash::Initialize(kPerfDashHistory);
        AnimationManager::Init();
    }
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Config Options Init", __FILE__, __LINE__);
        ConfigOptions::Apply();
        Controls::Initialize();
        mControlsLoadResult = Controls::LoadControlsFile(ProfileManager::sCurrentProfileName, false);
    }
    uint32_t scriptReset = 0;
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "ScriptManager Init", __FILE__, __LINE__);
        World::Init();
        // The script reset runs as a task while this thread reads the launch data and builds the
        // render targets. Code placed between here and the Wait below must not use the scripts.
        scriptReset = LoadTaskScheduler.Submit([] { ScriptManager::Reset(); });
    }
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "ReadInitGameData", __FILE__, __LINE__);
        GameDataManager::ReadLaunchData();
    }
    PlayerManager& players = PlayerManager::Instance();
    players.AssignController(players.AddPlayer(0), 0);
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Init Render Targets", __FILE__, __LINE__);
        // Passes the options themselves, so Resize finds the size unchanged and returns before it
        // saves the profile.
        Resize(ConfigOptions::X, ConfigOptions::Y);
    }
    // Waits without a time limit, so the launch screen is not created until the script reset has
    // finished.
    LoadTaskScheduler.Wait(scriptReset, WorkerManager::kNoTimeout);
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Create splash screen", __FILE__, __LINE__);
        mScreenManager->PushScreen(LaunchScreen::Create(*mScreenManager));
    }
    LiveEditor::RegisterCommands();
    // Until this is set, UpdateAndDraw only checks the bug reporter and sleeps, so it must stay
    // behind the last step of the start.
    mInitialized = true;
}

App::~App()
{
    VEL_LOG(kLogInfo, "Shutting down");
    // The render thread may still be replaying frames that refer to what is released below.
    RenderCommands::WaitUntilDrained(kShutdownWaitMs);

    // The editor windows' open state goes into the options the profile save writes; the save runs
    // here, on this thread, since the task scheduler is about to go.
    LiveEditorWindow::StoreAutoOpenOptions();
    // Without a current profile there is no name to save under, and the save is skipped.
    if (!ProfileManager::sCurrentProfileName.empty())
        ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, false, false);
    // The screens go first, ahead of the managers and assets released below.
    VEL_DELETE(mScreenManager);
    mScreenManager = nullptr;
    AudioManager::Shutdown();
    World::Exit();
    GameDataManager::Release();
    ScriptManager::Shutdown();
    EntityManager::CleanUpAll();
    ShutdownInput();
    // The callback calls App::Instance, so it is removed before the fonts go and cannot run
    // InitFonts on an App that is being destroyed.
    Fonts::SetLoadedCallback(nullptr);
    Fonts::CleanUp();
    ConfigOptions::CleanUp();
    PerfDash::Shutdown();
    Language::Shutdown();
    MaterialManager::Exit();
    Camera::Instance().Shutdown();
    VEL_DELETE(mBlurComponent);
    VEL_DELETE(mBloomComponent);
    VEL_DELETE(mShadowMapComponent);
    // Cleared only when it still points at this App's manager; an instance set by someone else is
    // left alone.
    if (GameAssetManager::sInstance == mAssetManager)
        GameAssetManager::sInstance = nullptr;
    if (mAssetManager)
        mAssetManager->Dispose();
    VEL_DELETE(mAssetManager);
    mBlurComponent = nullptr;
    mBloomComponent = nullptr;
    mShadowMapComponent = nullptr;
    mAssetManager = nullptr;
    if (DrawManager::sRenderTargets == &mRenderTargetManager)
        DrawManager::sRenderTargets = nullptr;
    // Called explicitly because the member's own destructor would run only after this body, when
    // DrawManager::Exit is already done. The components that hold its address are deleted by now.
    mRenderTargetManager.Exit();
    Bink::Movie::CleanUp();
    // The loading threads hold GL contexts of the renderer's device until they end.
    PlatformService::StopLoadingThreads();
    DrawManager::Exit();
    Debug::Shutdown();
    PlayerManager::Instance().ShutDown();
    Resolution::ClearDisplayModes();
    ProgressManager::CleanUp();
    PlatformService::CleanUp();
    ProfileManager::CleanUp();
    TextureHandleManager::Exit();
    HashGuid::ShutdownInternTable();
    mShouldCaptureNextFrameMutex.Destroy();
    // Later calls of Instance must not reach the freed object.
    if (sApp == this)
        sApp = nullptr;
}

const std::string& App::GetVersionString()
{
    // Built by the first call and kept for the whole run, so a label or data version that changes
    // afterwards does not show. Call it once the game data's version is known.
    static const std::string sVersion = [] {
        const std::string& label = ConfigOptions::BuildLabel;
        return label + (label.empty() ? "" : "_") + "Code" + GetCodeVersionString() + "_Data" +
               GameDataManager::GetDataPackageVersion() + "_Audio" + AudioManager::GetAudioVersion();
    }();
    return sVersion;
}

void App::ResetPostEffects()
{
    // Bloom and blur are null before OnStart and after their deletion, hence the checks; the light
    // system and color grading are members and always exist.
    if (mBloomComponent)
        mBloomComponent->Reset();
    mLightSystem.ResetAll();
    if (mBlurComponent)
        mBlurComponent->Reset();
    mColorGradingComponent.Reset();
}

void App::InitFonts()
{
    // Runs after every font load through the callback set in Initialize, because a handle taken
    // before a reload would refer to the replaced fonts.
    mDebugFont = Fonts::GetFontHandle(DEBUG_NAME, kDebugFontSize);
    // A reload replaces the sprite fonts, so the debug display takes its font again.
    LoadDebugFont();
}

}  // namespace vel
