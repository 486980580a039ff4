#include "Code/Things/PolygonCollision.h"

#include "Code/Helpers/Rectangle.h"
#include "Code/Things/Polygon.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vel
{
namespace
{

struct CollisionCase
{
    Polygon mA;
    Polygon mB;
    Vector2 mVelocity;
    PolygonCollisionResult mExpected;
};

// Pairs apart, touching, overlapping and moving, scattered over the map so that their pair keys
// spread over the cache. None of them has a tie between axes, so the answer does not depend on
// where the cached walk starts.
std::vector<CollisionCase> MakeCases()
{
    std::vector<CollisionCase> cases;
    for (int32_t i = 0; i < 64; ++i)
    {
        const int32_t x = 100 + (i * 37) % 900;
        const int32_t y = 100 + (i * 53) % 700;
        const Polygon a = Polygon::FromRect(Rectangle(x, y, 20, 10));
        cases.push_back({a, Polygon::FromRect(Rectangle(x + 30, y, 20, 10)), Vector2(), {}});
        cases.push_back({a, Polygon::FromRect(Rectangle(x + 30, y, 20, 10)), Vector2(15, 0), {}});
        cases.push_back({a, Polygon::FromRect(Rectangle(x + 15, y + 2, 20, 10)), Vector2(), {}});
        cases.push_back({a, Polygon::FromRect(Rectangle(x, y + 30, 20, 10)), Vector2(0, -5), {}});
    }
    ResetSeparatingAxisCache();
    for (CollisionCase& c : cases)
        c.mExpected = ComputePolygonCollisionUncached(c.mA, c.mB, c.mVelocity);
    return cases;
}

// Collision tests run on several threads at once, sharing the separating-axis cache: every answer
// is the one a single thread gets.
TEST(PolygonCollisionConcurrencyTest, TestsOnSeveralThreadsShareTheAxisCache)
{
    const std::vector<CollisionCase> cases = MakeCases();
    constexpr int kThreads = 4;
    constexpr int kRounds = 50;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&cases, &mismatches, t] {
            for (int round = 0; round < kRounds; ++round)
            {
                for (size_t i = 0; i < cases.size(); ++i)
                {
                    const CollisionCase& c = cases[(i + static_cast<size_t>(t) * 17) % cases.size()];
                    const PolygonCollisionResult result = PolygonCollision(c.mA, c.mB, c.mVelocity, "");
                    if (result.mIntersect != c.mExpected.mIntersect ||
                        result.mWillIntersect != c.mExpected.mWillIntersect ||
                        result.mMinimumTranslationVector != c.mExpected.mMinimumTranslationVector)
                        mismatches.fetch_add(1);
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    ResetSeparatingAxisCache();
}

}  // namespace
}  // namespace vel
