/*
 * Plays VP9 movies through libvpx: BinkOpen checks the bytes and starts one decoder for colour
 * and, if the movie has alpha, a second one for it. BinkDoFrame sends the packets at the position
 * through Feed, copies the planes into the set not on show and then flips the set index. mPosition
 * is the frame wanted next and mLastFed the frame the decoders last took in; comparing them tells
 * whether FeedUpTo must replay from a key frame. Feed and FeedUpTo take no lock themselves:
 * BinkGoto and BinkDoFrame hold mMutex around them.
 */
#include "Platform/Movie/BinkRuntime.h"

#include "Platform/Movie/MovieFileFormat.h"
#include "Platform/Movie/Vp9FrameHeader.h"
#include "Platform/Os/FileSystem.h"

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vel
{

// State behind one handle. mInfo and the bytes are not changed after BinkOpen, so they are read
// without the lock; position, feed state, sets and counts change under mMutex.
struct BinkDecoder
{
    std::mutex mMutex;
    std::vector<uint8_t> mOwnedBytes;  // a file opened by path
    // Points into mOwnedBytes for a movie opened by path, or at the caller's memory. The offsets
    // in mInfo.mFrames count from here.
    const uint8_t* mBytes = nullptr;
    size_t mSize = 0;
    MovieFileInfo mInfo;
    vpx_codec_ctx_t mColour{};
    vpx_codec_ctx_t mAlpha{};
    // A packet of one frame with the index that makes the decoder read only that frame.
    std::vector<uint8_t> mWrapped;
    // Scratch, like mWrapped, shared by the colour and alpha packets: each packet overwrites what
    // the one before it left.
    std::vector<Vp9FrameSpan> mSpans;
    // Set once vpx_codec_dec_init has succeeded, so DestroyDecoder destroys only contexts that
    // were started.
    bool mColourReady = false;
    bool mAlphaReady = false;
    uint32_t mPosition = 1;
    // The frame the decoders were fed last; 0 when a failed decode left them in no known state.
    uint32_t mLastFed = 0;
    // Index of the set that holds the last finished frame, 0 or 1. BinkDoFrame writes into the
    // other one.
    uint32_t mCurrentSet = 0;
    BinkFrameSet mSets[kBinkFrameSetCount];
    // The program's record, kept by pointer: it must stay alive until the handle is closed or
    // another record, or null, is registered.
    BinkFrameBuffers* mRecord = nullptr;
    BinkHandleCounts mCounts;
};

namespace
{
// One text per thread, so a failure on one thread doesn't replace the reason another thread is
// about to read.
thread_local std::string tBinkError;
std::atomic<int32_t> sBinkOpenHandles{0};
std::atomic<uint32_t> sBinkIOSize{0};
std::atomic<uint32_t> sBinkDecodeDelayMs{0};

void SetError(std::string text)
{
    tBinkError = std::move(text);
}

// Fails when the path is null, the file doesn't open, its size doesn't fit 32 bits, or fewer bytes
// arrive than the size promised. The 32-bit limit matches the movie header, which stores the file
// size as a 32-bit number.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes)
{
    FileStream file;
    if (path == nullptr || !file.OpenPath(path, kFileRead | kFileBinary))
    {
        SetError(std::string("cannot open ") + (path != nullptr ? path : "(no path)"));
        return false;
    }
    const int64_t size = file.GetSize();
    if (size < 0 || uint64_t(size) > std::numeric_limits<uint32_t>::max())
    {
        SetError(std::string("the size of ") + path + " is not that of a movie file");
        return false;
    }
    bytes.resize(size_t(size));
    if (file.Read(bytes.data(), bytes.size()) != bytes.size())
    {
        SetError(std::string("cannot read ") + path);
        return false;
    }
    return true;
}

// Starts one VP9 decoder with a single thread. The size in the configuration has already passed
// ReadMovieFileInfo.
bool InitCodec(vpx_codec_ctx_t& codec, const MovieFileInfo& info)
{
    vpx_codec_dec_cfg_t config{};
    config.threads = 1;
    config.w = info.mWidth;
    config.h = info.mHeight;
    if (vpx_codec_dec_init(&codec, vpx_codec_vp9_dx(), &config, 0) != VPX_CODEC_OK)
    {
        SetError(std::string("the VP9 decoder did not start: ") + vpx_codec_error(&codec));
        return false;
    }
    return true;
}

// Works on a half-opened decoder too, which lets every failure path of BinkOpen end here. The
// codecs go first because their contexts are members of the object being deleted.
void DestroyDecoder(BinkDecoder* decoder)
{
    if (decoder->mColourReady)
        vpx_codec_destroy(&decoder->mColour);
    if (decoder->mAlphaReady)
        vpx_codec_destroy(&decoder->mAlpha);
    delete decoder;
}

std::string SizeText(uint32_t width, uint32_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// Every frame of the packet must declare the movie's size or keep the size of the frames before
// it (which all had the movie's size), so the decoder never allocates for a larger picture.
bool CheckPacketFrames(BinkDecoder& decoder, const uint8_t* packet, uint32_t size, uint32_t frame, bool& indexed)
{
    const MovieFileInfo& info = decoder.mInfo;
    if (!SplitVp9Packet(packet, size, decoder.mSpans, indexed))
    {
        SetError("frame " + std::to_string(frame) + " does not decode: its superframe index is damaged");
        return false;
    }
    // An indexed packet can hold several frames, and the decoder would take in each of them, so
    // one bad header refuses the whole packet before any of it is decoded.
    for (const Vp9FrameSpan& span : decoder.mSpans)
    {
        const Vp9FrameHeader header = ReadVp9FrameHeader(packet + span.mOffset, span.mSize);
        if (header.mKind == Vp9FrameKind::Unreadable)
        {
            SetError("frame " + std::to_string(frame) + " does not decode: its VP9 frame header is not that of a " +
                     "profile 0 frame");
            return false;
        }
        // A frame that declares no size takes it from earlier frames, which passed this same
        // check, so there is nothing to compare.
        if (header.mKind != Vp9FrameKind::DeclaresSize)
            continue;
        // The side limit is tested on its own because the movie header check bounds only the area:
        // a long, thin picture can pass that and still have a side above 8192.
        if (header.mWidth != info.mWidth || header.mHeight != info.mHeight || header.mWidth > kBinkMaxFrameSide ||
            header.mHeight > kBinkMaxFrameSide)
        {
            SetError("frame " + std::to_string(frame) + " declares a picture size of " +
                     SizeText(header.mWidth, header.mHeight) + ", not the movie's size of " +
                     SizeText(info.mWidth, info.mHeight));
            return false;
        }
    }
    return true;
}

// Decodes one packet; `picture` receives the frame it shows (null when it shows none).
bool DecodePacket(vpx_codec_ctx_t& codec, BinkDecoder& decoder, uint32_t offset, uint32_t size,
                  const vpx_image_t*& picture, uint32_t frame)
{
    picture = nullptr;
    const uint8_t* packet = decoder.mBytes + offset;
    bool indexed = false;
    if (!CheckPacketFrames(decoder, packet, size, frame, indexed))
        return false;
    const uint8_t* fed = packet;
    size_t fedSize = size;
    // Without its own index the packet is copied into mWrapped with one added, so the decoder
    // stops at the end of this frame. The copy is only needed until vpx_codec_decode returns, so
    // the alpha packet can reuse the buffer.
    if (!indexed)
    {
        Vp9WrapSingleFrame(packet, size, decoder.mWrapped);
        fed = decoder.mWrapped.data();
        fedSize = decoder.mWrapped.size();
    }
    if (vpx_codec_decode(&codec, fed, static_cast<unsigned int>(fedSize), nullptr, 0) != VPX_CODEC_OK)
    {
        const char* detail = vpx_codec_error_detail(&codec);
        SetError("frame " + std::to_string(frame) + " does not decode: " + vpx_codec_error(&codec) +
                 (detail != nullptr ? std::string(" (") + detail + ")" : std::string()));
        return false;
    }
    // Takes out every picture the decoder has ready and keeps the last. The image belongs to the
    // codec and holds good until that codec decodes again, so the caller must copy it before then.
    vpx_codec_iter_t iterator = nullptr;
    while (const vpx_image_t* image = vpx_codec_get_frame(&codec, &iterator))
        picture = image;
    return true;
}

// The picture must have the movie's size and 8-bit 4:2:0 planes before it is copied anywhere.
bool CheckPicture(const vpx_image_t* picture, const MovieFileInfo& info, uint32_t frame)
{
    // A packet may decode without showing anything. While catching up that is fine and Feed skips
    // this check; for a frame to be displayed it is a failure.
    if (picture == nullptr)
    {
        SetError("frame " + std::to_string(frame) + " shows no picture");
        return false;
    }
    if (picture->fmt != VPX_IMG_FMT_I420 || picture->d_w != info.mWidth || picture->d_h != info.mHeight)
    {
        SetError("frame " + std::to_string(frame) + " does not have the movie's size and planes");
        return false;
    }
    return true;
}

// Feeds `frame` through both decoders; with `colour` and `alpha` given, it must show a picture.
bool Feed(BinkDecoder& decoder, uint32_t frame, const vpx_image_t** colour, const vpx_image_t** alpha)
{
    // `frame` counts from 1 and must lie within the movie, hence the index one lower.
    const MovieFrameEntry& entry = decoder.mInfo.mFrames[frame - 1];
    // Cleared before any decoding, so that every early return leaves 0. The next frame that isn't
    // a key frame then replays from its key frame instead of building on half-updated references.
    decoder.mLastFed = 0;
    const vpx_image_t* picture = nullptr;
    if (!DecodePacket(decoder.mColour, decoder, entry.mOffset, entry.mSize, picture, frame))
        return false;
    if (colour != nullptr)
    {
        if (!CheckPicture(picture, decoder.mInfo, frame))
            return false;
        *colour = picture;
    }
    // Alpha is a VP9 stream of its own with its own reference frames, so it is fed even when the
    // pictures are dropped. Being a separate codec, it leaves the colour picture untouched.
    if (decoder.mAlphaReady)
    {
        if (!DecodePacket(decoder.mAlpha, decoder, entry.mAlphaOffset, entry.mAlphaSize, picture, frame))
            return false;
        if (alpha != nullptr)
        {
            if (!CheckPicture(picture, decoder.mInfo, frame))
                return false;
            *alpha = picture;
        }
    }
    // Recorded only after both streams took the frame, so colour and alpha never count as fed to
    // different frames.
    decoder.mLastFed = frame;
    return true;
}

// Clamps `frame`, then walks back to a key frame. With key frames 1 and 31, frame 35 gives 31,
// frame 30 gives 1, and 0 also gives 1. The walk ends at 1 at the latest, which ReadFrameTable has
// checked to be a key frame.
uint32_t KeyFrameAtOrBefore(const BinkDecoder& decoder, uint32_t frame)
{
    const uint32_t count = static_cast<uint32_t>(decoder.mInfo.mFrames.size());
    uint32_t key = frame < 1 ? 1 : (frame > count ? count : frame);
    while (key > 1 && !decoder.mInfo.mFrames[key - 1].mKey)
        --key;
    return key;
}

// Feeds the frames from the key frame at or before `frame` up to the one before it.
bool FeedUpTo(BinkDecoder& decoder, uint32_t frame)
{
    // With key frames 1 and 31, frame 35 feeds 31 to 34. If `frame` is itself a key frame the loop
    // runs zero times and the decoders are left as they were.
    for (uint32_t fed = KeyFrameAtOrBefore(decoder, frame); fed < frame; ++fed)
    {
        if (!Feed(decoder, fed, nullptr, nullptr))
            return false;
        decoder.mCounts.mFramesFedBySeeks += 1;
    }
    return true;
}

// Copies row by row because the decoder's stride and the program's pitch can differ; only `width`
// bytes of a row are written, so padding stays untouched. The buffer must have room for `height`
// rows of mPitch bytes.
void CopyPlane(const BinkPlane& plane, const uint8_t* source, int stride, uint32_t width, uint32_t height)
{
    if (plane.mBuffer == nullptr)
        return;
    for (uint32_t row = 0; row < height; ++row)
        memcpy(plane.mBuffer + size_t(row) * plane.mPitch, source + ptrdiff_t(row) * stride, width);
}

// Clears the buffer when the pitch can't hold a row, since CopyPlane would otherwise write each
// row over the start of the next. For a width of 640, a pitch of 639 is refused and 640 accepted.
BinkPlane RegisteredPlane(const BinkPlane& given, uint32_t width)
{
    BinkPlane plane = given;
    if (plane.mBuffer == nullptr || plane.mPitch < width)
        plane = BinkPlane{given.mAllocate, nullptr, 0};
    return plane;
}
}  // namespace

// Each step needs the one before: bytes, then file info, then the codecs, which take their size
// from that info. The handle is created last, so any failure has only the decoder to release.
BinkHandle* BinkOpen(const void* source, uint64_t length, uint32_t flags)
{
    BinkDecoder* decoder = new BinkDecoder();
    if ((flags & kBinkOpenFromMemory) != 0)
    {
        if (source == nullptr)
        {
            SetError("no memory to open a movie from");
            DestroyDecoder(decoder);
            return nullptr;
        }
        // Only the pointer is kept; the memory must stay valid and unchanged until BinkClose.
        decoder->mBytes = static_cast<const uint8_t*>(source);
        decoder->mSize = size_t(length);
    }
    else
    {
        if (!ReadWholeFile(static_cast<const char*>(source), decoder->mOwnedBytes))
        {
            DestroyDecoder(decoder);
            return nullptr;
        }
        decoder->mBytes = decoder->mOwnedBytes.data();
        decoder->mSize = decoder->mOwnedBytes.size();
    }
    std::string error;
    if (!ReadMovieFileInfo(decoder->mBytes, decoder->mSize, decoder->mInfo, error))
    {
        SetError(error);
        DestroyDecoder(decoder);
        return nullptr;
    }
    decoder->mColourReady = InitCodec(decoder->mColour, decoder->mInfo);
    if (decoder->mColourReady && decoder->mInfo.mHasAlpha)
        decoder->mAlphaReady = InitCodec(decoder->mAlpha, decoder->mInfo);
    if (!decoder->mColourReady || (decoder->mInfo.mHasAlpha && !decoder->mAlphaReady))
    {
        DestroyDecoder(decoder);
        return nullptr;
    }
    BinkHandle* handle = new BinkHandle();
    handle->Width = decoder->mInfo.mWidth;
    handle->Height = decoder->mInfo.mHeight;
    handle->Frames = static_cast<uint32_t>(decoder->mInfo.mFrames.size());
    handle->mDecoder = decoder;
    // Counted only on success, so it pairs with the one decrement in BinkClose.
    sBinkOpenHandles.fetch_add(1);
    return handle;
}

// Takes no lock, as the mutex dies with the decoder: no other call may be using the handle. Null
// is accepted and leaves the count alone.
void BinkClose(BinkHandle* handle)
{
    if (handle == nullptr)
        return;
    DestroyDecoder(handle->mDecoder);
    delete handle;
    sBinkOpenHandles.fetch_sub(1);
}

void BinkSetIOSize(uint32_t bytes)
{
    sBinkIOSize.store(bytes);
}

// Success doesn't clear the text, so it means something only right after a failure. The pointer
// lasts until the next error on the same thread.
const char* BinkGetError()
{
    return tBinkError.c_str();
}

// Resets buffers and pitches to null and 0, so call it first, then fill them in, then register.
void BinkGetFrameBuffersInfo(BinkHandle* handle, BinkFrameBuffers* buffers)
{
    if (handle == nullptr || buffers == nullptr)
        return;
    const BinkDecoder& decoder = *handle->mDecoder;
    buffers->mLumaWidth = handle->Width;
    buffers->mLumaHeight = handle->Height;
    // Exact halves: ReadMovieFileInfo refuses odd sizes.
    buffers->mChromaWidth = handle->Width / 2;
    buffers->mChromaHeight = handle->Height / 2;
    for (BinkFrameSet& set : buffers->mSets)
    {
        for (uint32_t p = 0; p < kBinkPlaneCount; ++p)
            set.mPlanes[p] = BinkPlane{p != kBinkPlaneA || decoder.mInfo.mHasAlpha ? 1 : 0, nullptr, 0};
    }
    buffers->mCurrentSet.store(decoder.mCurrentSet, std::memory_order_release);
}

// Copies the plane descriptions, so later edits to the record's buffers or pitches have no effect
// until it is registered again. A null record drops every plane; frames then still decode but are
// copied nowhere.
void BinkRegisterFrameBuffers(BinkHandle* handle, BinkFrameBuffers* buffers)
{
    if (handle == nullptr)
        return;
    BinkDecoder& decoder = *handle->mDecoder;
    std::lock_guard<std::mutex> lock(decoder.mMutex);
    decoder.mRecord = buffers;
    for (uint32_t s = 0; s < kBinkFrameSetCount; ++s)
    {
        for (uint32_t p = 0; p < kBinkPlaneCount; ++p)
        {
            const uint32_t width = p == kBinkPlaneCr || p == kBinkPlaneCb ? handle->Width / 2 : handle->Width;
            decoder.mSets[s].mPlanes[p] =
                buffers != nullptr ? RegisteredPlane(buffers->mSets[s].mPlanes[p], width) : BinkPlane{};
        }
    }
    if (buffers != nullptr)
        buffers->mCurrentSet.store(decoder.mCurrentSet, std::memory_order_release);
}

uint32_t BinkGetKeyFrame(BinkHandle* handle, uint32_t frame)
{
    return handle != nullptr ? KeyFrameAtOrBefore(*handle->mDecoder, frame) : 0;
}

// Moves only the number and decodes nothing. In a movie of 100 frames, 99 leads to 100 and 100 to
// 1.
void BinkNextFrame(BinkHandle* handle)
{
    if (handle == nullptr)
        return;
    BinkDecoder& decoder = *handle->mDecoder;
    std::lock_guard<std::mutex> lock(decoder.mMutex);
    decoder.mCounts.mNextFrames += 1;
    decoder.mPosition = decoder.mPosition >= handle->Frames ? 1 : decoder.mPosition + 1;
}

bool BinkGoto(BinkHandle* handle, uint32_t frame)
{
    if (handle == nullptr)
        return false;
    BinkDecoder& decoder = *handle->mDecoder;
    std::lock_guard<std::mutex> lock(decoder.mMutex);
    decoder.mCounts.mGotos += 1;
    const uint32_t target = frame < 1 ? 1 : (frame > handle->Frames ? handle->Frames : frame);
    // Set before the feeding, so the position stays at the target even if a frame on the way
    // fails.
    decoder.mPosition = target;
    return FeedUpTo(decoder, target);
}

bool BinkDoFrame(BinkHandle* handle)
{
    if (handle == nullptr)
        return false;
    BinkDecoder& decoder = *handle->mDecoder;
    std::lock_guard<std::mutex> lock(decoder.mMutex);
    decoder.mCounts.mDoFrames += 1;
    // The wait happens with the lock held, so other locked calls on this handle wait too.
    if (const uint32_t delay = sBinkDecodeDelayMs.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    const uint32_t frame = decoder.mPosition;
    // After frame 34, frame 35 can be fed directly. Asking for 35 a second time can't, as mLastFed
    // is then 35: unless it is a key frame, the frames from its key frame on are fed again.
    const bool fedBefore = decoder.mLastFed != 0 && decoder.mLastFed + 1 == frame;
    if (!decoder.mInfo.mFrames[frame - 1].mKey && !fedBefore && !FeedUpTo(decoder, frame))
        return false;
    const vpx_image_t* colour = nullptr;
    const vpx_image_t* alpha = nullptr;
    // Both pictures are checked before the first plane is copied, so a failure leaves the sets and
    // the current index unchanged.
    if (!Feed(decoder, frame, &colour, &alpha))
        return false;
    // Flips between 0 and 1, so the program can go on reading the current set during the copy.
    const uint32_t target = decoder.mCurrentSet ^ 1u;
    const BinkFrameSet& set = decoder.mSets[target];
    const uint32_t width = handle->Width;
    const uint32_t height = handle->Height;
    CopyPlane(set.mPlanes[kBinkPlaneY], colour->planes[VPX_PLANE_Y], colour->stride[VPX_PLANE_Y], width, height);
    // Cr is VP9's V plane and Cb its U plane; swapping them would exchange red and blue tints.
    CopyPlane(set.mPlanes[kBinkPlaneCr], colour->planes[VPX_PLANE_V], colour->stride[VPX_PLANE_V], width / 2,
              height / 2);
    CopyPlane(set.mPlanes[kBinkPlaneCb], colour->planes[VPX_PLANE_U], colour->stride[VPX_PLANE_U], width / 2,
              height / 2);
    // The alpha stream is an ordinary VP9 picture whose luma carries the alpha values; its chroma
    // is ignored.
    if (alpha != nullptr)
        CopyPlane(set.mPlanes[kBinkPlaneA], alpha->planes[VPX_PLANE_Y], alpha->stride[VPX_PLANE_Y], width, height);
    // Moved on even with no record registered, so a later registration publishes the right index.
    decoder.mCurrentSet = target;
    if (decoder.mRecord != nullptr)
        decoder.mRecord->mCurrentSet.store(target, std::memory_order_release);
    return true;
}

BinkHandleCounts BinkGetHandleCounts(BinkHandle* handle)
{
    if (handle == nullptr)
        return {};
    std::lock_guard<std::mutex> lock(handle->mDecoder->mMutex);
    return handle->mDecoder->mCounts;
}

// Waits for a running decode or seek on the handle, because both hold the lock throughout.
uint32_t BinkGetPosition(BinkHandle* handle)
{
    if (handle == nullptr)
        return 0;
    std::lock_guard<std::mutex> lock(handle->mDecoder->mMutex);
    return handle->mDecoder->mPosition;
}

bool BinkHasAlpha(BinkHandle* handle)
{
    return handle != nullptr && handle->mDecoder->mInfo.mHasAlpha;
}

void BinkGetFrameRate(BinkHandle* handle, uint32_t& numerator, uint32_t& denominator)
{
    numerator = handle != nullptr ? handle->mDecoder->mInfo.mFpsNumerator : 0;
    denominator = handle != nullptr ? handle->mDecoder->mInfo.mFpsDenominator : 0;
}

int32_t BinkGetOpenHandleCount()
{
    return sBinkOpenHandles.load();
}

uint32_t BinkGetIOSize()
{
    return sBinkIOSize.load();
}

void BinkSetDecodeDelay(uint32_t milliseconds)
{
    sBinkDecodeDelayMs.store(milliseconds);
}

}  // namespace vel
