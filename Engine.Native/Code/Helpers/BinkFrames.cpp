// Plane memory and plane textures of movies: creation at load, the upload of the frame-buffer set
// decoded last, and their release at disposal.
#include "Code/Debug/Assert.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/BinkModule.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/SurfaceFormat.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Movie/BinkRuntime.h"
#include "Platform/Os/Log.h"

namespace vel
{
namespace
{
// The decoder writes planes with aligned vector stores.
constexpr uintptr_t kPlaneAlignment = 16;

// Checks the type tag first, since the static_cast itself verifies nothing. Null stands for an
// empty slot as well as another kind of texture; UpdatePlaneSet and ReleasePlaneSet skip such
// planes, so a plane that was never created needs no special case there.
MovieTexture* MovieTextureOf(TextureHandle handle)
{
    ForgeTexture* texture = handle.GetTexture();
    if (texture == nullptr || texture->mTextureType != ForgeTextureType::MOVIE_TEXTURE)
        return nullptr;
    return static_cast<MovieTexture*>(texture);
}

// Memory for one plane of one frame-buffer set, and its texture: a cached texture is given the new
// memory, else one is made on it at once.
void CreatePlaneOfSet(BinkPlane& plane, uint32_t width, uint32_t height, uint32_t allocSize, uint32_t pitch,
                      HashGuid name, void*& raw, Texture2D*& texture, const char* sizeExpression)
{
    plane.mPitch = pitch;
    // The 15 extra bytes leave room for an aligned start wherever the block begins. A block at
    // 0x1009 gives (0x1009 + 15) & ~15 = 0x1010, which skips 7 bytes and still leaves allocSize
    // bytes behind it. raw keeps the unrounded address, because that is the one handed back to
    // Release.
    raw = Bink::GetModuleState().mPlaneMemory.Acquire(static_cast<int32_t>(allocSize + kPlaneAlignment - 1));
    const uintptr_t address = reinterpret_cast<uintptr_t>(raw);
    uint8_t* aligned =
        raw != nullptr ? reinterpret_cast<uint8_t*>((address + kPlaneAlignment - 1) & ~(kPlaneAlignment - 1)) : nullptr;
    plane.mBuffer = aligned;
    if (texture != nullptr)
    {
        texture->mName = name.c_str();
        texture->mCpuBuffer = reinterpret_cast<uint64_t>(aligned);
        texture->mHasCpuBuffer = aligned != nullptr;
        // Sets are looked up by luma width and height, while the bytes of a chroma plane come from
        // the decoder's record. A matching luma size alone therefore does not prove that this
        // texture fits the new memory.
        VEL_CHECK(texture->mSize == allocSize, sizeExpression, nullptr);
        return;
    }
    texture = ForgeRenderer::CreateTexture2D(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                             SurfaceFormat::R8Plane, nullptr, allocSize, name.c_str(),
                                             reinterpret_cast<uint64_t>(aligned), 1, true);
}

// Compares addresses over every plane of the set. A movie can own textures beside a cached set:
// where the set has null for a plane, CreatePlaneOfSet makes a texture in the movie's local copy,
// and CreatePlaneSet does not insert a set that was already in use.
bool SetHoldsTexture(const BinkTextureSet& set, const Texture2D* texture)
{
    for (const auto& plane : set.textures)
    {
        for (const Texture2D* held : plane)
        {
            if (held == texture)
                return true;
        }
    }
    return false;
}
}  // namespace

// Builds the same plane in both frame-buffer sets and puts one movie texture over the pair, so a
// single handle serves whichever set was decoded last. prevSibling is only checked here. The
// result is an invalid handle when the plane is not allocated, has no height, or no movie texture
// is left.
TextureHandle Bink::CreatePlaneTexture(BinkPlane& set0, BinkPlane& set1, const TextureAtlasEntry& entry,
                                       uint32_t width, uint32_t height, uint32_t allocSize, HashGuid name,
                                       TextureHandle prevSibling, void*& raw0, void*& raw1, Texture2D*& texture0,
                                       Texture2D*& texture1)
{
    if (prevSibling.IsValid() && TextureHandleManager::Get(prevSibling) == nullptr)
        VEL_REPORT("!prevSibling.IsValid() || TextureHandleManager::Get(prevSibling)", nullptr);
    if (height == 0)
    {
        VEL_LOG(kLogError, "Divide by 0 on %s", name.c_str());
        VEL_REPORT("height > 0", nullptr, "Divide by 0 on %s", name.c_str());
    }
    // set0 alone decides for both sets whether the plane exists; a movie without alpha ends here
    // for that plane. A height of zero must stop here too, because the pitch below divides by it.
    if (set0.mAllocate <= 0 || height == 0)
    {
        raw0 = nullptr;
        raw1 = nullptr;
        return TextureHandle();
    }
    // Bytes per row: a 1280x720 luma plane has 921600 bytes, and 921600 / 720 = 1280. The division
    // drops any remainder, so allocSize has to be a whole number of rows.
    const uint32_t pitch = allocSize / height;
    CreatePlaneOfSet(set0, width, height, allocSize, pitch, name, raw0, texture0, "texture0->mSize == (uint32_t)allocSize");
    CreatePlaneOfSet(set1, width, height, allocSize, pitch, name, raw1, texture1, "texture1->mSize == (uint32_t)allocSize");

    MovieTexture* movieTexture = TextureHandleManager::AllocateMovieTexture();
    if (movieTexture == nullptr)
    {
        VEL_LOG(kLogError, "No movie texture left for %s; the plane is not shown", name.c_str());
        return TextureHandle();
    }
    movieTexture->mTexture0 = texture0;
    movieTexture->mTexture1 = texture1;
    movieTexture->mCurrent = texture0;
    movieTexture->mWidth = width;
    movieTexture->mHeight = height;
    movieTexture->mDepth = 1;
    movieTexture->mSize = allocSize;
    movieTexture->mName = name.c_str();
    // The movie texture starts out on set 0 and borrows that texture's pointer and buffer state.
    // Without a renderer texture0 can be null, and the handle is then created with these fields
    // left as they were.
    if (texture0 != nullptr)
    {
        movieTexture->pTexture = texture0->pTexture;
        movieTexture->mCpuBuffer = texture0->mCpuBuffer;
        movieTexture->mHasCpuBuffer = texture0->mHasCpuBuffer;
    }
    return TextureHandleManager::CreateHandle(movieTexture, &entry, name);
}

// mBuffer tells whether there is memory, but raw is what goes back, as the two can differ by up to
// 15 bytes of alignment. Both are cleared, so a second call on the same plane does nothing.
void Bink::ReleasePlaneBuffer(BinkPlane& plane, void*& raw)
{
    if (plane.mBuffer != nullptr)
        GetModuleState().mPlaneMemory.Release(raw);
    plane.mBuffer = nullptr;
    raw = nullptr;
}

void Bink::Movie::CreatePlaneTextures(const TextureAtlasEntry& entry, const TextureAtlasEntry& maskEntry)
{
    if (mFrameBuffers == nullptr)
        return;
    CreatePlaneSet(*mFrameBuffers, entry, static_cast<uint32_t>(PlaneIDs::Y), TextureHandle());
    if (!mHasMask || mMaskFrameBuffers == nullptr)
        return;
    // The movie's own planes have to be created before this read, since the mask's first plane
    // takes the alpha handle as its previous sibling.
    const TextureHandle alpha = mHandles[static_cast<uint32_t>(PlaneIDs::A)];
    VEL_CHECK(alpha.IsValid(), "mHandles[(int)PlaneIDs::A].IsValid()", nullptr);
    CreatePlaneSet(*mMaskFrameBuffers, maskEntry, static_cast<uint32_t>(PlaneIDs::MaskY), alpha);
}

void Bink::Movie::CreatePlaneSet(BinkFrameBuffers& buffers, const TextureAtlasEntry& entry, uint32_t firstPlane,
                                 TextureHandle prevSibling)
{
    const uint32_t width = buffers.mLumaWidth;
    const uint32_t height = buffers.mLumaHeight;
    const uint32_t chromaBytes = buffers.mChromaWidth * buffers.mChromaHeight;
    BinkTextureCache& cache = GetModuleState().mTextureCache;
    BinkTextureSet set = cache.Acquire(width, height);
    struct PlaneSize
    {
        uint32_t mWidth;
        uint32_t mHeight;
        uint32_t mBytes;
    };
    // Indexed by plane number: luma, two chroma planes, alpha. Chroma textures take half the luma
    // size, but their byte count comes from the record; with 640x360 chroma that is 230400 bytes,
    // and 230400 / 360 gives a pitch of 640.
    const PlaneSize sizes[kBinkPlaneCount] = {
        {width, height, width * height},
        {width / 2, height / 2, chromaBytes},
        {width / 2, height / 2, chromaBytes},
        {width, height, width * height},
    };
    TextureHandle previous = prevSibling;
    for (uint32_t plane = 0; plane < kBinkPlaneCount; ++plane)
    {
        const PlaneSize& size = sizes[plane];
        // Each handle becomes the previous sibling of the next plane. A plane that is not
        // allocated passes on an invalid handle, which the sibling check accepts.
        previous = CreatePlaneTexture(buffers.mSets[0].mPlanes[plane], buffers.mSets[1].mPlanes[plane], entry,
                                      size.mWidth, size.mHeight, size.mBytes, mName, previous,
                                      mPlaneBuffers[0][firstPlane + plane], mPlaneBuffers[1][firstPlane + plane],
                                      set.textures[plane][0], set.textures[plane][1]);
        mHandles[firstPlane + plane] = previous;
    }
    // A set that arrives in use is already held by the cache, and inserting it again would enter
    // it twice.
    if (set.inUse)
        return;
    set.inUse = true;
    // Two full-size and two chroma planes, each in two sets. For 1280x720 with 640x360 chroma this
    // is 4 * 921600 + 4 * 230400 = 4608000 bytes. Alpha is counted even when the movie has none.
    set.size = 4 * width * height + 4 * chromaBytes;
    // Without a renderer there are no textures to keep; such a set stays the movie's own.
    if (set.textures[0][0] != nullptr)
        cache.Insert(set, width, height);
}

void Bink::Movie::UpdateTexturesFromBink()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::Bink::Movie::UpdateTexturesFromBink", __FILE__, __LINE__);
    if (mIsLoading)
    {
        VEL_LOG(kLogError, "Bink %s texure being rendered is not loaded, imminent corrption.", mName.c_str());
        VEL_REPORT("!mIsLoading", nullptr);
    }
    if (mDisposed)
        VEL_REPORT("!mDisposed", nullptr);
    // A movie still loading or disposed has no frame-buffer record to read.
    if (mIsLoading || mDisposed || mFrameBuffers == nullptr)
        return;
    // The acquire load makes plane data written before a matching release store of the index
    // visible to the upload. It is read once, so the movie and its mask are uploaded from the same
    // set number even if the index changes meanwhile.
    const uint32_t setIndex = mFrameBuffers->mCurrentSet.load(std::memory_order_acquire);
    VEL_CHECK(mHandles[static_cast<uint32_t>(PlaneIDs::Y)].GetTexture() != nullptr, "tex", nullptr);
    UpdatePlaneSet(static_cast<uint32_t>(PlaneIDs::Y), setIndex);
    if (mHasMask)
        UpdatePlaneSet(static_cast<uint32_t>(PlaneIDs::MaskY), setIndex);
    ForgeRenderer::FlushGPUResources();
}

void Bink::Movie::UpdatePlaneSet(uint32_t firstPlane, uint32_t setIndex)
{
    for (uint32_t plane = 0; plane < kBinkPlaneCount; ++plane)
    {
        if (MovieTexture* texture = MovieTextureOf(mHandles[firstPlane + plane]))
            texture->UpdateFromBuffer(setIndex);
    }
}

void Bink::Movie::ReleasePlaneTextures()
{
    ReleasePlaneSet(static_cast<uint32_t>(PlaneIDs::Y));
    ReleasePlaneSet(static_cast<uint32_t>(PlaneIDs::MaskY));
}

void Bink::Movie::ReleasePlaneSet(uint32_t firstPlane)
{
    BinkTextureSet cachedSet;
    bool cached = false;
    // The luma textures identify the set in the cache, so this must run before the loop frees the
    // luma movie texture and empties its slot. cachedSet then tells the loop which textures the
    // cache keeps.
    if (const MovieTexture* luma = MovieTextureOf(mHandles[firstPlane]))
        cached = GetModuleState().mTextureCache.Release(luma->mWidth, luma->mHeight, luma->mTexture0,
                                                        luma->mTexture1, &cachedSet);
    for (uint32_t plane = firstPlane; plane < firstPlane + kBinkPlaneCount; ++plane)
    {
        MovieTexture* texture = MovieTextureOf(mHandles[plane]);
        if (texture == nullptr)
            continue;
        for (Texture2D* own : {texture->mTexture0, texture->mTexture1})
        {
            // A cached set keeps its textures; one the movie made beside it is the movie's to remove.
            if (own != nullptr && (!cached || !SetHoldsTexture(cachedSet, own)))
                ForgeRenderer::RemoveTexture(own, false);
        }
        // pTexture may still be the pointer borrowed from one of the plane textures, which by now
        // are removed or back with the cache. It is cleared before the movie texture is given up,
        // and the slot is reset so that a second release finds nothing.
        texture->pTexture = nullptr;
        TextureHandleManager::FreeMovieTexture(texture);
        TextureHandleManager::ReleaseHandle(mHandles[plane]);
        mHandles[plane] = TextureHandle();
    }
}

uint32_t Bink::GetTextureCacheBytes()
{
    return GetModuleState().mTextureCache.GetBytesInUse();
}

float Bink::GetTextureCacheHitPercent()
{
    return GetModuleState().mTextureCache.GetHitPercent();
}

void Bink::ResetTextureCacheStats()
{
    GetModuleState().mTextureCache.ResetStats();
}

uint32_t Bink::GetTextureCacheBudget()
{
    return BinkTextureCache::kBudgetBytes;
}

void Bink::GetBufferCacheStats(int32_t& bytesHeld, int32_t& buffersInUse, int32_t& bufferCount)
{
    BufferCache& memory = GetModuleState().mPlaneMemory;
    bytesHeld = memory.GetTotalBytes();
    buffersInUse = memory.GetInUseCount();
    bufferCount = memory.GetEntryCount();
}

}  // namespace vel
