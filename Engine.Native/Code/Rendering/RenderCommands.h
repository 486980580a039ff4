#pragma once
// The hand-over of recorded frames between the main thread, which records a frame, and the render
// thread, which replays it. Three frame slots; two signed 64-bit counters, WRITE (frames recorded)
// and READ (frames replayed), only ever grow. The write slot is WRITE mod 3, the read slot READ
// mod 3; the main thread records only while WRITE - READ < 3, so it never writes the slot that
// the render thread reads.
//
// Both counters are compared as signed values: when the render thread ends it adds one more READ
// (FinishRead with duringExit), so READ may pass WRITE by one, and every predicate must then say
// "free" rather than wrap. Both sides wait and signal under the one frame lock that their
// predicates are tested under, so a signal can never fall between a waiter's test and its sleep.
//
// So far a slot records only the frame's clears (the other commands come with the renderer);
// Run replays them into the renderer's current frame.
//
// Threads: the main thread calls CreateSyncObjects, the Add operations, CanWrite, WaitCanWrite,
// WaitUntilCanWrite, WaitUntilDrained, FinishWrite and HasNoPendingFrames; the render thread calls WaitCanRead, Run,
// FinishRead, FinallyDisposeBinks and DisposeTextures. Exit runs after the render thread ended.
#include "Code/Helpers/Color.h"

#include <cstdint>

namespace vel
{

struct RenderCommandClear
{
    Color mColor;
    bool mClearColor = false;
    bool mClearDepth = false;
    bool mClearSecond = false;
    bool mDone = false;
};

class RenderCommands
{
public:
    static constexpr uint32_t kFrameSlots = 3;
    static constexpr uint32_t kMaxClears = 512;  // per slot; further clears are reported and dropped

    // While true the replay runs the depth pre-pass ("skipzpass" turns it off).
    static bool sDoZPass;

    // Creates the two events and the frame lock and starts both counters at 0. Main thread, before
    // the render thread starts.
    static void CreateSyncObjects();
    // Releases the sync objects; no frame may be recorded or waited for afterwards.
    static void Exit();

    static bool CanWrite();
    static bool CanRead();
    static bool HasNoPendingFrames();

    // Sleeps until a slot is free, without a time-out.
    static void WaitUntilCanWrite();
    // Sleeps once, for at most `timeoutMs`, when no slot is free; the caller tests CanWrite after.
    static void WaitCanWrite(uint32_t timeoutMs);
    // Sleeps once, for at most `timeoutMs`, when no frame is ready; returns CanRead.
    static bool WaitCanRead(uint32_t timeoutMs);
    // Sleeps until the render thread has replayed every recorded frame, for at most `timeoutMs`
    // (kWaitForever: without a limit); returns HasNoPendingFrames. The render thread's last
    // FinishRead releases it too. Like the other waits for a slot, only the main thread waits here.
    static constexpr uint32_t kWaitForever = 0xFFFFFFFFu;
    static bool WaitUntilDrained(uint32_t timeoutMs);

    // Publishes the recorded frame (main thread) and wakes the render thread.
    static void FinishWrite();
    // Frees the replayed slot (render thread) and wakes the main thread. `duringExit` is the
    // render thread's last call: one extra READ that releases a main thread waiting for a slot.
    static void FinishRead(bool duringExit);

    static int64_t GetWriteCount();
    static int64_t GetReadCount();
    static uint32_t GetWriteSlot();
    static uint32_t GetReadSlot();

    // Recording into the write slot (main thread).
    static RenderCommandClear* AddClear(Color color, bool clearColor, bool clearDepth, bool clearSecond);
    // The debug GUI's draw data joins the frame; nothing to add until the debug GUI draws.
    static void AddImGui();

    // Replays the read slot into the renderer's current frame and empties it (render thread).
    static void Run();
    // Empties the read slot without replaying it: the renderer had no frame to draw into.
    static void DiscardReadSlot();
    // The clears recorded in the read slot, in order.
    static uint32_t GetReadClearCount();
    static const RenderCommandClear* GetReadClear(uint32_t index);

    // Release the movies and textures queued during the frame just replayed; none are queued yet.
    static void FinallyDisposeBinks();
    static void DisposeTextures();
};

}  // namespace vel
