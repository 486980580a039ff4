// The group editor's right pane: the selected things counted by data name with their ids, those
// with a parallax of their own, the map record of the first selected thing with an editor per
// property (an edit applies to the whole selection as one undo step), and the groups that thing
// belongs to, each with a button that reveals the group in the layer table.
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ImGroupEditor.h"
#include "Code/Debug/ImPhysicalProperties.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <algorithm>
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
constexpr ImU32 kDrawLabelColor = 0xFF20A5DA;   // 0xFFDAA520 as ImGui's ABGR
constexpr ImU32 kLogicLabelColor = 0xFFED9564;  // 0xFF6495ED
// The position of each text is the stored enum value, 0 to 2, and the text itself is what an edit
// hands on, so neither order nor spelling can change alone.
constexpr const char* kTriBoolItems[] = {"Undefined", "False", "True"};
constexpr ImGuiTableFlags kPropertyTableFlags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersOuterH |
                                                ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_BordersOuterV;

// The float field being typed into: its value is applied only when the field is left, and the
// frame that leaves it may already show the stored value again.
std::string sEditedFloatName;
float sEditedFloatValue = 0.0f;

// Category first, then name: DrawPropertyArea opens a table whenever the category changes and so
// needs each category as one unbroken run.
bool CategoryLess(const MapThingFieldName& a, const MapThingFieldName& b)
{
    const int category = std::strcmp(a.second, b.second);
    return category != 0 ? category < 0 : std::strcmp(a.first, b.first) < 0;
}
}  // namespace

// The negated comparison also catches NaN, for which every ordering test is false. For
// ParallaxAmount -2 becomes 1 and 0.5 stays; other fields pass unchanged.
float ImGroupEditor::FloatToStore(const char* name, float value)
{
    // A parallax of zero or below would put the thing at infinity.
    if (std::strcmp(name, "ParallaxAmount") == 0 && !(value > 0.0f))
        return 1.0f;
    return value;
}

// The ids must be a separate list from the selection, since erasing from the list being walked
// would break the loop. Ids not selected are skipped, and the summary is queued once after all
// removals.
void ImGroupEditor::RemoveFromSelection(const std::vector<int32_t>& ids)
{
    for (int32_t id : ids)
    {
        auto found = std::find(LiveEditor::sSelectedIds.begin(), LiveEditor::sSelectedIds.end(), id);
        if (found != LiveEditor::sSelectedIds.end())
            LiveEditor::sSelectedIds.erase(found);
    }
    LiveEditor::QueueSendSelectionData();
}

void ImGroupEditor::DrawRightPane()
{
    // The tables take fifths of this height, and the lower bound keeps them usable in a short
    // window.
    const float height = std::max(ImGui::GetWindowHeight(), 810.0f * ImGui::GetIO().FontGlobalScale);
    const ImGuiTableFlags flags = ImGuiTableFlags_Resizable | ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersOuterH |
                                  ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_BordersOuterV |
                                  ImGuiTableFlags_ScrollY;
    if (ImGui::CollapsingHeader("Selection Details", ImGuiTreeNodeFlags_DefaultOpen))
    {
        // The id table takes the extra room when no parallax table follows. At a height of 810 it
        // is 243 high alone, or 162 with the parallax table at the same height below it.
        const float k = mParallaxIdsByName.empty() ? 1.5f : 1.0f;
        if (ImGui::BeginTable("#id-table", 3, flags | ImGuiTableFlags_Sortable, ImVec2(0.0f, height / 5.0f * k)))
        {
            ImGui::TableSetupScrollFreeze(0, 1);
            ImGui::TableSetupColumn("Name", ImGuiTableColumnFlags_NoHide);
            ImGui::TableSetupColumn("Count", ImGuiTableColumnFlags_NoHide | ImGuiTableColumnFlags_PreferSortDescending |
                                                 ImGuiTableColumnFlags_DefaultSort);
            ImGui::TableSetupColumn("Id(s)", ImGuiTableColumnFlags_NoHide | ImGuiTableColumnFlags_NoSort);
            ImGui::TableHeadersRow();
            // Pointers to the map's entries are sorted, which spares copying the id lists.
            std::vector<const IdsByName::value_type*> rows;
            rows.reserve(mIdsByName.size());
            for (const auto& entry : mIdsByName)
            {
                VEL_CHECK(!entry.second.empty(), "end > start", nullptr);
                rows.push_back(&entry);
            }
            // Matches the column marked as the default sort, for when ImGui hands back no sort
            // specs: highest count first.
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
            // The comparisons are strict in both directions, as std::sort requires; negating the
            // ascending result instead would make equal rows compare as less than each other.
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
        // Only the first selected thing supplies the values shown, while an edit goes to the whole
        // selection. An empty selection, an id that finds no thing or a thing without a map record
        // leaves the pane blank.
        World* world = World::Instance();
        Thing* thing = world != nullptr && !LiveEditor::sSelectedIds.empty()
                           ? world->GetThing(LiveEditor::sSelectedIds.front())
                           : nullptr;
        MapThing* record = thing != nullptr ? thing->GetMapThing() : nullptr;
        if (record != nullptr)
        {
            DrawPropertyArea(*record);
            DrawGroupMembership(*record);
        }
    }
    // ImGui wants EndChild even when BeginChild returned false, unlike EndTable, which is called
    // only after a BeginTable that returned true.
    ImGui::EndChild();
}

// Walks the sorted fields once. tableOpen tells whether an EndTable is still owed, and shown
// whether the current category's rows are drawn.
void ImGroupEditor::DrawPropertyArea(MapThing& record)
{
    std::vector<MapThingFieldName> names;
    MapThing::GetFieldNames(names);
    std::sort(names.begin(), names.end(), CategoryLess);
    // The first field with a named category differs from this and opens its header; a field with
    // an empty category would match it and stay undrawn.
    const char* category = "";
    bool tableOpen = false;
    bool shown = false;
    bool changed = false;
    for (const auto& [name, fieldCategory] : names)
    {
        // Skipped before the category test, so that this field can't open a header by itself.
        if (std::strcmp(name, "DataType") == 0)
            continue;
        if (std::strcmp(fieldCategory, category) != 0)
        {
            category = fieldCategory;
            // The previous table has to end before the next header, or the header would land in
            // one of its cells.
            if (tableOpen)
                ImGui::EndTable();
            tableOpen = false;
            // Fields of this category get neither header nor rows here; shown becomes false and
            // they are passed over.
            if (std::strcmp(category, "ImPhysicalProperties") != 0 &&
                ImGui::CollapsingHeader(category, ImGuiTreeNodeFlags_DefaultOpen))
            {
                tableOpen = ImGui::BeginTable(category, 2, kPropertyTableFlags);
                if (tableOpen)
                {
                    ImGui::TableSetupColumn("###label", ImGuiTableColumnFlags_WidthStretch, 0.33f);
                    ImGui::TableSetupColumn("###value", ImGuiTableColumnFlags_WidthStretch, 0.67f);
                }
            }
            shown = tableOpen;
        }
        if (!shown)
            continue;
        const PropertyInfo info = record.GetFieldByName(name);
        if (info.mType == TypeId::None)
            continue;
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(name);
        ImGui::TableNextColumn();
        // The editor call stands left of the || on purpose: the other way round, the first change
        // would short-circuit the calls after it and their editors would be missing for that
        // frame.
        changed = DrawPropertyEditor(name, info) || changed;
    }
    if (tableOpen)
        ImGui::EndTable();
    if (changed)
        LiveEditor::MarkUnsavedChanges();
}

// Each case edits a local copy of the value and hands a change to the live editor, never writing
// through info itself. The result is true only in the frame in which a change was passed on.
bool ImGroupEditor::DrawPropertyEditor(const char* name, const PropertyInfo& info)
{
    // "###" hides the label and makes the rest the widget's id. The buffer holds 60 characters of
    // the name; longer names are cut, so two that agree that far would share an id.
    char id[64];
    std::snprintf(id, sizeof(id), "###%s", name);
    const Value value = ReflectionHelper::GetValue(info);
    // Fills the cell, but only for the next widget, which is why the Vector2 case sets a width for
    // each of its fields.
    ImGui::SetNextItemWidth(-1.0f);
    switch (info.mType)
    {
    case TypeId::Bool:
    {
        bool v = value.ToBool();
        if (!ImGui::Checkbox(id, &v))
            return false;
        LiveEditor::SetSelectionPropertyValue(name, Value(v));
        return true;
    }
    case TypeId::Int32:
    {
        int v = value.ToInt32();
        if (!ImGui::InputInt(id, &v, 1, 100))
            return false;
        LiveEditor::SetSelectionPropertyValue(name, Value(static_cast<int32_t>(v)));
        return true;
    }
    case TypeId::Int64:
    {
        int64_t v = value.ToInt64();
        if (!ImGui::InputScalar(id, ImGuiDataType_S64, &v))
            return false;
        LiveEditor::SetSelectionPropertyValue(name, Value(v));
        return true;
    }
    case TypeId::Float:
    {
        float v = value.ToFloat();
        // Returns true while typing, so the newest number is kept here without being applied.
        if (ImGui::InputFloat(id, &v, 0.0f, 0.0f, "%.3f"))
        {
            sEditedFloatName = name;
            sEditedFloatValue = v;
        }
        // Applied once on leaving the field: typing 1.25 stores 1.25 and not 1 and 1.2 on the way.
        if (!ImGui::IsItemDeactivatedAfterEdit())
            return false;
        // The name test keeps a number typed into another field from being stored here; without a
        // match the widget's own value is used.
        const float typed = sEditedFloatName == name ? sEditedFloatValue : v;
        sEditedFloatName.clear();
        LiveEditor::SetSelectionPropertyValue(name, Value(FloatToStore(name, typed)));
        return true;
    }
    case TypeId::String:
    {
        // Strings and string ids are shown as plain text and can't be edited here; a null string
        // is drawn as empty.
        const char* text = value.ToCString();
        ImGui::TextUnformatted(text != nullptr ? text : "");
        return false;
    }
    case TypeId::StringId:
        ImGui::Text("%s", value.ToHashGuid().c_str());
        return false;
    case TypeId::Color:
    {
        Color colour;
        value.TryGetColor(colour);
        // The widget works in 0 to 1, so each byte is divided by 255: 51 becomes 0.2.
        float rgb[3] = {colour.Red() / 255.0f, colour.Green() / 255.0f, colour.Blue() / 255.0f};
        if (!ImGui::ColorEdit3(id, rgb))
            return false;
        // A colour is handed to the physical properties tool and not to SetSelectionPropertyValue
        // like the numeric types.
        ImPhysicalProperties::SetColorFromRgb(rgb[0], rgb[1], rgb[2]);
        return true;
    }
    case TypeId::Enum8:
    {
        const int32_t stored = value.ToInt32();
        // The only enum this editor can show is the three-valued one, because the stored value is
        // used as the index of the combo's text.
        VEL_CHECK(stored >= 0 && stored <= 2, "value <= 2", nullptr,
                  "Enum value does not fit within TriBool enum range. Is property '%s' a TriBool?", name);
        int chosen = stored;
        // Picking the item already stored is no edit, and the range test protects the index into
        // the texts below.
        if (!ImGui::Combo(id, &chosen, kTriBoolItems, 3) || chosen == stored || chosen < 0 || chosen > 2)
            return false;
        LiveEditor::SetSelectionPropertyText(name, kTriBoolItems[chosen]);
        return true;
    }
    case TypeId::Vector2:
    {
        Vector2 v;
        value.TryGetVector2(v);
        // The two fields take the property's id scope, so that two vectors of one table stay apart.
        ImGui::PushID(name);
        // Two fields and the gap between them fill the cell: 208 available with a spacing of 8
        // gives 100 each.
        const float half = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) / 2.0f;
        ImGui::SetNextItemWidth(half);
        bool edited = ImGui::InputFloat("##X", &v.x, 0.0f, 0.0f, "%.3f");
        ImGui::SameLine();
        ImGui::SetNextItemWidth(half);
        // The Y field is called before the flag is tested, so it is drawn even in the frame in
        // which X changes.
        edited = ImGui::InputFloat("##Y", &v.y, 0.0f, 0.0f, "%.3f") || edited;
        ImGui::PopID();
        if (!edited)
            return false;
        // Unlike a single float, a vector is applied on each change while typing.
        LiveEditor::SetSelectionPropertyValue(name, Value(v));
        return true;
    }
    default:
        ImGui::TextUnformatted("<Unsupported>");
        return false;
    }
}

// The order of mGroupNames carries meaning: the first group is labelled "Draw", the others
// "Logic".
void ImGroupEditor::DrawGroupMembership(const MapThing& record)
{
    if (!ImGui::CollapsingHeader("Group Membership", ImGuiTreeNodeFlags_DefaultOpen) ||
        !ImGui::BeginTable("", 2, kPropertyTableFlags))
        return;
    ImGui::TableSetupColumn("###label", ImGuiTableColumnFlags_WidthStretch, 0.67f);
    ImGui::TableSetupColumn("###value", ImGuiTableColumnFlags_WidthStretch, 0.33f);
    const std::vector<HashGuid> groups = record.mDef.mGroupNames;
    for (size_t i = 0; i < groups.size(); ++i)
    {
        // Every button reads "Go to", so the index has to tell their ids apart.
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

// Serves both tables. The rows with ids run in an id scope of their own, and the push and pop must
// stay under the same withIds test.
void ImGroupEditor::DrawSelectionRow(HashGuid name, const std::vector<int32_t>& ids, bool withIds)
{
    if (withIds)
        ImGui::PushID(static_cast<int>(name.GetId()));
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    // Taken before the first cell is drawn, since the row's hover area is built by hand from here
    // to the bottom of its last item.
    const float rowTop = ImGui::GetCursorScreenPos().y;
    ImGui::TextUnformatted(name.c_str());
    ImGui::TableNextColumn();
    ImGui::Text("%u", static_cast<unsigned>(ids.size()));
    if (withIds)
    {
        ImGui::TableNextColumn();
        std::string text;
        // Large enough for the longest value, "-2147483648", which takes 11 characters and the
        // terminator.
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
    // The last item is the id list, or the count in a row without ids.
    const float rowBottom = ImGui::GetItemRectMax().y;
    const ImGuiTable* table = ImGui::GetCurrentTable();
    ImRect rect(ImVec2(table->WorkRect.Min.x, rowTop), ImVec2(table->WorkRect.Max.x, rowBottom));
    // Clipped to the table's visible part by hand, so that rows scrolled out of view don't react.
    // The hover test then turns off ImGui's own clipping, which would limit it to the current
    // column.
    rect.ClipWith(table->InnerClipRect);
    const bool hovered = ImGui::IsMouseHoveringRect(rect.Min, rect.Max, false);
    // Each row needs its own popup id, and opening and drawing must use the same one, so it is
    // computed once for both.
    const ImGuiID popup =
        withIds ? ImGui::GetID(name.c_str()) : ImGui::GetCurrentWindow()->GetID(static_cast<int>(name.GetId()));
    if (ImGui::IsWindowFocused() && hovered)
        table->InnerWindow->DrawList->AddRectFilled(rect.Min, rect.Max, ImGui::GetColorU32(ImGuiCol_FrameBgHovered));
    if (hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Right))
        ImGui::OpenPopupEx(popup);
    if (ImGui::BeginPopupEx(popup, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoSavedSettings))
    {
        // The row's list belongs to tables filled from the selection, which both menu items
        // change; the copy doesn't depend on it.
        const std::vector<int32_t> copy = ids;
        if (ImGui::MenuItem("Deselect"))
            RemoveFromSelection(copy);
        if (ImGui::MenuItem("Select Only"))
            LiveEditor::SetSelection(copy);
        ImGui::EndPopup();
    }
    if (withIds)
        ImGui::PopID();
}

}  // namespace vel
