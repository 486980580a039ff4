// The animation manager's step over 10,000 looping book animations on 1, 2 and all workers (0 =
// all but one processor, plus the calling thread), beside the same per-animation step (each
// book's Update, then the serial pass of UpdateChain) as a oneTBB parallel_for in an arena of as
// many threads with the same batch size, and as a plain loop on the calling thread. The books are
// set up through their kind's Init and loop on their first frame, so every step does the same
// work; the active budget is reported each step (10,000 is far above it) to a handler that lets
// every report pass.
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Animations/BookAnimation.h"
#include "Platform/Os/Memory.h"
#include "Support/BenchEntities.h"
#include "Support/Processors.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <vector>

namespace vel
{
namespace
{

constexpr int32_t kBenchBooks = 10000;
constexpr float kBenchBookStep = 1.0f / 60.0f;

uint32_t BenchBookWorkers(const benchmark::State& state)
{
    const uint32_t asked = static_cast<uint32_t>(state.range(0));
    return asked != 0 ? asked : std::max(1u, bench::UsableProcessors() - 1);
}

bool CountBenchReport(const char*, const char*, const char*, uint32_t, const char*)
{
    return true;
}

// The World manager's books, made once and kept for every benchmark of the program.
class BookField
{
public:
    BookField()
    {
        SetAssertHandler(CountBenchReport);
        EntityManager::GetManager(ManagerId::World).GetSystemsManager()->Initialize();
        AnimationManager::Init();
        AnimationData* record = VEL_NEW(AnimationData);
        record->mName = HashGuid("BenchFlame");
        record->mDef.mType = AnimationType::Book;
        record->mDef.mStartFrame = 1;
        record->mDef.mEndFrame = 8;
        record->mDef.mNumFrames = 8;
        record->mDef.mLoop = true;
        GameDataManager::sAnimationDataMap[record->mName] = record;
        AnimationManager& manager = *AnimationManager::sManagers[0];
        // The listing budget must admit every book of the field.
        ConfigOptions::VfxManagerCapMultiplier = 100.0f;
        for (int32_t i = 0; i < kBenchBooks; ++i)
        {
            Animation* taken = manager.CreateFromData(record, Vector2(), nullptr, true, nullptr);
            manager.Register(taken);
            taken->mLocation = Vector2(static_cast<float>(i), 0.0f);
            auto* book = static_cast<BookAnimation*>(taken);
            mBooks.push_back(book);
        }
    }

    ~BookField()
    {
        AnimationManager::Exit();
        ClearBenchEntities();
        GameDataManager::Release();
        SetAssertHandler(nullptr);
    }
    BookField(const BookField&) = delete;
    BookField& operator=(const BookField&) = delete;

    std::vector<BookAnimation*> mBooks;
};

BookField& GetBookField()
{
    static BookField sBookField;
    return sBookField;
}

void BM_AnimationManagerUpdate(benchmark::State& state)
{
    GetBookField();
    const uint32_t workers = BenchBookWorkers(state);
    JobSystem::Initialize(workers, workers + 2);
    for (auto _ : state)
        AnimationManager::sManagers[0]->Update(kBenchBookStep);
    state.SetItemsProcessed(state.iterations() * kBenchBooks);
    JobSystem::Cleanup();
}

void BM_TbbBookStep(benchmark::State& state)
{
    std::vector<BookAnimation*>& books = GetBookField().mBooks;
    const uint32_t workers = BenchBookWorkers(state);
    tbb::task_arena arena(static_cast<int>(workers) + 1);
    for (auto _ : state)
    {
        arena.execute([&] {
            tbb::parallel_for(tbb::blocked_range<size_t>(0, books.size(), AnimationManager::kUpdateGrain),
                              [&books](const tbb::blocked_range<size_t>& range) {
                                  for (size_t i = range.begin(); i < range.end(); ++i)
                                      books[i]->Update(kBenchBookStep);
                              });
        });
        for (BookAnimation* book : books)
            benchmark::DoNotOptimize(book->UpdateChain(kBenchBookStep));
    }
    state.SetItemsProcessed(state.iterations() * kBenchBooks);
}

void BM_SerialBookStep(benchmark::State& state)
{
    std::vector<BookAnimation*>& books = GetBookField().mBooks;
    for (auto _ : state)
    {
        for (BookAnimation* book : books)
            book->Update(kBenchBookStep);
        for (BookAnimation* book : books)
            benchmark::DoNotOptimize(book->UpdateChain(kBenchBookStep));
    }
    state.SetItemsProcessed(state.iterations() * kBenchBooks);
}

BENCHMARK(BM_AnimationManagerUpdate)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();
BENCHMARK(BM_TbbBookStep)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();
BENCHMARK(BM_SerialBookStep)->UseRealTime();

}  // namespace
}  // namespace vel
