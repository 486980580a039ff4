#pragma once
// The movie layer: opens movie files (MovieFileFormat.md) from a path or from memory and decodes
// their VP9 frames into plane memory that the program supplies. It keeps no plane memory of its
// own and includes nothing of the engine.
//
// Contract:
// - Frames are numbered from 1 to Frames. A handle has a position (1 after the open) and two
//   frame-buffer sets; BinkDoFrame decodes the frame at the position into the set that is not
//   current and then makes that set current. The current index is published to the registered
//   BinkFrameBuffers record, with release ordering, after every plane of the frame is written.
// - BinkNextFrame moves the position one on (after the last frame back to 1); BinkGoto feeds the
//   frames from the key frame at or before the target up to the one before it through the
//   decoder, pictures dropped, and moves the position there. BinkDoFrame at a position the
//   decoder has not just been fed up to catches up the same way, so a decode is always exact.
// - The header and the frame table are checked once at open (MovieFileFormat.h); a handle then
//   reads payloads only within the bytes it was opened on. An open from memory reads that memory
//   until BinkClose and does not copy it; a path is read whole at open.
// - A failure (open, decode, seek) leaves its reason in BinkGetError, per calling thread. A frame
//   that fails to decode leaves the planes as they were.
// - Every frame header of a packet is read before the decoder sees it (Vp9FrameHeader.h): a frame
//   that declares another size than the movie's, or a side above kBinkMaxFrameSide, fails to
//   decode, so the decoder never allocates for a picture larger than the header's.
// - A plane without a registered buffer is skipped. A registered pitch smaller than the plane's
//   width is refused: the plane is then treated as not registered.
// - One decode, seek or registration at a time per handle (a lock per handle); any thread.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vel
{

// Open flags: the argument is memory, the open follows BinkSetIOSize, the movie is a mask movie.
// Other bits are accepted and ignored.
constexpr uint32_t kBinkOpenFromMemory = 0x4000000;
constexpr uint32_t kBinkOpenIOSize = 0x1000000;
constexpr uint32_t kBinkOpenMask = 0x20000;

enum BinkPlaneId : uint32_t
{
    kBinkPlaneY = 0,
    kBinkPlaneCr = 1,
    kBinkPlaneCb = 2,
    kBinkPlaneA = 3,
    kBinkPlaneCount = 4,
};

constexpr uint32_t kBinkFrameSetCount = 2;
// The widest and tallest picture a frame may declare.
constexpr uint32_t kBinkMaxFrameSide = 8192;

struct BinkPlane
{
    int32_t mAllocate = 0;  // above 0 when the movie has the plane
    uint8_t* mBuffer = nullptr;
    uint32_t mPitch = 0;
};

struct BinkFrameSet
{
    BinkPlane mPlanes[kBinkPlaneCount];
};

// The program's description of its plane memory: BinkGetFrameBuffersInfo fills the sizes and the
// allocate values, the program the buffers and pitches; the layer writes mCurrentSet.
struct BinkFrameBuffers
{
    uint32_t mLumaWidth = 0;  // Y and A planes
    uint32_t mLumaHeight = 0;
    uint32_t mChromaWidth = 0;  // Cr and Cb planes
    uint32_t mChromaHeight = 0;
    std::atomic<uint32_t> mCurrentSet{0};
    BinkFrameSet mSets[kBinkFrameSetCount];
};

struct BinkDecoder;

// An open movie. The program reads the three sizes; the rest belongs to the layer.
struct BinkHandle
{
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t Frames = 0;
    BinkDecoder* mDecoder = nullptr;
};

// `source` is a path (NUL-terminated) or, with kBinkOpenFromMemory, `length` bytes of memory.
// Null, with the reason in BinkGetError, when the movie does not open.
BinkHandle* BinkOpen(const void* source, uint64_t length, uint32_t flags);
void BinkClose(BinkHandle* handle);
// Recorded for the next open that passes kBinkOpenIOSize; the layer reads files whole.
void BinkSetIOSize(uint32_t bytes);
const char* BinkGetError();

void BinkGetFrameBuffersInfo(BinkHandle* handle, BinkFrameBuffers* buffers);
void BinkRegisterFrameBuffers(BinkHandle* handle, BinkFrameBuffers* buffers);
// The last key frame at or before `frame` (clamped to the movie's frames).
uint32_t BinkGetKeyFrame(BinkHandle* handle, uint32_t frame);
void BinkNextFrame(BinkHandle* handle);
// False, with the reason in BinkGetError, when a frame on the way failed to decode.
bool BinkGoto(BinkHandle* handle, uint32_t frame);
// False, with the reason in BinkGetError, when the frame failed to decode.
bool BinkDoFrame(BinkHandle* handle);

// Introspection and test seams.
struct BinkHandleCounts
{
    uint32_t mDoFrames = 0;
    uint32_t mNextFrames = 0;
    uint32_t mGotos = 0;
    uint32_t mFramesFedBySeeks = 0;  // decoded without a picture, by BinkGoto or a catching-up decode
};
BinkHandleCounts BinkGetHandleCounts(BinkHandle* handle);
uint32_t BinkGetPosition(BinkHandle* handle);
bool BinkHasAlpha(BinkHandle* handle);
// The frame rate as numerator and denominator.
void BinkGetFrameRate(BinkHandle* handle, uint32_t& numerator, uint32_t& denominator);
int32_t BinkGetOpenHandleCount();
uint32_t BinkGetIOSize();
// Every BinkDoFrame waits this long before it decodes (0: no wait), to let tests fall behind.
void BinkSetDecodeDelay(uint32_t milliseconds);

}  // namespace vel
