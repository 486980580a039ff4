#include "Debug/PerfDash.h"

namespace vel
{
namespace
{
uint32_t sHistoryLength = 0;
}  // namespace

void PerfDash::Init(uint32_t historyLength)
{
    sHistoryLength = historyLength;
}

void PerfDash::CleanUp()
{
    sHistoryLength = 0;
}

uint32_t PerfDash::GetHistoryLength()
{
    return sHistoryLength;
}

}  // namespace vel
