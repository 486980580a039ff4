// The curve editor: the sampled curve value at and beyond its ends, the presets, the tie between
// coincident control points, and one frame of the widget without input.
#include "Code/Debug/CurveEditor.h"

#include "Support/ImGuiCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

TEST(CurveEditorTest, TheValueIsTheSampleBelowTClampedToTheCurve)
{
    const float linear[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const float inExpo[4] = {0.95f, 0.05f, 0.795f, 0.035f};
    struct Case
    {
        float mT;
        const float (*mP)[4];
        float mValue;
    };
    const Case cases[] = {
        {0.5f, &linear, 0.5f},      {-1.0f, &linear, 0.0f}, {2.0f, &linear, 1.0f},
        {0.5f, &inExpo, 0.156875f}, {-1.0f, &inExpo, 0.0f}, {2.0f, &inExpo, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BezierValue(c.mT, *c.mP), c.mValue, 5e-7f) << c.mT;
    // No interpolation: every t within one 256th step reads the same sample.
    EXPECT_EQ(BezierValue(0.5f, inExpo), BezierValue(0.5f + 0.5f / 256.0f, inExpo));
    EXPECT_NE(BezierValue(0.5f, inExpo), BezierValue(0.5f + 1.0f / 256.0f, inExpo));
}

TEST(CurveEditorTest, ThePresetsRunInMenuOrder)
{
    EXPECT_STREQ(kBezierPresets[0].mName, "Linear");
    EXPECT_STREQ(kBezierPresets[8].mName, "In Back");
    EXPECT_FLOAT_EQ(kBezierPresets[8].mValues[1], -0.28f);
    EXPECT_STREQ(kBezierPresets[19].mName, "InOut Back");
    EXPECT_FLOAT_EQ(kBezierPresets[19].mValues[3], 1.55f);
}

TEST(CurveEditorTest, CoincidentControlPointsDragTheSecond)
{
    const Vector2 point(100.0f, 100.0f);
    EXPECT_EQ(NearerBezierPoint(Vector2(110.0f, 90.0f), point, point), 1);
    EXPECT_EQ(NearerBezierPoint(Vector2(0.0f, 0.0f), Vector2(10.0f, 10.0f), point), 0);
    EXPECT_EQ(NearerBezierPoint(Vector2(0.0f, 0.0f), point, Vector2(10.0f, 10.0f)), 1);
}

TEST(CurveEditorTest, AFrameWithoutInputChangesNothing)
{
    test::ImGuiCapture capture;
    float value[5] = {0.95f, 0.05f, 0.795f, 0.035f, 0.0f};
    bool changed = true;
    const std::string text = capture.Frame([&] {
        ImGui::Begin("Curve");
        changed = BezierEditor("easeInExpo", value);
        ImGui::End();
    });
    EXPECT_FALSE(changed);
    EXPECT_NE(text.find("Presets"), std::string::npos) << text;
    EXPECT_NE(text.find("(Y)Progression/(X)Time"), std::string::npos) << text;
    EXPECT_FLOAT_EQ(value[0], 0.95f);
    EXPECT_FLOAT_EQ(value[4], 0.0f);
}

// Clicks the point of the editor's window (placed at the origin without a title bar) over three
// frames: hover, press, release. The value after the release.
class CurveEditorClicks
{
public:
    void Click(float (&value)[5], ImVec2 at)
    {
        ImGuiIO& io = ImGui::GetIO();
        for (int frame = 0; frame < 3; ++frame)
        {
            io.MousePos = at;
            io.MouseDown[0] = frame == 1;
            mCapture.Frame([&] { Draw(value); });
        }
    }

    // Where the arrows are: the left one at the content's start, the right one after "Presets".
    void ArrowPositions(ImVec2& left, ImVec2& right)
    {
        mCapture.Frame([&] {
            float value[5] = {};
            Draw(value);
            const ImGuiStyle& style = ImGui::GetStyle();
            const float square = ImGui::GetFrameHeight();
            const float presets = ImGui::CalcTextSize("Presets").x + style.FramePadding.x * 2.0f;
            left = ImVec2(style.WindowPadding.x + square / 2.0f, style.WindowPadding.y + square / 2.0f);
            right = ImVec2(left.x + square + style.ItemSpacing.x + presets + style.ItemSpacing.x, left.y);
        });
    }

private:
    static void Draw(float (&value)[5])
    {
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(400.0f, 500.0f));
        ImGui::Begin("Curve", nullptr, ImGuiWindowFlags_NoTitleBar);
        BezierEditor("easeInExpo", value);
        ImGui::End();
    }

    test::ImGuiCapture mCapture;
};

TEST(CurveEditorTest, TheArrowsStepThroughThePresetsAndStopAtBothEnds)
{
    CurveEditorClicks clicks;
    ImVec2 left;
    ImVec2 right;
    clicks.ArrowPositions(left, right);
    struct Case
    {
        const char* mName;
        float mPreset;
        bool mRight;
        float mExpected;
    };
    const Case cases[] = {
        {"left at the first preset", 0.0f, false, 0.0f},
        {"right at the last preset", 19.0f, true, 19.0f},
        {"right from the first", 0.0f, true, 1.0f},
        {"left from In Back's neighbour", 9.0f, false, 8.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        float value[5] = {0.1f, 0.2f, 0.3f, 0.4f, c.mPreset};
        clicks.Click(value, c.mRight ? right : left);
        EXPECT_EQ(value[4], c.mExpected);
        if (c.mExpected == c.mPreset)
        {
            // Nothing was applied: the control values stay as they were.
            EXPECT_FLOAT_EQ(value[0], 0.1f);
            EXPECT_FLOAT_EQ(value[3], 0.4f);
        }
        else
        {
            const BezierPreset& preset = kBezierPresets[static_cast<size_t>(c.mExpected)];
            for (int i = 0; i < 4; ++i)
                EXPECT_FLOAT_EQ(value[i], preset.mValues[i]);
        }
    }
}

}  // namespace
}  // namespace vel
