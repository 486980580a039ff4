/*
 * Keeps the stack of screens, the last in the list being the top one, and runs it step by step.
 * Update walks a copy of the stack from the top down, offering input until a screen takes it or
 * blocks those below, and destroys the screens that are due to go. Removal is either a mark that
 * the walk acts on, a screen's own exit, or an immediate unlinking whose destruction waits while
 * the walk runs. Notifications wait in a queue behind a lock and are taken over one per step.
 */
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Debug/LiveEditorWindow.h"

#include "Code/App.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/GUI/ScreenManager/ScreenType.h"
#include "Code/GUI/ScreenManager/Screens/AnnouncementScreen.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"
#include "Code/GUI/ScreenManager/Screens/LoadScreen.h"
#include "Code/GUI/ScreenManager/Screens/MainMenuScreen.h"
#include "Code/GUI/ScreenManager/Screens/PauseScreen.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/Localization/Localization.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Things/Systems/TextSystem.h"
#include "Code/World/World.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstring>

namespace vel
{

namespace
{
// Both totals grow at the end of a full update, so steps suspended for lost focus add nothing to
// them.
uint32_t sUpdateCount = 0;
double sTotalUpdateTime = 0.0;

double SecondsSince(uint64_t startUs)
{
    return static_cast<double>(Clock::GetTimeUs() - startUs) / 1000000.0;
}

struct ScreenTypeNameRow
{
    uint32_t mType;
    const char* mName;
};

// Looked up by the exact type value; a type without a row gets "NotValid" from GetScreenTypeName.
constexpr ScreenTypeNameRow kScreenTypeNames[] = {
    {ScreenTypeName::GameScreen, "GameScreen"},
    {ScreenTypeName::MenuScreen, "MenuScreen"},
    {ScreenTypeName::SettingsMenu, "SettingsMenu"},
    {ScreenTypeName::CloudSettingsMenu, "CloudSettingsMenu"},
    {ScreenTypeName::AnnouncementScreen, "AnnouncementScreen"},
    {ScreenTypeName::LaunchScreen, "LaunchScreen"},
    {ScreenTypeName::PauseScreen, "PauseScreen"},
    {ScreenTypeName::LoadScreen, "LoadScreen"},
    {ScreenTypeName::MessageDialog, "MessageDialog"},
    {ScreenTypeName::MainMenu, "MainMenu"},
};

// The types that ExitDebugScreens closes, compared exactly.
constexpr uint32_t kDebugScreenTypes[] = {ScreenTypeValue::LoadMapScreen, ScreenTypeValue::LoadSaveScreen,
                                          ScreenTypeValue::DebugKeyScreen};

// Types are sets of bits and all the asked ones must be there: type 6 has the bits of 2, but type
// 2 lacks those of 6. Asking for 0 matches any screen.
bool HasBits(const GameScreen* screen, uint32_t typeBits)
{
    return (screen->GetType() & typeBits) == typeBits;
}

bool IsOff(const GameScreen* screen)
{
    return screen->mScreenState == ScreenState::TransitionOff || screen->mScreenState == ScreenState::Hidden;
}
}  // namespace

ScreenManager::ScreenManager(App* app, RenderTargetManager* renderTargets) : mApp(app), mRenderTargets(renderTargets)
{
    // One lock guards both the errors and the pending notifications, and it has to be set up
    // before anything is queued.
    mErrorLock.Init(kErrorLockSpinCount, "ScreenManager queues");
}

ScreenManager::~ScreenManager()
{
    LiveEditorWindow::CloseAll();
    // Top first, each taken off the stack before it goes: a sub-screen leaves while its owner is
    // still whole, and the screens below still hear of each screen that goes.
    while (!mScreens.empty())
    {
        GameScreen* screen = mScreens.back();
        mScreens.pop_back();
        DestroyScreen(screen);
    }
    // These lists hold plain pointers to the screens just destroyed.
    mScreensToUpdate.clear();
    mScreensToDraw.clear();
    mNotifications.clear();
    {
        MutexLock lock(mErrorLock);
        mErrors.clear();
        mPendingNotifications.clear();
    }
    GUIComponentTextBox::ReleaseMarkupStatics();
}

// Loads in order of need: the packages, then the texts and fonts, and last the screens already on
// the stack. The clock is restarted before each part, so each log line gives that part's own time.
void ScreenManager::LoadLaunchContent()
{
    uint64_t start = Clock::GetTimeUs();
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Load Launch", __FILE__, __LINE__);
        if (mAssetManager)
            mAssetManager->LoadPackage(HashGuid("Launch"), static_cast<int32_t>(PackageGroup::Base));
        VEL_LOG(kLogInfo, "Load Launch Pkg took %f seconds", SecondsSince(start));
    }
    start = Clock::GetTimeUs();
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Load Dev", __FILE__, __LINE__);
        if (mAssetManager)
            mAssetManager->LoadPackage(HashGuid("Dev"), static_cast<int32_t>(PackageGroup::Base));
        VEL_LOG(kLogInfo, "Dev Pkg took %f seconds", SecondsSince(start));
        // The demo content keeps the textures every screen shares, the missing-texture image among
        // them, in its "Base" package.
        start = Clock::GetTimeUs();
        if (mAssetManager)
            mAssetManager->LoadPackage(HashGuid("Base"), static_cast<int32_t>(PackageGroup::Base));
        VEL_LOG(kLogInfo, "Base Pkg took %f seconds", SecondsSince(start));
        // The missing-texture image stays resident: every failed look-up answers it.
        if (mAssetManager)
            mAssetManager->GetTexture(HashGuid("Dev/Missing"), "Load");
    }
    start = Clock::GetTimeUs();
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Init Loc", __FILE__, __LINE__);
        Localization::Init();
        Fonts::LoadForLanguage(Language::sCurrent.mCode);
        VEL_LOG(kLogInfo, "Localization::Init() took %f seconds", SecondsSince(start));
    }
    // AddScreenAt calls Load on a screen as it is added; those already here are loaded now that
    // the packages and fonts are in.
    for (GameScreen* screen : mScreens)
        screen->Load();
}

// True needs an app without focus, the setting that demands focus, no editing mode, no launch
// screen, and a world that has run at least one frame. Start-up therefore goes on in the
// background.
bool ScreenManager::IsSuspendedForFocus() const
{
    if (mApp == nullptr || mApp->mHasFocus || !ConfigOptions::RequireFocusToUpdate || ConfigOptions::EditingMode)
        return false;
    if (HasScreen(ScreenTypeValue::LaunchScreen))
        return false;
    const World* world = World::Instance();
    return world != nullptr && world->mFrameCount >= 1;
}

void ScreenManager::AdvanceNotifications(float dt)
{
    // With a delay of 0.5, a hold of 3 and a fade of 0.5 a notification goes once its time reaches
    // 4.
    std::erase_if(mNotifications, [dt](ScreenNotification& notification) {
        notification.mTime += dt;
        return !(notification.mTime < notification.mDelay + notification.mHold + notification.mFade);
    });
    // At most one waiting notification is taken per step. The lock is held just for the move out
    // of the queue, so whoever queues a message is not kept waiting for the rest.
    ScreenNotification next;
    {
        MutexLock lock(mErrorLock);
        if (mPendingNotifications.empty())
            return;
        next = std::move(mPendingNotifications.front());
        mPendingNotifications.pop_front();
    }
    // An empty text is dropped here, and it still uses up this step's turn.
    if (next.mText.empty())
        return;
    // Its time runs from now and not from when it was queued, so waiting does not shorten its
    // showing.
    next.mTime = 0.0f;
    mNotifications.push_back(std::move(next));
}

// Runs one step: errors and notifications, the players' input, the entity systems, then the walk
// over the screens. The first two come before the focus test and so go on while the rest is
// suspended.
void ScreenManager::Update(float dt)
{
    // The step must be longer than zero.
    VEL_CHECK(dt > 0.0f, "elapsedSeconds > 0.0f", nullptr);
    CheckErrors();
    AdvanceNotifications(dt);

    if (IsSuspendedForFocus())
    {
        // Nothing runs this step: commands the screens' entities queued would otherwise pile up.
        for (ManagerId id : {ManagerId::Gui, ManagerId::Launch, ManagerId::World})
            EntityManager::GetManager(id).mCommandBuffer.Clear();
        // The suspension test answers false without an app, so the pointer is valid here.
        mApp->mSkipDraw = true;
        return;
    }
    if (mApp)
        mApp->mSkipDraw = false;
    // The walk uses up this copy. A screen that AddScreenAt puts on the stack during the walk is
    // therefore first visited on the next step, while DeleteScreen takes its screen off the copy
    // as well.
    mScreensToUpdate = mScreens;

    PlayerManager& players = PlayerManager::Instance();
    players.HandleInput(dt);
    // Asked once, so the whole step keeps to one answer even if a load screen comes or goes during
    // the walk.
    const bool loading = IsLoading();
    // The launch layer's entities run while a load or launch screen shows, the GUI's otherwise.
    EntityManager& entities = EntityManager::GetManager(loading ? ManagerId::Launch : ManagerId::Gui);
    entities.mQueryRecordCount = 0;
    SystemsManager* systems = entities.GetSystemsManager();
    if (systems != nullptr && systems->IsInitialized())
        systems->RunSystems(dt);

    // From here on DeleteScreen unlinks screens but leaves destroying them to the end of the
    // current visit.
    mInUpdateWalk = true;
    bool inputOpen = true;
    while (!mScreensToUpdate.empty())
    {
        GameScreen* screen = mScreensToUpdate.back();
        mScreensToUpdate.pop_back();
        // During loading the other screens skip Update, but the input part below still visits
        // them.
        if (!loading || IsLoadScreen(screen))
            screen->Update(dt, &players);
        // Tested after Update, so a state changed there counts at once. A hidden screen or one on
        // its way off gets no input, and neither does one below a screen that took or blocked it.
        if (inputOpen &&
            (screen->mScreenState == ScreenState::TransitionOn || screen->mScreenState == ScreenState::Active))
        {
            if (players.HandleScreenInput(screen, dt))
                inputOpen = false;
        }
        else
        {
            screen->UpdateWithoutInput();
        }
        // A blocking screen closes input for those below whether or not it used any itself.
        if (screen->mBlocksInputBelow)
            inputOpen = false;
        // The mark is acted on at the screen's own visit. Marked by a screen above, it goes in the
        // same step; marked by one below, after its visit, it goes in the next.
        if (screen->mMarkedForRemoval)
        {
            auto found = std::find(mScreens.begin(), mScreens.end(), screen);
            // A screen unlinked during its own visit is deleted with the other unlinked ones.
            if (found != mScreens.end())
            {
                VEL_LOG(kLogInfo, "Deleting screen: %d", static_cast<int32_t>(screen->GetType()));
                mScreens.erase(found);
                DestroyScreen(screen);
            }
        }
        // Screens removed at once during this visit are past every use now.
        // Each is taken off the list before it goes: the others still on it hear of it.
        while (!mUnlinkedScreens.empty())
        {
            // The list is read anew each round, so a screen that gets unlinked while another is
            // destroyed is dealt with here too.
            GameScreen* unlinked = mUnlinkedScreens.front();
            mUnlinkedScreens.erase(mUnlinkedScreens.begin());
            DestroyScreen(unlinked);
        }
    }
    mInUpdateWalk = false;

    sTotalUpdateTime += dt;
    ++sUpdateCount;
}

uint32_t ScreenManager::GetUpdateCount()
{
    return sUpdateCount;
}

// Seconds of updates run, not wall time: suspended steps are missing from it.
double ScreenManager::GetRunningTime()
{
    return sTotalUpdateTime;
}

// Strictly before: a time equal to the running total does not count as past.
bool ScreenManager::IsBeforeTotalUpdateTime(double time)
{
    return time < sTotalUpdateTime;
}

// Places a screen directly below a named one, on top, or at the bottom. A name that finds no
// screen falls back to `onTop`.
void ScreenManager::AddScreenAt(GameScreen* screen, bool onTop, const char* insertUnderName)
{
    if (!screen)
        return;
    // Set before Load, so the screen can reach its manager while loading.
    screen->mScreenManager = this;
    screen->mMarkedForRemoval = false;
    screen->Load();
    VEL_LOG(kLogInfo, "Screen added: %s", screen->GetName());
    // The screen is not on the stack yet, so it does not find itself here. A duplicate is reported
    // but still added.
    if (!screen->mAllowDuplicates && HasScreen(screen->GetType()))
    {
        VEL_REPORT("screen->mAllowDuplicates || !HasScreen(screen->GetType())", nullptr, "Duplicate screen %s added",
                   GetScreenTypeName(screen->GetType()));
    }
    if (insertUnderName && insertUnderName[0] != '\0')
    {
        if (GameScreen* under = FindScreenByName(insertUnderName))
        {
            // Inserting before an entry means lying beneath it: with A, B, C and the name of B the
            // stack becomes A, new, B, C.
            mScreens.insert(std::find(mScreens.begin(), mScreens.end(), under), screen);
            return;
        }
    }
    if (onTop)
        mScreens.push_back(screen);
    else
        mScreens.insert(mScreens.begin(), screen);
}

// Creates a screen by the name a script gives. A missing name, or one not listed here, answers
// null and leaves the stack alone.
GameScreen* ScreenManager::AddScreen(const char* name, const ScriptActionArgs& args)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    GameScreen* screen = nullptr;
    if (strcmp(name, "PauseScreen") == 0)
    {
        const std::string style = args.GetString("StyleXML", "PauseScreen");
        screen = VEL_NEW(PauseScreen, this, style.c_str());
    }
    else if (strcmp(name, "AnnouncementScreen") == 0 || strcmp(name, "PatchNotesScreen") == 0)
    {
        // The scripts' patch notes are an announcement of one message too, without a signature.
        // Without a message the layout's text stays.
        std::vector<std::string> messages;
        if (const std::string message = args.GetString("MessageId", ""); !message.empty())
            messages.push_back(message);
        auto* announcement = VEL_NEW(AnnouncementScreen, this, messages, std::string(), 0.0f);
        // Both names build the same screen, but the signature is read for the announcement alone.
        if (strcmp(name, "AnnouncementScreen") == 0 && args.HasKey("SignatureId"))
            announcement->mSignatureText->SetLocalizedDisplayName(args.GetString("SignatureId", ""));
        // Closed from the screens' update, never inside the world's step that opened it, so the
        // world may be cleared for the main menu.
        // The run's end saves the profile (or, in a direct run, leaves it as it was): the close
        // saves nothing more.
        if (args.GetBool("EndsRun", false))
        {
            announcement->mSavesProfileOnClose = false;
            // The run is ended and saved before going to the main menu, since that may clear the
            // world.
            announcement->mOnCloseCallbacks.push_back([this] {
                EndedRuns::EndAndSave(ProfileManager::sCurrentProfileName);
                GoToMainMenu();
            });
        }
        screen = announcement;
    }
    else if (strcmp(name, "ExitConfirmDialog") == 0)
    {
        screen = VEL_NEW(ExitConfirmDialog, this, std::string());
    }
    if (screen == nullptr)
        return nullptr;
    // Added on top unless the arguments name a screen to go under.
    AddScreenAt(screen, true, args.GetString("InsertUnderScreen", ""));
    return screen;
}

// Changes the order of the stack and nothing else: the screen is not loaded again, and a walk in
// progress keeps its own order. A screen not on the stack is ignored.
void ScreenManager::BringToFront(GameScreen* screen)
{
    auto found = std::find(mScreens.begin(), mScreens.end(), screen);
    if (found == mScreens.end())
        return;
    mScreens.erase(found);
    mScreens.push_back(screen);
}

// Just sets the mark; the screen stays on the stack until Update visits it, and no exit transition
// is started here.
void ScreenManager::RemoveScreen(GameScreen* screen)
{
    if (screen)
        screen->mMarkedForRemoval = true;
}

// Takes the screen off the stack at once. Outside the walk it is destroyed before this returns, so
// the caller must not use the pointer afterwards. A second call during the walk finds it gone from
// the stack and does nothing, so it is not queued twice.
void ScreenManager::DeleteScreen(GameScreen* screen)
{
    auto found = std::find(mScreens.begin(), mScreens.end(), screen);
    if (found == mScreens.end())
        return;
    mScreens.erase(found);
    if (!mInUpdateWalk)
    {
        DestroyScreen(screen);
        return;
    }
    // The walk may be inside this screen's own visit, or reach it later: it must not be visited.
    std::erase(mScreensToUpdate, screen);
    mUnlinkedScreens.push_back(screen);
}

// Works from the lowest screen of exactly this type, which itself stays. If there is none, nothing
// is removed.
void ScreenManager::RemoveScreensAbove(uint32_t type, bool immediately)
{
    auto lowest = std::find_if(mScreens.begin(), mScreens.end(),
                               [type](const GameScreen* screen) { return screen->GetType() == type; });
    if (lowest == mScreens.end())
        return;
    // A copy, because DeleteScreen changes the stack and would invalidate the iterators.
    const std::vector<GameScreen*> above(lowest + 1, mScreens.end());
    for (GameScreen* screen : above)
    {
        if (immediately)
        {
            DeleteScreen(screen);
        }
        else
        {
            // A transition time of zero lets the screen leave by its normal exit without a fade.
            screen->mTransitionOffTime = TimeSpan();
            screen->ExitScreen();
        }
    }
}

// With no flag set everything but the gameplay screen goes. The in-game UI is kept by type, the
// top screen by being the same object.
void ScreenManager::RemoveAllNonGameplayScreens(bool keepInGameUI, bool immediately, bool keepTop)
{
    GameScreen* top = mScreens.empty() ? nullptr : mScreens.back();
    // Gathered first and removed afterwards, because removal changes the list being walked.
    std::vector<GameScreen*> removed;
    for (GameScreen* screen : mScreens)
    {
        const uint32_t type = screen->GetType();
        const bool keep =
            type == GameplayScreen::kType || (keepInGameUI && type == InGameUI::kType) || (keepTop && screen == top);
        if (!keep)
            removed.push_back(screen);
    }
    for (GameScreen* screen : removed)
    {
        if (immediately)
        {
            DeleteScreen(screen);
        }
        else
        {
            screen->mTransitionOffTime = TimeSpan();
            screen->ExitScreen();
        }
    }
}

void ScreenManager::ExitDebugScreens()
{
    std::vector<GameScreen*> debugScreens;
    for (GameScreen* screen : mScreens)
    {
        if (std::find(std::begin(kDebugScreenTypes), std::end(kDebugScreenTypes), screen->GetType()) !=
            std::end(kDebugScreenTypes))
            debugScreens.push_back(screen);
    }
    for (GameScreen* screen : debugScreens)
    {
        screen->mTransitionOffTime = TimeSpan();
        screen->ExitScreen();
    }
}

// Does nothing while the launch screen is up. If a main menu is already on the stack the screens
// above it are closed, and the world is not cleared; otherwise audio and world are reset and a new
// menu is pushed.
void ScreenManager::GoToMainMenu()
{
    if (HasScreen(ScreenTypeValue::LaunchScreen))
        return;
    if (HasScreen(ScreenTypeValue::MainMenuScreen))
    {
        RemoveScreensAbove(ScreenTypeValue::MainMenuScreen, false);
        return;
    }
    AudioManager::ResetAll();
    if (World* world = World::Instance())
        world->Clear(true);
    GameScreen* menu = VEL_NEW(MainMenuScreen, this, "MainMenuScreen");
    PushScreen(menu);
    // No fade-in for the new menu.
    menu->mTransitionOnTime = TimeSpan();
}

bool ScreenManager::HasScreen(uint32_t typeBits) const
{
    return GetScreen(typeBits) != nullptr;
}

// Searches from the bottom up and answers the first screen that has all the bits, even one that is
// exiting.
GameScreen* ScreenManager::GetScreen(uint32_t typeBits) const
{
    for (GameScreen* screen : mScreens)
        if (HasBits(screen, typeBits))
            return screen;
    return nullptr;
}

// Answers the lowest match and passes over screens that are off or leaving, so AddScreenAt does
// not insert under one of those.
GameScreen* ScreenManager::FindScreenByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (GameScreen* screen : mScreens)
    {
        if (IsOff(screen) || screen->mIsExiting)
            continue;
        // The type table names the menus; the gameplay screen and the in-game UI go by their own.
        if (strcmp(GetScreenTypeName(screen->GetType()), name) == 0 || strcmp(screen->GetName(), name) == 0)
            return screen;
    }
    return nullptr;
}

// Searches from the top down. Without skipExiting a menu that is still leaving is answered too.
GameScreen* ScreenManager::GetTopMenuScreen(bool skipExiting) const
{
    for (auto screen = mScreens.rbegin(); screen != mScreens.rend(); ++screen)
    {
        if (!HasBits(*screen, kMenuBits))
            continue;
        if (skipExiting && (*screen)->mIsExiting)
            continue;
        return *screen;
    }
    return nullptr;
}

// Null when there is no menu, when the top one is not a MenuScreen, or when nothing is under its
// cursor.
GUIComponent* ScreenManager::GetTopMenuFocus() const
{
    const auto* menu = dynamic_cast<const MenuScreen*>(GetTopMenuScreen(false));
    return menu != nullptr ? menu->GetMouseOverComponent() : nullptr;
}

void ScreenManager::ReloadMenus()
{
    // A copy, so that a reload that adds or removes screens does not disturb this loop.
    const std::vector<GameScreen*> screens = mScreens;
    for (GameScreen* screen : screens)
    {
        if (!HasBits(screen, kMenuBits))
            continue;
        if (auto* menu = dynamic_cast<MenuScreen*>(screen))
            menu->Reload();
    }
}

// Optional; when set, it is called for each menu after that menu's texts are renewed.
void (*ScreenManager::sTextsRefreshedHook)(MenuScreen& screen) = nullptr;

void ScreenManager::RefreshTexts()
{
    const std::vector<GameScreen*> screens = mScreens;
    for (GameScreen* screen : screens)
    {
        auto* menu = dynamic_cast<MenuScreen*>(screen);
        if (menu == nullptr)
            continue;
        menu->RefreshTexts();
        if (sTextsRefreshedHook != nullptr)
            sTextsRefreshedHook(*menu);
    }
    // The texts over the running world's things follow the screens.
    TextSystem::RefreshForLanguage();
}

InGameUI* ScreenManager::GetInGameUI() const
{
    // Only the HUD itself: a screen that merely carries its type bits has none of its components.
    return dynamic_cast<InGameUI*>(GetScreen(kInGameUIType));
}

// Any screen other than the gameplay screen and the in-game UI counts, a load screen included.
bool ScreenManager::IsAnyMenuOpen() const
{
    return std::any_of(mScreens.begin(), mScreens.end(), [](const GameScreen* screen) {
        return screen->GetType() != GameplayScreen::kType && screen->GetType() != kInGameUIType;
    });
}

// Also true with menus open, as long as none of them blocks input below, and with an empty stack.
bool ScreenManager::IsNoBlockingMenuOpen() const
{
    return std::none_of(mScreens.begin(), mScreens.end(), [](const GameScreen* screen) {
        return HasBits(screen, kMenuBits) && screen->mBlocksInputBelow;
    });
}

bool ScreenManager::IsLoading() const
{
    return HasScreen(ScreenTypeValue::LoadScreen) || HasScreen(ScreenTypeValue::LaunchScreen);
}

// Compares the exact type, and null is not a load screen.
bool ScreenManager::IsLoadScreen(const GameScreen* screen)
{
    return screen != nullptr &&
           (screen->GetType() == ScreenTypeValue::LoadScreen || screen->GetType() == ScreenTypeValue::LaunchScreen);
}

GameScreen* ScreenManager::GetLoadScreen() const
{
    for (GameScreen* screen : mScreens)
        if (IsLoadScreen(screen))
            return screen;
    return nullptr;
}

// The pointer is to fixed text in the table, so the caller does not free it.
const char* ScreenManager::GetScreenTypeName(uint32_t type)
{
    for (const ScreenTypeNameRow& row : kScreenTypeNames)
        if (row.mType == type)
            return row.mName;
    return "NotValid";
}

// Passes the old offsets on to screens with the menu bits; the others are left out.
void ScreenManager::ForEachMenuScreenResolutionChanged(float oldOffsetX, float oldOffsetY)
{
    const std::vector<GameScreen*> screens = mScreens;
    for (GameScreen* screen : screens)
        if (HasBits(screen, kMenuBits))
            screen->OnResolutionChanged(oldOffsetX, oldOffsetY);
}

// Reaches every screen on the stack, not just the menus.
void ScreenManager::ForEachScreenInputMethodChanged(bool usingGamepad)
{
    const std::vector<GameScreen*> screens = mScreens;
    for (GameScreen* screen : screens)
        screen->OnInputMethodChanged(usingGamepad);
}

void ScreenManager::QueueMessage(const char* text)
{
    ScreenNotification notification;
    // A null pointer may not be given to a string, so it becomes an empty text, which
    // AdvanceNotifications later drops.
    notification.mText = text ? text : "";
    MutexLock lock(mErrorLock);
    mPendingNotifications.push_back(std::move(notification));
}

// Counts the messages still waiting, not those already being shown.
size_t ScreenManager::GetPendingNotificationCount()
{
    MutexLock lock(mErrorLock);
    return mPendingNotifications.size();
}

}  // namespace vel
