// The render thread reads the model records under the read side of the model data lock while the
// main thread loads models on demand: every insertion, placeholder copy and mask change holds the
// write side, so a reader never meets a record half built or a map being rehashed.
#include "Code/DataStructures/MaskData.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/ReadWriteLock.h"
#include "Granny3DFixture.h"
#include "Support/AssertRecorder.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace vel
{
namespace
{

class Granny3DConcurrencyTest : public test::Granny3DFixture
{
};

TEST_F(Granny3DConcurrencyTest, AReaderOnTheReadSideSeesWholeRecordsWhileModelsLoad)
{
    Granny3D::Initialize();
    constexpr int kModels = 12;
    for (int i = 0; i < kModels; i += 2)
    {
        const std::string name = "Model" + std::to_string(i);
        WriteSource(name, test::TestModel(name, {{"Root", -1}, {"Tip", 0}}, {{name + "_Body"}, {name + "_Outline"}}));
    }
    std::atomic<bool> stop{false};
    std::atomic<int> passes{0};
    std::atomic<bool> broken{false};
    std::thread reader([&] {
        while (!stop.load())
        {
            ReadLockScope read(Granny3D::GetModelDataLock());
            for (const auto& [name, model] : Granny3D::GetModelData())
            {
                // A finished record has its meshes, each bound, and a bone per skeleton bone.
                for (const GrannyMeshData& mesh : model.mMeshes)
                    broken = broken || mesh.mBinding.mMeshBindingPtr == nullptr;
                broken = broken || model.mBones.size() != static_cast<size_t>(model.mBoneCount);
            }
            ++passes;
        }
    });
    ASSERT_TRUE(test::WaitFor([&] { return passes.load() > 0; }));
    test::AssertRecorder asserts;  // the odd names have no file and get the fallback
    MaskData mask;
    mask.mName = HashGuid("Upper");
    for (int i = 0; i < kModels; ++i)
    {
        const HashGuid name = HashGuid::InternString("Model" + std::to_string(i));
        Granny3D::LoadModelData(name);
        Granny3D::CreateMask(name, &mask);
    }
    const int seen = passes.load();
    ASSERT_TRUE(test::WaitFor([&] { return passes.load() > seen; }));
    stop = true;
    reader.join();
    EXPECT_FALSE(broken.load());
    EXPECT_EQ(Granny3D::GetModelData().size(), static_cast<size_t>(kModels + 1));
}

}  // namespace
}  // namespace vel
