// A font measured on the main thread while the render thread draws with it: each missing
// character is reported once, whichever thread meets it first, and nothing races
// (ThreadSanitizer).
#include "Code/Rendering/BatchState.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/SpriteFont.h"
#include "Support/AssertRecorder.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{

TEST(SpriteFontConcurrencyTest, MeasuringAndDrawingReportEachMissingCharacterOnce)
{
    RenderCommands::CreateSyncObjects();
    RenderCommands::Initialize(test::SmallRingCapacities());
    Texture2D texture;
    texture.mPoolIndex = 0;
    texture.mWidth = 64;
    texture.mHeight = 64;
    SpriteFont font;
    font.Init(&texture, {Rectangle(0, 0, 10, 20)}, {Rectangle(0, 0, 10, 20)}, {'A'}, 20, 1.0f,
              {Vector3(0.0f, 10.0f, 0.0f)}, 0, 20, "Shared");
    // Three different characters are missing here: Z, which occurs in two texts, U+4E2D and Q.
    const std::vector<std::string> texts = {"Z", "AZ\xE4\xB8\xAD", "QA"};
    constexpr int kRounds = 300;
    test::AssertRecorder asserts;

    std::thread render([&] {
        TextDrawable drawable;
        for (int round = 0; round < kRounds; ++round)
        {
            drawable.mText = texts[round % texts.size()];
            const uint32_t free = RenderCommands::GetFreeRenderMeshCount();
            font.Draw(drawable);
            // The batch forgets its meshes before they return to the pool. Without this clean-up
            // in each round, 300 rounds would use up the small ring's meshes.
            gBatchState.mMeshCount = 0;
            RenderCommands::RestoreRenderMeshes(free);
            RenderMesh::ResetArenaCounters(false);
        }
    });
    for (int round = 0; round < kRounds; ++round)
        font.MeasureString(texts[(round + 1) % texts.size()]);
    render.join();

    // Both threads meet each missing character at least a hundred times, yet three reports remain.
    // The count is read after the join, when no more can arrive.
    EXPECT_EQ(asserts.Count(), 3u);
    EXPECT_TRUE(asserts.Saw("missing character U+005A"));
    EXPECT_TRUE(asserts.Saw("missing character U+4E2D"));
    EXPECT_TRUE(asserts.Saw("missing character U+0051"));
    font.mTexture = nullptr;
    gBatchState = BatchState();
    RenderCommands::Exit();
}

}  // namespace
}  // namespace vel
