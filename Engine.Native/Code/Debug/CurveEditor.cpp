/*
 * Evaluates cubic Bezier easing curves from tables of weights and draws an ImGui widget to edit
 * them. The end points are fixed at (0, 0) and (1, 1); the caller's array holds the two inner
 * points as x, y pairs, then the index of the preset last applied. Each frame the widget runs the
 * preset buttons, the sliders and the mouse drag in turn, all on that array, and then draws the
 * curve from the result. The same table function serves the drawing and the single value lookup,
 * at different step counts.
 */
#include "Code/Debug/CurveEditor.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vel
{

// The position in this table is what the fifth element of an edited value stores, so reordering
// the rows changes which preset a stored index means. Some heights lie outside 0 to 1, as -0.28 in
// "In Back" and 1.55 in "InOut Back".
const std::array<BezierPreset, kBezierPresetCount> kBezierPresets{{
    {"Linear", {0.000f, 0.000f, 1.000f, 1.000f}},      {"In Sine", {0.470f, 0.000f, 0.745f, 0.715f}},
    {"In Quad", {0.550f, 0.085f, 0.680f, 0.530f}},     {"In Cubic", {0.550f, 0.055f, 0.675f, 0.190f}},
    {"In Quart", {0.895f, 0.030f, 0.685f, 0.220f}},    {"In Quint", {0.755f, 0.050f, 0.855f, 0.060f}},
    {"In Expo", {0.950f, 0.050f, 0.795f, 0.035f}},     {"In Circ", {0.600f, 0.040f, 0.980f, 0.335f}},
    {"In Back", {0.600f, -0.280f, 0.735f, 0.045f}},    {"Out Sine", {0.390f, 0.575f, 0.565f, 1.000f}},
    {"Out Quad", {0.250f, 0.460f, 0.450f, 0.940f}},    {"Out Cubic", {0.215f, 0.610f, 0.355f, 1.000f}},
    {"Out Quart", {0.165f, 0.840f, 0.440f, 1.000f}},   {"Out Quint", {0.230f, 1.000f, 0.320f, 1.000f}},
    {"Out Expo", {0.190f, 1.000f, 0.220f, 1.000f}},    {"Out Back", {0.175f, 0.885f, 0.320f, 1.275f}},
    {"InOut Sine", {0.445f, 0.050f, 0.550f, 0.950f}},  {"InOut Quad", {0.455f, 0.030f, 0.515f, 0.955f}},
    {"InOut Cubic", {0.645f, 0.045f, 0.355f, 1.000f}}, {"InOut Back", {0.680f, -0.550f, 0.265f, 1.550f}},
}};

namespace
{

constexpr int32_t kValueSteps = 256;
constexpr int32_t kCurveSteps = 128;
constexpr float kCanvasSize = 256.0f;
constexpr float kCanvasIndent = 16.0f;
// Compared with a squared distance, which spares the square root: a point can be grabbed from less
// than 32 pixels away.
constexpr float kGrabDistanceSquared = 32.0f * 32.0f;
constexpr float kCurveThickness = 4.0f;
constexpr float kKnobRadius = 8.0f;
constexpr float kKnobInnerRadius = 6.0f;

// The weights of the four control points at one step, which add up to 1. Halfway along the curve
// they are 0.125, 0.375, 0.375 and 0.125.
struct BernsteinRow
{
    float mC[4];
};

// Returns steps + 1 rows, both ends included. The two tables in regular use are built on the first
// call, whatever step count it asks for, and shared from then on.
const std::vector<BernsteinRow>& Bernstein(int32_t steps)
{
    static const auto make = [](int32_t n) {
        std::vector<BernsteinRow> rows(static_cast<size_t>(n) + 1);
        for (int32_t i = 0; i <= n; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            const float u = 1.0f - t;
            rows[static_cast<size_t>(i)] = BernsteinRow{{u * u * u, 3.0f * u * u * t, 3.0f * u * t * t, t * t * t}};
        }
        return rows;
    };
    static const std::vector<BernsteinRow> kValueTable = make(kValueSteps);
    static const std::vector<BernsteinRow> kCurveTable = make(kCurveSteps);
    if (steps == kValueSteps)
        return kValueTable;
    if (steps == kCurveSteps)
        return kCurveTable;
    // Other step counts are not used by the widget; they are made on every call.
    static thread_local std::vector<BernsteinRow> sOther;
    // At least one step, since the row maker divides by the count. The reference returned lasts
    // only until the next call with an unusual count on the same thread, which refills this
    // vector.
    sOther = make(std::max(steps, 1));
    return sOther;
}

// The index must lie within the table, as nothing is checked here; the arrows test it before
// calling, and the menu takes it from its own loop.
void ApplyPreset(float (&value)[5], int32_t index)
{
    value[4] = static_cast<float>(index);
    for (int32_t i = 0; i < 4; ++i)
        value[i] = kBezierPresets[static_cast<size_t>(index)].mValues[i];
}

void PresetSelector(float (&value)[5])
{
    const int32_t current = static_cast<int32_t>(value[4]);
    // The button stands first in the condition so that it is drawn on every frame; with the range
    // test first, the arrow would vanish at preset 0.
    if (ImGui::ArrowButton("##lt", ImGuiDir_Left) && current - 1 >= 0)
        ApplyPreset(value, current - 1);
    ImGui::SameLine();
    if (ImGui::Button("Presets"))
        ImGui::OpenPopup("!Presets");
    // EndPopup belongs inside the branch: ImGui wants it only when BeginPopup returned true.
    if (ImGui::BeginPopup("!Presets"))
    {
        for (int32_t i = 0; i < kBezierPresetCount; ++i)
        {
            if (i == 1 || i == 9 || i == 17)
                ImGui::Separator();
            if (ImGui::MenuItem(kBezierPresets[static_cast<size_t>(i)].mName, nullptr, i == current))
                ApplyPreset(value, i);
        }
        ImGui::EndPopup();
    }
    ImGui::SameLine();
    if (ImGui::ArrowButton("##rt", ImGuiDir_Right) && current + 1 < kBezierPresetCount)
        ApplyPreset(value, current + 1);
}

}  // namespace

// The caller provides room for steps + 1 points. The first is q[0] and the last q[3], where the
// other weights are zero.
void BezierTable(int32_t steps, const Vector2 (&q)[4], Vector2* out)
{
    const std::vector<BernsteinRow>& rows = Bernstein(steps);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const float* c = rows[i].mC;
        out[i] = Vector2(c[0] * q[0].x + c[1] * q[1].x + c[2] * q[2].x + c[3] * q[3].x,
                         c[0] * q[0].y + c[1] * q[1].y + c[2] * q[2].y + c[3] * q[3].y);
    }
}

float BezierValue(float t, const float (&p)[4])
{
    const Vector2 q[4] = {Vector2(0.0f, 0.0f), Vector2(p[0], p[1]), Vector2(p[2], p[3]), Vector2(1.0f, 1.0f)};
    Vector2 points[kValueSteps + 1];
    BezierTable(kValueSteps, q, points);
    // Here t is the curve's parameter, rounded down to one of 256 steps: 0.5 reads entry 128, and
    // 0.503 does too. The clamp keeps the index within the array, and t = 1 reads entry 256, which
    // is why the array has one entry more than the steps.
    const int32_t index = static_cast<int32_t>(std::floor(std::clamp(t, 0.0f, 1.0f) * kValueSteps));
    return points[index].y;
}

// Compares squared distances, which order the same as the distances; at equal distance the second
// point wins, so two points lying together give 1.
int32_t NearerBezierPoint(Vector2 mouse, Vector2 p1, Vector2 p2)
{
    const float d1 = (mouse.x - p1.x) * (mouse.x - p1.x) + (mouse.y - p1.y) * (mouse.y - p1.y);
    const float d2 = (mouse.x - p2.x) * (mouse.x - p2.x) + (mouse.y - p2.y) * (mouse.y - p2.y);
    return d1 < d2 ? 0 : 1;
}

bool BezierEditor(const char* label, float (&value)[5])
{
    // The buttons and the popup inside have fixed names; the label on the ID stack keeps several
    // editors in one window from sharing them.
    ImGui::PushID(label);
    PresetSelector(value);
    ImGui::PopID();

    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems)
        return false;
    // Covers the four coordinates only and leaves the preset index in value[4] alone.
    bool changed = ImGui::SliderFloat4(label, value, 0.0f, 1.0f, "%.3f");
    ImGui::Dummy(ImVec2(0.0f, 3.0f));
    ImGui::Text("(Y)Progression/(X)Time");

    const ImGuiStyle& style = ImGui::GetStyle();
    const ImGuiID id = window->GetID(label);
    const ImVec2 cursor = window->DC.CursorPos;
    const ImRect canvas(ImVec2(cursor.x + kCanvasIndent, cursor.y),
                        ImVec2(cursor.x + kCanvasIndent + kCanvasSize, cursor.y + kCanvasSize));
    // Reserves the canvas in the layout before it is submitted as an item. When ItemAdd reports it
    // clipped, the drawing and the drag are skipped, but a slider change made in this frame is
    // still returned.
    ImGui::ItemSize(canvas);
    if (!ImGui::ItemAdd(canvas, 0))
        return changed;
    // Reaches over the rest of the row to the right of the canvas; hovering it only makes the
    // knobs more transparent.
    const ImRect hoverArea(canvas.Min,
                           ImVec2(canvas.Min.x + ImGui::GetContentRegionAvail().x, canvas.Min.y + kCanvasSize));
    const bool hovered = ImGui::ItemHoverable(hoverArea, id);
    ImGui::RenderFrame(canvas.Min, canvas.Max, ImGui::GetColorU32(ImGuiCol_FrameBg), true, style.FrameRounding);

    ImDrawList* list = window->DrawList;
    const ImU32 gridColour = ImGui::GetColorU32(ImGuiCol_TextDisabled);
    for (int32_t i = 0; i <= 4; ++i)
    {
        const float offset = static_cast<float>(i) * kCanvasSize / 4.0f;
        list->AddLine(ImVec2(canvas.Min.x + offset, canvas.Min.y), ImVec2(canvas.Min.x + offset, canvas.Max.y),
                      gridColour, 1.0f);
        list->AddLine(ImVec2(canvas.Min.x, canvas.Min.y + offset), ImVec2(canvas.Max.x, canvas.Min.y + offset),
                      gridColour, 1.0f);
    }

    // Screen y grows downward, so the height is flipped: (0, 0) is the bottom left corner, and
    // (0.25, 0.75) lies 64 pixels right of and 64 below the top left one.
    const auto toCanvas = [&canvas](float x, float y) {
        return ImVec2(canvas.Min.x + x * kCanvasSize, canvas.Min.y + (1.0f - y) * kCanvasSize);
    };
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const ImVec2 p1 = toCanvas(value[0], value[1]);
    const ImVec2 p2 = toCanvas(value[2], value[3]);
    // Chosen afresh each frame from where the points are now, so a drag carries no state from one
    // frame to the next.
    const int32_t selected = NearerBezierPoint(Vector2(mouse.x, mouse.y), Vector2(p1.x, p1.y), Vector2(p2.x, p2.y));
    const ImVec2 chosen = selected == 0 ? p1 : p2;
    const float distance = (mouse.x - chosen.x) * (mouse.x - chosen.x) + (mouse.y - chosen.y) * (mouse.y - chosen.y);
    if (distance < kGrabDistanceSquared)
    {
        float* point = &value[selected * 2];
        ImGui::SetTooltip("(%4.3f, %4.3f)", static_cast<double>(point[0]), static_cast<double>(point[1]));
        if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) || ImGui::IsMouseDragging(ImGuiMouseButton_Left))
        {
            const ImVec2 delta = ImGui::GetIO().MouseDelta;
            // Pixels become curve units through the canvas size: moving 64 pixels right adds 0.25
            // to x, and 64 down takes 0.25 from y. The clamp also pulls in a preset height outside
            // 0 to 1 once its point is grabbed.
            point[0] = std::clamp(point[0] + delta.x / kCanvasSize, 0.0f, 1.0f);
            point[1] = std::clamp(point[1] - delta.y / kCanvasSize, 0.0f, 1.0f);
            changed = true;
        }
    }

    // Built after the drag, so the curve shows this frame's values; the knobs are placed anew
    // below for the same reason, as p1 and p2 date from before it.
    const Vector2 q[4] = {Vector2(0.0f, 0.0f), Vector2(value[0], value[1]), Vector2(value[2], value[3]),
                          Vector2(1.0f, 1.0f)};
    Vector2 curve[kCurveSteps + 1];
    BezierTable(kCurveSteps, q, curve);
    const ImU32 curveColour = ImGui::GetColorU32(ImGuiCol_PlotLines);
    for (int32_t i = 0; i < kCurveSteps; ++i)
        list->AddLine(toCanvas(curve[i].x, curve[i].y), toCanvas(curve[i + 1].x, curve[i + 1].y), curveColour,
                      kCurveThickness);
    const ImU32 textColour = ImGui::GetColorU32(ImGuiCol_Text);
    const ImVec2 knob1 = toCanvas(value[0], value[1]);
    const ImVec2 knob2 = toCanvas(value[2], value[3]);
    list->AddLine(ImVec2(canvas.Min.x, canvas.Max.y), knob1, textColour, 1.0f);
    list->AddLine(ImVec2(canvas.Max.x, canvas.Min.y), knob2, textColour, 1.0f);
    const float alpha = ImGui::IsItemActive() || hovered ? 0.5f : 1.0f;
    // A smaller disc over a larger one leaves a rim two pixels wide in the text colour.
    list->AddCircleFilled(knob1, kKnobRadius, textColour);
    list->AddCircleFilled(knob1, kKnobInnerRadius, ImGui::GetColorU32(ImVec4(1.0f, 0.0f, 0.75f, alpha)));
    list->AddCircleFilled(knob2, kKnobRadius, textColour);
    list->AddCircleFilled(knob2, kKnobInnerRadius, ImGui::GetColorU32(ImVec4(0.0f, 0.75f, 1.0f, alpha)));
    return changed;
}

void ShowBezierDemo()
{
    // Static because the widget keeps no values itself: edits must survive until the next frame's
    // call.
    static float sValue[5] = {0.95f, 0.05f, 0.795f, 0.035f, 0.0f};
    BezierEditor("easeInExpo", sValue);
}

}  // namespace vel
