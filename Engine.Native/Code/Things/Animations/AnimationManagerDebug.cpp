// The developer tools of the animation managers: data hot reload and the animation debug view.
#include "Code/Things/Animations/AnimationManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/BookAnimation.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/World/Camera.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <sstream>

namespace vel
{

namespace
{

// Height rises on screen by the isometric cosine.
constexpr float kDebugHeightToScreen = 0.8660254f;
constexpr float kNearCursorRadiusSquared = 100.0f * 100.0f;
constexpr int32_t kTopAnimationsRefreshCalls = 30;
constexpr float kAnimDebugWindowMinHeight = 100.0f;
constexpr float kTopNameColumnWidth = 250.0f;

std::vector<std::string> DebugFilterTerms()
{
    std::string filter = ConfigOptions::ThingDebugFilter;
    std::transform(filter.begin(), filter.end(), filter.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::vector<std::string> terms;
    std::istringstream words(filter);
    for (std::string word; std::getline(words, word, ' ');)
    {
        if (!word.empty())
            terms.push_back(word);
    }
    return terms;
}

}  // namespace

AnimationManager::NameCounts AnimationManager::sTopAnimations;
bool AnimationManager::sAutoRefreshTopAnimations = false;
int32_t AnimationManager::sTopAnimationsFrames = 0;

void AnimationManager::ReloadAnimationData(const char* path)
{
    // By index: a reload builds components, never lists or unlists an animation.
    for (size_t i = 0; i < mAnimations.size(); ++i)
        mAnimations[i]->HotLoad(path);
}

std::vector<Animation*> AnimationManager::FindNearCursor(Vector2 cursor, const Camera& camera) const
{
    const std::vector<std::string> terms = DebugFilterTerms();
    std::vector<Animation*> near;
    for (Animation* animation : mAnimations)
    {
        Vector2 point = animation->GetLocation();
        point.y -= animation->GetZLocation() * kDebugHeightToScreen;
        if (!animation->mScreenSpace)
            point = camera.WorldToScreen(point);
        const Vector2 offset = point - cursor;
        if (offset.x * offset.x + offset.y * offset.y <= kNearCursorRadiusSquared &&
            ObstacleManager::PassesDebugFilter(terms, *animation))
            near.push_back(animation);
    }
    return near;
}

void AnimationManager::RefreshTopAnimations(bool clicked)
{
    const AnimationManager* world = sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    if (world != nullptr &&
        (clicked || (sAutoRefreshTopAnimations && sTopAnimationsFrames > kTopAnimationsRefreshCalls)))
    {
        sTopAnimations = world->CountAnimationsByName();
        sTopAnimationsFrames = 0;
        return;
    }
    ++sTopAnimationsFrames;
}

void AnimationManager::DrawDebugWindow(Vector2 overlayPosition, Vector2 cursor, const Camera& camera)
{
    const AnimationManager* world = sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    if (world == nullptr)
        return;
    const auto width = static_cast<float>(ConfigOptions::X);
    const auto height = static_cast<float>(ConfigOptions::Y);
    const ImVec2 origin = ImGui::GetMainViewport()->Pos;
    ImGui::SetNextWindowPos(ImVec2(origin.x + width / 2.0f, origin.y), ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(ConfigOptions::DebugOverlayBackgroundAlpha);
    ImGui::SetNextWindowSizeConstraints(ImVec2(width / 2.0f, kAnimDebugWindowMinHeight), ImVec2(width / 2.0f, height));
    if (!ImGui::Begin("debug_display_anims", nullptr,
                      sDebugWindowFlags | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoCollapse))
    {
        ImGui::End();
        return;
    }
    ImGui::Text("Animation Count: %zu", world->mAnimations.size());
    char refresh[64];
    std::snprintf(refresh, sizeof(refresh), "Refresh Top %d Anims", kTopAnimationsShown);
    const bool clicked = ImGui::Button(refresh);
    ImGui::SameLine();
    ImGui::Checkbox("Auto Refresh", &sAutoRefreshTopAnimations);
    RefreshTopAnimations(clicked);

    ImGui::BeginChild("anims_list", ImVec2(-FLT_MIN, -FLT_MIN), false,
                      sDebugWindowFlags | ImGuiWindowFlags_HorizontalScrollbar);
    if (!sTopAnimations.empty())
    {
        ImGui::Separator();
        ImGui::Indent();
        if (ImGui::BeginTable("top_anims_list", 2))
        {
            ImGui::TableSetupColumn("name", ImGuiTableColumnFlags_WidthFixed, kTopNameColumnWidth);
            const size_t shown = std::min(sTopAnimations.size(), static_cast<size_t>(kTopAnimationsShown));
            for (size_t i = 0; i < shown; ++i)
            {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::Text("%s", sTopAnimations[i].first.c_str());
                ImGui::TableNextColumn();
                ImGui::Text("%d", sTopAnimations[i].second);
            }
            ImGui::EndTable();
        }
        ImGui::Unindent();
        ImGui::Separator();
    }
    for (const Animation* animation : world->FindNearCursor(cursor, camera))
    {
        ImGui::Text("%s", animation->GetDebugText().c_str());
        ImGui::Indent();
        ImGui::Text("Group: %s", animation->GetGroup().c_str());
        const AnimationData* record = animation->Data();
        if (record != nullptr && record->mDef.mNumFrames > 0)
            ImGui::Text("Frame: %d", animation->GetFrame());
        if ((animation->GetType() & BookAnimation::kType) == BookAnimation::kType)
        {
            const auto* book = static_cast<const BookAnimation*>(animation);
            ImGui::Text("Angle = %d", book->GetAngleIndex() + 1);
            ImGui::Text("Texture = %s%d", record != nullptr ? record->mDef.mFilePath.c_str() : "",
                        book->GetFrameIndex());
        }
        ImGui::Unindent();
        ImGui::Separator();
    }
    ImGui::EndChild();
    ImGui::End();
}

}  // namespace vel
