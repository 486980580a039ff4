// The asset manager's textures made at run time: loose art files created on demand (hot loading)
// and textures made from pixels. They are created at once and wait as pending handles and volumes
// until the hot-load update publishes them into the look-up maps.
#include "Code/Helpers/GameAssetManager.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/ColorGradingComponent.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/SurfaceFormat.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Linux/Code/QuitSignals.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/Thread.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vel
{
namespace
{
constexpr const char* kLooseArtFolder = "../Assets/Textures/";
constexpr const char* kLooseArtExtensions[] = {".png", ".jpg", ".tga"};
constexpr const char* kVolumeEndings[] = {"", "_32"};
// Paths are built in buffers of this many characters with the terminator.
constexpr size_t kMaxHotloadPath = 511;
constexpr int32_t kHotloadSizeLimit = 4096;
// A load waiting for another of the same name looks at the quit request this often.
constexpr uint32_t kInFlightWaitSliceMs = 10;
constexpr uint32_t kRetryWaitCapMs = 1000;
constexpr int32_t kDefaultGradingEdge = 16;
constexpr uint32_t kBytesPerPixel = 4;

// 2^i capped: the shift is bounded before it can pass the word.
uint32_t CappedPowerOfTwo(int32_t i, uint32_t cap)
{
    return i >= 31 ? cap : std::min(1u << i, cap);
}

// The retry line names the uncapped wait 2^j; the attempts stop long before it overflows.
int32_t ReportedWait(int32_t j)
{
    return static_cast<int32_t>(1u << std::min(j, 30));
}

int32_t HotloadAttempts(int32_t limit)
{
    return std::min(std::max(ConfigOptions::LiveCreateTexturesRetryAttempts, 1), limit);
}

// The game was asked to quit: a signal, or the application loop stopped (the window closed).
bool IsQuitting()
{
    return QuitSignals::IsQuitRequested() || (App::Exists() && !App::Instance()->IsRunning());
}

// Sleeps `ms` unless the game is asked to quit first; false (at once, or within a slice) then, so
// a quit during streaming never waits out the retries.
bool SleepUnlessQuitting(uint32_t ms)
{
    return Thread::SleepUnless(ms, IsQuitting);
}

void LogQuitGivesUp(HashGuid name)
{
    VEL_LOG(kLogInfo, "Hotload %s given up: the game is quitting", name.c_str());
}

// After failed attempt `attempt` of `name`: the retry's line and its growing wait; false (with a
// line saying so) when the game is asked to quit before or during the wait.
bool RetryUnlessQuitting(HashGuid name, int32_t attempt)
{
    if (!IsQuitting())
    {
        VEL_RAWLOG(kLogError, "Unable to hotload %s, retrying in %d ms\n", name.c_str(), ReportedWait(attempt));
        if (SleepUnlessQuitting(CappedPowerOfTwo(attempt, kRetryWaitCapMs)))
            return true;
    }
    LogQuitGivesUp(name);
    return false;
}

// Seconds since the last call (the first since construction); restarts at each call.
class StageTimer
{
public:
    double Lap()
    {
        const uint64_t now = Clock::GetTimeUs();
        const double seconds = static_cast<double>(now - mStart) / 1000000.0;
        mStart = now;
        return seconds;
    }

private:
    uint64_t mStart = Clock::GetTimeUs();
};

// The loose-art path of a name, or false (after an error line) when it is refused. With `search`
// the name must stay inside the art folder; without it a drive path inside the name wins.
bool BuildHotloadPath(std::string_view name, bool search, std::string& path)
{
    if (search && !IsSafePackageName(name))
    {
        VEL_LOG(kLogError, "Refusing to hotload %.*s: the name leaves the texture folder",
                static_cast<int>(name.size()), name.data());
        return false;
    }
    path = std::string(name);
    const size_t colon = path.find(':');
    if (colon != std::string::npos && colon > 0)
        path.erase(0, colon - 1);
    if (search)
        path = FileSystem::JoinPath(FileSystem::GetResourceDirectory(kResourceContent), kLooseArtFolder + path);
    if (path.size() + 4 > kMaxHotloadPath)
    {
        VEL_LOG(kLogError, "Refusing to hotload %.*s: its path is longer than %zu characters",
                static_cast<int>(name.size()), name.data(), kMaxHotloadPath);
        return false;
    }
    return true;
}

// The bytes of a decoded image as the renderer takes them: blue, green, red, alpha.
void SwapRedAndBlue(uint8_t* pixels, size_t count, bool clearTransparent)
{
    for (size_t i = 0; i < count; ++i)
    {
        uint8_t* pixel = pixels + i * kBytesPerPixel;
        std::swap(pixel[0], pixel[2]);
        if (clearTransparent && pixel[3] == 0)
            pixel[0] = pixel[1] = pixel[2] = 0;
    }
}
}  // namespace

bool DecodeLooseImage(const std::string& path, bool clearTransparent, LooseImage& image)
{
    const std::string systemPath = FileSystem::ResolveSystemPath(path);
    FILE* file = std::fopen(systemPath.c_str(), "rb");
    if (file == nullptr)
    {
        VEL_LOG(kLogInfo, "File Open Failed. (%s)", path.c_str());
        return false;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* decoded = nullptr;
    const bool fits = stbi_info_from_file(file, &width, &height, &channels) != 0 && width > 0 && height > 0 &&
                      width <= kMaxLooseImageSide && height <= kMaxLooseImageSide;
    if (fits)
        decoded = stbi_load_from_file(file, &width, &height, &channels, static_cast<int>(kBytesPerPixel));
    else
        VEL_LOG(kLogError, "%s is not an image of at most %d pixels a side", path.c_str(), kMaxLooseImageSide);
    if (std::fclose(file) != 0)
        VEL_LOG(kLogInfo, "File Close Failed. (%s)", path.c_str());
    if (decoded == nullptr)
        return false;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    image.mPixels = static_cast<uint8_t*>(VEL_ALLOC(count * kBytesPerPixel));
    std::copy(decoded, decoded + count * kBytesPerPixel, image.mPixels);
    stbi_image_free(decoded);
    SwapRedAndBlue(image.mPixels, count, clearTransparent);
    image.mWidth = width;
    image.mHeight = height;
    return true;
}

int32_t GetColorGradingEdge(std::string_view path)
{
    const size_t folder = path.find_last_of("/\\");
    const std::string_view file = folder == std::string_view::npos ? path : path.substr(folder + 1);
    const size_t underscore = file.rfind('_');
    if (underscore == std::string_view::npos)
        return kDefaultGradingEdge;
    int64_t edge = 0;
    for (size_t i = underscore + 1; i < file.size() && file[i] >= '0' && file[i] <= '9'; ++i)
    {
        edge = edge * 10 + (file[i] - '0');
        // No strip that can be decoded is this long; the cap keeps the number in range.
        if (edge > kMaxLooseImageSide)
            return kMaxLooseImageSide + 1;
    }
    return static_cast<int32_t>(edge);
}

uint8_t* BuildColorGradingVolume(const LooseImage& image, int32_t edge, const char* name)
{
    if (edge < 1 || static_cast<int64_t>(image.mWidth) < static_cast<int64_t>(edge) * edge || image.mHeight < edge)
    {
        VEL_LOG(kLogError, "Colour grading table %s: a %dx%d image does not hold a strip of %d slices of %dx%d",
                name != nullptr ? name : "", image.mWidth, image.mHeight, edge, edge, edge);
        return nullptr;
    }
    const size_t side = static_cast<size_t>(edge);
    const size_t row = side * side * kBytesPerPixel;
    uint8_t* volume = static_cast<uint8_t*>(VEL_ALLOC(row * side));
    for (size_t w = 0; w < side; ++w)
    {
        const uint8_t* source = image.mPixels + w * static_cast<size_t>(image.mWidth) * kBytesPerPixel;
        std::copy(source, source + row, volume + w * row);
    }
    return volume;
}

// One hot load of a name at a time. A load that finds another in flight waits for it and takes its
// result, so a name never gets two handles, nor a texture that no table holds: the load in flight
// always ends (its tries are bounded) and wakes the waiters; a waiter gives up when the game quits.
TextureHandle GameAssetManager::ClaimHotload(HashGuid name, bool& claimed)
{
    claimed = false;
    bool madeBefore = false;
    {
        std::unique_lock<std::mutex> lock(mHotloadMutex);
        bool waited = false;
        while (mHotloadsInFlight.count(name) != 0)
        {
            if (IsQuitting())
            {
                lock.unlock();
                LogQuitGivesUp(name);
                return TextureHandle();
            }
            if (!waited)
                VEL_LOG(kLogInfo, "Hotload %s waits for the load in flight", name.c_str());
            waited = true;
            mHotloadDone.wait_for(lock, std::chrono::milliseconds(kInFlightWaitSliceMs));
        }
        const auto pending = mPendingHotloadHandles.find(name);
        if (pending != mPendingHotloadHandles.end())
            return pending->second;
        madeBefore = mHotloadTextures.count(name) != 0;
        // The load waited for made nothing: its failure is this load's answer too.
        if (waited && !madeBefore)
            return TextureHandle();
        mHotloadsInFlight.insert(name);
        claimed = true;
    }
    if (madeBefore)
    {
        // Published by the hot-load update since; the look-up maps' lock is taken before this one.
        std::shared_lock<std::shared_mutex> read(mAccessCheck);
        const auto published = mTextureHandles.find(name);
        if (published != mTextureHandles.end())
        {
            const TextureHandle handle = published->second;
            read.unlock();
            EndHotload(name);
            claimed = false;
            return handle;
        }
    }
    return TextureHandle();
}

void GameAssetManager::EndHotload(HashGuid name)
{
    std::lock_guard<std::mutex> lock(mHotloadMutex);
    mHotloadsInFlight.erase(name);
    mHotloadDone.notify_all();
}

TextureHandle GameAssetManager::HotloadTexture(HashGuid name, bool searchLooseArt, int32_t attempts, bool deferred)
{
    if (!ConfigOptions::LiveCreateTextures)
        return TextureHandle();
    StageTimer timer;
    bool claimed = false;
    const TextureHandle existing = ClaimHotload(name, claimed);
    if (!claimed)
        return existing;
    VEL_LOG(kLogInfo, "Hotload %s check for duplicates took: %f", name.c_str(), timer.Lap());

    const int32_t tries = HotloadAttempts(attempts);
    std::string base;
    const auto kind = static_cast<AtlasNameSuffix>(StripSuffix(name.c_str(), base));
    std::string path;
    if (BuildHotloadPath(name.c_str(), searchLooseArt, path))
    {
        VEL_LOG(kLogInfo, "Hotload %s misc preparation took: %f", name.c_str(), timer.Lap());
        VEL_RAWLOG(kLogInfo, "Attempting live create of %s\n", path.c_str());
        for (int32_t j = 0; j < tries; ++j)
        {
            for (const char* extension : kLooseArtExtensions)
            {
                const std::string pathWithExt = path + extension;
                VEL_CHECK(pathWithExt.find("\\/") == std::string::npos,
                          "!StringContainsSubstring( pathWithExt, \"\\\\/\" )", nullptr,
                          "Inconsistent use of slashes, please use \\\\ in lua and \\ in sjson: %s",
                          pathWithExt.c_str());
                Texture2D* texture = LoadTextureFromFile(pathWithExt.c_str(), name.c_str(), deferred);
                VEL_LOG(kLogInfo, "Hotload %s LoadTextureFromFile took: %f", name.c_str(), timer.Lap());
                if (texture == nullptr)
                    continue;
                VEL_RAWLOG(kLogInfo, "Texture loaded %s, adding atlas and handles\n", name.c_str());
                const int32_t width = static_cast<int32_t>(texture->mWidth);
                const int32_t height = static_cast<int32_t>(texture->mHeight);
                VEL_CHECK(height < kHotloadSizeLimit && width < kHotloadSizeLimit,
                          "texture2D->GetHeight() < 4096 && texture2D->GetWidth() < 4096", nullptr,
                          "Please keep asset size below 4096 pixels width and height: %s, %dx%d", name.c_str(), width,
                          height);
                texture->mName = std::string(name.c_str()) + extension;
                const TextureHandle handle =
                    TextureHandleManager::CreateHandle(texture, CreateLiveTextureAtlasEntry(texture, kind), name);
                {
                    std::lock_guard<std::mutex> lock(mHotloadMutex);
                    mHotloadedNames.insert(name);
                    mPendingHotloadHandles[name] = handle;
                    mHotloadTextures[name] = texture;
                    mHotloadsInFlight.erase(name);
                    mHotloadDone.notify_all();
                }
                VEL_LOG(kLogInfo, "Hotload %s adding texture took: %f", name.c_str(), timer.Lap());
                VEL_RAWLOG(kLogInfo, "Done loading %s\n", name.c_str());
                return handle;
            }
            // A texture is only ever made whole above; a quit between attempts leaves none.
            if (!RetryUnlessQuitting(name, j))
                break;
        }
    }
    EndHotload(name);
    return TextureHandle();
}

Texture2D* GameAssetManager::LoadTextureFromFile(const char* path, const char* name, bool deferred)
{
    LooseImage image;
    if (path == nullptr || !DecodeLooseImage(path, true, image))
        return nullptr;
    const uint32_t size = static_cast<uint32_t>(image.mWidth) * static_cast<uint32_t>(image.mHeight) * kBytesPerPixel;
    return ForgeRenderer::CreateTexture2D(image.mWidth, image.mHeight, SurfaceFormat::Color, image.mPixels, size, name,
                                          0, 1, !deferred);
}

Texture3D* GameAssetManager::HotloadTexture3D(HashGuid name, HashGuid tablePath, int32_t attempts)
{
    if (!ConfigOptions::LiveCreateTextures)
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(mHotloadMutex);
        const auto pending = mPendingHotloadTextures3D.find(name);
        if (pending != mPendingHotloadTextures3D.end())
            return pending->second;
    }
    std::string path;
    if (!BuildHotloadPath(tablePath.c_str(), true, path))
        return nullptr;
    VEL_RAWLOG(kLogInfo, "Attempting live create of %s\n", path.c_str());
    const int32_t tries = HotloadAttempts(attempts);
    for (int32_t i = 0; i < tries; ++i)
    {
        for (const char* extension : kLooseArtExtensions)
        {
            for (const char* ending : kVolumeEndings)
            {
                const std::string file = path + ending + extension;
                Texture3D* texture = LoadColorGradingTextureFromFile(file.c_str(), name);
                if (texture == nullptr)
                    continue;
                VEL_RAWLOG(kLogInfo, "Texture loaded %s\n", name.c_str());
                std::lock_guard<std::mutex> lock(mHotloadMutex);
                mHotloadedNames.insert(name);
                mPendingHotloadTextures3D[name] = texture;
                return texture;
            }
        }
        if (!RetryUnlessQuitting(name, i))
            break;
    }
    return nullptr;
}

Texture3D* GameAssetManager::LoadColorGradingTextureFromFile(const char* path, HashGuid name)
{
    LooseImage image;
    if (path == nullptr || !DecodeLooseImage(path, false, image))
        return nullptr;
    const int32_t edge = GetColorGradingEdge(path);
    uint8_t* volume = BuildColorGradingVolume(image, edge, name.c_str());
    VEL_FREE(image.mPixels);
    if (volume == nullptr)
        return nullptr;
    const uint32_t size = static_cast<uint32_t>(edge * edge * edge) * kBytesPerPixel;
    return ForgeRenderer::CreateTexture3D(edge, edge, edge, SurfaceFormat::Color, volume, size, name.c_str());
}

void GameAssetManager::UpdateHotload()
{
    uint32_t request = 1;
    if (mClearMissingRequest.compare_exchange_strong(request, 0))
        ClearReportedMissing();
    if (!ConfigOptions::AutoHotLoad)
        return;
    bool volumesPublished = false;
    {
        std::unique_lock<std::shared_mutex> write(mAccessCheck);
        std::lock_guard<std::mutex> lock(mHotloadMutex);
        for (const auto& [name, handle] : mPendingHotloadHandles)
            mTextureHandles[name] = handle;
        mPendingHotloadHandles.clear();
        if (!mPendingHotloadTextures3D.empty())
        {
            std::lock_guard<std::mutex> content(mContentMutex);
            for (const auto& [name, texture] : mPendingHotloadTextures3D)
                mTextures3D[name] = texture;
            mPendingHotloadTextures3D.clear();
            volumesPublished = true;
        }
    }
    // The component looks its table up again through this manager, so the locks are released
    // first.
    if (volumesPublished && App::Exists())
        App::Instance()->mColorGradingComponent.ReloadLut();
}

TextureHandle GameAssetManager::CreateTextureFromPixels(int32_t width, int32_t height, SurfaceFormat format,
                                                        uint8_t* pixels, uint32_t size, const char* name,
                                                        uint32_t mipLevels)
{
    const HashGuid id = HashGuid::Intern(name);
    {
        std::lock_guard<std::mutex> lock(mHotloadMutex);
        const auto pending = mPendingHotloadHandles.find(id);
        if (pending != mPendingHotloadHandles.end())
        {
            VEL_FREE(pixels);
            return pending->second;
        }
    }
    std::string base;
    const uint32_t suffix = StripSuffix(name != nullptr ? name : "", base);
    Texture2D* texture = ForgeRenderer::CreateTexture2D(width, height, format, pixels, size, name, 0, mipLevels, true);
    if (texture == nullptr)
        return TextureHandle();
    texture->mName = name != nullptr ? name : "";
    const TextureHandle handle = TextureHandleManager::CreateHandle(
        texture, CreateLiveTextureAtlasEntry(texture, static_cast<AtlasNameSuffix>(suffix)), id);
    std::lock_guard<std::mutex> lock(mHotloadMutex);
    mHotloadedNames.insert(id);
    mPendingHotloadHandles[id] = handle;
    mHotloadTextures[id] = texture;
    return handle;
}

size_t GameAssetManager::GetHotLoadedTextureCount() const
{
    std::lock_guard<std::mutex> lock(mHotloadMutex);
    return mHotloadedNames.size();
}

TextureHandle GameAssetManager::FindPendingHotloadHandle(HashGuid name) const
{
    std::lock_guard<std::mutex> lock(mHotloadMutex);
    const auto pending = mPendingHotloadHandles.find(name);
    return pending != mPendingHotloadHandles.end() ? pending->second : TextureHandle();
}

}  // namespace vel
