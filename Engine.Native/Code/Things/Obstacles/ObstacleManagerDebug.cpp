// The obstacle manager's developer tools: the thing inspector of the debug display and a summary
// of a list of obstacles written to the log.
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugFilterField.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/DebugText.h"
#include "Code/Helpers/StringExtensions.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Linux/Code/Clipboard.h"
#include "Platform/Os/Log.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace vel
{

int32_t ObstacleManager::sThingIdFilter = -1;
bool ObstacleManager::sThingIdFound = false;
char ObstacleManager::sThingFilterBuffer[256] = "";

namespace
{

constexpr float kMarkerHeightFactor = 0.8660254f;
constexpr float kMarkerRadiusSquared = 50.0f * 50.0f;
constexpr float kOverlayTextScale = 0.75f;
constexpr float kOverlayPanelWidth = 960.0f;
constexpr size_t kOverlayColumns = 6;
constexpr size_t kSourceLineLength = 97;

const Color kFoundColour(0xFF00FFFFu);
const Color kTextColour(0xFFFFFFFFu);
const Color kHeaderColour(0xFFFF8C00u);
const Color kAssetNameColour(0xFF7FFFD4u);
const Color kAnimationColour(0xFFFFFF00u);
const Color kOverlayEditingColour(0xFF32CD32u);

ImVec4 ToImGui(Color colour)
{
    return ImVec4(colour.Red() / 255.0f, colour.Green() / 255.0f, colour.Blue() / 255.0f, colour.Alpha() / 255.0f);
}

// The thing is under the cursor: its marker (its location lifted by its height) within 50 pixels,
// its collision polygon around the cursor, or one of its text boxes around it.
bool IsUnderCursor(const Thing& thing, const Vector2& cursorScreen, const Vector2& cursorWorld, const Camera& camera,
                   bool polygonInWorld)
{
    Vector2 marker = thing.GetLocation();
    marker.y -= thing.GetZLocation() * kMarkerHeightFactor;
    if (!thing.mUseScreenLocation)
        marker = camera.WorldToScreen(marker);
    const float dx = marker.x - cursorScreen.x;
    const float dy = marker.y - cursorScreen.y;
    if (dx * dx + dy * dy < kMarkerRadiusSquared)
        return true;
    if (thing.mGeometry.has_value())
    {
        const Vector2 point = thing.mUseScreenLocation && !polygonInWorld ? cursorScreen : cursorWorld;
        if (Polygon::ContainsPoint(thing.mGeometry->mPoints, point))
            return true;
    }
    if (thing.mText != nullptr)
    {
        for (const Rectangle& rect : thing.mText->GetTextBoxScreenRects())
        {
            const RectangleF area(static_cast<float>(rect.x), static_cast<float>(rect.y),
                                  static_cast<float>(rect.width), static_cast<float>(rect.height));
            if (area.Contains(cursorScreen))
                return true;
        }
    }
    return false;
}

std::string JoinGroupNames(const Thing& thing)
{
    std::string text;
    for (const HashGuid& group : thing.mGroupNames)
    {
        if (!text.empty())
            text += ", ";
        text += group.c_str();
    }
    return text;
}

const std::string* FindSpawnSite(int32_t id)
{
    const auto found = ScriptAction::sSpawnCallSites.find(id);
    return found != ScriptAction::sSpawnCallSites.end() ? &found->second : nullptr;
}

// The candidates of this frame, in the order they were found.
std::vector<Thing*> FindCandidates(World& world, const Vector2& cursorScreen, const Vector2& cursorWorld,
                                   const Camera& camera)
{
    std::vector<Thing*> found;
    std::unordered_set<Thing*> seen;
    const auto add = [&](Thing* thing) {
        if (seen.insert(thing).second)
            found.push_back(thing);
    };
    const GroupManager* groups = world.GetGroupManager();
    for (const auto& [id, thing] : world.mThings)
    {
        if (thing == nullptr)
            continue;
        if (ObstacleManager::sThingIdFilter > 0 && id == ObstacleManager::sThingIdFilter)
        {
            found.clear();
            seen.clear();
            add(thing);
            ObstacleManager::sThingIdFound = true;
            break;
        }
        if (!thing->IsVisible() || (ConfigOptions::GamepadCursorControl && !thing->mUseScreenLocation))
            continue;
        // A draw group the world does not list counts as hidden.
        if (groups == nullptr || !groups->IsGroupVisible(thing->GetGroup()))
            continue;
        if (IsUnderCursor(*thing, cursorScreen, cursorWorld, camera, false))
            add(thing);
    }
    for (Projectile* projectile : ProjectileManager::GetActiveProjectiles())
    {
        if (projectile != nullptr && IsUnderCursor(*projectile, cursorScreen, cursorWorld, camera, true))
            add(projectile);
    }
    return found;
}

void DrawHeader(const Vector2& cursorScreen)
{
    ImGui::TextUnformatted("Hold ALT to change the cursor position");
    ImGui::Text("Locked Cursor Pos: { X: %.2f, Y: %.2f }", cursorScreen.x, cursorScreen.y);
    ImGui::TextUnformatted("ObjectId: ");
    ImGui::SameLine();
    const bool found = ObstacleManager::sThingIdFound;
    if (found)
        ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(kFoundColour));
    ImGui::InputInt("###thing_id_filter", &ObstacleManager::sThingIdFilter, 1, 100);
    if (found)
    {
        ImGui::PopStyleColor();
        ObstacleManager::sThingIdFound = false;
    }
    ImGui::SameLine();
    if (ImGui::Button("Reset"))
    {
        ObstacleManager::sThingIdFilter = -1;
        ObstacleManager::sThingIdFound = false;
    }
}

void DrawFilterField()
{
    DrawDebugFilterField("###things_filter", ObstacleManager::sThingFilterBuffer,
                         sizeof(ObstacleManager::sThingFilterBuffer), ConfigOptions::ThingDebugFilter);
    ImGui::Checkbox("Include MapThings", &ConfigOptions::FilterIncldueMapThings);
    ImGui::Separator();
    ImGui::Separator();
    HandleDebugFilterFocusKey();
}

void DrawThingEntry(const Thing& thing)
{
    ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(kHeaderColour));
    char header[96];
    std::snprintf(header, sizeof(header), "Id: %d, Entity: %u", thing.mId, thing.mEntity.ToWord());
    ImGui::PushID(thing.mId);
    ImGui::Selectable(header);
    ImGui::PopStyleColor();
    const Animation* animation = thing.mAnimation;
    if (ImGui::BeginPopupContextItem("#thing_context_menu"))
    {
        if (ImGui::MenuItem("Copy AssetName"))
            CopyTextToClipboard(thing.GetName().c_str());
        if (animation != nullptr && ImGui::MenuItem("Copy Animation"))
            CopyTextToClipboard(animation->GetName());
        ImGui::EndPopup();
    }
    ImGui::PopID();

    ImGui::Indent();
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ToImGui(thing.mId == ObstacleManager::sThingIdFilter ? kFoundColour : kAssetNameColour));
    ImGui::Text("AssetName: %s", thing.GetName().c_str());
    ImGui::PopStyleColor();
    if (animation != nullptr)
        ImGui::TextColored(ToImGui(kAnimationColour), "Animation: %s", animation->GetName());
    ImGui::Text("Groups: %s", JoinGroupNames(thing).c_str());
    const Vector2 location = thing.GetLocation();
    ImGui::Text("(X: %d, Y: %d, Z: %d)", static_cast<int32_t>(location.x), static_cast<int32_t>(location.y),
                static_cast<int32_t>(thing.GetZLocation()));
    if (const std::string* site = FindSpawnSite(thing.mId))
        ImGui::Text("Lua Source: %s", site->c_str());
    if (animation != nullptr)
    {
        const Color colour = animation->mBody.GetColor();
        ImGui::Text("Color: R: %d, G: %d, B: %d, A: %d", colour.Red(), colour.Green(), colour.Blue(), colour.Alpha());
        ImGui::Text("Ambient: %1.2f", animation->GetAmbient());
        if (animation->mBody.IsFlippedHorizontally())
            ImGui::TextUnformatted("FlipHorizontal: true");
        if (animation->mBody.IsFlippedVertically())
            ImGui::TextUnformatted("FlipVertical: true");
    }
    // The boxes' texts come with the text system; their place already counts in the search.
    ImGui::Unindent();
    ImGui::Separator();
}

// The lines of `text`, each at most `length` characters.
std::vector<std::string> CutLines(const std::string& text, size_t length)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size(); at += length)
        lines.push_back(text.substr(at, length));
    return lines;
}

void DrawOverlay(Vector2 origin, const std::vector<Thing*>& candidates, const std::vector<std::string>& words)
{
    const Color colour = ConfigOptions::DebugOverlayFilterEdit ? kOverlayEditingColour : kTextColour;
    const float line = GetDebugOverlayLineHeight();
    const float indent = line;
    const float column = kOverlayPanelWidth / static_cast<float>(kOverlayColumns);
    Vector2 at = origin;
    DrawDebugText("Filter: " + ConfigOptions::ThingDebugFilter, at, colour, kOverlayTextScale);
    at.y += 2.0f * line;
    for (const Thing* thing : candidates)
    {
        if (!ThingMatchesFilter(words, thing))
            continue;
        DrawDebugLabel("Type", static_cast<int32_t>(thing->GetDataType()), at, colour, kOverlayTextScale);
        DrawDebugLabel("Name", std::string(thing->GetName().c_str()), Vector2(at.x + column, at.y), colour,
                       kOverlayTextScale);
        DrawDebugLabel("Id", thing->mId, Vector2(at.x + 4.0f * column, at.y), colour, kOverlayTextScale);
        DrawDebugLabel("Entity", static_cast<int32_t>(thing->mEntity.ToWord()), Vector2(at.x + 5.0f * column, at.y),
                       colour, kOverlayTextScale);
        at.y += line;
        DrawDebugLabel("Groups", JoinGroupNames(*thing), Vector2(at.x + indent, at.y), colour, kOverlayTextScale);
        at.y += line;
        const float narrow = (kOverlayPanelWidth - indent) / static_cast<float>(kOverlayColumns);
        const Vector2 location = thing->GetLocation();
        DrawDebugLabel("X", location.x, Vector2(at.x + indent, at.y), colour, kOverlayTextScale);
        DrawDebugLabel("Y", location.y, Vector2(at.x + indent + narrow, at.y), colour, kOverlayTextScale);
        DrawDebugLabel("Z", thing->GetZLocation(), Vector2(at.x + indent + 2.0f * narrow, at.y), colour,
                       kOverlayTextScale);
        at.y += line;
        if (const std::string* site = FindSpawnSite(thing->mId))
        {
            DrawDebugText("Lua Source:", Vector2(at.x + 2.0f * indent, at.y), colour, kOverlayTextScale);
            at.y += line;
            for (const std::string& part : CutLines(*site, kSourceLineLength))
            {
                DrawDebugText(part, Vector2(at.x + 2.0f * indent, at.y), colour, kOverlayTextScale);
                at.y += line;
            }
        }
        const Animation* animation = thing->mAnimation;
        if (animation != nullptr && animation->Data() != nullptr)
        {
            DrawDebugLabel("Animation", std::string(animation->GetName()), Vector2(at.x + indent, at.y), colour,
                           kOverlayTextScale);
            at.y += line;
        }
        at.y += line;
    }
}

}  // namespace

void ObstacleManager::DrawDebugWindow(Vector2 textOrigin, const Vector2& cursorScreen, const Vector2& cursorWorld,
                                      const Camera& camera)
{
    World* world = World::Instance();
    if (world == nullptr || world->mFrameCount < 1)
        return;
    DrawHeader(cursorScreen);
    std::vector<Thing*> candidates = FindCandidates(*world, cursorScreen, cursorWorld, camera);
    const std::vector<std::string> words = StringExtensions::SplitFrom(ConfigOptions::ThingDebugFilter, " ", 0);
    if (!ConfigOptions::UseNewDebugDisplays)
    {
        DrawOverlay(textOrigin, candidates, words);
        return;
    }
    std::sort(candidates.begin(), candidates.end(), [](const Thing* a, const Thing* b) { return a->mId > b->mId; });
    DrawFilterField();
    for (const Thing* thing : candidates)
    {
        if (!ThingMatchesFilter(words, thing))
            continue;
        if (!ConfigOptions::FilterIncldueMapThings && thing->GetMapThing() != nullptr)
            continue;
        DrawThingEntry(*thing);
    }
}

void ObstacleManager::Dump(std::span<const uint32_t> handles)
{
    const ObstacleManager* manager = Instance();
    std::vector<uint32_t> live;
    live.reserve(handles.size());
    std::map<size_t, int32_t> byChildCount;
    for (const uint32_t handle : handles)
    {
        const Obstacle* obstacle = manager->GetObstacle(handle);
        if (obstacle == nullptr)
            continue;
        live.push_back(handle);
        ++byChildCount[obstacle->mChildren.size()];
    }
    VEL_RAWLOG(kLogInfo, "==== START DUMP OBSTACLES ====");
    VEL_RAWLOG(kLogInfo, "Obstacle count: %d", static_cast<int32_t>(handles.size()));
    for (const auto& [name, count] : CountByName(std::span<const uint32_t>(live)))
        VEL_RAWLOG(kLogInfo, "%s: %d", name.c_str(), static_cast<int32_t>(count));
    VEL_RAWLOG(kLogInfo, "=============================");
    for (const auto& [children, count] : byChildCount)
        VEL_RAWLOG(kLogInfo, "%d: %d", static_cast<int32_t>(children), count);
    VEL_RAWLOG(kLogInfo, "==== END DUMP OBSTACLES ====");
}

}  // namespace vel
