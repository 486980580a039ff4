#include "Code/Helpers/Perforce.h"

#include "Platform/Os/Log.h"

namespace vel
{
namespace
{
constexpr size_t kMaxP4ClientName = 63;
constexpr std::string_view kP4RevisionMarks = "@#%*,";
}  // namespace

void GetThisP4Client(char* output, uint32_t size)
{
    const char* const arguments[] = {"-zTag", "-F", "%client%", "info"};
    if (RunP4Command(arguments, 4, output, size) != 0)
        VEL_LOG(kLogInfo, "vel::GetThisP4Client: %s", output);
}

bool IsUsableP4ClientName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxP4ClientName)
        return false;
    for (const char c : name)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7F || kP4RevisionMarks.find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

bool IsP4Date(std::string_view date)
{
    if (date.size() != 10 || date[4] != '/' || date[7] != '/')
        return false;
    for (size_t i = 0; i < date.size(); ++i)
        if (i != 4 && i != 7 && (date[i] < '0' || date[i] > '9'))
            return false;
    return true;
}

}  // namespace vel
