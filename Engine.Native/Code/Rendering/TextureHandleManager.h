#pragma once
// Texture handles (TextureHandle.h) and the renderer's pools of texture objects.
//
// Handles: a fixed table of kMaxTextureData TextureData slots; slot 0 only heads the free list. A
// handle is made by CreateHandle on any thread (the slot freed last is handed out next) and released
// by ReleaseHandle on any thread: the release is queued on the list of the frame being recorded
// (WRITE mod 3 of the frame ring) and the slot is freed by FlushReleases on the render thread once
// that frame has been rendered, so commands already recorded with the handle still resolve it.
// Freeing advances the slot's 8-bit generation. Releasing a handle never frees its texture object.
// A release that reads WRITE just before the main thread advances it lands on a list the render
// thread may be flushing: the flush swaps the list out under the release lock, so such a late
// release waits for that list's next flush instead of racing it. The slot lock (free list, used
// count, resetting slots) and the release lock (the lists) are never held together. Init runs at
// the asset manager's start-up, Exit after the render thread has stopped: afterwards no handle is
// valid and CreateHandle runs out at once until Init.
//
// The renderer's pools of texture objects: six fixed pools (TextureDataManager.h), one per kind,
// created at renderer start-up (InitTexturePools) and released at renderer exit
// (ReleaseTexturePools, after the render thread has stopped). Each kind has one allocate and one
// free operation, callable from any thread; an allocation gives null when the pool is full or does
// not exist, and freeing null does nothing. Freeing returns the object to its pool only: a texture
// object's GPU texture must be released first (ForgeRenderer does that). A sprite font given back
// is Reset, which removes its texture.
//
// Movie file records are made for a movie name by CreateBinkFile: the file "<name>.bik" in the
// movie folder (Bink::GetMovieDirectory). A name is refused (error line, null) when it holds "..",
// a '/' or a '\\', or when the file name would not fit kMaxBinkFileNameLength characters: the
// record must name a file inside the movie folder.
#include "Code/Helpers/HashGuid.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Code/Rendering/TextureHandle.h"

#include <atomic>
#include <cstdint>

namespace vel
{

class ForgeTexture;
class MovieTexture;
class RenderTarget2D;
class SpriteFont;
class Texture2D;
class Texture3D;
struct BinkFile;

enum class TexturePool : uint8_t
{
    Texture2D,
    Texture3D,
    MovieTexture,
    RenderTarget2D,
    SpriteFont,
    BinkFile,
};

// One slot of the handle table. The free-list word holds NextFree in bits 0-23 (the next free slot
// while free, kInUse while handed out) and the generation in bits 24-31; lookups read it without a
// lock.
struct TextureData
{
    static constexpr uint32_t kInUse = 0xFFFFFFu;

    // What a lookup reads comes first, in one cache line.
    std::atomic<uint32_t> mFreeWord{0};
    TextureHandle mNextMip;
    ForgeTexture* mTexturePtr = nullptr;
    HashGuid mName;
    TextureHandle mSibling;
    TextureAtlasEntry mAtlasEntry;

    uint32_t GetNextFree() const { return mFreeWord.load(std::memory_order_relaxed) & TextureHandle::kSlotMask; }
    uint32_t GetGeneration() const
    {
        return mFreeWord.load(std::memory_order_relaxed) >> TextureHandle::kGenerationShift;
    }

    // Attaches the texture to a slot made before its texture existed; a slot that has one, or a null
    // or untyped texture, is reported.
    void SetTexture(ForgeTexture* texture);
    // A valid sibling for a slot without one (else reported).
    void SetSibling(TextureHandle sibling);
    bool CanTakeSibling() const;
    // A valid next lower mip level (else reported).
    void SetNextMip(TextureHandle mip);
    TextureAtlasEntry* GetAtlasMapPtr() { return &mAtlasEntry; }
    const TextureAtlasEntry* GetAtlasMapPtr() const { return &mAtlasEntry; }
    bool IsMip() const { return mAtlasEntry.IsMip(); }
    bool IsLiveTexture() const { return mAtlasEntry.IsLiveTexture(); }
};

class TextureHandleManager
{
public:
    static constexpr uint32_t kMaxTextureData = TextureHandleSlots::kCount;
    static constexpr uint32_t kReleaseLists = 3;
    // The mip-chain lookup shows this many of its limited messages per process, then only counts.
    static constexpr int32_t kMaxAssertPrints = 1000;

    static void Init();
    static void Exit();
    static bool IsInitialized();

    // A handle is valid when its slot is a real one and carries the handle's generation, read from
    // the compact array of generations (TextureHandle.h) rather than the slot's wide record.
    static bool IsValid(uint32_t value) { return TextureHandle(value).IsValid(); }
    // The slot of a valid handle, else null; no lock.
    static TextureData* Get(TextureHandle handle)
    {
        return IsValid(handle.mValue) ? &sSlots[handle.GetSlot()] : nullptr;
    }

    // A handle of a free slot holding `texture`, `name` and the entry (moved in; copied from
    // `entry` when given, else the slot's default entry). An empty name is reported and the handle
    // still made; with no free slot left "Ran out of Texture Data" is logged and reported and the
    // (invalid) handle of slot 0 returned.
    static TextureHandle CreateHandle(ForgeTexture* texture, TextureAtlasEntry&& entry, HashGuid name);
    static TextureHandle CreateHandle(ForgeTexture* texture, const TextureAtlasEntry* entry, HashGuid name);
    // A handle showing the whole texture (its width and height, scale 1).
    static TextureHandle CreateHandle(ForgeTexture* texture, HashGuid name);
    // Queues the handle and, first, its lower mip levels for freeing after the frame being recorded;
    // an invalid handle is ignored.
    static void ReleaseHandle(TextureHandle handle);
    // Render thread, once per rendered frame before READ advances: frees the slots queued for it.
    static void FlushReleases();
    static int32_t GetUsedCount();

    // The level of the mip chain from `handle` down to draw at `scale`: the smallest level at least
    // that large, or one slightly smaller when `scale` lies within the lowest fifth of the gap
    // between two levels. Null for an invalid handle or one whose texture is missing.
    static TextureData* SelectMip(TextureHandle handle, float scale);
    // Orders the chain below `head` by strictly decreasing mip level scale, then checks every link.
    static void SortMipChain(TextureData& head);
    // Limited mip-chain messages made so far (shown or not).
    static int32_t GetAssertPrints();

    static constexpr int32_t kTexture2DCapacity = 10000;
    static constexpr int32_t kTexture3DCapacity = 128;
    static constexpr int32_t kMovieTextureCapacity = 512;
    static constexpr int32_t kRenderTarget2DCapacity = 130;
    static constexpr int32_t kSpriteFontCapacity = 256;
    static constexpr int32_t kBinkFileCapacity = 1024;
    static constexpr uint32_t kMaxBinkFileNameLength = 127;

    static void InitTexturePools();
    // Removes at once the GPU textures of the 2D and 3D textures still handed out, then destroys
    // every pool.
    static void ReleaseTexturePools();
    // Elements handed out by a pool (0 when it does not exist).
    static int32_t GetUsedCount(TexturePool pool);

    static Texture2D* AllocateTexture2D();
    static void FreeTexture2D(Texture2D* texture);
    static Texture3D* AllocateTexture3D();
    static void FreeTexture3D(Texture3D* texture);
    static MovieTexture* AllocateMovieTexture();
    static void FreeMovieTexture(MovieTexture* texture);
    static RenderTarget2D* AllocateRenderTarget2D();
    static void FreeRenderTarget2D(RenderTarget2D* target);
    static SpriteFont* AllocateSpriteFont();
    static void FreeSpriteFont(SpriteFont* font);
    static BinkFile* AllocateBinkFile();
    static void FreeBinkFile(BinkFile* file);

    // A record holding the movie's path, name and `value`, or null.
    static BinkFile* CreateBinkFile(HashGuid name, float value);
    static void ReleaseBinkFile(BinkFile* file);

    // The handle table. Beside it, TextureHandleSlots mirrors each slot's generation (the
    // generation bits of its free-list word) and texture object (its mTexturePtr) for the inline
    // lookups; only this manager writes them.
    static TextureData sSlots[kMaxTextureData];
};

}  // namespace vel
