#pragma once
// Questions about the machine and the user that the engine asks the operating system. Each
// answer is read fresh on every call; callers that need a figure often cache it themselves.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vel
{
namespace SystemInfo
{
// Installed physical memory in bytes; 0 when the system does not say.
uint64_t GetTotalPhysicalMemory();
// The most memory this process has held resident at once, in bytes; 0 when unknown.
uint64_t GetPeakResidentBytes();
// The user's full name from the account entry (the first comma-separated field of its comment);
// empty when the account has none.
std::string GetUserDisplayName();
// The account's login name; empty when the account cannot be looked up.
std::string GetUserLoginName();
// The processor's brand text as it reports it (at most 48 characters, without trailing padding);
// empty when the processor has no brand text.
std::string GetProcessorBrand();
// The running kernel's release text ("6.1.0-18-amd64"); empty when the system does not say.
std::string GetKernelRelease();
// Fills `bytes` from the system's random source; false when it cannot.
bool GetRandomBytes(void* bytes, size_t count);
}  // namespace SystemInfo
}  // namespace vel
