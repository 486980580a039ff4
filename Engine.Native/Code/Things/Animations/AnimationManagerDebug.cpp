// The developer tools of the animation managers: data hot reload and the animation debug view.
#include "Code/Things/Animations/AnimationManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/ColorGradingData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugHotLoad.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/DebugText.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/BookAnimation.h"
#include "Code/Things/Animations/DatalessAnimation.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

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
// Kept squared so that FindNearCursor can compare squared distances and needs no square root.
constexpr float kNearCursorRadiusSquared = 100.0f * 100.0f;
// Counted in calls of RefreshTopAnimations, not in seconds, so the interval follows the rate at
// which the debug view is drawn.
constexpr int32_t kTopAnimationsRefreshCalls = 30;
constexpr float kAnimDebugWindowMinHeight = 100.0f;
constexpr float kTopNameColumnWidth = 250.0f;
// A colour-grading volume made again from a changed table gets this many tries at its file.
constexpr int32_t kColorGradingReloadAttempts = 20;
// The overlay form's text.
constexpr float kOverlayTextScale = 0.75f;
constexpr Color kOverlayTextColour{0xFFFFFFFFu};
constexpr Color kOverlayRefreshHighlight{0xFFFF00FFu};
constexpr Color kOverlayCheckboxHighlight{0xFF00FF00u};

// Splits the filter into lower-case words at spaces: "Fire  Boss" gives "fire" and "boss", the
// empty word between the two spaces being dropped. An empty filter gives an empty list.
std::vector<std::string> DebugFilterTerms()
{
    std::string filter = ConfigOptions::ThingDebugFilter;
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII text.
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

// These three are static, so the overlay and the ImGui window share one list, one switch and one
// counter. The list is a snapshot: between refreshes it can name animations that are already gone.
AnimationManager::NameCounts AnimationManager::sTopAnimations;
bool AnimationManager::sAutoRefreshTopAnimations = false;
int32_t AnimationManager::sTopAnimationsFrames = 0;

void AnimationManager::ReloadAnimationData(const char* path)
{
    // By index: a reload builds components, never lists or unlists an animation.
    for (size_t i = 0; i < mAnimations.size(); ++i)
        mAnimations[i]->HotLoad(path);
}

namespace
{

// A thing is refreshed for a changed texture its main animation shows: through the animation's
// record, the thing's own Graphic, or a dataless animation's texture path.
bool ThingShowsTexture(const Thing& thing, HashGuid texture)
{
    const Animation* main = thing.mAnimation;
    if (main == nullptr)
        return false;
    if (main->Data() != nullptr && main->Data()->mDef.mFilePath == texture)
        return true;
    const ThingData* data = thing.GetData();
    if (data != nullptr && data->mDef.mGraphic == texture)
        return true;
    // A type counts as dataless when all bits of kType are set in it, and the cast relies on that
    // test having passed first.
    return (main->GetType() & DatalessAnimation::kType) == DatalessAnimation::kType &&
           static_cast<const DatalessAnimation*>(main)->mTexturePath == texture.c_str();
}

void HotLoadTexture(HashGuid texture)
{
    VEL_LOG(kLogInfo, "HotLoadTextures: BEGIN texture path '%s'", texture.c_str());
    GameAssetManager* assets = GameAssetManager::sInstance;
    // The cached texture goes before any animation reloads; a reload that ran first could pick the
    // old one up again.
    if (assets != nullptr)
        assets->RemoveTexture(texture);
    for (AnimationManager* manager : AnimationManager::sManagers)
    {
        if (manager == nullptr)
            continue;
        for (Animation* animation : manager->GetAnimations())
        {
            const AnimationData* record = animation->Data();
            // Matches by record only, so an animation without one is passed over here. If it is a
            // thing's main animation, the walk over the things below can still reach it.
            if (record == nullptr || record->mDef.mFilePath != texture)
                continue;
            VEL_LOG(kLogInfo, "Anim hotloaded: Name = '%s'", record->mName.c_str());
            animation->ReloadTexture();
        }
    }
    if (World* world = World::Instance())
    {
        for (const auto& [id, thing] : world->mThings)
        {
            if (thing == nullptr || !ThingShowsTexture(*thing, texture))
                continue;
            // Not null here, because ThingShowsTexture returns false for a thing without a main
            // animation.
            Animation* main = thing->mAnimation;
            VEL_LOG(kLogInfo, "Thing hotloaded: Anim. Name = '%s', Id = %d, Thing Name = '%s'", main->GetName(),
                    thing->mId, thing->GetName().c_str());
            main->ReloadTexture();
        }
    }
    // Only the first colour-grading record built from the changed table is made again.
    for (const ColorGradingData& grading : GameDataManager::sColorGradingData)
    {
        // The record's path is searched for inside the changed texture's path, so it may be just a
        // part of it.
        if (grading.FilePath.empty() || !texture.ContainsString(grading.FilePath))
            continue;
        if (assets != nullptr)
        {
            // The volume is stored under the record's name while its pixels come from the changed
            // file, so the removal uses mName and the reload needs both.
            assets->RemoveTexture(grading.mName);
            assets->HotloadTexture3D(grading.mName, texture, kColorGradingReloadAttempts);
        }
        break;
    }
    VEL_LOG(kLogInfo, "HotLoadTextures: END texture path '%s'", texture.c_str());
}

}  // namespace

// Meant to be called repeatedly: each call works through the textures collected so far and empties
// the list while still holding the lock, so no reported texture is lost between the walk and the
// clear.
void AnimationManager::HotLoadTextures()
{
    // Held for the whole run: textures the watcher reports meanwhile wait for the next call.
    if (!Debug::sHotLoadMutex.IsInitialised())
        return;
    MutexLock lock(Debug::sHotLoadMutex);
    for (const HashGuid& texture : Debug::sChangedTextures)
        HotLoadTexture(texture);
    Debug::sChangedTextures.clear();
}

// Returns borrowed pointers in list order, for use at once: an animation destroyed later leaves
// its pointer dangling. Distances are measured on screen, so the reach in the world changes with
// the camera's zoom.
std::vector<Animation*> AnimationManager::FindNearCursor(Vector2 cursor, const Camera& camera) const
{
    const std::vector<std::string> terms = DebugFilterTerms();
    std::vector<Animation*> near;
    for (Animation* animation : mAnimations)
    {
        Vector2 point = animation->GetLocation();
        // Screen y grows downwards, so height is subtracted: an animation 100 units up is looked
        // for about 86.6 units higher than its ground point.
        point.y -= animation->GetZLocation() * kDebugHeightToScreen;
        // A screen-space animation already has screen coordinates; sending it through the camera
        // would move it away from where it is drawn.
        if (!animation->mScreenSpace)
            point = camera.WorldToScreen(point);
        const Vector2 offset = point - cursor;
        // The edge of the circle counts as near: an offset of (60, 80) gives 3600 + 6400 = 10000
        // and passes, while (80, 80) gives 12800 and fails.
        if (offset.x * offset.x + offset.y * offset.y <= kNearCursorRadiusSquared &&
            ObstacleManager::PassesDebugFilter(terms, *animation))
            near.push_back(animation);
    }
    return near;
}

// Call once per drawn frame, after the button has been read. After a refresh the counter climbs
// from 0 to 31 over 31 calls, and the 32nd call refreshes again if the switch is on. It also
// climbs while the switch is off, so turning the switch on after a long wait refreshes at the next
// call.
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

// Needs the World manager to exist, which DrawDebugWindow tests before calling this. The text is
// laid out from top to bottom by moving one cursor, so the order of the calls is the order on
// screen.
void AnimationManager::DrawDebugOverlay(Vector2 overlayPosition, Vector2 cursorPosition, const Camera& camera)
{
    const AnimationManager* world = sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    DebugOverlayCursor cursor;
    cursor.mLineHeight = GetDebugOverlayLineHeight();
    cursor.mIndentWidth = GetDebugOverlayIndentWidth();
    cursor.mScale = kOverlayTextScale;
    cursor.mOrigin = overlayPosition;
    cursor.mPosition = overlayPosition;
    const float limit = static_cast<float>(GetDebugOverlayMaxLines()) * cursor.mLineHeight;

    DrawDebugValue("Animation Count", static_cast<uint64_t>(world->mAnimations.size()), cursor.mPosition,
                   kOverlayTextColour, cursor.mScale);
    cursor.NewLine(2);
    char refresh[64];
    std::snprintf(refresh, sizeof(refresh), "Refresh Top %d Anims", kTopAnimationsShown);
    const bool clicked = cursor.Button(refresh, kOverlayRefreshHighlight);
    cursor.Indent();
    cursor.Checkbox(sAutoRefreshTopAnimations, "Auto Refresh", kOverlayCheckboxHighlight);
    cursor.Unindent();
    cursor.NewLine();
    // Runs after the button and checkbox and before the list, so a click already shows in the
    // names drawn below in the same frame.
    RefreshTopAnimations(clicked);

    if (!sTopAnimations.empty())
    {
        cursor.NewLine();
        cursor.Indent();
        // The stored list may hold more names than are shown; since it is sorted by count, cutting
        // it here keeps the most frequent.
        const size_t shown = std::min(sTopAnimations.size(), static_cast<size_t>(kTopAnimationsShown));
        for (size_t i = 0; i < shown; ++i)
        {
            DrawDebugValue(sTopAnimations[i].first.c_str(), sTopAnimations[i].second, cursor.mPosition,
                           kOverlayTextColour, cursor.mScale);
            cursor.NewLine();
        }
        // Goes straight back to the left edge of the overlay instead of pairing Indent with an
        // Unindent.
        cursor.mPosition.x = cursor.mOrigin.x;
        cursor.NewLine();
    }
    for (const Animation* animation : world->FindNearCursor(cursorPosition, camera))
    {
        DrawDebugText(animation->GetDebugText(), cursor.mPosition, kOverlayTextColour, cursor.mScale);
        cursor.NewLine();
        cursor.Indent();
        DrawDebugLabel("Group", std::string(animation->GetGroup().c_str()), cursor.mPosition, kOverlayTextColour,
                       cursor.mScale);
        cursor.NewLine();
        cursor.mPosition.x = cursor.mOrigin.x;
        cursor.NewLine();
        // Tested after an entry is drawn, so the first nearby animation is shown even when the
        // list above has used up the room, and the last entry may run past the limit.
        if (cursor.mPosition.y >= limit)
            break;
    }
}

// Draws one of two forms of the same view, chosen by UseNewDebugDisplays, and nothing without a
// World manager. Both forms go through RefreshTopAnimations and FindNearCursor, so a change to
// either of those shows in both.
void AnimationManager::DrawDebugWindow(Vector2 overlayPosition, Vector2 cursor, const Camera& camera)
{
    const AnimationManager* world = sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    if (world == nullptr)
        return;
    if (!ConfigOptions::UseNewDebugDisplays)
    {
        DrawDebugOverlay(overlayPosition, cursor, Camera::Instance());
        return;
    }
    const auto width = static_cast<float>(ConfigOptions::X);
    const auto height = static_cast<float>(ConfigOptions::Y);
    const ImVec2 origin = ImGui::GetMainViewport()->Pos;
    ImGui::SetNextWindowPos(ImVec2(origin.x + width / 2.0f, origin.y), ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(ConfigOptions::DebugOverlayBackgroundAlpha);
    // Equal minimum and maximum widths fix the width, while the height follows the content. With X
    // = 1920 and Y = 1080 the window starts 960 from the left of the viewport, is 960 wide and
    // between 100 and 1080 high.
    ImGui::SetNextWindowSizeConstraints(ImVec2(width / 2.0f, kAnimDebugWindowMinHeight), ImVec2(width / 2.0f, height));
    if (!ImGui::Begin("debug_display_anims", nullptr,
                      sDebugWindowFlags | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoCollapse))
    {
        // ImGui wants End after every Begin, even one that returned false; leaving it out breaks
        // the window stack.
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

    // The tiny negative size makes the child fill the space left in the window. EndChild must
    // follow whatever BeginChild returns, whereas EndTable below belongs only to a BeginTable that
    // returned true.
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
                // Names are passed as arguments to "%s", so a percent sign in one is printed and
                // not read as a format.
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
        // A record without frames has no frame number worth showing, so the line is left out.
        if (record != nullptr && record->mDef.mNumFrames > 0)
            ImGui::Text("Frame: %d", animation->GetFrame());
        // The book's own getters can be reached only after this type test, which asks for all bits
        // of BookAnimation::kType.
        if ((animation->GetType() & BookAnimation::kType) == BookAnimation::kType)
        {
            const auto* book = static_cast<const BookAnimation*>(animation);
            // Shown counting from 1, so angle index 0 reads as 1.
            ImGui::Text("Angle = %d", book->GetAngleIndex() + 1);
            // Path and frame index are printed without a gap: a path ending in "Page" with frame
            // index 3 reads "Page3". Without a record just the index is left.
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
