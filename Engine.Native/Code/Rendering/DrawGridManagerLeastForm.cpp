// Stand-ins of the draw grid's budgets and debug view until they are built: the budget checks do
// nothing, and the first call of each is reported through DrawGridManager::sCallRecorder
// ("CheckSquareBudget", "CheckBudgets"); the debug view draws nothing, is reported ("DrawDebug")
// and moves the position down one line.
#include "Code/Rendering/DrawGridManager.h"

#include <atomic>

namespace vel
{
namespace
{
constexpr const char* kOwner = "The draw grid's budgets and debug view";
constexpr float kDebugLineHeight = 20.0f;

// The budget checks run every frame on workers, so only the first call of each is reported; the
// flag is read before it is exchanged, so later calls write nothing.
std::atomic<bool> sSquareBudgetReported{false};
std::atomic<bool> sBudgetsReported{false};
}  // namespace

LeastFormCallRecorder DrawGridManager::sCallRecorder;

void DrawGridManager::CheckSquareBudget(uint32_t count, int32_t x, int32_t y, const ThingSquare& square)
{
    if (!sSquareBudgetReported.load(std::memory_order_relaxed) && !sSquareBudgetReported.exchange(true))
        ReportLeastFormCall(sCallRecorder, kOwner, "CheckSquareBudget");
}

void DrawGridManager::CheckBudgets(const GatherJobData* records, uint32_t count)
{
    if (!sBudgetsReported.load(std::memory_order_relaxed) && !sBudgetsReported.exchange(true))
        ReportLeastFormCall(sCallRecorder, kOwner, "CheckBudgets");
}

Vector2 DrawGridManager::DrawDebug(Vector2 position)
{
    ReportLeastFormCall(sCallRecorder, kOwner, "DrawDebug");
    return Vector2(position.x, position.y + kDebugLineHeight);
}

}  // namespace vel
