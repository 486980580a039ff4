/*
 * Draws the panel for one thing, reading its values afresh on each call. DrawThingDebugInfo opens
 * the window and table, the row helpers format numbers into stack buffers and pass them to Row,
 * and the scale factors follow below the table. The thing is only read; the caller's state
 * receives the open flag of the scale section.
 */
#include "Code/Debug/ThingDebugInfo.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Thing.h"

#include <imgui.h>

#include <cstdio>

namespace vel
{
namespace
{
// 180 divided by pi: an angle of 1.570796 is shown as about 90.
constexpr double kDegreesPerRadian = 57.29577951308232;

// A row of the table: the label, then the value shown as plain text.
void Row(const char* label, const char* value)
{
    // Fills exactly two columns, the count given to BeginTable, so it may only run between
    // BeginTable and EndTable.
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(label);
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(value);
}

void FloatRow(const char* label, float value)
{
    // The longest finite float takes 47 characters with "%f" (sign, 39 digits, point, 6 decimals),
    // so 64 bytes hold it.
    char text[64];
    snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    Row(label, text);
}

void IntRow(const char* label, int32_t value)
{
    char text[16];
    snprintf(text, sizeof(text), "%d", value);
    Row(label, text);
}

void ObstacleRows(const Obstacle& obstacle)
{
    const GameDataSourceLocation source = GameDataManager::GetSourceLocation(obstacle.mData);
    if (!source.file.empty())
    {
        // snprintf cuts the text at 511 characters, so an overlong path loses its end and the line
        // number first.
        char text[512];
        snprintf(text, sizeof(text), "%s:%d", source.file.c_str(), source.line);
        Row("Definition", text);
    }
    if (obstacle.mParentHandle == Obstacle::kInvalidHandle)
        return;
    // The handle is resolved on every draw; without a manager, or when the handle yields no
    // obstacle, the row is left out.
    ObstacleManager* manager = ObstacleManager::Instance();
    const Obstacle* parent = manager != nullptr ? manager->GetObstacle(obstacle.mParentHandle) : nullptr;
    if (parent != nullptr)
        IntRow("Parent", parent->mId);
}

void ScaleLine(const char* format, float factor)
{
    // An exact comparison: a factor of 1 changes nothing and is hidden, while one a single step
    // above 1 still appears, printed as 1.000000. Each format must hold one %f.
    if (factor != 1.0f)
        ImGui::Text(format, static_cast<double>(factor));
}
}  // namespace

const char* GetSortModeName(SortMode mode)
{
    switch (mode)
    {
    case SortMode::Isometric:
        return "Isometric";
    case SortMode::FromParent:
        return "FromParent";
    case SortMode::Id:
        return "Id";
    case SortMode::Secondary:
        return "Secondary";
    }
    // Reached by a value outside the named modes; the switch has no default, so a compiler can
    // warn when a new mode lacks a case.
    return "UnkownMode";
}

void DrawThingDebugInfo(ThingDebugInfoState& state, const Thing& thing)
{
    ImGui::PushID(&thing);
    if (ImGui::Begin("Editor: Debug Info", nullptr, ImGuiWindowFlags_NoFocusOnAppearing))
    {
        ScaleDebugWindowToMonitor();
        if (ImGui::BeginTable("MainData", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders))
        {
            Row("Name", thing.GetName().c_str());
            IntRow("Id", thing.mId);
            Row("DrawGroup", thing.GetGroup().c_str());
            Row("SortMode", GetSortModeName(thing.mSortMode));
            const Vector2 location = thing.GetLocation();
            FloatRow("X", location.x);
            FloatRow("Y", location.y);
            FloatRow("Z", thing.GetZLocation());
            FloatRow("Tallness", thing.mTallness);
            const BodyComponent* body = thing.mBody;
            // A thing without a body shows angle 0 and "no | no" for its flips.
            const float angle = body != nullptr ? body->GetAngle() : 0.0f;
            FloatRow("Angle", static_cast<float>(static_cast<double>(angle) * kDegreesPerRadian));
            const bool flippedH = body != nullptr && body->IsFlippedHorizontally();
            const bool flippedV = body != nullptr && body->IsFlippedVertically();
            char flips[16];
            snprintf(flips, sizeof(flips), "%s | %s", flippedH ? "yes" : "no", flippedV ? "yes" : "no");
            Row("Flipped H | V", flips);
            if (const Obstacle* obstacle = cast<const Obstacle>(&thing))
                ObstacleRows(*obstacle);
            ImGui::EndTable();
        }
        // ImGui itself remembers whether the header is open; the state only receives the answer,
        // and keeps its last value while Begin returns false.
        state.mScaleInfoOpen = ImGui::CollapsingHeader("Scale Info");
        if (state.mScaleInfoOpen)
        {
            const Thing::ScaleInfo scale = thing.GetScaleInfo();
            ScaleLine("Thing Data: %f", scale.mBodyScale);
            ScaleLine("Map Thing: %f", scale.mMapScale);
            ScaleLine("Anim Scale: %f", scale.mAnimationBodyScale);
            ScaleLine("Lua Scale: %f", scale.mTransition);
            ScaleLine("Draw Scale: %f", scale.mAnimationScale);
        }
    }
    // ImGui requires End whatever Begin returned, unlike EndTable, which belongs only to a
    // BeginTable that returned true. PopID comes last because PushID ran before Begin.
    ImGui::End();
    ImGui::PopID();
}

}  // namespace vel
