// The "Debug Sort" and "Debug Draw Bounds" developer panels: the chosen map group's drawables
// handed to the sort debugger with the figures of the group's scene graph, and the bounds of its
// things, lights and animations outlined on the screen.
#include "Code/App.h"
#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugFunctions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugSort.h"
#include "Code/Debug/DebugText.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/IsometricSceneGraph.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Light.h"
#include "Code/Things/Systems/SortScoreSystem.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Code/World/WorldDebug.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace vel
{

namespace DebugFunctions
{
bool IsDrawSortingIssuesOpen()
{
    return sShowDebugSort;
}
}  // namespace DebugFunctions

namespace WorldDebug
{

namespace
{

constexpr uint8_t kPanelBlendState = 1;
// Manual resizing is off because BeginPanelWindow sets the window's size again on each call.
constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoResize;
constexpr Color kThingBoundsColor(0xFF00FFFFu);
constexpr Color kLightBoundsColor(0xFFFF00FFu);
constexpr Color kAnimationBoundsColor(0xFFF7B500u);
constexpr Color kToggleHoverColor(0xFF0000FFu);
// About a quarter of full opacity (64 of 255), so what lies under a filled box stays visible.
constexpr uint8_t kFillAlpha = 64;
// Side of the square centre mark before zoom scaling; the scale runs from 0.75 to 1.5, so the
// drawn side runs from 7 to 15 whole pixels.
constexpr float kCentreMarkSize = 10.0f;

// The figures of the last "Iso Only" frame with a scene graph.
float sDensity = 0.0f;
float sSortPercentage = 0.0f;

// Opens a panel window and leaves it open: the caller must call ImGui::End after its widgets, also
// when the window is collapsed, since the result of Begin is not passed on. The close button
// writes false through `open`.
void BeginPanelWindow(const char* title, Vector2 position, bool* open)
{
    const Vector2 at = GameToImGuiScreenPos(position);
    // The position applies just when the window appears, so a panel the user has dragged stays
    // where it was put.
    ImGui::SetNextWindowPos(ImVec2(at.x, at.y), ImGuiCond_Appearing, ImVec2(0.0f, 0.0f));
    // A tenth of the viewport's width; a height of zero makes ImGui fit the window to its
    // contents.
    ImGui::SetNextWindowSize(ImVec2(ImGui::GetMainViewport()->Size.x / 10.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(ConfigOptions::DebugOverlayBackgroundAlpha);
    ImGui::Begin(title, open, kPanelFlags);
}

// The combo of the visible map groups with a draw list; choosing one names it in
// DebugSortGroupName.
void GroupCombo()
{
    World* world = World::Instance();
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::SetNextItemWidth(ImGui::GetWindowWidth() - 2.0f * style.FramePadding.x - style.WindowPadding.x);
    // EndCombo may be called just when BeginCombo returned true, so a closed combo leaves here
    // without it.
    if (!ImGui::BeginCombo("##mapGroups", ConfigOptions::DebugSortGroupName.c_str()))
        return;
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    if (groups != nullptr)
    {
        for (const MapThingGroup& group : groups->GetGroups())
        {
            // A group that is hidden or has no draw list would give the panels nothing to show, so
            // it is not offered.
            if (!group.IsVisible() || world->mGroupDrawLists.count(group.GetName()) == 0)
                continue;
            const char* name = group.GetName().c_str();
            const bool current = ConfigOptions::DebugSortGroupName == name;
            if (ImGui::Selectable(name, current))
                ConfigOptions::DebugSortGroupName = name;
            // Puts the focus on the current choice when the list opens, which also scrolls a long
            // list to it.
            if (current)
                ImGui::SetItemDefaultFocus();
        }
    }
    ImGui::EndCombo();
}

// One text toggle "[X] label" of the text form; a click flips the flag.
void TextToggle(const char* label, bool& flag, Vector2& position)
{
    char text[64];
    // The text is built before the click is handled, so a flipped flag shows its new mark on the
    // next draw. Longer labels are cut: 64 bytes less the terminator and the four characters of
    // "[X] " leave 59.
    std::snprintf(text, sizeof(text), "[%c] %s", flag ? 'X' : ' ', label);
    if (DrawDebugButton(text, position, kToggleHoverColor, 1.0f))
        flag = !flag;
    // Moves the caller's position down one line, so successive toggles stack without the caller
    // counting them.
    position.y += static_cast<float>(sDebugLineHeight);
}

// A label held back until the boxes have been drawn. The name is borrowed from the drawable or its
// animation, so it must stay valid until the label loop has run.
struct BoundsLabel
{
    Vector2 mCentre;
    const char* mName = nullptr;
};

}  // namespace

float GetSortPercentage(uint64_t sorts, uint64_t updates)
{
    if (updates == 0)
        return 0.0f;
    // The result is a rate and is not capped at 100: 3 sorts in 200 updates give 1.5, while 5
    // sorts in 4 updates give 125.
    return static_cast<float>(sorts) * 100.0f / static_cast<float>(updates);
}

// Appends to `out` without clearing it. A true result says that the chosen group exists, not that
// anything was added: its groups may be hidden or have empty lists.
bool CollectDebugGroupComponents(std::vector<IRenderComponent*>& out)
{
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    const MapThingGroup* chosen = groups != nullptr ? groups->FindGroup(ConfigOptions::DebugSortGroupName) : nullptr;
    if (chosen == nullptr)
        return false;
    const HashGuid chosenName = chosen->GetName();
    for (const MapThingGroup& group : groups->GetGroups())
    {
        if (!group.IsVisible())
            continue;
        const auto list = world->mGroupDrawLists.find(group.GetName());
        // Groups are matched by the group they draw with, not by their own name, so one choice can
        // bring in the lists of several map groups. The lists also hold animations and lights,
        // because World::AssembleDrawList appends those to each visible group's own list.
        if (list == world->mGroupDrawLists.end() || groups->GetDrawGroup(group.GetName()) != chosenName)
            continue;
        out.insert(out.end(), list->second.begin(), list->second.end());
    }
    return true;
}

Vector2 DrawDebugSortPanel(uint8_t effect, Vector2 position)
{
    Vector2 cursor = position;
    DrawManager::End();
    std::vector<IRenderComponent*> components;
    World* world = World::Instance();
    DebugSortSettings& settings = sDebugSortSettings;
    if (CollectDebugGroupComponents(components))
    {
        // A true result above means that the world, its group manager and the named group were all
        // found, so they are used here without further null checks.
        const HashGuid group = world->GetGroupManager()->FindGroupName(ConfigOptions::DebugSortGroupName);
        if (settings.mIsoOnly)
        {
            SortScoreSystem* sort = world->GetSortScoreSystem();
            // Without a sort system or a graph for this group nothing is drawn, and the two
            // figures keep their earlier values.
            if (const IsometricSceneGraph* graph = sort != nullptr ? sort->GetSceneGraph(group) : nullptr)
            {
                sDensity = graph->GetDensity();
                sSortPercentage = GetSortPercentage(graph->GetSortCount(), graph->GetUpdateCount());
                DrawDebugSortGraph(effect, components, *graph, settings);
            }
        }
        else
        {
            // This form needs no scene graph; it works from the collected components alone, in the
            // order they were gathered.
            DrawDebugSortSequence(effect, components, settings);
        }
    }

    if (ConfigOptions::UseNewDebugDisplays)
    {
        // ImGui calls are valid just inside an open frame; outside one the panel is left out, but
        // the batch is still reopened below.
        if (DebugGui2::IsFrameOpen())
        {
            BeginPanelWindow("Debug Sort", position, &sShowDebugSort);
            GroupCombo();
            // The buttons only raise a flag. ApplyGroupVisibilityRequests acts on it later, so
            // group visibility does not change in the middle of a draw that is reading it.
            if (ImGui::Button("Hide Others"))
                settings.mHideOthersRequested = true;
            if (ImGui::Button("Show Others"))
                settings.mShowOthersRequested = true;
            ImGui::Checkbox("Iso Only", &settings.mIsoOnly);
            if (settings.mIsoOnly)
            {
                // These are the last figures read from a graph, so they can belong to a group
                // chosen earlier when the current one has none.
                ImGui::Text("Density: %0.4f", static_cast<double>(sDensity));
                ImGui::Text("Sort %%: %0.2f", static_cast<double>(sSortPercentage));
            }
            ImGui::Checkbox("Mouse Over", &settings.mMouseOver);
            ImGui::Checkbox("Label", &settings.mLabel);
            // With minimum and maximum both 0, ImGui applies no limits, so the spacing can also be
            // dragged below zero.
            if (settings.mLabel)
                ImGui::DragInt("Spacing", &settings.mSpacing, 1.0f, 0, 0, "%d");
            ImGui::Checkbox("Iso Bounds", &settings.mIsoBounds);
            ImGui::Checkbox("3D Bounds", &settings.mBounds3D);
            ImGui::Checkbox("Draw Area", &settings.mDrawArea);
            ImGui::Checkbox("Full Graph", &settings.mFullGraph);
            if (ImGui::CollapsingHeader("Color Key"))
            {
                // Colours and names are paired by index, and the colours set the loop's length; a
                // relation added to one table needs its entry at the same place in the other.
                for (size_t i = 0; i < sRelationColors.size(); ++i)
                    ImGui::TextColored(ColorToImVec4(sRelationColors[i]), "%s", kSortRelationNames[i]);
            }
            ImGui::End();
        }
    }
    else
    {
        // The text form draws through its own batch, closed again before the caller's is reopened.
        // It has no group combo and no buttons for hiding or showing other groups.
        DrawManager::Begin(effect, kPanelBlendState, 0, 0);
        DrawDebugText("Debug Sorting Menu", cursor, Color(0xFFFFFFFFu), 1.0f);
        cursor.y += static_cast<float>(sDebugLineHeight);
        TextToggle("Iso Only", settings.mIsoOnly, cursor);
        TextToggle("Mouse Over", settings.mMouseOver, cursor);
        TextToggle("Label", settings.mLabel, cursor);
        TextToggle("Iso Bounds", settings.mIsoBounds, cursor);
        TextToggle("3D Bounds", settings.mBounds3D, cursor);
        TextToggle("Draw Area", settings.mDrawArea, cursor);
        TextToggle("Full Graph", settings.mFullGraph, cursor);
        // One blank line ends the menu. With the title and seven toggles the cursor has moved nine
        // line heights, so a line height of 20 returns a position 180 lower.
        cursor.y += static_cast<float>(sDebugLineHeight);
        DrawManager::End();
    }
    DrawManager::Begin(effect, kPanelBlendState, 0, 0);
    return cursor;
}

void ApplyGroupVisibilityRequests()
{
    DebugSortSettings& settings = sDebugSortSettings;
    if (!settings.mHideOthersRequested && !settings.mShowOthersRequested)
        return;
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    // Sets the visibility of every group except the named one, which keeps its state even if it is
    // hidden. If the name matches no group, all groups are changed. The list is read-only here, so
    // each group is looked up again by name to be modified.
    auto setOthers = [groups](bool visible) {
        if (groups == nullptr)
            return;
        for (const MapThingGroup& group : groups->GetGroups())
        {
            if (ConfigOptions::DebugSortGroupName != group.GetName().c_str())
                groups->GetGroup(group.GetName())->SetVisible(visible);
        }
    };
    if (settings.mHideOthersRequested)
    {
        // Cleared before the work and whether or not there is a group manager, so a request made
        // without a world is dropped instead of taking effect later.
        settings.mHideOthersRequested = false;
        setOthers(false);
    }
    // Handled after hiding, so if both requests are pending the other groups end up visible.
    if (settings.mShowOthersRequested)
    {
        settings.mShowOthersRequested = false;
        setOthers(true);
    }
}

void DrawDebugBoundsPanel(uint8_t effect, Vector2 position)
{
    std::vector<IRenderComponent*> components;
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    // Leaves before the batch is opened, so Begin and End stay paired. The settings window is
    // skipped as well.
    if (groups == nullptr || groups->FindGroup(ConfigOptions::DebugSortGroupName) == nullptr)
        return;
    DrawManager::Begin(effect, kPanelBlendState, 0, 0);
    CollectDebugGroupComponents(components);

    // One label slot per drawable from the thread's scratch memory; a heap list when it is full.
    ThreadBumpAllocator& scratch = App::GetThreadBumpAllocator();
    // Remembered so that the label memory can be given back in one step once the labels are drawn;
    // no label may be used after that rewind.
    const uint64_t mark = scratch.mOffset;
    // The extra alignment covers the worst padding the allocator may need in front of the array:
    // 100 slots of 16 bytes aligned to 8 ask for 1608 bytes.
    const uint64_t bytes = components.size() * sizeof(BoundsLabel) + alignof(BoundsLabel);
    std::vector<BoundsLabel> heapLabels;
    BoundsLabel* labels = nullptr;
    if (!components.empty() && scratch.GetCapacity() - scratch.mOffset >= bytes)
        labels =
            static_cast<BoundsLabel*>(scratch.Alloc(components.size() * sizeof(BoundsLabel), alignof(BoundsLabel)));
    // Also reached with no components; the array is then empty and is never indexed, because both
    // loops below run zero times.
    if (labels == nullptr)
    {
        heapLabels.resize(components.size());
        labels = heapLabels.data();
    }
    size_t labelCount = 0;

    const Camera& camera = Camera::Instance();
    const float zs = camera.GetZoom();
    const DebugBoundsSettings& settings = sDebugBoundsSettings;
    for (IRenderComponent* component : components)
    {
        Rectangle rect;
        Color colour;
        const char* name = nullptr;
        // Each setting is tested before its cast, so a drawable whose kind is switched off matches
        // no branch and ends at the continue.
        if (const Thing* thing = settings.mShowThings ? cast<Thing>(component) : nullptr)
        {
            rect = thing->GetVisibleRect(false);
            colour = kThingBoundsColor;
            name = thing->GetName().c_str();
        }
        else if (Light* light = settings.mShowLights ? cast<Light>(component) : nullptr)
        {
            const RectangleF bounds = light->GetDrawBounds();
            rect = Rectangle(static_cast<int32_t>(bounds.x), static_cast<int32_t>(bounds.y),
                             static_cast<int32_t>(bounds.width), static_cast<int32_t>(bounds.height));
            colour = kLightBoundsColor;
            // A light without an animation has no name; it still gets its box but no label.
            name = light->mAnim != nullptr ? light->mAnim->GetName() : nullptr;
        }
        else if (const Animation* animation = settings.mShowAnims ? cast<Animation>(component) : nullptr)
        {
            rect = animation->GetChainBounds(animation->GetLocation(), animation->GetZLocation(),
                                             animation->GetParallax());
            colour = kAnimationBoundsColor;
            name = animation->GetName();
        }
        else
        {
            continue;
        }
        // The cursor test takes a world rectangle, so it must use `rect` and not the screen
        // rectangle computed next.
        if (settings.mMouseOver && !CursorManager::IsAnyCursorOverWorldRect(rect))
            continue;
        const RectangleF q =
            camera.WorldToScreenRectF(RectangleF(static_cast<float>(rect.x), static_cast<float>(rect.y),
                                                 static_cast<float>(rect.width), static_cast<float>(rect.height)));
        if (settings.mFill)
            DrawManager::DrawRectangle(q, Color::WithAlphaByte(colour, kFillAlpha));
        // Lines get thicker as the view zooms out, within limits: zoom 1 or more gives 2, zoom 0.5
        // gives 4, and zoom 0.2 or less gives 10.
        const float t = std::clamp(2.0f / zs, 2.0f, 10.0f);
        DrawManager::DrawRectangle(RectangleF(q.x, q.y, q.width, t), colour);
        DrawManager::DrawRectangle(RectangleF(q.x, q.y, t, q.height), colour);
        // The right and bottom strips start at the far edges and so lie just outside the box,
        // while the left and top strips lie inside it.
        DrawManager::DrawRectangle(RectangleF(q.x + q.width, q.y, t, q.height), colour);
        DrawManager::DrawRectangle(RectangleF(q.x, q.y + q.height, q.width, t), colour);
        const float s = std::clamp(1.0f / zs, 0.75f, 1.5f);
        // The mark's side in pixels: zoom 1 gives 10, zoom 2 gives 7 and zoom 0.5 gives 15. It is
        // local to the loop and separate from the scratch offset that the rewind uses.
        const int32_t mark = static_cast<int32_t>(kCentreMarkSize * s);
        const Vector2 centre(q.x + q.width / 2.0f, q.y + q.height / 2.0f);
        // Whole-pixel arithmetic keeps the mark's edges on pixel boundaries: a centre at 100.6
        // with a side of 7 starts at 97 and ends at 104.
        DrawManager::DrawRectangle(RectangleF(static_cast<float>(static_cast<int32_t>(centre.x) - mark / 2),
                                              static_cast<float>(static_cast<int32_t>(centre.y) - mark / 2),
                                              static_cast<float>(mark), static_cast<float>(mark)),
                                   colour);
        // A component adds at most one label and there is a slot for each component, so the index
        // needs no check.
        if (settings.mShowLabels && name != nullptr && name[0] != '\0')
            labels[labelCount++] = BoundsLabel{centre, name};
    }
    // A separate pass after all boxes, so a later box is not drawn after an earlier label.
    for (size_t i = 0; i < labelCount; ++i)
    {
        Vector2 size;
        DrawManager::DrawDebugString(size, labels[i].mName, labels[i].mCentre, Color(0xFFFFFFFFu), 2);
    }
    DrawManager::End();
    scratch.Rewind(mark);

    if (!DebugGui2::IsFrameOpen())
        return;
    // The close button clears the DebugDrawBounds option itself.
    BeginPanelWindow("Debug Draw Bounds", position, &ConfigOptions::DebugDrawBounds);
    GroupCombo();
    // The same settings object the loop above has already read, so a change made here shows in the
    // next draw.
    DebugBoundsSettings& edit = sDebugBoundsSettings;
    ImGui::Checkbox("Mouse Over", &edit.mMouseOver);
    ImGui::Checkbox("Show Labels", &edit.mShowLabels);
    ImGui::Checkbox("Fill", &edit.mFill);
    ImGui::Checkbox("Show Things", &edit.mShowThings);
    ImGui::Checkbox("Show Lights", &edit.mShowLights);
    ImGui::Checkbox("Show Anims", &edit.mShowAnims);
    ImGui::End();
}

}  // namespace WorldDebug
}  // namespace vel
