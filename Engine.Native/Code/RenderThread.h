#pragma once
// The render thread's body. The platform application submits it once to the rendering task
// scheduler (one thread), after App::OnStart and before App::Initialize. It replays each frame the
// main thread publishes (DrawManager::Finish), frees the frame's slot, and ends when the App stops
// running: it then logs "renderThread exit", quits the App and adds one more read to the frame
// ring, so a main thread waiting for a slot is released.
//
// It waits for frames in slices of kRenderWaitMs so the stop flag is seen promptly. A text thrown
// while rendering is a lost graphics device: the player is told, and the game quits in order.
#include <cstdint>

namespace vel
{

class App;

constexpr uint32_t kRenderWaitMs = 8;

void RenderThreadMain(App* app);

}  // namespace vel
