#pragma once
// The application loop: window, Init, Load, then frames until a quit request, then Unload and
// Exit. Each frame measures the time since the previous one (a frame longer than 0.15 s counts as
// 0.05 s, so a stall does not flood the simulation), pumps SDL's events, and runs the
// application's Update and Draw; while the window is minimised it sleeps 1 ms instead.
//
// A quit request is the SDL quit event, a quit signal (QuitSignals.h) or the application's
// mSettings.mQuit. Each event is handed to the installed event handler (the window procedure)
// before the loop looks at it; the loop frees a dropped file's path after the handler. Main
// thread only.
#include "Linux/Code/IApp.h"

union SDL_Event;

namespace vel
{

constexpr float kLongFrameSeconds = 0.15f;
constexpr float kLongFrameStandInSeconds = 0.05f;

// The frame time the loop hands to Update.
float ClampFrameTime(float seconds);

using AppEventHandler = void (*)(const SDL_Event& event);
// Null removes the handler.
void SetAppEventHandler(AppEventHandler handler);

// Hands every pending event to the handler; false once a quit was requested.
bool PumpAppEvents();
// Hands the next pending event, if any, to the handler; false when none was pending. Sets `quit`
// when the event was SDL's quit request.
bool PumpNextAppEvent(bool& quit);

// Called once per frame of the loop, after the application's Draw: a program that drives the
// running game (a scripted run) acts there, between frames. Null removes it.
using AppFrameHandler = void (*)(IApp& app);
void SetAppFrameHandler(AppFrameHandler handler);

// A frame time above 0 makes every frame of the loop hand that time to Update, whatever the wall
// clock measured: a scripted run then plays the same game on a fast machine and on a slow one.
// 0 (the default) goes back to the measured time.
void SetFixedFrameTime(float seconds);

// What RunApplicationLoop returns when Init or Load gave up with a quit request already made: the
// request ended the start (its waits give up at one), not a fault of its own.
constexpr int kStartEndedByQuit = 2;

// Runs `app` and returns 0 after a normal end, kStartEndedByQuit, or 1 when the window, Init or
// Load failed otherwise. After Exit the loop does not touch `app` again.
int RunApplicationLoop(IApp* app);

}  // namespace vel
