// The group editor window: the layer table on the left (one tree row per group with its Frozen,
// Selectable and Visible toggles, drags that nest and reorder groups, a context menu per row, the
// rename popup and the add-group controls); the details of the selection on the right are
// ImGroupEditorDetails.cpp.
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ImGroupEditor.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/IntegerMix.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <imgui.h>
#include <imgui_internal.h>
#include <string>
#include <utility>

namespace vel
{

namespace
{
// The drag source in DrawRowCells and the two kinds of drop target have to name the same type, or
// ImGui does not offer the payload to them.
constexpr const char* kPayloadType = "DND_MAPTHING_GROUP";
constexpr ImU32 kSelectedRowColor = 0xFFC28E3D;     // 0xFF3D8EC2 as ImGui's ABGR
constexpr ImU32 kHoldsSelectionColor = 0xFF20A5DA;  // 0xFFDAA520
// Alpha is the top byte in this packing, so this is 1 out of 255 and leaves a row looking
// unpainted.
constexpr ImU32 kPlainRowColor = 0x01000000;
constexpr ImU32 kEmptyGroupTextColor = 0xFF3DC24B;  // 0xFF4BC23D
constexpr ImU32 kDropZoneColor = 0xFF00FFFF;        // 0xFFFFFF00

// Holds 127 characters and the terminator. The text stays here between frames while the user
// types.
char sNewGroupName[128] = {};
char sRenameBuffer[128] = {};
HashGuid sRenameGroup;
// An ImGui popup id depends on the id stack at the point where it is made. The rows ask for the
// popup from deeper in that stack, so DrawRenamePopup stores the id it begins the popup with and
// OpenRenamePopup opens exactly that one.
ImGuiID sRenamePopupId = 0;
bool sRenamePopupOpen = false;
// Carries the confirmation out of the popup, which is drawn inside the table, to DrawLeftPane,
// which applies the rename after the table has ended.
bool sRenameConfirmed = false;
HashGuid sMapArtGroup;

// Hides the tree node's own hover and press highlight, since DrawRowCells paints its own over the
// full row width.
void PushHeaderColors()
{
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, kPlainRowColor);
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, kPlainRowColor);
}

void PopHeaderColors()
{
    // The 2 has to match the number of pushes in PushHeaderColors, or ImGui's colour stack goes
    // out of balance.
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
    // Tested again as a plain condition so that a payload of another size is refused before the
    // copy below reads four bytes from it.
    if (payload->DataSize != static_cast<int>(sizeof(uint32_t)))
        return false;
    uint32_t id = 0;
    std::memcpy(&id, payload->Data, sizeof(id));
    dragged = HashGuid::FromId(id);
    return true;
}

bool SubtreeHolds(HashGuid root, HashGuid target, int32_t depth = 0)
{
    // The name is compared before the list is searched, so a child name without a list entry can
    // still match.
    if (root == target)
        return true;
    MapThingGroup* group = FindListGroup(root);
    // The depth limit ends the recursion if the child lists form a cycle; a branch deeper than 64
    // levels counts as not holding the target.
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
    // The row's own group comes first, and the context menu relies on that when it takes front()
    // as the name for its single-group entries. The row's mGroup must not be null, which
    // DrawGroupRow has checked.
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
            // Things without a map record, things marked not selectable and things already
            // selected are passed over.
            const MapThing* record = thing != nullptr ? thing->GetMapThing() : nullptr;
            if (record != nullptr && record->mDef.mSelectable && !LiveEditor::IsSelected(*thing))
                LiveEditor::AddToSelection(thing);
        }
}

void DeselectGroupThings(const std::vector<HashGuid>& groups)
{
    // The ids are gathered first and removed afterwards, so the selection does not change while
    // ForEachSelected is walking it.
    std::vector<int32_t> ids;
    LiveEditor::ForEachSelected([&](Thing& thing) {
        if (thing.IsInAnyGroup(groups))
            ids.push_back(thing.mId);
    });
    if (!ids.empty())
        ImGroupEditor::RemoveFromSelection(ids);
}

// Mode 0 makes the group the draw group, 1 adds it as a logic group and any other value removes
// it; the menu passes 0, 1 and 2. The change is recorded once, ahead of the loop, for the whole
// selection. Modes 1 and 2 edit the map record and then apply it to the thing, so they skip things
// that have no record.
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

// Every group of the menu takes the mode, each as an undo step of its own.
void SetBlendMode(const std::vector<HashGuid>& groups, int32_t mode)
{
    for (HashGuid name : groups)
    {
        MapThingGroup* group = FindListGroup(name);
        if (group == nullptr)
            continue;
        // Recorded before the write below, while the entry still holds its old mode.
        LiveEditor::RecordThingGroupsChange();
        ImGroupEditor::MarkGroupsChanged();
        group->mDef.mBlendMode = mode;
        LiveEditor::UpdateThingGroup(MapThingGroup(*group));
        LiveEditor::MarkUnsavedChanges();
    }
}

void DrawDropBand(const ImRect& band, ImGuiID id, HashGuid target, bool before)
{
    if (!ImGui::BeginDragDropTargetCustom(band, id))
        return;
    // Accepting before delivery returns the payload while the mouse is still hovering, which lets
    // the band light up during the drag. For a band between rows ImGui's own outline is switched
    // off, because the filled band takes its place.
    const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(
        kPayloadType, before ? ImGuiDragDropFlags_AcceptNoDrawDefaultRect | ImGuiDragDropFlags_AcceptBeforeDelivery
                             : ImGuiDragDropFlags_AcceptBeforeDelivery);
    if (payload != nullptr && before)
        ImGui::GetWindowDrawList()->AddRectFilled(band.Min, band.Max, kDropZoneColor);
    HashGuid dragged;
    // The payload is also there during hovering, so the IsDelivery test is what keeps the group
    // from moving before the button is released.
    if (payload != nullptr && payload->IsDelivery() && AcceptedGroup(payload, dragged))
    {
        // An empty target stands for the strip under the last row, where there is no group to drop
        // before or onto.
        if (target.empty())
            ImGroupEditor::DropBelowLastRow(dragged);
        else if (before)
            ImGroupEditor::DropBeforeGroup(dragged, target);
        else
            ImGroupEditor::DropOntoGroup(dragged, target);
    }
    ImGui::EndDragDropTarget();
}

// Lifts a band over the cell padding between this row and the one above. With a padding of 2 and a
// top of 100, row 0 gives 100, row 1 gives 98 and later rows give 96. Row 0 is the header, so the
// first group has one padding to cover and the others two.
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
    // Starts the edit from the current name, cut to 127 characters if it is longer.
    std::snprintf(sRenameBuffer, sizeof(sRenameBuffer), "%s", group.c_str());
}

// Called before the rows in each live draw, so the stored popup id is current by the time a row
// calls OpenRenamePopup. The popup itself then appears on the next draw. Confirming just sets a
// flag, and the rename follows in ApplyRename.
void ImGroupEditor::DrawRenamePopup()
{
    sRenamePopupId = ImGui::GetID("Rename Layer");
    if (!ImGui::BeginPopupModal("Rename Layer", &sRenamePopupOpen, ImGuiWindowFlags_AlwaysAutoResize))
        return;
    ImGui::InputText("###rename-layer-text-input", sRenameBuffer, sizeof(sRenameBuffer));
    // Refers to the last item drawn, so it has to stay directly behind the text input. It is true
    // once the field is left after its text was changed, which counts as a confirmation just like
    // OK.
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
    // Cleared so that one confirmation leads to one rename and not to another on every following
    // draw.
    sRenameConfirmed = false;
}

void ImGroupEditor::Draw()
{
    if (!mOpen)
        return;
    if (sMapArtGroup.empty())
        sMapArtGroup = HashGuid("MapArt");
    // The size applies the first time the window is seen; after that, the user's own size is kept.
    ImGui::SetNextWindowSize(ImVec2(750.0f, 810.0f + 1.5f * ImGui::GetFontSize()), ImGuiCond_FirstUseEver);
    if (ImGui::Begin(kTitle, &mOpen, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoNavInputs))
    {
        FitWindowFontScaleToMonitor();
        // The left pane takes a third of the window but at least 375 pixels: a width of 750 would
        // give 250 and is raised to 375, while 1500 gives 500. The negative height leaves h free
        // at the bottom for the line with the selection count.
        const float w = ImGui::GetWindowWidth() * 0.3333f;
        const float h = 1.5f * ImGui::GetFontSize();
        if (ImGui::BeginChild("###left-pane", ImVec2(std::max(w, 375.0f), -h), false))
            DrawLeftPane();
        // ImGui wants EndChild and End called whatever their Begin returned, so both stand outside
        // the conditions. Tables and popups differ: their End calls are made only after a Begin
        // that returned true.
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

// Works in a fixed order: refresh the rows, draw them, end the table, then carry out the edits
// that were put off while drawing, and last the controls below. Deleting, sorting or renaming in
// the middle of the table would change the list that the rows being drawn still point into.
void ImGroupEditor::DrawLeftPane()
{
    const ImGuiStyle& style = ImGui::GetStyle();
    const float frameHeight = ImGui::GetFontSize() + 2.0f * style.FramePadding.y;
    const float halfWidth = ImGui::GetContentRegionAvail().x / 2.0f;
    World* world = World::Instance();
    // A world that has not completed a frame counts as not running. The table then shows just its
    // header and the controls below are disabled.
    const bool live = world != nullptr && world->mFrameCount >= 1;
    const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersOuterH |
                                  ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_BordersOuterV |
                                  ImGuiTableFlags_NoBordersInBody | ImGuiTableFlags_ScrollY;
    // Keeps room under the table for three lines of controls. With a font size of 13, a vertical
    // frame padding of 3 and an item spacing of 4, a line takes 19 + 4 = 23 and the table stops 69
    // above the bottom.
    const float controls = std::ceil(3.0f * (frameHeight + style.ItemSpacing.y));
    const bool table = ImGui::BeginTable("Layers Table", 4, flags, ImVec2(0.0f, -controls));
    if (table)
    {
        // Freezes the header row, so it stays in view while the groups scroll.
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
        // Leaving the table drops the row selection, except while a popup is open: the context
        // menu and the rename popup take the focus, and the menu still needs the selected rows.
        if (!ImGui::IsWindowFocused() && !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId))
            ClearSelectedRows();
        PushHeaderColors();
        std::vector<HashGuid> topLevel;
        // Goes backwards because the list has the highest order first and the table shows the
        // lowest at the top. The names are collected before drawing, so the drawing loop does not
        // hold iterators into a list that a drop can change.
        for (auto it = LiveEditor::sThingGroups.rbegin(); it != LiveEditor::sThingGroups.rend(); ++it)
            if (it->GetParentGroup().empty())
                topLevel.push_back(it->GetName());
        for (HashGuid name : topLevel)
            DrawGroupRow(name);
        PopHeaderColors();
        if (!LiveEditor::sThingGroups.empty())
        {
            // One extra row below the last group serves as a drop zone for moving a group to the
            // end. The dummy item gives the strip real height, so the table can scroll far enough
            // to reach it.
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
        if (!sPendingDeletes.empty())
        {
            const std::vector<HashGuid> deletes = std::move(sPendingDeletes);
            // A moved-from vector is valid but its content is unspecified, so it is cleared
            // explicitly to keep the same groups from being deleted again on the next draw.
            sPendingDeletes.clear();
            for (HashGuid group : deletes)
                LiveEditor::DeleteThingGroup(group);
            // Drops the rows of the deleted groups and points the others at their entries again,
            // before ApplyChangedGroups sorts the list and hands it on.
            PruneRows();
        }
        if (sGroupsChanged)
            ApplyChangedGroups();
        if (sRenameConfirmed)
            ApplyRename();
    }
    if (!live)
    {
        // Without a running world the rows and their selection are dropped. BeginDisabled is
        // matched by the EndDisabled at the end, which tests the same unchanged flag.
        ClearRows();
        ImGui::BeginDisabled();
    }
    ImGui::SetNextItemWidth(halfWidth);
    ImGui::InputTextWithHint("###add-group-name", "", sNewGroupName, sizeof(sNewGroupName));
    const bool leftAfterEdit = ImGui::IsItemDeactivatedAfterEdit();
    ImGui::SameLine();
    // Leaving the field after an edit works like pressing the button. An empty name is ignored.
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
            // The new group gets its row from RefreshRows on the next draw, ahead of the next
            // ApplyChangedGroups, so it has a number by the time the list is sorted.
            LiveEditor::AddThingGroup(sNewGroupName);
            LiveEditor::MarkUnsavedChanges();
        }
        // The field is emptied after an edit even when the name was already taken. A plain button
        // press with no edit before it leaves the text in place.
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
    // An empty list names no group to spare, so everything is hidden.
    if (ImGui::Button("Visible None", bulk))
        LiveEditor::HideAllButGroups({});
    if (!live)
        ImGui::EndDisabled();
}

// Draws one group and, if its node is open, its children by calling itself. A child name without a
// row or a list entry is skipped here, so callers can pass names from a child list unchecked.
void ImGroupEditor::DrawGroupRow(HashGuid name)
{
    GroupRow* row = FindRow(name);
    if (row == nullptr || row->mGroup == nullptr)
        return;
    // The row's address keeps the widget ids of different rows apart although the toggles use the
    // same labels in each row.
    ImGui::PushID(row);
    ImGui::TableNextRow();
    const bool selected = GetSelectedRows().count(row) != 0;
    // Selected wins over holding part of the selection, which wins over plain.
    const ImU32 background = selected               ? kSelectedRowColor
                             : row->mHoldsSelection ? kHoldsSelectionColor
                                                    : kPlainRowColor;
    ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, background);
    // ImGui paints this second layer over the first, so both are set to the same colour to settle
    // what the row looks like.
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
        // The band stays out of the text's way. With a row top of 100, a padding of 2 and an item
        // spacing of 4, it runs from 96 to 100 and ends where the name begins.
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
        // A leaf is drawn without pushing onto the tree stack, and open stays false, so there is
        // no TreePop for it. The text colour is popped before the cells are drawn, which keeps the
        // green to the name.
        ImGui::TreeNodeEx(name.c_str(), base | ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen);
        if (green)
            ImGui::PopStyleColor();
        DrawRowCells(*row, children.size() > 1);
    }
    else
    {
        // Unfolds the ancestors of the group to be scrolled to, since a row inside a closed node
        // is not drawn and could not be scrolled into view. The target itself is not forced open.
        if (!sScrollTarget.empty() && sScrollTarget != name && SubtreeHolds(name, sScrollTarget))
            ImGui::SetNextItemOpen(true);
        // Opening by the arrow leaves a click on the name free for selecting the row.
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
        // A closing row under the children gives a thin strip, indented to their level, where a
        // drop puts the group inside this one. It is drawn before TreePop because it needs the
        // children's indent.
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

// Has to be called right after the row's tree node: the drag source, the drop target, the double
// click test, the scrolling and the row's height all refer to the last item drawn.
void ImGroupEditor::DrawRowCells(GroupRow& row, bool)
{
    const HashGuid name = row.mGroup->GetName();
    if (ImGui::BeginDragDropSource())
    {
        const uint32_t id = name.GetId();
        // ImGui copies the payload, so the address of a local variable is enough here.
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
        // Stops the second click of a double click from also changing the row selection further
        // down.
        handled = true;
    }
    if (sScrollTarget == name)
    {
        ImGui::SetScrollHereY(0.5f);
        // Cleared after one use, or the table would be pulled back to this row on each draw and
        // could not be scrolled by hand.
        sScrollTarget = HashGuid();
    }
    // Read before the toggles are drawn, as each checkbox becomes the new last item.
    const float rowTop = ImGui::GetItemRectMin().y;
    const float rowBottom = ImGui::GetItemRectMax().y;
    bool toggleHovered = false;
    // Ties a checkbox to the row's summary it shows and to the call that changes the flag for a
    // group, so one loop can serve the three columns.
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
        // The mask turns the three-way summary into a checkbox. State 2 with mask 2 is ticked, and
        // a click makes it 0. State 1 with mask 3 has one of two bits set and shows as mixed; a
        // click makes it 3. State 0 with mask 3 is empty and also goes to 3. So a nonzero result
        // means switch on.
        if (ImGui::CheckboxFlags(toggle.mLabel, &state, state == 2 ? 2 : 3))
        {
            handled = true;
            const bool value = state != 0;
            std::vector<HashGuid> targets;
            // Toggling a selected row acts on the whole selection, while toggling an unselected
            // one acts on that row's group alone and leaves the selection as it is.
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
                // The direct children get the same value, matching RefreshRows, which counts them
                // in the summary. The child list is copied, so the loop does not walk the entry's
                // own list while the calls run.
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
    // Cut to the visible part of the table, so the hidden part of a row scrolled under the header
    // or out of view does not react to the mouse.
    rect.ClipWith(table->InnerClipRect);
    // A mouse over one of the toggles does not count as hovering the row, so a click there does
    // not select it.
    const bool hovered = !toggleHovered && ImGui::IsMouseHoveringRect(rect.Min, rect.Max, false);
    const ImGuiID menuId = ImGui::GetCurrentWindow()->GetID(static_cast<int>(MixBits32(name.GetId())));
    // The hover test accepts a window blocked by a popup, so a right click on another row still
    // works while a menu is open.
    if (ImGui::IsMouseReleased(ImGuiMouseButton_Right) && !handled && hovered &&
        ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByPopup))
    {
        // Settles the selection before the menu opens, because the menu reads it to decide which
        // groups it acts on.
        RightReleaseRow(row);
        ImGui::OpenPopupEx(menuId);
    }
    // Called for each row on each draw; it shows something just for the row whose popup id is
    // open.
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
    // The menu should show ImGui's normal highlight, so the hidden header colours are popped for
    // its duration. Each way out has to push them again, because DrawLeftPane pops them once more
    // after the last row.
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
                // The menu is closed and ended before the rename popup is opened, so the popup
                // does not become a child of the menu. This early return skips the push at the end
                // of the function and therefore does its own.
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
        // The two read-only flags show what the renderer decided for the group.
        ImGui::MenuItem("Use Half Resolution(read-only)", nullptr, row.mGroup->mDef.mUseHalfResolution);
        World* world = World::Instance();
        ImGui::MenuItem("Pre-bake group(read-only)", nullptr, world != nullptr && world->IsGroupListed(name));
        if (ImGui::BeginMenu("Blend Mode"))
        {
            std::vector<std::string> modeNames;
            std::vector<int32_t> modeValues;
            DrawManager::GetBlendModeNames(modeNames, modeValues);
            // Stops at the shorter of the two lists, so a name without a value is not read. The
            // tick shows the clicked row's mode, while choosing an entry sets the mode for each
            // group of the menu.
            for (size_t i = 0; i < modeNames.size() && i < modeValues.size(); ++i)
                if (ImGui::MenuItem(modeNames[i].c_str(), nullptr, modeValues[i] == row.mGroup->GetBlendMode()))
                    SetBlendMode(groups, modeValues[i]);
            ImGui::EndMenu();
        }
        if (ImGui::MenuItem(multiple ? "Delete Groups" : "Delete Group"))
        {
            // The change is recorded here, while the groups are still in the list. DrawLeftPane
            // deletes them after EndTable in the same draw.
            LiveEditor::RecordThingGroupsChange();
            MarkGroupsChanged();
            // Deleting erases list entries the rows still point at: it waits for the table's end.
            sPendingDeletes = groups;
        }
        ImGui::EndPopup();
    }
    PushHeaderColors();
}

}  // namespace vel
