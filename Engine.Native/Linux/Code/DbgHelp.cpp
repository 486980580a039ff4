/*
 * Names code addresses of the running process from the debug information of its loaded modules.
 * LoadDbgHelp opens one session, held in sDwfl, and lists the modules; FindFrameSymbol answers
 * from that list until UnloadDbgHelp ends the session. The pointer doubles as the ready flag, so
 * lookups made without a session simply fail. Nothing here locks it, so callers have to take
 * turns.
 */
#include "Linux/Code/DbgHelp.h"

#include "Platform/Os/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>
#include <unistd.h>

namespace vel
{
namespace
{
Dwfl* sDwfl = nullptr;

const Dwfl_Callbacks kCallbacks = {
    .find_elf = dwfl_linux_proc_find_elf,
    .find_debuginfo = dwfl_standard_find_debuginfo,
    .section_address = nullptr,
    .debuginfo_path = nullptr,
};

// A name that is not a mangled C++ one, such as "main", fails to demangle and is returned as it
// stands. The demangler's buffer comes from malloc, hence the free, which accepts null.
std::string Demangle(const char* name)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && demangled ? demangled : name;
    free(demangled);
    return result;
}

// The source line of `lookup` found by walking the module's compile units for the one whose own
// ranges hold it: a binary whose address-range table lacks the unit (clang writes none unless
// asked, and a linker may leave a unit's entries out) still names its lines.
bool FindLineByUnits(Dwfl_Module* module, Dwarf_Addr lookup, FrameSymbol& symbol)
{
    Dwarf_Addr bias = 0;
    Dwarf* dwarf = dwfl_module_getdwarf(module, &bias);
    if (!dwarf)
        return false;
    // The debug information uses the module's own addresses; the bias is what loading added. It is
    // taken off for the search and put back on the line address found.
    const Dwarf_Addr address = lookup - bias;
    Dwarf_CU* unit = nullptr;
    Dwarf_Half version = 0;
    uint8_t unitType = 0;
    Dwarf_Die unitDie;
    while (dwarf_get_units(dwarf, unit, &unit, &version, &unitType, &unitDie, nullptr) == 0)
    {
        if (dwarf_haspc(&unitDie, address) != 1)
            continue;
        Dwarf_Line* line = dwarf_getsrc_die(&unitDie, address);
        int lineNumber = 0;
        Dwarf_Addr lineAddress = 0;
        const char* file = line ? dwarf_linesrc(line, nullptr, nullptr) : nullptr;
        if (!file || dwarf_lineno(line, &lineNumber) != 0 || dwarf_lineaddr(line, &lineAddress) != 0)
            return false;
        symbol.mFile = file;
        symbol.mLine = static_cast<uint32_t>(lineNumber);
        symbol.mLineAddress = lineAddress + bias;
        return true;
    }
    return false;
}
}  // namespace

bool LoadDbgHelp()
{
    if (sDwfl)
        return true;
    VEL_LOG(kLogInfo, "Loading the symbol reader");
    sDwfl = dwfl_begin(&kCallbacks);
    if (!sDwfl)
        return false;
    // Every module of the process, so frames in libraries are named too.
    if (dwfl_linux_proc_report(sDwfl, getpid()) != 0 || dwfl_report_end(sDwfl, nullptr, nullptr) != 0)
    {
        VEL_LOG(kLogError, "The symbol reader could not list this process's modules: %s", dwfl_errmsg(-1));
        // Ends the half-made session, since a non-null sDwfl would make the next LoadDbgHelp
        // report success.
        UnloadDbgHelp();
        return false;
    }
    VEL_LOG(kLogInfo, "symbol reader initialized");
    return true;
}

void UnloadDbgHelp()
{
    if (!sDwfl)
        return;
    dwfl_end(sDwfl);
    sDwfl = nullptr;
}

bool IsDbgHelpLoaded()
{
    return sDwfl != nullptr;
}

bool FindFrameSymbol(uint64_t address, bool isCallReturn, FrameSymbol& symbol)
{
    symbol = FrameSymbol{};
    if (!sDwfl || address == 0)
        return false;
    // A return address is that of the instruction after the call, which may lie on another line
    // or, after a call that never returns, in the next function. One byte back falls inside the
    // call: 0x401005 is looked up as 0x401004.
    const Dwarf_Addr lookup = isCallReturn ? address - 1 : address;
    Dwfl_Module* module = dwfl_addrmodule(sDwfl, lookup);
    if (!module)
        return false;
    GElf_Off offset = 0;
    GElf_Sym elfSymbol;
    const char* name = dwfl_module_addrinfo(module, lookup, &offset, &elfSymbol, nullptr, nullptr, nullptr);
    if (name)
    {
        symbol.mName = Demangle(name);
        // `offset` counts from the symbol's start: a lookup of 0x401234 with offset 0x34 gives
        // 0x401200.
        symbol.mStart = lookup - offset;
    }
    if (Dwfl_Line* line = dwfl_module_getsrc(module, lookup))
    {
        Dwarf_Addr lineAddress = 0;
        int lineNumber = 0;
        if (const char* file = dwfl_lineinfo(line, &lineAddress, &lineNumber, nullptr, nullptr, nullptr))
        {
            symbol.mFile = file;
            symbol.mLine = static_cast<uint32_t>(lineNumber);
            symbol.mLineAddress = lineAddress;
        }
    }
    if (symbol.mFile.empty())
        FindLineByUnits(module, lookup, symbol);
    // The name alone decides: without one the result is false even if a source line was found.
    return !symbol.mName.empty();
}

std::string GetFunctionName(const std::string& symbolName)
{
    // The parameter list starts at the first '(' outside any template arguments.
    int depth = 0;
    // Depth skips parentheses in template arguments, so "Run<void (*)(int)>(int)" is cut to
    // "Run<void (*)(int)>". The 21 characters compared are the length of "(anonymous namespace)",
    // which is part of a name and not a parameter list.
    for (size_t i = 0; i < symbolName.size(); ++i)
    {
        const char c = symbolName[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (c == '(' && depth == 0 && symbolName.compare(i, 21, "(anonymous namespace)") != 0)
            return symbolName.substr(0, i);
    }
    return symbolName;
}

}  // namespace vel
