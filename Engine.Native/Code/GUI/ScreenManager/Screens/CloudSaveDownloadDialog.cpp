#include "Code/GUI/ScreenManager/Screens/CloudSaveDownloadDialog.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/RemoteProfileScreen.h"
#include "Code/Helpers/utf8.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProgressManager.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace vel
{

namespace
{
constexpr float kDownloadDialogFadeOutSeconds = 0.15f;
constexpr size_t kReservedSaveEntries = 12;
constexpr size_t kTimeTextCapacity = 100;

// The localized date and time of `time`, at most 100 characters, as UTF-8.
std::string FormatSaveTime(const DateTime& time)
{
    wchar_t wide[kTimeTextCapacity] = {};
    const size_t length = std::min(time.FormatLocalizedDateTime(wide, kTimeTextCapacity), kTimeTextCapacity - 1);
    U32String text;
    text.reserve(length);
    for (size_t i = 0; i < length && wide[i] != L'\0'; ++i)
        text.push_back(static_cast<char32_t>(wide[i]));
    return Utf32ToUtf8String(text);
}

void DropRemoteDevice()
{
    // No remote device is ever installed here, so there is nothing to destroy; the pointer is only
    // forgotten.
    sRemoteSaveDevice = nullptr;
}
}  // namespace

CloudSaveDownloadDialog::CloudSaveDownloadDialog(ScreenManager& manager, bool syncWithCloud, const std::string& textKey,
                                                 const std::string& screenFile)
    : MessageDialog(manager, textKey.c_str(), 1.0f, false, screenFile.c_str(), false),
      mSyncWithCloud(syncWithCloud)
{
    mScreenManager = &manager;
    if (!mSyncWithCloud)
    {
        DropRemoteDevice();
        // Never seen: the dialog only lists the local files on its way to the profile screen.
        mVisible = false;
        mTransitionOffTime = TimeSpan();
    }
}

CloudSaveDownloadDialog::~CloudSaveDownloadDialog() = default;

bool CloudSaveDownloadDialog::IsLongWait() const
{
    return mSyncWithCloud && mElapsed >= ConfigOptions::CloudSyncLongWaitMessageTime;
}

bool CloudSaveDownloadDialog::HasTimedOut() const
{
    return mSyncWithCloud && mElapsed >= 2.0f * ConfigOptions::CloudSyncLongWaitMessageTime;
}

bool CloudSaveDownloadDialog::IsJobDone()
{
    if (mWorkHandle != 0 && !LoadTaskScheduler.IsDone(mWorkHandle))
        return false;
    mWorkHandle = 0;
    return true;
}

void CloudSaveDownloadDialog::ListLocalFiles()
{
    VEL_CHECK(mLocalFiles.empty(), "mLocalFiles.empty()", nullptr);
    auto result = std::make_shared<std::vector<SaveInfo>>();
    mJobResult = result;
    IPlatformSaveDevice* device = sLocalSaveDevice;
    // A job that could not be queued ran here already; its handle is then 0 and it counts as done.
    mWorkHandle = LoadTaskScheduler.Submit([result, device] { *result = ListSaveFiles(device); });
}

void CloudSaveDownloadDialog::Update(float dt, PlayerManager* players)
{
    mElapsed += dt;
    switch (mState)
    {
    case Connecting:
        if (sRemoteSaveDevice == nullptr || !mSyncWithCloud)
            mState = ListingLocal;
        break;
    case ListingLocal:
        if (mJobResult == nullptr)
            ListLocalFiles();
        if (IsJobDone())
        {
            mLocalFiles = std::move(*mJobResult);
            mJobResult.reset();
            if (mSyncWithCloud)
            {
                mState = QueueTransfers;
            }
            else
            {
                mState = Finishing;
                mDelay = 0.0f;
            }
        }
        break;
    case Finishing:
        mDelay -= dt;
        mFadeAsLayer = false;
        if (mDelay <= 0.0f)
        {
            mDelay = 0.0f;
            mState = OpenProfiles;
        }
        break;
    case OpenProfiles:
        if (mScreenState == ScreenState::Active && !mIsExiting)
            ExitScreen();
        if (mScreenManager != nullptr)
            mScreenManager->PushScreen(VEL_NEW(RemoteProfileScreen, *mScreenManager, sLocalSaveDevice,
                                               sRemoteSaveDevice, std::move(mCloudFiles), std::move(mLocalFiles)));
        mState = Done;
        break;
    default:
        // The cloud's states are never entered without a remote device.
        break;
    }
    MessageDialog::Update(dt, players);
}

void CloudSaveDownloadDialog::ExitScreen()
{
    if (!mSyncWithCloud)
        mTransitionOffTime = TimeSpan();
    else
        mTransitionOffTime = TimeSpan::FromSeconds(kDownloadDialogFadeOutSeconds);
    MessageDialog::ExitScreen();
}

std::vector<SaveInfo> CloudSaveDownloadDialog::ListSaveFiles(IPlatformSaveDevice* device)
{
    std::vector<SaveInfo> result;
    if (device == nullptr)
    {
        VEL_CHECK(false, "false", nullptr);
        return result;
    }
    device->BeginCloudListing(true);
    std::vector<std::string> names = device->ListFiles("", "", "Profile*.sav");
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) { return name.find("Profile") == std::string::npos; }),
                names.end());
    std::sort(names.begin(), names.end());
    result.reserve(kReservedSaveEntries);
    for (int32_t profile = 1; profile <= kProfileCount; ++profile)
    {
        char profileName[16];
        std::snprintf(profileName, sizeof(profileName), "%s%d", "Profile", profile);
        for (const std::string& name : names)
        {
            if (name.find(profileName) == std::string::npos)
                continue;
            SaveInfo info;
            info.mFileName = name;
            if (name.find(".v.sav") == std::string::npos)
            {
                DateTime saveTime;
                if (ProgressManager::GetSaveInfo(profileName, name, device, info, saveTime) == 3)
                {
                    info.mTime = saveTime;
                    info.mTimeText = FormatSaveTime(saveTime);
                }
            }
            else
            {
                info.mChecksum = 1;
                const uint8_t validity = ProgressManager::LoadValidCheckpoint(profileName, device);
                if (validity != 1)
                    info.mChecksum = validity == 3 ? 1 : 0;
            }
            result.push_back(std::move(info));
        }
    }
    device->EndCloudListing(true);
    return result;
}

}  // namespace vel
