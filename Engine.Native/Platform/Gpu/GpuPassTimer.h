#pragma once
// Where a frame's GPU time goes, pass by pass. The replay of the recorded commands runs them in
// sections: a target's name alone for its clears, for the resolves into it and for the copies out
// of it; the target and the shader's name for its draws. While the timer is on, the replay finishes
// the GL queue (glFinish) whenever the section changes, and the wall time since the last finish
// goes to the section that was running. "present" is the swap. On a software driver, whose
// rasteriser otherwise runs when the queue is flushed, that is the time each section costs the
// render context's thread (and its rasteriser threads); on any driver it is an upper bound, since
// nothing overlaps while it runs. The finishes slow the frame down: frame-time figures are taken
// with the timer off.
//
// The figures are means per presented frame over the frames since the timer was last switched on
// (or Reset). SetEnabled and the reads may come from any thread; the sections and EndFrame come
// from the thread that owns the render context.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

struct GpuPassTiming
{
    std::string mTarget;  // the first bound colour target's name (or the depth target's), a resolve's destination's, a copy's source's
    std::string mShader;  // empty: the target's clears, the resolves into it and the copies out of it
    double mMilliseconds = 0.0;  // per frame
    double mSectionsPerFrame = 0.0;
};

class GpuPassTimer
{
public:
    static constexpr const char* kPresentName = "present";

    // On: the table starts empty. Off: the table keeps the last figures.
    static void SetEnabled(bool enabled);
    static bool IsEnabled() { return sEnabled.load(std::memory_order_relaxed); }
    static void Reset();

    // Render context thread. Finishes the queue and starts the section (target, shader); a section
    // equal to the running one goes on.
    static void Section(const std::string& target, const std::string& shader);
    // Finishes the queue and ends the running section.
    static void EndSection();
    // One frame presented: the figures take it in.
    static void EndFrame();

    // The sections by time, largest first, and the frames they were taken over.
    static std::vector<GpuPassTiming> GetTimings();
    static uint32_t GetFrameCount();

private:
    static std::atomic<bool> sEnabled;
};

}  // namespace vel
