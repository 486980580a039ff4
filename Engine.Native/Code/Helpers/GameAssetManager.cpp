/*
 * Answers look-ups of textures, volumes and movies by name, and releases what a name holds once
 * its last reference goes. A texture look-up tries the handle map, then hot loading, and ends in
 * the placeholder; a volume look-up ends in null instead. AddBink adds references, and RemoveAtlas
 * takes them away while climbing from an entry to its owning atlas. Locks nest here in one order:
 * mPackageMutex, mAccessCheck, then one of mHotloadMutex, mContentMutex or mReportedMissingMutex,
 * with no two of those last three held together.
 */
#include "Code/Helpers/GameAssetManager.h"

#include "Code/App.h"
#include "Code/Debug/AssetRecorder.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/DataStructures/ColorGradingData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <algorithm>

namespace vel
{

uint32_t GameAssetManager::sPackagePath = GameAssetManager::kPackagePathUnset;
GameAssetManager* GameAssetManager::sInstance = nullptr;
const HashGuid GameAssetManager::MISSING_TEXTURE_GUID = HashGuid::Intern("Dev/Missing");

namespace
{
constexpr std::string_view kSuffixMask = "_mask";
// A colour-grading table is asked for with the longest wait the retry option allows.
constexpr int32_t kVolumeHotloadAttempts = 20;
constexpr std::string_view kSuffixBink = "_bink";
}  // namespace

uint32_t GetSuffixKind(std::string_view name)
{
    std::string base;
    return StripSuffix(name, base);
}

// Removes at most one suffix, the last: "rock_mask" gives base "rock" and kind 1, "rock_mask_bink"
// gives "rock_mask" and 2, and a bare "_mask" stays whole with kind 0.
uint32_t StripSuffix(std::string_view name, std::string& base)
{
    uint32_t kind = 1;
    // The position in this list is the kind returned, so reordering it or inserting before the end
    // changes the numbers callers receive.
    for (std::string_view suffix : {kSuffixMask, kSuffixBink})
    {
        // The length test must come first: for a name shorter than the suffix the unsigned
        // subtraction would wrap and substr would throw.
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
        {
            base = std::string(name.substr(0, name.size() - suffix.size()));
            return kind;
        }
        ++kind;
    }
    base = std::string(name);
    return 0;
}

GameAssetManager::GameAssetManager() = default;
// Frees the containers and the two chunk buffers, but nothing that the raw texture, font and movie
// pointers in the caches refer to.
GameAssetManager::~GameAssetManager() = default;

// May run again on the same manager: the directory is replaced, while an initialized handle table
// and existing buffers are kept.
void GameAssetManager::Initialize(GameAssetManager* manager, uint32_t packageDirectory)
{
    manager->mPackageDirectory = packageDirectory;
    manager->mStream = nullptr;
    if (!TextureHandleManager::IsInitialized())
        TextureHandleManager::Init();
    // Allocated once: every chunk of every package is read through these two.
    if (manager->mBuffer == nullptr)
    {
        // Plain new[] leaves the 32 MiB uninitialised, where std::make_unique would zero each
        // buffer first.
        manager->mBuffer.reset(new uint8_t[PackageConstants::ChunkSize]);
        manager->mCompressedBuffer.reset(new uint8_t[PackageConstants::ChunkSize]);
    }
    // The client calls take seconds; holding mPackageMutex there makes package loads that start
    // meanwhile wait for the complete set.
    if (ConfigOptions::AutoHotLoad)
        LoadTaskScheduler.Submit([] {
            // The task captures no manager pointer. It looks the manager up through the
            // application when it runs, and does nothing if either is absent by then.
            if (App::Exists() && App::Instance()->GetAssetManager() != nullptr)
                App::Instance()->GetAssetManager()->DetermineModifiedFiles();
        });
}

// Works in stages: the handle map, the set of names already reported, a hot load, then a single
// report. Each lock is dropped before the next stage, so no lock of this method is held during the
// hot load, which can wait between attempts.
TextureHandle GameAssetManager::GetTexture(HashGuid name, const char* requester, bool searchLooseArt)
{
    AssetRecorder::RecordUse(AssetCategory::Texture2D, name);
    TextureHandle missing;
    {
        std::shared_lock<std::shared_mutex> read(mAccessCheck);
        const auto found = mTextureHandles.find(name);
        if (found != mTextureHandles.end())
            return found->second;
        // The placeholder is fetched under the same read lock, ready for each later exit. If it is
        // not registered itself, those exits return the invalid handle.
        const auto fallback = mTextureHandles.find(MISSING_TEXTURE_GUID);
        if (fallback != mTextureHandles.end())
            missing = fallback->second;
    }
    if (name.empty())
        return missing;
    {
        // A name already reported skips the hot load too, so a missing texture drawn every frame
        // pays for the retries once, until ClearReportedMissing.
        std::lock_guard<std::mutex> lock(mReportedMissingMutex);
        if (mReportedMissing.count(name) != 0)
            return missing;
    }
    const TextureHandle hotloaded = HotloadTexture(name, searchLooseArt, ConfigOptions::LiveCreateTexturesRetryAttempts);
    if (hotloaded.IsValid())
        return hotloaded;
    // The name joins the reported set before the report, so that a look-up on another thread
    // meanwhile (or one the assertion's dialog lets run) neither hot loads it nor reports it again.
    {
        std::lock_guard<std::mutex> lock(mReportedMissingMutex);
        // A failed insert means another thread reported the name while this one was hot loading,
        // so this thread stays silent.
        if (!mReportedMissing.insert(name).second)
            return missing;
    }
    // Where no assertion is raised the name is still logged once, so that the placeholder on the
    // screen can be traced to the texture it stands for.
    const char* by = requester != nullptr ? requester : "";
    World* world = World::Instance();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "TestArena" counts as a test map, "MyTest" does not.
    const bool isTest = world != nullptr && world->mMap.GetName().rfind("Test", 0) == 0;
    if (ConfigOptions::AssetErrorAsserts && !(isTest && !ConfigOptions::LiveCreateTextures))
        VEL_CHECK(false, "missingTexture", nullptr, "Missing AnimData or Texture: %s, Requested By: %s", name.c_str(),
                  by);
    else
        VEL_LOG(kLogError, "Missing AnimData or Texture: %s, Requested By: %s", name.c_str(), by);
    return missing;
}

TextureHandle GameAssetManager::FindTextureHandle(HashGuid name) const
{
    // The shared mutex is not re-entrant, so a thread that already holds mAccessCheck must not
    // call this.
    std::shared_lock<std::shared_mutex> read(mAccessCheck);
    const auto found = mTextureHandles.find(name);
    return found != mTextureHandles.end() ? found->second : TextureHandle();
}

bool GameAssetManager::IsMissingTexture(TextureHandle handle) const
{
    // A slot still waiting for its texture is not missing: the pixels arrive in that same slot, so
    // a cache may keep its handle.
    const TextureData* slot = TextureHandleManager::Get(handle);
    // A null mTexturePtr passes this test on purpose, as that is the waiting slot. A texture whose
    // mPoolIndex is -1 counts as gone.
    if (slot == nullptr || (slot->mTexturePtr != nullptr && slot->mTexturePtr->mPoolIndex == -1))
        return true;
    return handle == FindTextureHandle(MISSING_TEXTURE_GUID);
}

void GameAssetManager::AddTexture(HashGuid name, TextureHandle texture)
{
    std::unique_lock<std::shared_mutex> write(mAccessCheck);
    // A later texture of the same name replaces the earlier handle. No reference is counted here.
    mTextureHandles[name] = texture;
}

bool GameAssetManager::RemoveTexture(HashGuid name)
{
    std::unique_lock<std::shared_mutex> write(mAccessCheck);
    const auto found = mTextureHandles.find(name);
    if (found != mTextureHandles.end())
    {
        if (name == MISSING_TEXTURE_GUID)
        {
            VEL_LOG(kLogError, "Attempt to remove Dev/Missing (actual: %s), or MISSING_TEXTURE_GUID (%s) has been modified",
                    name.c_str(), MISSING_TEXTURE_GUID.c_str());
            VEL_CHECK(false, "guid != MISSING_TEXTURE_GUID", nullptr,
                      "Attempt to remove Dev/Missing (actual: %s), or MISSING_TEXTURE_GUID (%s) has been modified",
                      name.c_str(), MISSING_TEXTURE_GUID.c_str());
        }
        mTextureHandles.erase(found);
        return true;
    }
    // Reached only when the name has no handle, so a name present in both maps needs a second call
    // to lose its volume.
    std::lock_guard<std::mutex> lock(mContentMutex);
    return mTextures3D.erase(name) != 0;
}

// Example: entry E is owned by atlas A, with counts 1 and 2. The call takes E to 0, releases it
// and moves on to A, whose count drops to 1, which ends the walk. With A at 1 the atlas would be
// released as well. An empty name does nothing.
void GameAssetManager::RemoveAtlas(HashGuid name)
{
    // The write side is held for the whole climb, so look-ups that take the read side never see an
    // entry removed while its atlas is only half released.
    std::unique_lock<std::shared_mutex> write(mAccessCheck);
    while (!name.empty())
    {
        // A name that was never counted gives -1 and is therefore released like one that reached
        // zero.
        if (ReleaseReference(name) > 0)
            return;
        // Dropping the count lets a later load of the name start again from zero, not from a
        // leftover 0 or -1.
        mReferenceCounts.erase(name);
        const auto handle = mTextureHandles.find(name);
        if (handle != mTextureHandles.end())
        {
            const TextureData* slot = TextureHandleManager::Get(handle->second);
            if (slot == nullptr || slot->mTexturePtr == nullptr)
            {
                VEL_LOG(kLogError, "%s has a null texture or incorrect handle", name.c_str());
                VEL_CHECK(false, "atlas->GetAtlasTexture()", nullptr, "%s has a null texture or incorrect handle",
                          name.c_str());
            }
            TextureHandleManager::ReleaseHandle(handle->second);
            mTextureHandles.erase(handle);
        }
        Texture2D* hotloaded = nullptr;
        {
            // A texture made from pixels and not yet published goes with its pending handle, so a
            // reload of the name makes a new one instead of answering the released texture. The
            // hot loads' table is guarded by this lock, as the loader threads use it.
            std::lock_guard<std::mutex> hotload(mHotloadMutex);
            const auto pending = mPendingHotloadHandles.find(name);
            if (pending != mPendingHotloadHandles.end())
            {
                TextureHandleManager::ReleaseHandle(pending->second);
                mPendingHotloadHandles.erase(pending);
            }
            const auto texture = mHotloadTextures.find(name);
            if (texture != mHotloadTextures.end())
            {
                // The pointer is carried out of this block and disposed of below, so that
                // mHotloadMutex and mContentMutex are not held together.
                hotloaded = texture->second;
                mHotloadTextures.erase(texture);
            }
        }
        {
            std::lock_guard<std::mutex> lock(mContentMutex);
            if (hotloaded != nullptr)
                DrawManager::DisposeTexture(hotloaded);
            const auto texture = mTextures.find(name);
            if (texture != mTextures.end())
            {
                DrawManager::DisposeTexture(texture->second);
                mTextures.erase(texture);
            }
            const auto bink = mBinks.find(name);
            if (bink != mBinks.end())
            {
                // The movie's atlas handle is looked for only when the movie itself is registered,
                // and it goes before the movie file is freed.
                const auto atlas = mBinkAtlasHandles.find(name);
                if (atlas != mBinkAtlasHandles.end())
                {
                    TextureHandleManager::ReleaseHandle(atlas->second);
                    mBinkAtlasHandles.erase(atlas);
                }
                TextureHandleManager::FreeBinkFile(bink->second);
                mBinks.erase(bink);
            }
            const auto volume = mTextures3D.find(name);
            if (volume != mTextures3D.end())
            {
                DrawManager::DisposeTexture(volume->second);
                mTextures3D.erase(volume);
            }
        }
        const auto owner = mAtlasOwners.find(name);
        if (owner == mAtlasOwners.end())
            return;
        // The owner's name has to be copied before the erase, which destroys the map node that
        // holds it.
        name = owner->second;
        mAtlasOwners.erase(owner);
    }
}

void GameAssetManager::ClearReportedMissing()
{
    std::lock_guard<std::mutex> lock(mReportedMissingMutex);
    mReportedMissing.clear();
}

// Unlike GetTexture, a volume that cannot be found gives null, with no placeholder and no report
// from here. Hot loading also needs a colour-grading record, which supplies the file path.
Texture3D* GameAssetManager::GetTexture3D(const char* name)
{
    const HashGuid guid(name != nullptr ? name : "");
    AssetRecorder::RecordUse(AssetCategory::Texture3D, guid);
    Texture3D* texture = nullptr;
    if (TryGetTexture3D(guid, texture))
        return texture;
    if (!ConfigOptions::LiveCreateTextures)
        return nullptr;
    const ColorGradingData* record = GameDataManager::GetColorGradingData(name);
    if (record == nullptr)
        return nullptr;
    return HotloadTexture3D(guid, HashGuid::InternString(record->FilePath), kVolumeHotloadAttempts);
}

// On a miss `texture` is left untouched, so callers must set it beforehand if they read it
// regardless of the result.
bool GameAssetManager::TryGetTexture3D(HashGuid name, Texture3D*& texture)
{
    std::lock_guard<std::mutex> lock(mContentMutex);
    const auto found = mTextures3D.find(name);
    if (found == mTextures3D.end())
        return false;
    texture = found->second;
    return true;
}

ReadStatus GameAssetManager::AddBink(HashGuid name, float scale)
{
    // IsBinkKnown locks mContentMutex itself, so it has to be called before that mutex is taken
    // below. A known name only gains a reference.
    if (!IsBinkKnown(name))
    {
        BinkFile* file = TextureHandleManager::CreateBinkFile(name, scale);
        if (file == nullptr)
        {
            VEL_LOG(kLogError, "Error reading Bink (%s)", name.c_str());
            VEL_CHECK(false, "false", nullptr, "Error reading Bink (%s)", name.c_str());
            return ReadStatus::Error;
        }
        std::lock_guard<std::mutex> lock(mContentMutex);
        mBinks[name] = file;
    }
    // mContentMutex is already released at this point. RemoveAtlas takes it while holding
    // mAccessCheck, so nesting the two the other way round here could deadlock.
    std::unique_lock<std::shared_mutex> write(mAccessCheck);
    AddReference(name);
    return ReadStatus::Continue;
}

bool GameAssetManager::IsBinkKnown(HashGuid name) const
{
    std::lock_guard<std::mutex> lock(mContentMutex);
    // The name in mStreamName counts as known without being in mBinks, so TryGetBink can still
    // fail for a known name.
    return mBinks.count(name) != 0 || name.EqualsString(mStreamName);
}

bool GameAssetManager::TryGetBink(HashGuid name, BinkFile*& file)
{
    std::lock_guard<std::mutex> lock(mContentMutex);
    const auto found = mBinks.find(name);
    if (found == mBinks.end())
        return false;
    file = found->second;
    return true;
}

// `entry` and the result are independent: without a bink atlas `entry` keeps its old contents, and
// it can be filled even when null is returned.
BinkFile* GameAssetManager::GetBink(HashGuid name, TextureAtlasEntry& entry)
{
    AssetRecorder::RecordUse(AssetCategory::Bink, name);
    const TextureData* slot = TextureHandleManager::Get(FindBinkAtlasHandle(name));
    if (slot != nullptr)
    {
        entry = slot->mAtlasEntry;
        // Set on the caller's copy; the entry in the shared slot keeps its own suffix.
        entry.mNameSuffix = AtlasNameSuffix::Bink;
    }
    BinkFile* file = nullptr;
    return TryGetBink(name, file) ? file : nullptr;
}

TextureHandle GameAssetManager::FindBinkAtlasHandle(HashGuid name) const
{
    std::shared_lock<std::shared_mutex> read(mAccessCheck);
    const auto found = mBinkAtlasHandles.find(name);
    return found != mBinkAtlasHandles.end() ? found->second : TextureHandle();
}

void GameAssetManager::UnloadSpriteFont(const char* name)
{
    const HashGuid guid = HashGuid::Find(name != nullptr ? name : "");
    std::lock_guard<std::mutex> lock(mContentMutex);
    const auto found = mSpriteFonts.find(guid);
    if (found == mSpriteFonts.end())
        return;
    TextureHandleManager::FreeSpriteFont(found->second);
    mSpriteFonts.erase(found);
}

uint64_t GameAssetManager::GetFontTextureMemory() const
{
    std::lock_guard<std::mutex> lock(mContentMutex);
    uint64_t bytes = 0;
    // A font that could not be read is cached as null, hence the test before its texture is asked
    // for.
    for (const auto& [name, font] : mSpriteFonts)
        if (font != nullptr && font->GetTexture() != nullptr)
            bytes += font->GetTexture()->mSize;
    return bytes;
}

// Takes no lock, so it must not run beside RemoveAtlas or ReleaseAll, which change mAtlasOwners.
bool GameAssetManager::HasAtlasOwner(HashGuid name) const
{
    return mAtlasOwners.count(name) != 0;
}

void GameAssetManager::LogPackageMemory() const
{
    // Sorting a copy leaves the order of mPackages as it was.
    std::vector<Package> packages = mPackages;
    std::sort(packages.begin(), packages.end(), [](const Package& a, const Package& b) { return a.mSize > b.mSize; });
    VEL_LOG(kLogInfo, "=== Start Loaded Packages Memory Usage Info ===\n");
    // The shift gives whole mebibytes rounded down: 5767168 bytes (5.5 MiB) prints as 5, and
    // anything below 1 MiB as 0.
    for (const Package& package : packages)
        VEL_LOG(kLogInfo, "%s %llumb\n", package.mName.c_str(), static_cast<unsigned long long>(package.mSize >> 20));
    VEL_LOG(kLogInfo, "=== End Loaded Packages Memory Usage Info ===\n");
}

// Only empties the containers: no texture, font or movie is freed and no handle is given back, so
// that has to happen before the call. The chunk buffers stay allocated.
void GameAssetManager::ReleaseAll()
{
    std::lock_guard<std::recursive_mutex> lock(mPackageMutex);
    std::unique_lock<std::shared_mutex> write(mAccessCheck);
    mAtlasOwners = {};
    mTextures = {};
    {
        // Taken inside mAccessCheck, the same order as in RemoveAtlas; reversing it in either
        // place could deadlock the two.
        std::lock_guard<std::mutex> hotload(mHotloadMutex);
        mHotloadTextures = {};
        mHotloadedNames = {};
        mHotloadsInFlight = {};
        mPendingHotloadHandles = {};
        mPendingHotloadTextures3D = {};
    }
    mTextures3D = {};
    mSpriteFonts = {};
    mBinks = {};
    mTextureHandles = {};
    mReferenceCounts = {};
    mPackages = {};
    {
        std::lock_guard<std::mutex> missing(mReportedMissingMutex);
        mReportedMissing = {};
    }
    mManifests = {};
    mManifestEntries = {};
    mNewMappings = {};
    mNewMips = {};
    mNewSiblings = {};
    mPendingHandles = {};
    mBinkAtlasHandles = {};
    mSiblingQueue = {};
    mModifiedTextures = {};
}

}  // namespace vel
