/*
 * Answers each question with a system call, a C library lookup or the CPUID instruction, and keeps
 * no state between calls. Failure comes back as 0, an empty string or false, and the two user-name
 * functions share one account lookup.
 */
#include "Platform/Os/SystemInfo.h"

#include <cerrno>
#include <cpuid.h>
#include <cstring>
#include <pwd.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace vel
{
namespace
{
// Looks up the calling user's account entry; false when there is none.
bool GetAccount(struct passwd& account, std::vector<char>& storage)
{
    // sysconf answers -1 when it has no figure to suggest; 16384 bytes are used then.
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    storage.resize(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    struct passwd* found = nullptr;
    // getpwuid_r also returns 0 when no entry matches, so the result pointer is tested too. The
    // strings in `account` point into `storage`, which must outlive their use.
    return getpwuid_r(getuid(), &account, storage.data(), storage.size(), &found) == 0 && found;
}
}  // namespace

uint64_t SystemInfo::GetTotalPhysicalMemory()
{
    struct sysinfo info;
    if (sysinfo(&info) != 0)
        return 0;
    // totalram counts blocks of mem_unit bytes, not bytes.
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
    // Without a comma, find gives npos and substr keeps the whole text; "Full Name,Room 4" gives
    // "Full Name".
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

std::string SystemInfo::GetProcessorBrand()
{
    // The brand text is spread over three extended leaves of 16 bytes each (EAX, EBX, ECX, EDX);
    // a leaf the processor does not reach leaves its part empty.
    constexpr uint32_t kFirstBrandLeaf = 0x80000002u;
    constexpr uint32_t kBrandLeafCount = 3;
    // The extra zero byte ends the text even when all 48 characters are filled.
    char brand[kBrandLeafCount * 16 + 1] = {};
    const uint32_t highestLeaf = __get_cpuid_max(0x80000000u, nullptr);
    for (uint32_t i = 0; i < kBrandLeafCount; ++i)
    {
        // A leaf above the highest supported one would return unrelated data.
        if (highestLeaf < kFirstBrandLeaf + i)
            break;
        uint32_t registers[4] = {};
        __cpuid(kFirstBrandLeaf + i, registers[0], registers[1], registers[2], registers[3]);
        memcpy(brand + i * 16, registers, sizeof(registers));
    }
    std::string text(brand);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string SystemInfo::GetKernelRelease()
{
    struct utsname names;
    if (uname(&names) != 0)
        return {};
    return names.release;
}

bool SystemInfo::GetRandomBytes(void* bytes, size_t count)
{
    uint8_t* cursor = static_cast<uint8_t*>(bytes);
    while (count > 0)
    {
        // getrandom may deliver fewer bytes than asked, so the loop moves on by what it got; a
        // count of 0 succeeds at once.
        const ssize_t got = getrandom(cursor, count, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        cursor += got;
        count -= static_cast<size_t>(got);
    }
    return true;
}

}  // namespace vel
