// Render meshes built on several threads at once: each thread places its per-frame meshes in
// blocks of its own, and no two meshes share an entry.
#include "Code/Rendering/RenderMesh.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
struct Placed
{
    const void* mFirst;
    const void* mEnd;
};

TEST(RenderMeshConcurrencyTest, ThreadsPlaceFrameMeshesInDisjointEntriesAndAResetStartsOver)
{
    constexpr int kThreads = 4;
    constexpr int kMeshes = 3000;
    RenderMesh::ResetArenaCounters(false);
    RenderMesh first;
    RenderMeshVertex* base = RenderMesh::AllocVertices(first, 1);
    ASSERT_NE(base, nullptr);
    RenderMesh::ResetArenaCounters(false);

    std::vector<std::vector<Placed>> placed(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&placed, t] {
            for (int i = 0; i < kMeshes; ++i)
            {
                RenderMesh mesh;
                const uint32_t vertices = 1 + static_cast<uint32_t>((i + t) % 7);
                const uint32_t indices = 3 * vertices;
                RenderMeshVertex* v = RenderMesh::AllocVertices(mesh, vertices);
                uint16_t* x = RenderMesh::AllocIndices(mesh, indices);
                ASSERT_NE(v, nullptr);
                ASSERT_NE(x, nullptr);
                placed[t].push_back({v, v + vertices});
                placed[t].push_back({x, x + indices});
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    std::vector<Placed> all;
    for (const std::vector<Placed>& ranges : placed)
        all.insert(all.end(), ranges.begin(), ranges.end());
    std::sort(all.begin(), all.end(), [](const Placed& a, const Placed& b) { return a.mFirst < b.mFirst; });
    for (size_t i = 1; i < all.size(); ++i)
        ASSERT_LE(all[i - 1].mEnd, all[i].mFirst) << i;

    // A reset leaves this thread's block stale: its next mesh starts the slot again.
    RenderMesh::ResetArenaCounters(false);
    RenderMesh again;
    EXPECT_EQ(RenderMesh::AllocVertices(again, 1), base);
    RenderMesh::ResetArenaCounters(false);
}

}  // namespace
}  // namespace vel
