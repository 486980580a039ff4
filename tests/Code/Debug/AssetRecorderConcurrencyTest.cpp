/*
 * Lets four threads record the same 200 names at once and checks that none is lost, then that
 * stopping the recorder forgets them and keeps it from taking new ones. The names are made before
 * the threads start, so the threads share the vector for reading only.
 */
#include "Code/Debug/AssetRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
TEST(AssetRecorderConcurrencyTest, LoadersRecordFromManyThreads)
{
    constexpr int kThreads = 4;
    constexpr int kNames = 200;
    std::vector<HashGuid> names;
    for (int i = 0; i < kNames; ++i)
        names.push_back(HashGuid::InternString("Texture" + std::to_string(i)));

    AssetRecorder::Start();
    std::vector<std::thread> loaders;
    for (int t = 0; t < kThreads; ++t)
    {
        loaders.emplace_back([&names, t] {
            for (int i = 0; i < kNames; ++i)
            {
                AssetRecorder::RecordUse(AssetCategory::Texture2D, names[static_cast<size_t>(i)]);
                // With t from 0 to 3 each thread also fills the category of its own number, next
                // to the one they all compete for. GrannyAnimation is expected to be among those
                // four.
                AssetRecorder::RecordUse(static_cast<AssetCategory>(t), names[static_cast<size_t>(i)]);
            }
        });
    }
    // All threads must have finished before the lookups, or a name could be missing merely because
    // it was not recorded yet.
    for (std::thread& loader : loaders)
        loader.join();

    for (int i = 0; i < kNames; ++i)
    {
        EXPECT_TRUE(AssetRecorder::WasUsed(AssetCategory::Texture2D, names[static_cast<size_t>(i)])) << i;
        EXPECT_TRUE(AssetRecorder::WasUsed(AssetCategory::GrannyAnimation, names[static_cast<size_t>(i)])) << i;
    }
    AssetRecorder::Stop();
    EXPECT_FALSE(AssetRecorder::WasUsed(AssetCategory::Texture2D, names[0]));
    AssetRecorder::RecordUse(AssetCategory::Texture2D, names[0]);
    EXPECT_FALSE(AssetRecorder::WasUsed(AssetCategory::Texture2D, names[0])) << "nothing is kept while off";
}
}  // namespace
}  // namespace vel
