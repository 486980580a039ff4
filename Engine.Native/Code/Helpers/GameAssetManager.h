#pragma once
// The game asset manager: texture packages and the textures, atlas entries and movies in them. One
// exists, created by the application, which also publishes it process-wide (AssetManager::Instance).
//
// A package is "<name>.pkg" in the package directory: a big-endian header word (bits 0-15 the
// format version, bit 29 LZ4 chunks, bit 30 LZF chunks, LZF winning when both are set), then chunks
// on a grid of PackageConstants::ChunkSize bytes that counts the header, so the first chunk is 4
// bytes short. A compressed file prefixes each chunk with a flag byte; a set flag is followed by a
// big-endian length and that many compressed bytes, a clear one by the raw chunk. Each chunk holds
// whole records, each starting with its type byte (kRecord*). An optional "<name>.pkg_manifest"
// carries only the atlas entries (never compressed), so handles exist before the pixels.
//
// Nothing read from a file is trusted: a record is read through a stream bounded by its chunk, a
// compressed length outside the chunk, a failed expansion or a record that runs past its chunk ends
// the file with a logged error, and a package that could not be read is still marked loaded (it is
// not read again) without its "Package Loaded" line.
//
// Threads: loads and unloads hold mPackageMutex for their whole length (it is re-entrant, as a load
// reads its manifest under it). The name maps are guarded by mAccessCheck, a shared lock: look-ups
// take its read side, the records and removals its write side, so a load on a loader thread and
// look-ups on the main thread are ordered rather than merely reported. The content caches are
// guarded by mContentMutex, the staging of atlas entries by mAtlasMutex.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Code/Rendering/TextureHandle.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vel
{

class IStream;
class MemoryStream;
class SpriteFont;
class Texture2D;
class Texture3D;
struct BinkFile;
struct TextureData;
enum class SurfaceFormat : int32_t;

namespace PackageConstants
{
constexpr uint32_t ChunkSize = 0x2000000;
constexpr uint8_t TextureSentinel = 0xAD;
constexpr uint8_t TextureRefSentinel = 0xDD;
constexpr uint32_t MinimumVersion = 5;
constexpr uint32_t VersionMask = 0xFFFF;
constexpr uint32_t Lz4Bit = 1u << 29;
constexpr uint32_t LzfBit = 1u << 30;
constexpr uint32_t HeaderBytes = 4;
// The atlas magic that says a version and a count follow.
constexpr int32_t AtlasMagic = 0x7FB1776B;
}  // namespace PackageConstants

enum class PackageRecord : uint8_t
{
    Texture3D = 0xAA,
    Texture = 0xAD,
    Bink = 0xBB,
    EndOfChunk = 0xBE,
    Include = 0xCC,
    TextureAtlas = 0xDE,
    BinkAtlas = 0xEE,
    EndOfFile = 0xFF,
};

// The groups of packages and sound banks (Code/Audio/AudioManager.h): 0, 1 or 2 (Base).
enum class PackageGroup : uint8_t;

enum class PackageState : uint8_t
{
    None = 0,
    ManifestLoaded = 1,
    Loaded = 2,
};

enum class ReadStatus : uint8_t
{
    Continue = 0,
    Done = 1,
    NextChunk = 2,
    Error = 3,
};

// Which sibling suffix a name ends with: 0 none, 1 "_mask", 2 "_bink". A name that is only the
// suffix has none.
uint32_t GetSuffixKind(std::string_view name);
// The name without its suffix, and the suffix's kind.
uint32_t StripSuffix(std::string_view name, std::string& base);

// Expands an LZF block of `inputSize` bytes into `output`; the bytes written, or 0 when the block
// is malformed (it would write past `outputSize`, refer before the output's start, or ends inside a
// literal run or a back-reference).
size_t DecompressLzf(const uint8_t* input, size_t inputSize, uint8_t* output, size_t outputSize);

// A name in a record: a content string; empty (after a logged error) when unreadable or when it
// holds a NUL, which no name may.
std::string ReadPackageRecordName(IStream& stream);

// A package name that stays inside the package directory: not empty, no ".." segment, no leading
// "/" or "\", no ':'.
bool IsSafePackageName(std::string_view name);

// Loose art: an image file decoded to 8-bit blue, green, red, alpha in memory order.
struct LooseImage
{
    // Allocated with VEL_ALLOC: whoever takes it frees it (the renderer, from a create call on).
    uint8_t* mPixels = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};
// The largest side decoded: a header claiming more is refused before any pixel memory is taken.
constexpr int32_t kMaxLooseImageSide = 8192;
// Decodes the file at the system path into `image`, red and blue exchanged; with `clearTransparent`
// a pixel of alpha 0 becomes 0, 0, 0, 0. False (nothing allocated) when the file cannot be opened
// ("File Open Failed. (%s)") or decoded, or is larger than kMaxLooseImageSide.
bool DecodeLooseImage(const std::string& path, bool clearTransparent, LooseImage& image);
// The edge of a colour-grading volume named by its file path: the digits after the last '_' of the
// file's own name (0 when none follow), 16 without one. Folders of the path do not count.
int32_t GetColorGradingEdge(std::string_view path);
// The volume of edge `edge` held by a strip of `edge` square slices side by side: texel (u, v, w)
// is pixel (v * edge + u, w). Null (after an error line) when the edge is below 1 or the image is
// narrower than edge * edge or lower than edge; else edge^3 * 4 bytes from VEL_ALLOC.
uint8_t* BuildColorGradingVolume(const LooseImage& image, int32_t edge, const char* name);

class GameAssetManager
{
public:
    // The value of sPackagePath before the start-up chose the folder.
    static constexpr uint32_t kPackagePathUnset = 211;

    // The resource directory of the texture packages in use (full size or small), chosen by the
    // start-up before the application exists.
    static uint32_t sPackagePath;
    // The published manager; null before the application creates it.
    static GameAssetManager* sInstance;

    // The name of the missing texture, "Dev/Missing": the fallback of every failed look-up.
    static const HashGuid MISSING_TEXTURE_GUID;

    struct Package
    {
        HashGuid mName;
        PackageGroup mGroup{};
        PackageState mState = PackageState::None;
        // Texture memory the load added, in bytes.
        int64_t mSize = 0;
        // Every texture, atlas entry and movie name the package's records registered.
        std::vector<HashGuid> mNames;
    };

    struct ManifestChunk
    {
        HashGuid mAtlasName;
        int64_t mFirstIndex = 0;
        int64_t mCount = 0;
    };

    struct NamedAtlasEntry
    {
        HashGuid mName;
        TextureAtlasEntry mEntry;
    };

    GameAssetManager();
    ~GameAssetManager();
    GameAssetManager(const GameAssetManager&) = delete;
    GameAssetManager& operator=(const GameAssetManager&) = delete;

    // Prepares `manager` to load packages from `packageDirectory`: the handle table and the two
    // chunk buffers.
    static void Initialize(GameAssetManager* manager, uint32_t packageDirectory);
    // Unloads every package and empties the manager (application teardown).
    void Dispose();

    // Loads the package `name` and the packages it includes into the group (PackageGroup values).
    void LoadPackage(HashGuid name, int32_t group);
    // Unloads one package and forgets it; an unknown name does nothing.
    void UnloadPackage(HashGuid name);
    // UnloadPackage once the render thread has replayed every recorded frame (waiting in 1 ms
    // sleeps), so that no frame still refers to one of the package's textures. Main thread.
    void SafeUnloadPackage(HashGuid name);
    // Unloads and forgets every package of the group; the others keep their order.
    void UnloadPackageGroup(int32_t group);
    // Drops the slots still waiting for atlas textures that no loaded package delivered.
    void ClearPendingList();
    // Reads the manifest of `name` and of the manifests it includes into mManifests, creating
    // nothing; a manifest read before is not read again.
    ReadStatus OpenManifestFile(HashGuid name);
    Package* FindPackage(HashGuid name);
    // True when the package of that name is held in the Loaded state. A load holds mPackageMutex
    // for its whole length: while one runs the answer is false instead of a wait for it (the
    // caller is the main thread drawing a frame).
    bool IsPackageLoaded(HashGuid name);
    // The name's count plus one. The counts are name maps: callers outside a record or removal
    // (which hold the write side of mAccessCheck) must not run beside a load.
    int32_t AddReference(HashGuid name);
    // The name's count minus one; a name never referenced gives -1 (and keeps that count).
    int32_t ReleaseReference(HashGuid name);

    // The texture of the name; else the missing texture's handle, the name reported once until
    // ClearReportedMissing: by an assertion under AssetErrorAsserts (not on a "Test" map without
    // LiveCreateTextures), else by an error line.
    TextureHandle GetTexture(HashGuid name, const char* requester, bool searchLooseArt = true);
    // The handle registered for the name, or the invalid handle; records no use and loads nothing.
    TextureHandle FindTextureHandle(HashGuid name) const;
    // True for a handle that leads to no live texture, and for the missing texture's own handle: a
    // placeholder that caches must not keep.
    bool IsMissingTexture(TextureHandle handle) const;
    // Makes a texture known under its name, as a loose texture record does.
    void AddTexture(HashGuid name, TextureHandle texture);
    // Forgets the name's handle (else its volume texture); releases nothing.
    bool RemoveTexture(HashGuid name);
    // Releases one reference of the name and, at zero, all held under it, then its owning atlas.
    void RemoveAtlas(HashGuid name);
    void ClearReportedMissing();
    Texture3D* GetTexture3D(const char* name);
    bool TryGetTexture3D(HashGuid name, Texture3D*& texture);
    // Registers a movie name once and adds a reference.
    ReadStatus AddBink(HashGuid name, float scale);
    bool IsBinkKnown(HashGuid name) const;
    bool TryGetBink(HashGuid name, BinkFile*& file);
    // The movie's record; its bink atlas's entry (when it has one) is copied into `entry`.
    BinkFile* GetBink(HashGuid name, TextureAtlasEntry& entry);
    TextureHandle FindBinkAtlasHandle(HashGuid name) const;
    // Removes the font from the cache and gives it back to its pool.
    void UnloadSpriteFont(const char* name);
    // Bytes of the textures of the cached sprite fonts.
    uint64_t GetFontTextureMemory() const;
    void LogPackageMemory() const;
    void ReleaseAll();

    // Content cache: the texture being built out of a package, else read from the content folder;
    // null results are cached too.
    Texture2D* GetTexture2DContent(HashGuid name);
    // The font read from "Content/Fonts/bin"; null results are cached too. A name that could leave
    // the folder (absolute, a ".." segment, a ':', a control byte) reads nothing and gives null.
    SpriteFont* GetSpriteFont(HashGuid name);
    // The content-folder path of a name: trimmed, the folder prefix cut, ".xnb" added when the
    // name has no extension.
    static std::string GetContentPath(std::string_view name);

    // A bink-atlas body (".bik_atlas" files and package records); `scale` is set from version 3.
    ReadStatus ReadBinkAtlas(IStream& stream, float& scale);

    // Whether an atlas owns the entry name.
    bool HasAtlasOwner(HashGuid name) const;

    // A texture made from pixels (the model loader's mesh textures): created at once, with a whole
    // texture atlas entry and a handle; the handle waits in mPendingHotloadHandles until the
    // hot-load update publishes it. A name still pending answers its pending handle (and the
    // pixels, which belong to the renderer from the call on, are freed). 0 when the renderer
    // refuses the texture.
    TextureHandle CreateTextureFromPixels(int32_t width, int32_t height, SurfaceFormat format, uint8_t* pixels,
                                          uint32_t size, const char* name, uint32_t mipLevels);
    // The names ever created by hot loading.
    size_t GetHotLoadedTextureCount() const;
    // The handle made for the name and not yet published; the invalid handle for none.
    TextureHandle FindPendingHotloadHandle(HashGuid name) const;

    // Loose-art hot loading (option LiveCreateTextures): creates the texture of `name` from
    // "<Content>/../Assets/Textures/<name>" plus ".png", ".jpg" or ".tga", trying up to
    // min(max(LiveCreateTexturesRetryAttempts, 1), attempts) times with growing waits, on the
    // calling thread. The texture gets a whole-texture atlas entry and a handle at once; the handle
    // waits in the pending map until UpdateHotload publishes it. With `searchLooseArt` a name that
    // would leave the art folder (".." segment, leading "/" or "\", ':') is refused without touching
    // a file; without it the name is a path of its own, a drive path inside it (a ':' after its
    // first character) winning. 0 on failure.
    // A second load of a name already in flight waits for that load and answers its handle (the
    // invalid one when it failed), and a name already made answers its handle: one name, one
    // handle.
    TextureHandle HotloadTexture(HashGuid name, bool searchLooseArt, int32_t attempts, bool deferred = true);
    // The colour-grading volume `name` from the table path's loose file ("", then "_32", before each
    // extension), pending until UpdateHotload publishes it; null on failure or a refused path.
    Texture3D* HotloadTexture3D(HashGuid name, HashGuid tablePath, int32_t attempts);
    // One image file (system path) as a colour texture named `name`; null when it cannot be read.
    Texture2D* LoadTextureFromFile(const char* path, const char* name, bool deferred);
    // One strip image (system path) as a colour-grading volume; null when it cannot be read or
    // does not hold the whole strip its name promises.
    Texture3D* LoadColorGradingTextureFromFile(const char* path, HashGuid name);
    // Main thread, once per gameplay update: empties the reported-missing set on request and, with
    // AutoHotLoad, publishes the pending handles and volumes into the look-up maps.
    void UpdateHotload();
    // Asks the version-control client which texture files are opened or were submitted after the
    // packages were built, and keeps their names so package reading skips their packed copies.
    // Holds mPackageMutex for its whole run (a loading thread at start-up).
    void DetermineModifiedFiles();
    // The names of one answer of the client: each line (CR or LF ends one) that is a depot path
    // below the texture tree, without the tree's prefix and the 4-character extension. Lines too
    // short to hold a name, and names holding a NUL, are skipped.
    // The names are views into `output`.
    static std::vector<std::string_view> ReadModifiedTextureNames(std::string_view output);
    bool IsModifiedTexture(HashGuid name) const;
    size_t GetModifiedTextureCount() const;

    // Set to 1 to have the next UpdateHotload empty the reported-missing set.
    std::atomic<uint32_t> mClearMissingRequest{0};

    uint32_t mPackageDirectory = kPackagePathUnset;

private:
    using NameList = std::vector<HashGuid>;
    using NameQueue = std::deque<HashGuid>;

    // False (after a logged error) when the file is missing, too old or broken.
    bool ReadPackageFile(const std::string& path, HashGuid name, NameList& names, NameQueue& queue);
    // Creates the package's record and the handles of its manifest's entries (waiting for their
    // textures); nothing when the package has no manifest.
    void ReadManifest(HashGuid name, PackageGroup group);
    ReadStatus ReadAsset(IStream& stream, NameList& names, NameQueue& queue);
    ReadStatus ReadManifestRecord(IStream& stream, NameQueue& queue, ManifestChunk& chunk);
    ReadStatus ReadManifestAtlas(IStream& stream, ManifestChunk& chunk);
    ReadStatus ReadManifestBinkAtlas(IStream& stream, ManifestChunk& chunk);
    void UnloadPackageRecord(Package& package);

    ReadStatus ReadTexture(IStream& stream, NameList& names);
    ReadStatus ReadTexture3D(IStream& stream, NameList& names);
    ReadStatus ReadBink(IStream& stream, NameList& names);
    ReadStatus ReadInclude(IStream& stream, NameQueue& queue);
    ReadStatus ReadTextureAtlas(IStream& stream, NameList& names);
    ReadStatus ReadBinkAtlasRecord(IStream& stream);
    // Reads the atlas entries of a record (after its size field) into `out`; false when the
    // header or an entry is malformed. `mipBits` gets each entry's stored mip bit.
    bool ReadAtlasEntries(IStream& stream, bool packageRecord, std::vector<NamedAtlasEntry>& out,
                          std::vector<bool>& mipBits);

    HashGuid ReadTextureWithName(IStream& stream, Texture2D*& texture);
    bool SkipTextureWithName(IStream& stream);
    HashGuid ReadTextureReference(IStream& stream);
    bool SkipTextureReference(IStream& stream);
    Texture2D* ReadTexture2DContentFile(HashGuid name);
    SpriteFont* ReadSpriteFontContentFile(HashGuid name);

    // Creates the handles of the staged entries of atlas `atlasName` (caller holds the write side
    // of mAccessCheck). Without a texture they wait in mPendingHandles. Every handle adds a
    // reference to the atlas; the count of mip levels made is returned.
    int32_t CommitAtlas(HashGuid atlasName, Texture2D* texture);
    // Takes the name's hot-load claim (`claimed`), or answers the handle the name already has or
    // the load in flight made (after waiting for it).
    TextureHandle ClaimHotload(HashGuid name, bool& claimed);
    // Gives the claim back and wakes the loads waiting for it.
    void EndHotload(HashGuid name);
    void LinkSiblings();

public:
    std::vector<Package> mPackages;
    std::unordered_map<HashGuid, std::vector<ManifestChunk>, HashGuidHash> mManifests;
    std::vector<NamedAtlasEntry> mManifestEntries;
    // The handle of every texture and atlas entry by name: the look-up table.
    std::unordered_map<HashGuid, TextureHandle, HashGuidHash> mTextureHandles;

private:
    std::unordered_map<HashGuid, NamedAtlasEntry, HashGuidHash> mNewMappings;
    std::vector<NamedAtlasEntry> mNewMips;
    std::vector<HashGuid> mNewSiblings;
    std::unordered_map<HashGuid, Texture2D*, HashGuidHash> mTextures;
    std::unordered_map<HashGuid, Texture2D*, HashGuidHash> mHotloadTextures;
    std::unordered_map<HashGuid, Texture3D*, HashGuidHash> mTextures3D;
    std::unordered_map<HashGuid, SpriteFont*, HashGuidHash> mSpriteFonts;
    std::unordered_map<HashGuid, BinkFile*, HashGuidHash> mBinks;
    std::unordered_map<HashGuid, HashGuid, HashGuidHash> mAtlasOwners;
    std::unordered_map<HashGuid, int32_t, HashGuidHash> mReferenceCounts;
    std::unordered_map<HashGuid, std::vector<TextureData*>, HashGuidHash> mPendingHandles;
    std::unordered_map<HashGuid, TextureHandle, HashGuidHash> mBinkAtlasHandles;
    std::deque<HashGuid> mSiblingQueue;
    std::unique_ptr<uint8_t[]> mBuffer;
    std::unique_ptr<uint8_t[]> mCompressedBuffer;
    MemoryStream* mStream = nullptr;
    std::string mStreamName;
    std::unordered_set<HashGuid, HashGuidHash> mReportedMissing;
    std::unordered_set<HashGuid, HashGuidHash> mModifiedTextures;
    // Hot loading: guarded by mHotloadMutex (with the insertions into mHotloadTextures).
    std::unordered_set<HashGuid, HashGuidHash> mHotloadedNames;
    std::unordered_set<HashGuid, HashGuidHash> mHotloadsInFlight;
    std::unordered_map<HashGuid, TextureHandle, HashGuidHash> mPendingHotloadHandles;
    std::unordered_map<HashGuid, Texture3D*, HashGuidHash> mPendingHotloadTextures3D;

    mutable std::shared_mutex mAccessCheck;
    mutable std::mutex mContentMutex;
    std::recursive_mutex mPackageMutex;
    std::mutex mAtlasMutex;
    std::mutex mReportedMissingMutex;
    mutable std::mutex mHotloadMutex;
    // Told when a hot load gives its name's claim back (mHotloadsInFlight).
    std::condition_variable mHotloadDone;
};

}  // namespace vel
