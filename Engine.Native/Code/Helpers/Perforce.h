#pragma once
// The version-control client ("p4"), which developer machines may have. Present so far: the
// command call, which runs nothing and answers no output; each call reports through
// sPerforceCallRecorder (see Debug/LeastForm.h). Arguments travel as separate texts, never
// through a shell.
#include "Code/Debug/LeastForm.h"

#include <cstdint>

namespace vel
{

// Runs the client with `count` arguments; the number of bytes of its output written to `output`
// (at most size - 1, then a NUL, trailing line breaks removed), 0 when there is none.
uint32_t RunP4Command(const char* const* arguments, uint32_t count, char* output, uint32_t size);

extern LeastFormCallRecorder sPerforceCallRecorder;

}  // namespace vel
