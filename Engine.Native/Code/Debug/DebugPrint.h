#pragma once
// The debug print: every subsystem's categorised notices. A line goes into the ring of the most
// recent kDebugLineRingSize lines of its category (the debug overlay shows the current category's)
// and, for the general notices (Default), into the log as a raw line at information level. The
// developer categories (the script call trace and the scripts' prints, the autoplay bot's choices,
// ...) reach the log only while option DebugDisplay shows their category; Network (128) and Input
// (256) lines never do. Audio lines are dropped unless Audio is the category shown.
//
// Rings appear on first use of their category and live until ClearDebugLines (every App::Reset)
// or ReleaseDebugLines (shut-down). A full ring overwrites its oldest line in place: every slot
// keeps storage for kDebugLineReserve characters, so steady printing does not allocate.
//
// Threads: the main thread prints, draws and clears; the audio layer's callbacks and animation
// jobs print too, so the rings and the message timer are changed only under DebugLinesLock, and a
// reader off the print path (the overlay) holds it while it reads a ring.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vel
{

class InputHandler;

constexpr uint32_t kDebugPrintCategoryDefault = 2;
constexpr uint32_t kDebugPrintCategoryScript = 4;
constexpr uint32_t kDebugPrintCategoryAudio = 8;
constexpr uint32_t kDebugPrintCategoryNetwork = 128;
constexpr uint32_t kDebugPrintCategoryInput = 256;
constexpr uint32_t kDebugPrintCategoryAutoPlay = 2048;

constexpr int32_t kDebugLineRingSize = 1024;
constexpr size_t kDebugLineReserve = 1024;
// How long a Default line printed while no category is shown stays on screen.
constexpr float kDebugMessageSeconds = 3.0f;

// The recent lines of one category. The i-th oldest line (from 0) is at (mHead + i) mod the size.
struct DebugLineRing
{
    int32_t mHead = 0;
    int32_t mCount = 0;
    std::string mLines[kDebugLineRingSize];

    // The slot for a new line: the next free one, or the oldest once the ring is full (the head
    // then moves on). The slot still holds its old text.
    std::string& Push();
    // The i-th oldest line, 0 <= i < mCount.
    const std::string& GetLine(int32_t i) const { return mLines[(mHead + i) % kDebugLineRingSize]; }
};

// Category value -> ring.
extern std::unordered_map<uint32_t, DebugLineRing> sDebugLineRings;
// Seconds the overlay still shows the latest Default lines while no category is shown.
extern float sDebugMessageTimer;

// Held while the rings or the timer are read or changed.
class DebugLinesLock
{
public:
    DebugLinesLock();
    ~DebugLinesLock();
    DebugLinesLock(const DebugLinesLock&) = delete;
    DebugLinesLock& operator=(const DebugLinesLock&) = delete;
};

// `category` is one category bit; the format's result becomes one line, without length limit.
void DebugPrintf(uint32_t category, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The category's ring, made empty on first use. Hold DebugLinesLock while using it.
DebugLineRing& GetDebugLineRing(uint32_t category);
// Removes every category's ring and scrolls the overlay back to its newest line.
void ClearDebugLines();
// Removes every ring and frees the map's and the overlay scratch line's storage (shut-down).
void ReleaseDebugLines();

// A test seam: while set, sees every line a print keeps, as "DebugPrintf <category> <text>" (the
// formatted text without the frame number and the line break).
using DebugPrintRecorder = std::function<void(const std::string& print)>;
extern DebugPrintRecorder sDebugPrintRecorder;

}  // namespace vel
