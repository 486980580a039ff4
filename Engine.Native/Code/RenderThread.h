#pragma once
// The render thread's body. The platform application submits it once to the rendering task
// scheduler (one thread), after App::OnStart and before App::Initialize. It replays each frame the
// main thread publishes (DrawManager::Finish), takes the screenshot the App asked for right after
// the frame that shows it, frees the frame's slot, and ends when the App stops running: it then
// logs "renderThread exit", quits the App and adds one more read to the frame ring, so a main
// thread waiting for a slot is released.
//
// It waits for frames in slices of kRenderWaitMs so the stop flag is seen promptly. A text thrown
// while rendering is a lost graphics device: the render thread logs the renderer's validation dump,
// posts the text to the main thread and ends, which quits the App. The render thread itself writes
// no option and starts no save: the main thread acts on the post in HandleRenderThreadEvents, which
// the platform application calls every frame and once more at exit, after the render thread ended
// and before the App is deleted.
#include <cstdint>

namespace vel
{

class App;

constexpr uint32_t kRenderWaitMs = 8;

void RenderThreadMain(App* app);
// True from the start of RenderThreadMain until it ends: while it holds, a frame the main thread
// records is replayed.
bool IsRenderThreadRunning();

// Main thread. After a lost device: marks the checkpoint valid (the option ValidCheckpoint and the
// current profile's checkpoint-validity marker), so the player's progress survives, then logs the
// message and shows it to the player. True when there was a post to act on; each post is acted on
// once.
bool HandleRenderThreadEvents();

// The frames the render thread has rendered since it started and the time it spent in them
// (waiting for the main thread's frames left out). Any thread; both only grow, and a reader that
// takes two readings gets the time per frame between them.
struct RenderThreadTotals
{
    uint64_t mFrames = 0;
    uint64_t mNanoseconds = 0;
};
RenderThreadTotals GetRenderThreadTotals();

// What renders one frame: DrawManager::Finish, unless a test stands a function of its own in (one
// that throws stands for a lost device). Null restores DrawManager::Finish. Set while no render
// thread runs.
using FrameRenderer = void (*)();
void SetFrameRenderer(FrameRenderer renderer);

}  // namespace vel
