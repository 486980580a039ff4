// Fuzzes the reading of the version-control client's answers: the bytes as the output of a file
// query (every name read must be a non-empty part of a depot path line) and as the workspace name
// and the date that go back into later commands (an accepted one must be plain).
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Perforce.h"
#include "FuzzSupport.h"
#include "Platform/Os/Log.h"

#include <string_view>

namespace
{
bool AcceptNoP4Reports(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return vel::fuzz::AcceptReportsFrom({}, expression, message, file, line);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vel::SetAssertHandler(AcceptNoP4Reports);
    vel::Log::SetConsoleLevels(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view output(reinterpret_cast<const char*>(data), size);
    for (std::string_view name : vel::GameAssetManager::ReadModifiedTextureNames(output))
    {
        vel::fuzz::Check(!name.empty(), "a read name is not empty");
        vel::fuzz::Check(name.data() >= output.data() && name.data() + name.size() <= output.data() + output.size(),
                         "a read name lies inside the output");
        vel::fuzz::Check(name.find_first_of("\r\n") == std::string_view::npos && name.find('\0') == std::string_view::npos,
                         "a read name is one line without a NUL");
    }
    if (vel::IsUsableP4ClientName(output))
    {
        vel::fuzz::Check(output.size() <= 63, "a usable workspace name fits its buffer");
        for (char c : output)
            vel::fuzz::Check(static_cast<unsigned char>(c) > ' ' && c != '@' && c != ',', "a usable name is plain");
    }
    if (vel::IsP4Date(output))
        vel::fuzz::Check(output.size() == 10 && output.find(',') == std::string_view::npos, "a date is plain");
    return 0;
}
