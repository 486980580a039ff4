// Log state is the runtime's only global state besides the live counts: the callback and the log
// file name, both guarded by one mutex so a report on another thread sees a whole pair.
#include "Platform/Model/GrannyLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace vel
{
namespace
{
constexpr int32_t kRuntimeMajorVersion = 2;
constexpr int32_t kRuntimeMinorVersion = 12;
constexpr int32_t kRuntimeBuildNumber = 0;
constexpr int32_t kRuntimeCustomization = 14;
// Includes the terminating zero, so a formatted report keeps at most 511 characters.
constexpr size_t kGrannyMessageSize = 512;

std::mutex sGrannyLogMutex;
GrannyLogCallback sGrannyLogCallback{};
std::string sGrannyLogFileName;

// Indexed by handle kind and sized from TrackMask, which must therefore stay the highest
// enumerator; a kind placed after it would index past the end.
std::atomic<int32_t> sGrannyLiveCounts[static_cast<int>(GrannyHandleKind::TrackMask) + 1];

// Indexed by origin value, so the order must follow the enum. An origin added without a name here
// leaves a null pointer in the last slot.
const char* const kGrannyOriginNames[GrannyLogMessageOriginCount] = {
    "Unknown",    "Set-up",   "File reading", "Mesh",  "Texture", "Skeleton",
    "Track mask", "Playback", "Pose",         "Blend", "Camera",  "Memory",
};

// Reports name the source file, not the folders of the build that compiled it.
const char* GrannySourceName(const char* path)
{
    // Returns a pointer into the given path, not a copy: "a/b/Mesh.cpp" yields "Mesh.cpp", and a
    // path without a slash comes back whole.
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}
}  // namespace

bool GrannyVersionsMatch_(int32_t majorVersion, int32_t minorVersion, int32_t buildNumber, int32_t customization)
{
    return majorVersion == kRuntimeMajorVersion && minorVersion == kRuntimeMinorVersion &&
           buildNumber == kRuntimeBuildNumber && customization == kRuntimeCustomization;
}

bool GrannySetLogFileName(const char* fileName, bool clear)
{
    std::lock_guard lock(sGrannyLogMutex);
    // Cleared before anything can fail, so a null name turns file logging off, and so does a file
    // that can't be opened.
    sGrannyLogFileName.clear();
    if (fileName == nullptr)
        return true;
    // Opened only to prove the name is writable and, with "w", to empty the file; reports reopen
    // it by name.
    FILE* file = fopen(fileName, clear ? "w" : "a");
    if (file == nullptr)
        return false;
    fclose(file);
    sGrannyLogFileName = fileName;
    return true;
}

void GrannySetLogCallback(const GrannyLogCallback* callback)
{
    std::lock_guard lock(sGrannyLogMutex);
    // The struct is copied, so the caller's need not outlive this call; null stores an empty one,
    // which GrannyReport skips.
    sGrannyLogCallback = callback ? *callback : GrannyLogCallback{};
}

const char* GrannyGetLogMessageOriginString(GrannyLogMessageOrigin origin)
{
    if (origin < 0 || origin >= GrannyLogMessageOriginCount)
        return kGrannyOriginNames[GrannyUnknownLogMessage];
    return kGrannyOriginNames[origin];
}

void GrannyReport(GrannyLogMessageType type, GrannyLogMessageOrigin origin, const char* sourceFile, int32_t sourceLine,
                  const char* format, ...)
{
    char message[kGrannyMessageSize];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    const char* source = GrannySourceName(sourceFile);

    GrannyLogCallback callback;
    std::string fileName;
    {
        // Both are copied so that file writing happens without the lock. A report already past
        // this block can still call the old callback after GrannySetLogCallback returns, so its
        // UserData must stay valid until such reports finish.
        std::lock_guard lock(sGrannyLogMutex);
        callback = sGrannyLogCallback;
        fileName = sGrannyLogFileName;
    }
    if (!fileName.empty())
    {
        // A failed open drops the line silently, but the callback still runs.
        if (FILE* file = fopen(fileName.c_str(), "a"))
        {
            fprintf(file, "%d %s: %s (%s:%d)\n", static_cast<int>(type), GrannyGetLogMessageOriginString(origin),
                    message, source, static_cast<int>(sourceLine));
            fclose(file);
        }
    }
    // Called outside the lock: the callback may call back into the runtime.
    if (callback.Function != nullptr)
        callback.Function(type, origin, source, sourceLine, message, callback.UserData);
}

void GrannyCountMade(GrannyHandleKind kind)
{
    // Relaxed order is enough because the count publishes no other data.
    sGrannyLiveCounts[static_cast<int>(kind)].fetch_add(1, std::memory_order_relaxed);
}

void GrannyCountFreed(GrannyHandleKind kind)
{
    sGrannyLiveCounts[static_cast<int>(kind)].fetch_sub(1, std::memory_order_relaxed);
}

GrannyLiveCounts GrannyGetLiveCounts()
{
    // Each count is loaded separately, so the result isn't one consistent snapshot while other
    // threads make or free handles.
    auto count = [](GrannyHandleKind kind) { return sGrannyLiveCounts[static_cast<int>(kind)].load(); };
    return GrannyLiveCounts{count(GrannyHandleKind::File),          count(GrannyHandleKind::MeshBinding),
                            count(GrannyHandleKind::ModelInstance), count(GrannyHandleKind::Control),
                            count(GrannyHandleKind::LocalPose),     count(GrannyHandleKind::WorldPose),
                            count(GrannyHandleKind::TrackMask)};
}

}  // namespace vel
