#pragma once
// The runtime's own reporting and its live handle counts, shared by its files.
#include "Platform/Model/GrannyRuntime.h"

namespace vel
{

// Formats the message and hands it to the log callback and the log file, if any.
void GrannyReport(GrannyLogMessageType type, GrannyLogMessageOrigin origin, const char* sourceFile, int32_t sourceLine,
                  const char* format, ...) __attribute__((format(printf, 5, 6)));

enum class GrannyHandleKind
{
    File,
    MeshBinding,
    ModelInstance,
    Control,
    LocalPose,
    WorldPose,
    TrackMask,
};

void GrannyCountMade(GrannyHandleKind kind);
void GrannyCountFreed(GrannyHandleKind kind);

}  // namespace vel

// A load error or refused input, reported as type 2 from the calling line.
#define GRANNY_REPORT_ERROR(origin, ...) \
    ::vel::GrannyReport(::vel::GrannyErrorLogMessage, (origin), __FILE__, __LINE__, __VA_ARGS__)
