#include "Linux/Code/DbgHelp.h"

#include "Platform/Os/Log.h"

#include <cstdlib>
#include <cxxabi.h>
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

std::string Demangle(const char* name)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && demangled ? demangled : name;
    free(demangled);
    return result;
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
    return !symbol.mName.empty();
}

std::string GetFunctionName(const std::string& symbolName)
{
    // The parameter list starts at the first '(' outside any template arguments.
    int depth = 0;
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
