#pragma once
// The version-control client ("p4"), which developer machines may have on their search path. A
// command runs the client with an argument vector, never through a shell, with its standard output
// and error captured in a temporary file, and waits at most kP4TimeoutMs before the client is
// stopped. A missing client simply gives empty output. The calling thread waits (main thread,
// during editor actions and data loading).
//
// The client's answers go back into later commands, so the two that do are checked first: a client
// name (IsUsableP4ClientName) and a date (IsP4Date).
#include <cstdint>
#include <string_view>

namespace vel
{

constexpr uint32_t kP4TimeoutMs = 10000;

// Runs the client with `count` arguments and reads at most size - 1 bytes of what it printed into
// `output`, then a NUL; trailing line feeds and carriage returns are removed (never the first byte)
// but still counted. Returns the bytes read, 0 on every failure. Without a temporary file the
// arguments joined by blanks are left in `output`, which is reported.
uint32_t RunP4Command(const char* const* arguments, uint32_t count, char* output, uint32_t size);
// The same, waiting at most `timeoutMs` for the client.
uint32_t RunP4CommandFor(const char* const* arguments, uint32_t count, char* output, uint32_t size, uint32_t timeoutMs);
// RunP4Command that also gives the client's exit code in `exitCode`: -1 when it could not be
// started, was stopped at the time-out or no temporary file could be had.
uint32_t RunP4CommandWithStatus(const char* const* arguments, uint32_t count, char* output, uint32_t size,
                                int32_t& exitCode);
// A question to the client: what it printed when it exited with success; otherwise its output is
// logged and the answer is empty (0 bytes, `output` emptied), so an error text never passes for an
// answer.
uint32_t AskP4(const char* const* arguments, uint32_t count, char* output, uint32_t size);

// Asks the client for the user's name into `output` ("-zTag -F %user% info"), logging it when there
// is one.
void GetThisP4User(char* output, uint32_t size);
// Asks the client for this workspace's name into `output` ("-zTag -F %client% info"), logging it
// when there is one.
void GetThisP4Client(char* output, uint32_t size);

// A workspace name that can stand in a revision specifier: 1 to 63 bytes, no blank, no control
// character and none of the characters the client reads as revision or wildcard marks ("@#%*,").
bool IsUsableP4ClientName(std::string_view name);
// A date of the form YYYY/MM/DD.
bool IsP4Date(std::string_view date);

}  // namespace vel
