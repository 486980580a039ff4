// The group editor window: the layer table on the left (one tree row per group with its Frozen,
// Selectable and Visible toggles, drags that nest and reorder groups, a context menu per row, the
// rename popup and the add-group controls), the details of the current selection on the right.
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ImGroupEditor.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/IntegerMix.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <imgui.h>
#include <imgui_internal.h>
#include <string>

namespace vel
{

namespace
{
constexpr const char* kPayloadType = "DND_MAPTHING_GROUP";
constexpr ImU32 kSelectedRowColor = 0xFFC28E3D;     // 0xFF3D8EC2 as ImGui's ABGR
constexpr ImU32 kHoldsSelectionColor = 0xFF20A5DA;  // 0xFFDAA520
constexpr ImU32 kPlainRowColor = 0x01000000;
constexpr ImU32 kEmptyGroupTextColor = 0xFF3DC24B;  // 0xFF4BC23D
constexpr ImU32 kDropZoneColor = 0xFF00FFFF;        // 0xFFFFFF00
constexpr ImU32 kDrawLabelColor = 0xFF20A5DA;       // 0xFFDAA520
constexpr ImU32 kLogicLabelColor = 0xFFED9564;      // 0xFF6495ED

char sNewGroupName[128] = {};
char sRenameBuffer[128] = {};
HashGuid sRenameGroup;
ImGuiID sRenamePopupId = 0;
bool sRenamePopupOpen = false;
bool sRenameConfirmed = false;
HashGuid sMapArtGroup;

void PushHeaderColors()
{
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, kPlainRowColor);
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, kPlainRowColor);
}

void PopHeaderColors()
{
    ImGui::PopStyleColor(2);
}

MapThingGroup* FindListGroup(HashGuid name)
{
    for (MapThingGroup& group : LiveEditor::sThingGroups)
        if (group.GetName() == name)
            return &group;
    return nullptr;
}

// The dragged group's name of an accepted payload. The payload is the group's name, not the list
// entry's address: a drop may reallocate the list.
bool AcceptedGroup(const ImGuiPayload* payload, HashGuid& dragged)
{
    if (payload == nullptr)
        return false;
    VEL_CHECK(payload->DataSize == static_cast<int>(sizeof(uint32_t)), "payload->DataSize == sizeof(uint32_t)",
              nullptr);
    if (payload->DataSize != static_cast<int>(sizeof(uint32_t)))
        return false;
    uint32_t id = 0;
    std::memcpy(&id, payload->Data, sizeof(id));
    dragged = HashGuid::FromId(id);
    return true;
}

bool SubtreeHolds(HashGuid root, HashGuid target, int32_t depth = 0)
{
    if (root == target)
        return true;
    MapThingGroup* group = FindListGroup(root);
    if (group == nullptr || depth > 64)
        return false;
    for (HashGuid child : group->GetChildGroups())
        if (SubtreeHolds(child, target, depth + 1))
            return true;
    return false;
}

// The menu's groups: the row's own, then with two or more rows selected every selected row's.
std::vector<HashGuid> MenuGroups(const GroupRow& row, bool multiple)
{
    std::vector<HashGuid> groups{row.mGroup->GetName()};
    if (multiple)
        for (const GroupRow* selected : ImGroupEditor::GetSelectedRows())
            if (selected->mGroup != nullptr && selected->mGroup->GetName() != groups.front())
                groups.push_back(selected->mGroup->GetName());
    return groups;
}

void SelectGroupThings(const std::vector<HashGuid>& groups)
{
    World* world = World::Instance();
    if (world == nullptr)
        return;
    for (HashGuid group : groups)
        for (Thing* thing : world->GetGroupThings(group))
        {
            const MapThing* record = thing != nullptr ? thing->GetMapThing() : nullptr;
            if (record != nullptr && record->mDef.mSelectable && !LiveEditor::IsSelected(*thing))
                LiveEditor::AddToSelection(thing);
        }
}

void RemoveIdsFromSelection(const std::vector<int32_t>& ids)
{
    for (int32_t id : ids)
    {
        auto found = std::find(LiveEditor::sSelectedIds.begin(), LiveEditor::sSelectedIds.end(), id);
        if (found != LiveEditor::sSelectedIds.end())
            LiveEditor::sSelectedIds.erase(found);
    }
    LiveEditor::QueueSendSelectionData();
}

void DeselectGroupThings(const std::vector<HashGuid>& groups)
{
    std::vector<int32_t> ids;
    LiveEditor::ForEachSelected([&](Thing& thing) {
        if (thing.IsInAnyGroup(groups))
            ids.push_back(thing.mId);
    });
    if (!ids.empty())
        RemoveIdsFromSelection(ids);
}

void ChangeSelectionGroup(HashGuid group, int32_t mode)
{
    LiveEditor::RecordSelectionChange();
    LiveEditor::ForEachSelected([&](Thing& thing) {
        MapThing* record = thing.GetMapThing();
        if (mode == 0)
            LiveEditor::SetThingGroup(thing, group);
        else if (record != nullptr)
        {
            if (mode == 1)
                record->AddGroup(group, false);
            else
                record->RemoveGroup(group);
            LiveEditor::ApplyMapThing(thing);
        }
    });
    LiveEditor::QueueSendSelectionData();
    LiveEditor::MarkUnsavedChanges();
}

void DrawDropBand(const ImRect& band, ImGuiID id, HashGuid target, bool before)
{
    if (!ImGui::BeginDragDropTargetCustom(band, id))
        return;
    const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(
        kPayloadType, before ? ImGuiDragDropFlags_AcceptNoDrawDefaultRect | ImGuiDragDropFlags_AcceptBeforeDelivery
                             : ImGuiDragDropFlags_AcceptBeforeDelivery);
    if (payload != nullptr && before)
        ImGui::GetWindowDrawList()->AddRectFilled(band.Min, band.Max, kDropZoneColor);
    HashGuid dragged;
    if (payload != nullptr && payload->IsDelivery() && AcceptedGroup(payload, dragged))
    {
        if (target.empty())
            ImGroupEditor::DropBelowLastRow(dragged);
        else if (before)
            ImGroupEditor::DropBeforeGroup(dragged, target);
        else
            ImGroupEditor::DropOntoGroup(dragged, target);
    }
    ImGui::EndDragDropTarget();
}

float RaisedTop(float top)
{
    const float pad = ImGui::GetStyle().CellPadding.y;
    const ImGuiTable* table = ImGui::GetCurrentTable();
    const int row = table != nullptr ? table->CurrentRow : 0;
    return top - (row > 0 ? pad : 0.0f) - (row > 1 ? pad : 0.0f);
}
}  // namespace

void ImGroupEditor::OpenRenamePopup(HashGuid group)
{
    sRenameGroup = group;
    sRenamePopupOpen = true;
    sRenameConfirmed = false;
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.0f, 0.0f));
    ImGui::OpenPopup(sRenamePopupId);
    std::snprintf(sRenameBuffer, sizeof(sRenameBuffer), "%s", group.c_str());
}

void ImGroupEditor::DrawRenamePopup()
{
    sRenamePopupId = ImGui::GetID("Rename Layer");
    if (!ImGui::BeginPopupModal("Rename Layer", &sRenamePopupOpen, ImGuiWindowFlags_AlwaysAutoResize))
        return;
    ImGui::InputText("###rename-layer-text-input", sRenameBuffer, sizeof(sRenameBuffer));
    const bool leftAfterEdit = ImGui::IsItemDeactivatedAfterEdit();
    if (ImGui::IsWindowAppearing())
    {
        ImGui::SetItemDefaultFocus();
        if (ImGui::IsWindowFocused() && !ImGui::IsAnyItemActive() && !ImGui::IsMouseClicked(ImGuiMouseButton_Left))
            ImGui::SetKeyboardFocusHere(0);
    }
    if (ImGui::Button("OK") || leftAfterEdit)
    {
        sRenameConfirmed = true;
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel"))
        ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void ImGroupEditor::ApplyRename()
{
    LiveEditor::RenameGroup(sRenameGroup, HashGuid(sRenameBuffer));
    sRenameConfirmed = false;
}

void ImGroupEditor::Draw()
{
    if (!mOpen)
        return;
    if (sMapArtGroup.empty())
        sMapArtGroup = HashGuid("MapArt");
    ImGui::SetNextWindowSize(ImVec2(750.0f, 810.0f + 1.5f * ImGui::GetFontSize()), ImGuiCond_FirstUseEver);
    if (ImGui::Begin(kTitle, &mOpen, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoNavInputs))
    {
        FitWindowFontScaleToMonitor();
        const float w = ImGui::GetWindowWidth() * 0.3333f;
        const float h = 1.5f * ImGui::GetFontSize();
        if (ImGui::BeginChild("###left-pane", ImVec2(std::max(w, 375.0f), -h), false))
            DrawLeftPane();
        ImGui::EndChild();
        ImGui::SameLine();
        if (ImGui::BeginChild("###right-pane", ImVec2(0.0f, -h)))
            DrawRightPane();
        ImGui::EndChild();
        ImGui::Separator();
        ImGui::Text("%u objects selected", static_cast<unsigned>(LiveEditor::sSelectedIds.size()));
    }
    ImGui::End();
}

void ImGroupEditor::DrawLeftPane()
{
    const ImGuiStyle& style = ImGui::GetStyle();
    const float frameHeight = ImGui::GetFontSize() + 2.0f * style.FramePadding.y;
    const float halfWidth = ImGui::GetContentRegionAvail().x / 2.0f;
    World* world = World::Instance();
    const bool live = world != nullptr && world->mFrameCount >= 1;
    const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersOuterH |
                                  ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_BordersOuterV |
                                  ImGuiTableFlags_NoBordersInBody | ImGuiTableFlags_ScrollY;
    const float controls = std::ceil(3.0f * (frameHeight + style.ItemSpacing.y));
    const bool table = ImGui::BeginTable("Layers Table", 4, flags, ImVec2(0.0f, -controls));
    if (table)
    {
        ImGui::TableSetupScrollFreeze(0, 1);
        ImGui::TableSetupColumn("Name", ImGuiTableColumnFlags_NoHide);
        const float toggleWidth = ImGui::GetFontSize() + style.FramePadding.y;
        ImGui::TableSetupColumn("F", ImGuiTableColumnFlags_WidthFixed, toggleWidth);
        ImGui::TableSetupColumn("S", ImGuiTableColumnFlags_WidthFixed, toggleWidth);
        ImGui::TableSetupColumn("V", ImGuiTableColumnFlags_WidthFixed, toggleWidth);
        ImGui::TableHeadersRow();
    }
    if (table && live)
    {
        DrawRenamePopup();
        RefreshRows();
        if (!ImGui::IsWindowFocused() && !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId))
            ClearSelectedRows();
        PushHeaderColors();
        std::vector<HashGuid> topLevel;
        for (auto it = LiveEditor::sThingGroups.rbegin(); it != LiveEditor::sThingGroups.rend(); ++it)
            if (it->GetParentGroup().empty())
                topLevel.push_back(it->GetName());
        for (HashGuid name : topLevel)
            DrawGroupRow(name);
        PopHeaderColors();
        if (!LiveEditor::sThingGroups.empty())
        {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            const ImGuiTable* current = ImGui::GetCurrentTable();
            const float top = RaisedTop(ImGui::GetCursorScreenPos().y);
            const float bottom = ImGui::GetCursorScreenPos().y + frameHeight;
            const ImRect zone(ImVec2(current->WorkRect.Min.x, top), ImVec2(current->WorkRect.Max.x, bottom));
            DrawDropBand(zone, ImGui::GetID("###below-last"), HashGuid(), true);
            ImGui::Dummy(ImVec2(0.0f, bottom - top + style.CellPadding.y));
        }
    }
    if (table)
        ImGui::EndTable();
    if (table && live)
    {
        if (sGroupsChanged)
            ApplyChangedGroups();
        if (sRenameConfirmed)
            ApplyRename();
    }
    if (!live)
    {
        ClearRows();
        ImGui::BeginDisabled();
    }
    ImGui::SetNextItemWidth(halfWidth);
    ImGui::InputTextWithHint("###add-group-name", "", sNewGroupName, sizeof(sNewGroupName));
    const bool leftAfterEdit = ImGui::IsItemDeactivatedAfterEdit();
    ImGui::SameLine();
    if ((ImGui::Button("Add New Group", ImVec2(halfWidth, 0.0f)) || leftAfterEdit) && sNewGroupName[0] != '\0')
    {
        const bool taken = std::any_of(
            LiveEditor::sThingGroups.begin(), LiveEditor::sThingGroups.end(),
            [](const MapThingGroup& group) { return std::strcmp(group.GetName().c_str(), sNewGroupName) == 0; });
        if (taken)
            VEL_REPORT("taken", nullptr, "Cannot add group \"%s\". Another group with that name already exists.",
                       sNewGroupName);
        else
        {
            LiveEditor::RecordThingGroupsChange();
            MarkGroupsChanged();
            LiveEditor::AddThingGroup(sNewGroupName);
            LiveEditor::MarkUnsavedChanges();
        }
        if (leftAfterEdit)
        {
            std::memset(sNewGroupName, 0, sizeof(sNewGroupName));
            ImGui::SetKeyboardFocusHere(0);
        }
    }
    const ImVec2 bulk(halfWidth, frameHeight);
    if (ImGui::Button("Selectable All", bulk))
        LiveEditor::SelectableAll();
    ImGui::SameLine();
    if (ImGui::Button("Visible All", bulk))
        LiveEditor::VisibleAll();
    if (ImGui::Button("Selectable None", bulk))
        LiveEditor::SelectableNone();
    ImGui::SameLine();
    if (ImGui::Button("Visible None", bulk))
        LiveEditor::HideAllButGroups({});
    if (!live)
        ImGui::EndDisabled();
}

void ImGroupEditor::DrawGroupRow(HashGuid name)
{
    GroupRow* row = FindRow(name);
    if (row == nullptr || row->mGroup == nullptr)
        return;
    ImGui::PushID(row);
    ImGui::TableNextRow();
    const bool selected = GetSelectedRows().count(row) != 0;
    const ImU32 background = selected               ? kSelectedRowColor
                             : row->mHoldsSelection ? kHoldsSelectionColor
                                                    : kPlainRowColor;
    ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, background);
    ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg1, background);
    const bool green = row->mNumThings == 0 && !selected;
    if (green)
        ImGui::PushStyleColor(ImGuiCol_Text, kEmptyGroupTextColor);
    ImGui::TableNextColumn();
    const ImGuiTable* table = ImGui::GetCurrentTable();
    const ImGuiStyle& style = ImGui::GetStyle();
    {
        const float rowTop = ImGui::GetCursorScreenPos().y;
        const float top = RaisedTop(rowTop);
        const ImRect band(
            ImVec2(table->WorkRect.Min.x, top),
            ImVec2(table->WorkRect.Max.x, std::min(top + style.ItemSpacing.y, rowTop + ImGui::GetFontSize())));
        DrawDropBand(band, static_cast<ImGuiID>(table->CurrentRow), name, true);
    }
    // The group's children are copied: a drop while drawing may change the list.
    const std::vector<HashGuid> children = row->mGroup->GetChildGroups();
    const ImGuiTreeNodeFlags base = ImGuiTreeNodeFlags_SpanFullWidth;
    bool open = false;
    if (children.empty())
    {
        ImGui::TreeNodeEx(name.c_str(), base | ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen);
        if (green)
            ImGui::PopStyleColor();
        DrawRowCells(*row, children.size() > 1);
    }
    else
    {
        if (!sScrollTarget.empty() && sScrollTarget != name && SubtreeHolds(name, sScrollTarget))
            ImGui::SetNextItemOpen(true);
        open = ImGui::TreeNodeEx(name.c_str(), base | ImGuiTreeNodeFlags_OpenOnArrow |
                                                   (name == sMapArtGroup ? ImGuiTreeNodeFlags_DefaultOpen : 0));
        if (green)
            ImGui::PopStyleColor();
        DrawRowCells(*row, false);
    }
    if (open)
    {
        for (HashGuid child : children)
            DrawGroupRow(child);
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        const float top = ImGui::GetCursorScreenPos().y - style.CellPadding.y;
        const ImRect band(ImVec2(table->WorkRect.Min.x + ImGui::GetCurrentWindow()->DC.Indent.x, top),
                          ImVec2(table->WorkRect.Max.x, top + style.ItemSpacing.y));
        DrawDropBand(band, static_cast<ImGuiID>(children.size() + 1), name, false);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void ImGroupEditor::DrawRowCells(GroupRow& row, bool)
{
    const HashGuid name = row.mGroup->GetName();
    if (ImGui::BeginDragDropSource())
    {
        const uint32_t id = name.GetId();
        ImGui::SetDragDropPayload(kPayloadType, &id, sizeof(id));
        ImGui::TextUnformatted(name.c_str());
        ImGui::EndDragDropSource();
    }
    if (ImGui::BeginDragDropTarget())
    {
        HashGuid dragged;
        if (AcceptedGroup(ImGui::AcceptDragDropPayload(kPayloadType), dragged))
            DropOntoGroup(dragged, name);
        ImGui::EndDragDropTarget();
    }
    bool handled = false;
    if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left) && ImGui::IsItemHovered())
    {
        OpenRenamePopup(name);
        handled = true;
    }
    if (sScrollTarget == name)
    {
        ImGui::SetScrollHereY(0.5f);
        sScrollTarget = HashGuid();
    }
    const float rowTop = ImGui::GetItemRectMin().y;
    const float rowBottom = ImGui::GetItemRectMax().y;
    bool toggleHovered = false;
    struct Toggle
    {
        const char* mLabel;
        int32_t GroupRow::*mState;
        void (*mApply)(HashGuid, bool);
    };
    static constexpr Toggle kToggles[] = {
        {"###frozen", &GroupRow::mFrozenState, &LiveEditor::SetGroupFrozen},
        {"###selectable", &GroupRow::mSelectableState, &LiveEditor::SetGroupSelectable},
        {"###visible", &GroupRow::mVisibleState, &LiveEditor::SetGroupVisible}};
    for (const Toggle& toggle : kToggles)
    {
        ImGui::TableNextColumn();
        int32_t& state = row.*toggle.mState;
        ImGui::PushID(&state);
        if (ImGui::CheckboxFlags(toggle.mLabel, &state, state == 2 ? 2 : 3))
        {
            handled = true;
            const bool value = state != 0;
            std::vector<HashGuid> targets;
            if (GetSelectedRows().count(&row) != 0)
            {
                for (const GroupRow* selected : GetSelectedRows())
                    if (selected->mGroup != nullptr)
                        targets.push_back(selected->mGroup->GetName());
            }
            else
                targets.push_back(name);
            for (HashGuid target : targets)
            {
                toggle.mApply(target, value);
                if (const MapThingGroup* group = FindListGroup(target))
                    for (HashGuid child : std::vector<HashGuid>(group->mDef.mChildGroups))
                        toggle.mApply(child, value);
            }
        }
        toggleHovered = toggleHovered || ImGui::IsItemHovered();
        ImGui::PopID();
    }
    const ImGuiTable* table = ImGui::GetCurrentTable();
    ImRect rect(ImVec2(table->WorkRect.Min.x, rowTop), ImVec2(table->WorkRect.Max.x, rowBottom));
    rect.ClipWith(table->InnerClipRect);
    const bool hovered = !toggleHovered && ImGui::IsMouseHoveringRect(rect.Min, rect.Max, false);
    const ImGuiID menuId = ImGui::GetCurrentWindow()->GetID(static_cast<int>(MixBits32(name.GetId())));
    if (ImGui::IsMouseReleased(ImGuiMouseButton_Right) && !handled && hovered &&
        ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByPopup))
    {
        RightReleaseRow(row);
        ImGui::OpenPopupEx(menuId);
    }
    DrawRowContextMenu(row, menuId);
    if (ImGui::IsWindowFocused() && hovered)
    {
        table->InnerWindow->DrawList->AddRectFilled(rect.Min, rect.Max, ImGui::GetColorU32(ImGuiCol_FrameBgHovered));
        if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !handled)
            ClickRow(row, ImGui::GetIO().KeyCtrl, ImGui::GetIO().KeyShift);
    }
}

void ImGroupEditor::DrawRowContextMenu(GroupRow& row, ImGuiID menuId)
{
    PopHeaderColors();
    const bool multiple = GetSelectedRows().size() >= 2;
    if (ImGui::BeginPopupEx(menuId, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoSavedSettings))
    {
        const std::vector<HashGuid> groups = MenuGroups(row, multiple);
        const HashGuid name = groups.front();
        if (ImGui::MenuItem("Select Objects"))
        {
            LiveEditor::ClearSelection(true);
            SelectGroupThings(groups);
        }
        if (ImGui::MenuItem("Add Objects to Selection"))
            SelectGroupThings(groups);
        if (ImGui::MenuItem("Deselect Objects"))
            DeselectGroupThings(groups);
        if (!multiple)
        {
            ImGui::Separator();
            if (ImGui::MenuItem("Rename Layer"))
            {
                ImGui::CloseCurrentPopup();
                ImGui::EndPopup();
                PushHeaderColors();
                OpenRenamePopup(name);
                return;
            }
            ImGui::Separator();
            if (ImGui::MenuItem("Assign selected objects to Draw Group"))
                ChangeSelectionGroup(name, 0);
            if (ImGui::MenuItem("Add selected objects to Logic Group"))
                ChangeSelectionGroup(name, 1);
            if (ImGui::MenuItem("Remove selected objects from Logic Group"))
                ChangeSelectionGroup(name, 2);
        }
        ImGui::Separator();
        if (ImGui::MenuItem("Hide all but selected objects"))
            LiveEditor::HideAllButGroups(groups);
        ImGui::EndPopup();
    }
    PushHeaderColors();
}

void ImGroupEditor::DrawRightPane()
{
    const float height = std::max(ImGui::GetWindowHeight(), 810.0f * ImGui::GetIO().FontGlobalScale);
    const ImGuiTableFlags flags = ImGuiTableFlags_Resizable | ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersOuterH |
                                  ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_BordersOuterV |
                                  ImGuiTableFlags_ScrollY;
    if (ImGui::CollapsingHeader("Selection Details", ImGuiTreeNodeFlags_DefaultOpen))
    {
        const float k = mParallaxIdsByName.empty() ? 1.5f : 1.0f;
        if (ImGui::BeginTable("#id-table", 3, flags | ImGuiTableFlags_Sortable, ImVec2(0.0f, height / 5.0f * k)))
        {
            ImGui::TableSetupScrollFreeze(0, 1);
            ImGui::TableSetupColumn("Name", ImGuiTableColumnFlags_NoHide);
            ImGui::TableSetupColumn("Count", ImGuiTableColumnFlags_NoHide | ImGuiTableColumnFlags_PreferSortDescending |
                                                 ImGuiTableColumnFlags_DefaultSort);
            ImGui::TableSetupColumn("Id(s)", ImGuiTableColumnFlags_NoHide | ImGuiTableColumnFlags_NoSort);
            ImGui::TableHeadersRow();
            std::vector<const IdsByName::value_type*> rows;
            rows.reserve(mIdsByName.size());
            for (const auto& entry : mIdsByName)
            {
                VEL_CHECK(!entry.second.empty(), "end > start", nullptr);
                rows.push_back(&entry);
            }
            int column = 1;
            bool ascending = false;
            if (const ImGuiTableSortSpecs* specs = ImGui::TableGetSortSpecs())
                for (int i = 0; i < specs->SpecsCount; ++i)
                    if (specs->Specs[i].ColumnIndex <= 1)
                    {
                        column = specs->Specs[i].ColumnIndex;
                        ascending = specs->Specs[i].SortDirection == ImGuiSortDirection_Ascending;
                        break;
                    }
            std::sort(rows.begin(), rows.end(), [&](const auto* a, const auto* b) {
                if (column == 0)
                {
                    const int order = std::strcmp(a->first.c_str(), b->first.c_str());
                    return ascending ? order < 0 : order > 0;
                }
                return ascending ? a->second.size() < b->second.size() : a->second.size() > b->second.size();
            });
            for (const auto* entry : rows)
                DrawSelectionRow(entry->first, entry->second, true);
            ImGui::EndTable();
        }
        if (!mParallaxIdsByName.empty() && ImGui::BeginTable("#parallax-table", 2, flags, ImVec2(0.0f, height / 5.0f)))
        {
            ImGui::TableSetupScrollFreeze(0, 1);
            ImGui::TableSetupColumn("Parallax", ImGuiTableColumnFlags_NoHide);
            ImGui::TableSetupColumn("Count", ImGuiTableColumnFlags_NoHide | ImGuiTableColumnFlags_PreferSortDescending);
            ImGui::TableHeadersRow();
            for (const auto& entry : mParallaxIdsByName)
                DrawSelectionRow(entry.first, entry.second, false);
            ImGui::EndTable();
        }
    }
    if (ImGui::BeginChild("#thingdata-properties-table", ImVec2(0.0f, -1.0f)))
    {
        World* world = World::Instance();
        Thing* thing = world != nullptr && !LiveEditor::sSelectedIds.empty()
                           ? world->GetThing(LiveEditor::sSelectedIds.front())
                           : nullptr;
        const MapThing* record = thing != nullptr ? thing->GetMapThing() : nullptr;
        if (record != nullptr && ImGui::CollapsingHeader("Group Membership", ImGuiTreeNodeFlags_DefaultOpen) &&
            ImGui::BeginTable("", 2,
                              ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersOuterH | ImGuiTableFlags_BordersInnerV |
                                  ImGuiTableFlags_BordersOuterV))
        {
            ImGui::TableSetupColumn("###label", ImGuiTableColumnFlags_WidthStretch, 0.67f);
            ImGui::TableSetupColumn("###value", ImGuiTableColumnFlags_WidthStretch, 0.33f);
            const std::vector<HashGuid> groups = record->mDef.mGroupNames;
            for (size_t i = 0; i < groups.size(); ++i)
            {
                ImGui::PushID(static_cast<int>(i));
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                if (ImGui::SmallButton("Go to"))
                    SetScrollTarget(groups[i]);
                ImGui::SameLine();
                ImGui::TextUnformatted(groups[i].c_str());
                ImGui::TableNextColumn();
                ImGui::PushStyleColor(ImGuiCol_Text, i == 0 ? kDrawLabelColor : kLogicLabelColor);
                ImGui::TextUnformatted(i == 0 ? "Draw" : "Logic");
                ImGui::PopStyleColor();
                ImGui::PopID();
            }
            ImGui::EndTable();
        }
    }
    ImGui::EndChild();
}

void ImGroupEditor::DrawSelectionRow(HashGuid name, const std::vector<int32_t>& ids, bool withIds)
{
    if (withIds)
        ImGui::PushID(static_cast<int>(name.GetId()));
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    const float rowTop = ImGui::GetCursorScreenPos().y;
    ImGui::TextUnformatted(name.c_str());
    ImGui::TableNextColumn();
    ImGui::Text("%u", static_cast<unsigned>(ids.size()));
    if (withIds)
    {
        ImGui::TableNextColumn();
        std::string text;
        char number[16];
        for (int32_t id : ids)
        {
            std::snprintf(number, sizeof(number), "%d", id);
            text += number;
            if (id != ids.back())
                text += ", ";
        }
        ImGui::TextUnformatted(text.c_str());
    }
    const float rowBottom = ImGui::GetItemRectMax().y;
    const ImGuiTable* table = ImGui::GetCurrentTable();
    ImRect rect(ImVec2(table->WorkRect.Min.x, rowTop), ImVec2(table->WorkRect.Max.x, rowBottom));
    rect.ClipWith(table->InnerClipRect);
    const bool hovered = ImGui::IsMouseHoveringRect(rect.Min, rect.Max, false);
    const ImGuiID popup =
        withIds ? ImGui::GetID(name.c_str()) : ImGui::GetCurrentWindow()->GetID(static_cast<int>(name.GetId()));
    if (ImGui::IsWindowFocused() && hovered)
        table->InnerWindow->DrawList->AddRectFilled(rect.Min, rect.Max, ImGui::GetColorU32(ImGuiCol_FrameBgHovered));
    if (hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Right))
        ImGui::OpenPopupEx(popup);
    if (ImGui::BeginPopupEx(popup, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoSavedSettings))
    {
        const std::vector<int32_t> copy = ids;
        if (ImGui::MenuItem("Deselect"))
            RemoveIdsFromSelection(copy);
        if (ImGui::MenuItem("Select Only"))
            LiveEditor::SetSelection(copy);
        ImGui::EndPopup();
    }
    if (withIds)
        ImGui::PopID();
}

}  // namespace vel
