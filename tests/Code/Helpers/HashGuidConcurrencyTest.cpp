/*
 * Races threads against each other on the string intern table and checks that a text gets one id,
 * whoever interns it first. One helper releases the threads together, and they store their ids in
 * rows of their own, so the test adds no data race to the one it studies. Results are compared on
 * the main thread after the join. Three races are covered: intern against intern, find against
 * intern, and the first use of a table that nothing has opened yet.
 */
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/StringInternTable.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
constexpr int kThreads = 8;
constexpr int kSharedTexts = 1000;
constexpr int kOwnTexts = 200;

std::vector<std::string> MakeTexts(const char* prefix, int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(std::string(prefix) + std::to_string(i));
    return texts;
}

// Starts every thread at once, so first interns of the same text really race.
void RunTogether(int threadCount, const std::function<void(int)>& body)
{
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        // t is captured by value because the loop goes on changing it. The rest may be captured by
        // reference, as the threads are joined before this function returns.
        threads.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            body(t);
        });
    }
    go = true;
    for (std::thread& thread : threads)
        thread.join();
}

TEST(HashGuidConcurrencyTest, ThreadsInterningTheSameTextsAgreeOnEveryId)
{
    HashGuid::InitInternTable();
    const std::vector<std::string> shared = MakeTexts("HashGuidConcurrency.Shared.", kSharedTexts);
    std::vector<std::vector<HashGuid>> sharedIds(kThreads, std::vector<HashGuid>(kSharedTexts));
    std::vector<std::vector<HashGuid>> ownIds(kThreads, std::vector<HashGuid>(kOwnTexts));
    // Counted atomically in the threads and checked once after the join.
    std::atomic<int> wrongTexts{0};

    RunTogether(kThreads, [&](int t) {
        // Each thread walks the shared texts from a different start, interleaving its own texts.
        for (int n = 0; n < kSharedTexts; ++n)
        {
            // Starts lie 1000 / 8 = 125 texts apart, so thread 3 begins at 375. First interns are
            // thus spread over the threads instead of one thread leading throughout.
            int i = (n + t * kSharedTexts / kThreads) % kSharedTexts;
            sharedIds[t][i] = HashGuid::InternString(shared[i]);
            if (!sharedIds[t][i].EqualsString(shared[i]))
                ++wrongTexts;
            // One text of its own after every 1000 / 200 = 5 shared ones, so new texts keep
            // arriving while others are looked up.
            if (n % (kSharedTexts / kOwnTexts) == 0)
            {
                int own = n / (kSharedTexts / kOwnTexts);
                std::string text = "HashGuidConcurrency.Own." + std::to_string(t) + "." + std::to_string(own);
                ownIds[t][own] = HashGuid::InternString(text);
                if (HashGuid::FindString(text) != ownIds[t][own])
                    ++wrongTexts;
            }
        }
    });

    EXPECT_EQ(wrongTexts.load(), 0);
    for (int i = 0; i < kSharedTexts; ++i)
    {
        EXPECT_FALSE(sharedIds[0][i].empty());
        for (int t = 1; t < kThreads; ++t)
            EXPECT_EQ(sharedIds[t][i], sharedIds[0][i]) << shared[i];
        EXPECT_EQ(HashGuid::FindString(shared[i]), sharedIds[0][i]);
    }
    for (int t = 0; t < kThreads; ++t)
        for (int own = 0; own < kOwnTexts; ++own)
            EXPECT_STREQ(ownIds[t][own].c_str(),
                         ("HashGuidConcurrency.Own." + std::to_string(t) + "." + std::to_string(own)).c_str());
}

// Finding takes no lock: finders race the interning of the very texts they look for, so each find
// either misses or sees the whole text under the id every interner gets.
TEST(HashGuidConcurrencyTest, FindsRacingTheInternsOfTheirTextsSeeWholeTextsAndTheSameIds)
{
    HashGuid::InitInternTable();
    const std::vector<std::string> texts = MakeTexts("HashGuidConcurrency.Raced.", kSharedTexts);
    std::vector<std::vector<HashGuid>> ids(kThreads, std::vector<HashGuid>(kSharedTexts));
    // Even threads intern and odd threads find, four of each.
    std::atomic<int> internersLeft{kThreads / 2};
    std::atomic<int> wrongTexts{0};

    RunTogether(kThreads, [&](int t) {
        if (t % 2 == 0)
        {
            for (int n = 0; n < kSharedTexts; ++n)
            {
                int i = (n + t * kSharedTexts / kThreads) % kSharedTexts;
                ids[t][i] = HashGuid::InternString(texts[i]);
            }
            // Lowered after the thread's last intern, so a finder that reads 0 knows that all
            // texts are in the table.
            internersLeft.fetch_sub(1);
            return;
        }
        // Sweeps until every text was found; the sweep that starts after the last interner is done
        // must find the rest.
        int missing = kSharedTexts;
        for (bool last = false; missing > 0 && !last;)
        {
            // Read before the sweep and not after it. An interner could finish behind a running
            // sweep, and reading 0 at the end would then stop with texts missed.
            last = internersLeft.load() == 0;
            for (int i = 0; i < kSharedTexts; ++i)
            {
                if (!ids[t][i].empty())
                    continue;
                ids[t][i] = HashGuid::FindString(texts[i]);
                if (ids[t][i].empty())
                    continue;
                --missing;
                if (!ids[t][i].EqualsString(texts[i]))
                    ++wrongTexts;
            }
        }
    });

    EXPECT_EQ(wrongTexts.load(), 0);
    for (int i = 0; i < kSharedTexts; ++i)
    {
        EXPECT_FALSE(ids[0][i].empty()) << texts[i];
        EXPECT_TRUE(ids[0][i].EqualsString(texts[i]));
        // Thread 0 is an interner, so its ids are the reference. A text that a finder never found
        // is still empty here and fails the comparison.
        for (int t = 1; t < kThreads; ++t)
            EXPECT_EQ(ids[t][i], ids[0][i]) << texts[i] << " on thread " << t;
    }
}

// Uses a table of its own that is still unopened, so the threads also race to open it.
TEST(HashGuidConcurrencyTest, AFreshTableOpensOnceWhenFirstInternsRace)
{
    // Declared before the table, so the memory is released after the table that works in it.
    auto buffer = std::make_unique<char[]>(kInternBufferSize);
    StringInternTable table(buffer.get());
    const std::vector<std::string> texts = MakeTexts("t", 100);
    std::vector<std::vector<uint32_t>> ids(kThreads, std::vector<uint32_t>(texts.size()));

    RunTogether(kThreads, [&](int t) {
        // The same order in each thread, so they contend for the same text at nearly the same
        // moment.
        for (size_t i = 0; i < texts.size(); ++i)
            ids[t][i] = table.Intern(texts[i].c_str(), 0);
    });

    // 100 texts and the one entry the table holds from the start, 101. A text stored twice by
    // racing threads would raise the count.
    EXPECT_EQ(table.GetTextCount(), 1u + texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
    {
        EXPECT_STREQ(table.GetText(ids[0][i]), texts[i].c_str());
        for (int t = 1; t < kThreads; ++t)
            EXPECT_EQ(ids[t][i], ids[0][i]);
    }
}
}  // namespace
}  // namespace vel
