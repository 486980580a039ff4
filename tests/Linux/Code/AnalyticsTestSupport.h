#pragma once
// Shared by the analytics client's tests: a fake collector on 127.0.0.1 reached through the
// collector setting, test keys, a settable clock, a private per-user folder, and independent
// readers of what the client sends (gzip members, signatures) and writes (the session file).
#include "Code/Platform/PlatformAnalytics.h"
#include "Linux/Code/AnalyticsSessionRecord.h"
#include "Linux/Code/GameAnalyticsService.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Support/LocalHttpServer.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vel::test
{

constexpr const char* kAnalyticsTestGameKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kAnalyticsTestSecretKey = "fedcba9876543210fedcba9876543210fedcba98";
constexpr int64_t kAnalyticsTestStartTime = 1700000000;
constexpr int64_t kAnalyticsTestServerAhead = 100;

// The gzip member's uncompressed bytes; fails the test when it is not one valid member.
inline std::string AnalyticsGunzip(const std::string& member)
{
    z_stream stream = {};
    EXPECT_EQ(inflateInit2(&stream, 16 + 15), Z_OK);
    std::string out(64 * 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.data()));
    stream.avail_in = static_cast<uInt>(member.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    EXPECT_EQ(result, Z_STREAM_END);
    EXPECT_EQ(stream.avail_in, 0u);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

// Base64 of HMAC-SHA256 of `body` keyed with `key`, computed apart from the client's code.
inline std::string AnalyticsSignature(const std::string& key, const std::string& body)
{
    unsigned char digest[32];
    size_t length = 0;
    EXPECT_TRUE(EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key.data(), key.size(),
                          reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, sizeof(digest),
                          &length));
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < length; i += 3)
    {
        const uint32_t group = (uint32_t(digest[i]) << 16) | (i + 1 < length ? uint32_t(digest[i + 1]) << 8 : 0) |
                               (i + 2 < length ? digest[i + 2] : 0);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += i + 1 < length ? kAlphabet[(group >> 6) & 63] : '=';
        text += i + 2 < length ? kAlphabet[group & 63] : '=';
    }
    return text;
}

class AnalyticsFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        sNow = kAnalyticsTestStartTime;
        GameAnalyticsService::SetClock(&Now);
        SetEnv("XDG_DATA_HOME", mFolder.Path().c_str());
        SetEnv(kAnalyticsCollectorSetting, mServer.Address().c_str());
        SetEnv(kAnalyticsGameKeySetting, kAnalyticsTestGameKey);
        SetEnv(kAnalyticsSecretKeySetting, kAnalyticsTestSecretKey);
        SetEnv(kSaveUploadServerSetting, nullptr);
        SetEnv(kSaveUploadAccountSetting, nullptr);
        mPreviousSessionFolder = FileSystem::GetResourceDirectory(47);
        mPreviousSaveFolder = FileSystem::GetResourceDirectory(26);
        FileSystem::SetResourceDirectory(47, mFolder.Path());
        FileSystem::SetResourceDirectory(26, mFolder.Path());
        mServer.SetResponder([this](const HttpRequest& request) { return DefaultAnswer(request); });
    }

    void TearDown() override
    {
        PlatformAnalytics::Shutdown();
        GameAnalyticsService::SetClock(nullptr);
        FileSystem::SetResourceDirectory(47, mPreviousSessionFolder);
        FileSystem::SetResourceDirectory(26, mPreviousSaveFolder);
        mEnv.clear();
    }

    void SetEnv(const char* name, const char* value) { mEnv.push_back(std::make_unique<ScopedEnv>(name, value)); }

    HttpResponse DefaultAnswer(const HttpRequest& request) const
    {
        if (request.mPath.size() >= 5 && request.mPath.compare(request.mPath.size() - 5, 5, "/init") == 0)
            return {200, "{\"enabled\":true,\"server_ts\":" + std::to_string(sNow + kAnalyticsTestServerAhead) +
                             ",\"flags\":[]}"};
        return {200, ""};
    }

    std::vector<std::string> Bodies(const std::string& endpoint) const
    {
        // Appended in place: GCC 12 at -O2 takes a literal added to a temporary string for a write
        // past the temporary's bounds (a false -Warray-bounds).
        const std::string path = std::string("/v2/").append(kAnalyticsTestGameKey).append("/").append(endpoint);
        std::vector<std::string> bodies;
        for (const HttpRequest& request : mServer.Requests())
        {
            if (request.mPath == path)
                bodies.push_back(AnalyticsGunzip(request.mBody));
        }
        return bodies;
    }

    std::string SessionFilePath() const { return mFolder.File(kSessionFileName); }

    bool ReadSessionFile(SessionRecord& record) const
    {
        const std::string bytes = mFolder.Read(kSessionFileName);
        if (bytes.size() != sizeof(record))
            return false;
        memcpy(&record, bytes.data(), sizeof(record));
        return true;
    }

    // A run's start as the application makes it.
    void StartRun()
    {
        PlatformAnalytics::Initialize(kLaunchPlatformNone, false);
        PlatformAnalytics::StartSession();
    }

    static int64_t Now() { return sNow; }
    // Read by the clock on loading threads too.
    static inline std::atomic<int64_t> sNow{kAnalyticsTestStartTime};

    TempDir mFolder;
    LocalHttpServer mServer;
    LogCapture mLog;
    std::vector<std::unique_ptr<ScopedEnv>> mEnv;
    std::string mPreviousSessionFolder;
    std::string mPreviousSaveFolder;
};

}  // namespace vel::test
