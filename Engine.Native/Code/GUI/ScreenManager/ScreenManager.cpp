#include "Code/GUI/ScreenManager/ScreenManager.h"

#include "Code/App.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/AssetRecorder.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/Localization/Localization.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstring>

namespace vel
{

namespace
{
uint32_t sUpdateCount = 0;
double sRunningTime = 0.0;

double SecondsSince(uint64_t startUs)
{
    return static_cast<double>(Clock::GetTimeUs() - startUs) / 1000000.0;
}
// The recording label is drawn in a GUI batch: blend state 1, depth state 0, no flag.
constexpr uint8_t kRecordingLabelBlendState = 1;
}  // namespace

ScreenManager::ScreenManager(App* app, RenderTargetManager* renderTargets) : mApp(app), mRenderTargets(renderTargets)
{
    mErrorLock.Init(Mutex::kDefaultSpinCount, "ScreenManager errors");
}

ScreenManager::~ScreenManager()
{
    for (GameScreen* screen : mScreens)
        VEL_DELETE(screen);
    mScreens.clear();
    sControlTokens.clear();
}

void ScreenManager::LoadLaunchContent()
{
    uint64_t start = Clock::GetTimeUs();
    if (mAssetManager)
        mAssetManager->LoadPackage(HashGuid("Launch"), 2);
    VEL_LOG(kLogInfo, "Load Launch Pkg took %f seconds", SecondsSince(start));
    start = Clock::GetTimeUs();
    if (mAssetManager)
        mAssetManager->LoadPackage(HashGuid("Dev"), 2);
    VEL_LOG(kLogInfo, "Dev Pkg took %f seconds", SecondsSince(start));
    start = Clock::GetTimeUs();
    if (mAssetManager)
        mAssetManager->LoadPackage(HashGuid("Base"), static_cast<int32_t>(PackageGroup::Base));
    VEL_LOG(kLogInfo, "Base Pkg took %f seconds", SecondsSince(start));
    start = Clock::GetTimeUs();
    Localization::Init();
    Fonts::LoadForLanguage(Language::sCurrent.mCode);
    VEL_LOG(kLogInfo, "Localization::Init() took %f seconds", SecondsSince(start));
    for (GameScreen* screen : mScreens)
        screen->Load();
}

void ScreenManager::Update(float dt)
{
    // Nothing holds the game still yet, so every frame is drawn.
    if (mApp)
        mApp->mSkipDraw = false;
    PlayerManager::Instance().HandleInput(dt);
    // The launch layer's entities run while the launch screen shows, the GUI's otherwise.
    EntityManager& entities =
        EntityManager::GetManager(HasScreen(LaunchScreen::kType) ? ManagerId::Launch : ManagerId::Gui);
    SystemsManager* systems = entities.GetSystemsManager();
    if (systems != nullptr && systems->IsInitialized())
    {
        entities.mQueryRecordCount = 0;
        systems->RunSystems(dt);
    }
    for (size_t i = mScreens.size(); i > 0; --i)
        mScreens[i - 1]->Update(dt);
    // Screens that left during the walk go only now, so the walk never meets a deleted screen.
    std::erase_if(mScreens, [](GameScreen* screen) {
        if (!screen->IsExiting())
            return false;
        VEL_DELETE(screen);
        return true;
    });
    ++sUpdateCount;
    sRunningTime += dt;
}

uint32_t ScreenManager::GetUpdateCount()
{
    return sUpdateCount;
}

double ScreenManager::GetRunningTime()
{
    return sRunningTime;
}

void ScreenManager::Draw(float dt)
{
    for (GameScreen* screen : mScreens)
        screen->Draw(dt);
    if (AssetRecorder::IsRecording())
    {
        DrawManager::Begin(DrawManager::sGuiEffect, kRecordingLabelBlendState, 0, 0);
        AssetRecorder::DrawIndicator();
        DrawManager::End();
    }
}

void ScreenManager::AddScreenAt(GameScreen* screen, bool onTop, const char* underName)
{
    if (!screen)
        return;
    screen->mScreenManager = this;
    screen->Load();
    VEL_ASSERT_MSG(screen->mAllowDuplicates || !HasScreen(screen->GetType()),
                   "screen->mAllowDuplicates || !HasScreen(screen->GetType())");
    if (underName && underName[0] != '\0')
    {
        auto under = std::find_if(mScreens.begin(), mScreens.end(),
                                  [underName](GameScreen* other) { return strcmp(other->GetName(), underName) == 0; });
        if (under != mScreens.end())
        {
            mScreens.insert(under, screen);
            return;
        }
    }
    if (onTop)
        mScreens.push_back(screen);
    else
        mScreens.insert(mScreens.begin(), screen);
}

bool ScreenManager::HasScreen(uint32_t type) const
{
    return std::any_of(mScreens.begin(), mScreens.end(),
                       [type](GameScreen* screen) { return screen->GetType() == type; });
}

InGameUI* ScreenManager::GetInGameUI() const
{
    for (GameScreen* screen : mScreens)
        if ((screen->GetType() & kInGameUIType) == kInGameUIType)
            return static_cast<InGameUI*>(screen);
    return nullptr;
}

void ScreenManager::RemoveAllNonGameplayScreens(bool keepInGameUI, bool immediately, bool keepTop)
{
    GameScreen* top = mScreens.empty() ? nullptr : mScreens.back();
    std::vector<GameScreen*> kept;
    for (GameScreen* screen : mScreens)
    {
        const uint32_t type = screen->GetType();
        bool keep = type == GameplayScreen::kType || (keepInGameUI && type == InGameUI::kType) ||
                    (keepTop && screen == top);
        if (keep)
            kept.push_back(screen);
        else
            VEL_DELETE(screen);
    }
    mScreens.swap(kept);
}

void ScreenManager::ForEachMenuScreenResolutionChanged(float oldOffsetX, float oldOffsetY)
{
    for (GameScreen* screen : mScreens)
        if ((screen->GetType() & kMenuScreenType) == kMenuScreenType)
            screen->OnResolutionChanged(oldOffsetX, oldOffsetY);
}

bool ScreenManager::IsAnyMenuOpen() const
{
    for (const GameScreen* screen : mScreens)
        if (screen->GetType() != GameplayScreen::kType && screen->GetType() != kInGameUIType)
            return true;
    return false;
}

GameScreen* ScreenManager::GetTopMenuScreen(bool skipFlagged) const
{
    (void)skipFlagged;
    for (auto screen = mScreens.rbegin(); screen != mScreens.rend(); ++screen)
        if (((*screen)->GetType() & kMenuScreenType) != 0)
            return *screen;
    return nullptr;
}

std::vector<std::string> ScreenManager::GetQueuedMessages()
{
    MutexLock lock(mErrorLock);
    return mMessages;
}

void ScreenManager::ReportError(const SaveLoadError& error)
{
    VEL_LOG(kLogError, "Save/load error %s: %s (%s)", error.mCode.c_str(), error.mMessage.c_str(),
            error.mFileName.c_str());
    MutexLock lock(mErrorLock);
    mErrors.push_back(error);
}

std::vector<SaveLoadError> ScreenManager::GetQueuedErrors()
{
    MutexLock lock(mErrorLock);
    return mErrors;
}

}  // namespace vel
