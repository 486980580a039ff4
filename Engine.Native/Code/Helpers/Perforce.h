#pragma once
// The version-control client ("p4"), which developer machines may have. Arguments travel as
// separate texts, never through a shell. Running the client is not built; until it is, the command
// call is a stand-in (PerforceLeastForm.cpp) that answers what a test hands it (sP4Answer).
//
// The client's answers go back into later commands, so the two that do are checked first: a client
// name (IsUsableP4ClientName) and a date (IsP4Date).
#include "Code/Debug/LeastForm.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vel
{

// Runs the client with `count` arguments; the number of bytes of its output read into `output`
// (at most size - 1, then a NUL, trailing line breaks then removed but still counted), 0 when there
// is none.
uint32_t RunP4Command(const char* const* arguments, uint32_t count, char* output, uint32_t size);

// Asks the client for this workspace's name into `output` ("-zTag -F %client% info"), logging it
// when there is one.
void GetThisP4Client(char* output, uint32_t size);

// A workspace name that can stand in a revision specifier: 1 to 63 bytes, no blank, no control
// character and none of the characters the client reads as revision or wildcard marks ("@#%*,").
bool IsUsableP4ClientName(std::string_view name);
// A date of the form YYYY/MM/DD.
bool IsP4Date(std::string_view date);

// Sees the calls of the stand-in (see Debug/LeastForm.h).
extern LeastFormCallRecorder sPerforceCallRecorder;
// What the stand-in's client prints for a call; unset, it prints nothing. Tests set it.
using P4AnswerFunction = std::function<std::string(const char* const* arguments, uint32_t count)>;
extern P4AnswerFunction sP4Answer;

}  // namespace vel
