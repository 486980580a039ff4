#pragma once
// The symbol reader for stack traces: function names, source files and lines of code addresses in
// this process, read from the debug information of each loaded module (libdw). It is loaded for
// one report and unloaded at its end. Any thread, one report at a time (the error dialog's lock
// serialises them); never from a signal handler.
#include <cstdint>
#include <string>

namespace vel
{

struct FrameSymbol
{
    // The function's name, demangled; empty when no symbol covers the address.
    std::string mName;
    // The function's first address.
    uint64_t mStart = 0;
    // The source position of the call, when the module has line information.
    std::string mFile;
    uint32_t mLine = 0;
    uint64_t mLineAddress = 0;
};

// True when the reader is ready (at once when it was ready already). Logs the modules' loading.
bool LoadDbgHelp();
void UnloadDbgHelp();
bool IsDbgHelpLoaded();
// Looks up a return address of a stack walk: the call before it is what is named. `isCallReturn`
// false names the address itself (a faulting instruction). False when no module holds it.
bool FindFrameSymbol(uint64_t address, bool isCallReturn, FrameSymbol& symbol);
// The name without its parameter list ("vel::HandleAssert" of "vel::HandleAssert(char const*)").
std::string GetFunctionName(const std::string& symbolName);

}  // namespace vel
