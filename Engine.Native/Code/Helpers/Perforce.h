#pragma once
// The version-control client ("p4"), which developer machines may have. Arguments travel as
// separate texts, never through a shell. Running the client is not built; until it is, the command
// call is a stand-in (PerforceLeastForm.cpp).
#include "Code/Debug/LeastForm.h"

#include <cstdint>

namespace vel
{

// Runs the client with `count` arguments; the number of bytes of its output written to `output`
// (at most size - 1, then a NUL, trailing line breaks removed), 0 when there is none.
uint32_t RunP4Command(const char* const* arguments, uint32_t count, char* output, uint32_t size);

// Sees the calls of the stand-in (see Debug/LeastForm.h).
extern LeastFormCallRecorder sPerforceCallRecorder;

}  // namespace vel
