#include "Platform/Os/SystemInfo.h"

#include <pwd.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>
#include <vector>

namespace vel
{
namespace
{
// Looks up the calling user's account entry; false when there is none.
bool GetAccount(struct passwd& account, std::vector<char>& storage)
{
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    storage.resize(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    struct passwd* found = nullptr;
    return getpwuid_r(getuid(), &account, storage.data(), storage.size(), &found) == 0 && found;
}
}  // namespace

uint64_t SystemInfo::GetTotalPhysicalMemory()
{
    struct sysinfo info;
    if (sysinfo(&info) != 0)
        return 0;
    return static_cast<uint64_t>(info.totalram) * info.mem_unit;
}

uint64_t SystemInfo::GetPeakResidentBytes()
{
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) != 0 || usage.ru_maxrss < 0)
        return 0;
    return static_cast<uint64_t>(usage.ru_maxrss) * 1024;  // the kernel counts in KiB
}

std::string SystemInfo::GetUserDisplayName()
{
    struct passwd account;
    std::vector<char> storage;
    if (!GetAccount(account, storage) || !account.pw_gecos)
        return {};
    std::string comment = account.pw_gecos;
    return comment.substr(0, comment.find(','));
}

std::string SystemInfo::GetUserLoginName()
{
    struct passwd account;
    std::vector<char> storage;
    if (!GetAccount(account, storage) || !account.pw_name)
        return {};
    return account.pw_name;
}

}  // namespace vel
