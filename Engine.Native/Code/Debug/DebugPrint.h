#pragma once
// The debug print: every subsystem's categorised notices. A line goes into the ring of recent lines
// of its category (shown by the debug overlay) and, unless the category is Network (128) or Input
// (256), into the log as a raw line at information level. The rings come with the debug overlay;
// until then the print and the rings' release are stand-ins (DebugPrintLeastForm.cpp).
#include "Code/Debug/LeastForm.h"

#include <cstdint>

namespace vel
{

constexpr uint32_t kDebugPrintCategoryDefault = 2;
constexpr uint32_t kDebugPrintCategoryNetwork = 128;
constexpr uint32_t kDebugPrintCategoryInput = 256;

// `category` is one category bit.
void DebugPrintf(uint32_t category, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Removes every category's ring and frees the rings' storage (at shut-down).
void ReleaseDebugLines();

// Sees each print and the calls of the stand-ins (see Debug/LeastForm.h).
extern LeastFormCallRecorder sDebugPrintCallRecorder;

}  // namespace vel
