/*
 * Uploads one saved game by FTP over TLS, if the settings are usable and the player falls into the
 * sample. QueueSaveUpload checks the settings early and submits a job; there UploadSave reads the
 * whole file, loads the settings again, draws a number from the Steam id and runs a blocking
 * transfer. During it libcurl pulls the file through ReadUploadData and hands received text to
 * OnUploadResponseData. The file bytes, cursor and error buffer are locals of UploadSave, so they
 * must stay in scope until the transfer returns.
 */
#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Pcg32Random.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Linux/Code/ExternalSettings.h"
#include "Linux/Code/GameAnalyticsService.h"
#include "Linux/Code/SteamWrapper.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{
constexpr const char* kUploadSaveExtension = ".sav";

// The part of the file still to be sent. It does not own the bytes, so the vector behind it may
// not change or go away during the transfer.
struct UploadCursor
{
    const uint8_t* mData;
    size_t mRemaining;
};

// Lets a unique_ptr close the handle on each of the many early returns in UploadSave.
struct CurlDeleter
{
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// The folder as one escaped path segment: the option cannot reach another folder or the login.
std::string EscapeFolder(CURL* handle, const std::string& folder)
{
    char* escaped = curl_easy_escape(handle, folder.c_str(), static_cast<int>(folder.size()));
    // The escaped text belongs to libcurl, so it is copied before curl_free takes it back;
    // curl_free accepts the null of a failed escape.
    std::string text = escaped ? escaped : "";
    curl_free(escaped);
    return text;
}
}  // namespace

// On failure the reason is logged and settings comes back empty, so a half-valid server or login
// cannot be used by mistake.
bool GameAnalyticsService::LoadSaveUploadSettings(SaveUploadSettings& settings)
{
    settings.mServer = GetExternalSetting(kSaveUploadServerSetting);
    const std::string account = GetExternalSetting(kSaveUploadAccountSetting);
    // The first colon splits the account, so a password may contain more of them: "bob:a:b" gives
    // user "bob" and password "a:b". Without a colon the whole text is the user and the empty
    // password is refused below.
    const size_t colon = account.find(':');
    settings.mUser = account.substr(0, colon);
    settings.mPassword = colon == std::string::npos ? std::string() : account.substr(colon + 1);
    // UploadSave appends a folder or file name directly, so "host/dir" has to become "host/dir/".
    if (!settings.mServer.empty() && settings.mServer.back() != '/')
        settings.mServer += '/';

    const char* setting = nullptr;
    const char* problem = nullptr;
    // The scheme and the login are supplied separately by UploadSave, which is why a server
    // containing "://" or '@' is refused. The log names the setting at fault but not its value,
    // which keeps the password out of it.
    if (settings.mServer.empty() && account.empty())
        problem = "no upload server and account are set";
    else if (settings.mServer.empty() || HasSpaceOrControl(settings.mServer) ||
             settings.mServer.find('@') != std::string::npos || settings.mServer.find("://") != std::string::npos)
        setting = kSaveUploadServerSetting, problem = "is not a host and path";
    else if (settings.mUser.empty() || settings.mPassword.empty() || HasSpaceOrControl(account))
        setting = kSaveUploadAccountSetting, problem = "is not a user name and password joined by ':'";
    if (!problem)
        return true;
    VEL_LOG(kLogInfo, "EmailSave is off: %s%s%s", setting ? setting : "", setting ? " " : "", problem);
    settings = SaveUploadSettings();
    return false;
}

void GameAnalyticsService::QueueSaveUpload(const std::string& saveName)
{
    if (IsPlatformStartBlocked() || saveName.empty())
        return;
    SaveUploadSettings settings;
    if (!LoadSaveUploadSettings(settings))
        return;
    // The name is captured by value because the job may run after this call has returned and the
    // caller's string is gone.
    LoadTaskScheduler.Submit([saveName] { UploadSaveJob(saveName); });
}

void GameAnalyticsService::UploadSaveJob(const std::string& saveName)
{
    if (!UploadSave(saveName))
        VEL_LOG(kLogError, "EmailSave failed.");
}

// The choice depends only on the user id and the rate: the generator is seeded from the id with a
// fixed sequence, so a player gets the same draw each time. The first number is discarded and the
// second is the draw.
bool GameAnalyticsService::IsInUploadSample(uint64_t userId, int32_t rate, int32_t& draw)
{
    draw = 0;
    if (rate <= 0)
        return false;
    // A rate above the maximum would make the division below yield 0, and the remainder by 0 is
    // undefined.
    if (rate > kMaxCollectionRate)
        rate = kMaxCollectionRate;
    Pcg32Random generator = Pcg32Random::Default();
    generator.Seed(userId, kUploadSamplingSequence);
    generator.Bounded(kUploadDrawBound);
    draw = static_cast<int32_t>(generator.Bounded(kUploadDrawBound));
    // At half the maximum rate the divisor is 2 and even draws are in; at the maximum it is 1 and
    // everybody is. The division drops fractions, so rates between those two also give 1.
    return draw % (kMaxCollectionRate / rate) == 0;
}

// Returns true only after a completed upload. Being outside the sample gives the same false as an
// error, so UploadSaveJob logs both alike.
bool GameAnalyticsService::UploadSave(const std::string& saveName)
{
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle)
        return false;

    std::string fileName = PlatformFile::GetFileName(saveName);
    // The extension is looked for anywhere in the name, not just at its end: "slot1" becomes
    // "slot1.sav", while "slot1.sav" stays as it is.
    if (fileName.find(kUploadSaveExtension) == std::string::npos)
        fileName += kUploadSaveExtension;
    FileStream stream;
    if (!stream.Open(kResourceSaveRoot, fileName, kFileRead | kFileBinary))
    {
        VEL_LOG(kLogInfo, "Could not open file %s", fileName.c_str());
        return false;
    }
    const int64_t size = stream.GetSize();
    // A negative size would turn into a huge count when cast, so it is treated as an empty file.
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    // A short read counts as failure, so a truncated save is not uploaded.
    const bool read = stream.Read(bytes.data(), bytes.size()) == bytes.size();
    stream.Close();
    if (!read)
    {
        VEL_LOG(kLogInfo, "Could not open file %s", fileName.c_str());
        return false;
    }

    SaveUploadSettings settings;
    if (!LoadSaveUploadSettings(settings))
        return false;
    std::string url = "ftp://" + settings.mServer;
    if (!ConfigOptions::SaveCollectionFolder.empty())
        url += EscapeFolder(handle.get(), ConfigOptions::SaveCollectionFolder) + "/";

    uint64_t userId = 0;
    if (!SteamWrapper::Instance().GetSteamId(userId))
        return false;
    const int32_t rate = ConfigOptions::SaveCollectionRate;
    if (rate <= 0)
        return false;
    int32_t draw = 0;
    if (!IsInUploadSample(userId, rate, draw))
        return false;
    // Uploads of one player share the draw as prefix and differ by time: draw 1234 at time 5000
    // gives "1234_5000.sav". Both numbers at full length still fit into 64 bytes.
    char remoteName[64];
    snprintf(remoteName, sizeof(remoteName), "%d_%lu.sav", draw, static_cast<unsigned long>(GetLocalTime()));
    url += remoteName;

    UploadCursor cursor{bytes.data(), bytes.size()};
    std::string serverOutput;
    char error[CURL_ERROR_SIZE] = {};
    CURL* transfer = handle.get();
    // Requires TLS for the control and the data connection; a server that does not offer it fails
    // the transfer before the login is sent.
    curl_easy_setopt(transfer, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(transfer, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(transfer, CURLOPT_URL, url.c_str());
    curl_easy_setopt(transfer, CURLOPT_USERNAME, settings.mUser.c_str());
    curl_easy_setopt(transfer, CURLOPT_PASSWORD, settings.mPassword.c_str());
    curl_easy_setopt(transfer, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(transfer, CURLOPT_TIMEOUT, kUploadTimeoutSeconds);
    curl_easy_setopt(transfer, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(transfer, CURLOPT_READFUNCTION, &GameAnalyticsService::ReadUploadData);
    curl_easy_setopt(transfer, CURLOPT_READDATA, &cursor);
    // The option is variadic, so the size must be passed as exactly curl_off_t.
    curl_easy_setopt(transfer, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    curl_easy_setopt(transfer, CURLOPT_WRITEFUNCTION, &GameAnalyticsService::OnUploadResponseData);
    curl_easy_setopt(transfer, CURLOPT_WRITEDATA, &serverOutput);
    curl_easy_setopt(transfer, CURLOPT_ERRORBUFFER, error);

    const CURLcode result = curl_easy_perform(transfer);
    if (result != CURLE_OK)
    {
        VEL_LOG(kLogError, "EmailSave curl_easy_perform() failed with: %s",
                error[0] != '\0' ? error : curl_easy_strerror(result));
        return false;
    }
    long code = 0;
    curl_easy_getinfo(transfer, CURLINFO_RESPONSE_CODE, &code);
    // FTP reports completion with 2xx codes such as 226, hence a range instead of a single value.
    if (code < 200 || code > 299)
    {
        VEL_LOG(kLogError, "EmailSave response code (error): %ld\n%s", code, serverOutput.c_str());
        return false;
    }
    VEL_LOG(kLogInfo, "EmailSave response code: %ld", code);
    return true;
}

// Called repeatedly until the file is used up: 10 bytes with room for 4 go out as 4, 4 and 2.
// After that it returns 0, which libcurl takes as the end of the data.
size_t GameAnalyticsService::ReadUploadData(char* destination, size_t size, size_t count, void* cursor)
{
    UploadCursor& source = *static_cast<UploadCursor*>(cursor);
    const size_t copied = size * count < source.mRemaining ? size * count : source.mRemaining;
    memcpy(destination, source.mData, copied);
    source.mData += copied;
    source.mRemaining -= copied;
    return copied;
}

size_t GameAnalyticsService::OnUploadResponseData(char* data, size_t size, size_t count, void* text)
{
    static_cast<std::string*>(text)->append(data, size * count);
    // Reporting fewer bytes than were offered would abort the transfer.
    return size * count;
}

}  // namespace vel
