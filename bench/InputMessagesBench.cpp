// The input system's cost per event against SDL's own event queue: 10,000 key, mouse-move and
// wheel events go through the window messages into the input system, with one input update per
// 100 events, beside SDL pushing and polling the same events (the pump every event passes through
// before the input system sees it). Both run on the same prepared events.
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/WindowMessages.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

namespace vel
{
namespace
{
constexpr int kEventCount = 10000;
constexpr int kEventsPerUpdate = 100;

// Letter keys going down and up, mouse moves and wheel notches, in a repeating mix.
const std::vector<SDL_Event>& Events()
{
    static const std::vector<SDL_Event> sEvents = [] {
        std::vector<SDL_Event> events(kEventCount);
        for (int i = 0; i < kEventCount; ++i)
        {
            SDL_Event& event = events[i];
            event = {};
            switch (i % 4)
            {
            case 0:
            case 1:
                event.type = i % 4 == 0 ? SDL_KEYDOWN : SDL_KEYUP;
                event.key.keysym.scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (i / 4) % 26);
                event.key.keysym.sym = 'a' + (i / 4) % 26;
                break;
            case 2:
                event.type = SDL_MOUSEMOTION;
                event.motion.x = i % 1920;
                event.motion.y = i % 1080;
                break;
            default:
                event.type = SDL_MOUSEWHEEL;
                event.wheel.y = (i / 4) % 2 == 0 ? 1 : -1;
                break;
            }
        }
        return events;
    }();
    return sEvents;
}

void SetItems(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEventCount);
}

void BM_InputSystemMessages(benchmark::State& state)
{
    const std::vector<SDL_Event>& events = Events();
    // The window layer runs in the game: its window lookups find no window instead of failing.
    if (getenv("DISPLAY") == nullptr)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    ConfigOptions::RequireFocusToUpdate = false;
    initInputSystemSDL(nullptr);
    for (auto _ : state)
    {
        for (int i = 0; i < kEventCount; ++i)
        {
            ForwardInputEvent(events[i]);
            if (i % kEventsPerUpdate == kEventsPerUpdate - 1)
                updateInputSystem(0, 0);
        }
    }
    benchmark::DoNotOptimize(PlatformInput::GetNumDown(InputDeviceKind::Keyboard, 0));
    cleanExitInputSystem();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SetItems(state);
}
BENCHMARK(BM_InputSystemMessages);

void BM_SdlPushAndPoll(benchmark::State& state)
{
    const std::vector<SDL_Event>& events = Events();
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_Event polled;
    for (auto _ : state)
    {
        for (int i = 0; i < kEventCount; i += kEventsPerUpdate)
        {
            for (int j = i; j < i + kEventsPerUpdate; ++j)
                SDL_PushEvent(const_cast<SDL_Event*>(&events[j]));
            while (SDL_PollEvent(&polled) != 0)
                benchmark::DoNotOptimize(polled.type);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    SetItems(state);
}
BENCHMARK(BM_SdlPushAndPoll);

}  // namespace
}  // namespace vel
