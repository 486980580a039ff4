// The go-to box: a modal popup that selects things by id, group name or part of a thing's name and
// moves the camera onto them.
#include "Code/Debug/ImGoToBox.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/ImGroupEditor.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Things/Thing.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <imgui.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vel
{
namespace
{

constexpr const char* kSeparators = " ,{}";

// A leading decimal integer of the token that is not zero and fits 32 bits.
bool ParseThingId(const char* token, int32_t& id)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(token, &end, 10);
    if (end == token || errno == ERANGE || value == 0 || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        return false;
    id = static_cast<int32_t>(value);
    return true;
}

// The placed things (those with a map record), by id.
std::vector<Thing*> PlacedThings()
{
    std::vector<Thing*> things;
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    if (groups == nullptr)
        return things;
    for (const MapThing* record : groups->GetAllMapThings())
    {
        Thing* thing = World::FindThing(record->mDef.mId);
        if (thing != nullptr && thing->GetMapThing() != nullptr)
            things.push_back(thing);
    }
    std::sort(things.begin(), things.end(), [](const Thing* a, const Thing* b) { return a->mId < b->mId; });
    things.erase(std::unique(things.begin(), things.end()), things.end());
    return things;
}

}  // namespace

void LiveEditor::OpenGoToBox()
{
    sGoToBox.Open();
}

void ImGoToBox::Open()
{
    LiveEditorWindow::Open();
    std::memset(mQuery, 0, sizeof(mQuery));
}

void ImGoToBox::Go()
{
    LiveEditor::ClearSelection(true);
    // The query is cut in place; the last byte always stays the terminator.
    mQuery[kQueryBytes - 1] = '\0';
    std::vector<const char*> tokens;
    for (char* at = mQuery; *at != '\0';)
    {
        const size_t separators = std::strspn(at, kSeparators);
        at += separators;
        if (*at == '\0')
            break;
        tokens.push_back(at);
        const size_t length = std::strcspn(at, kSeparators);
        at += length;
        if (*at == '\0')
            break;
        *at++ = '\0';
    }
    if (tokens.empty())
        tokens.push_back(mQuery);
    const std::vector<Thing*> placed = PlacedThings();
    for (const char* token : tokens)
    {
        int32_t id = 0;
        if (ParseThingId(token, id))
        {
            if (World* world = World::Instance())
                LiveEditor::AddToSelection(world->GetThing(id));
            continue;
        }
        const HashGuid name = HashGuid::Intern(token);
        for (Thing* thing : placed)
        {
            if (!thing->IsInGroup(name) && std::strstr(thing->GetName().c_str(), token) == nullptr)
                continue;
            LiveEditor::AddToSelection(thing);
            ImGroupEditor::SetScrollTarget(name);
        }
    }
    LiveEditor::CenterCameraOnSelection();
}

// An ordinary window rather than a modal popup: the ImGui in use stops the program on a window that
// first appears while a modal is open, and the debug views may open one at any time.
void ImGoToBox::Draw()
{
    if (!mOpen)
        return;
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.0f, 0.0f));
    if (ImGui::Begin(kTitle, &mOpen, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse))
    {
        FitWindowFontScaleToMonitor();
        ImGui::TextUnformatted("ID, Group, or Asset:");
        ImGui::SameLine();
        ImGui::TextDisabled("(?)");
        if (ImGui::IsItemHovered())
        {
            ImGui::BeginTooltip();
            ImGui::PushTextWrapPos(ImGui::GetFontSize() * 35.0f);
            ImGui::TextUnformatted("You can select multiple IDs or Groups in one query by comma-separating them.\n\n"
                                   "EXAMPLE:\nExitDoors,40000");
            ImGui::PopTextWrapPos();
            ImGui::EndTooltip();
        }
        if (ImGui::IsWindowAppearing())
        {
            ImGui::SetWindowFocus();
            ImGui::SetKeyboardFocusHere();
        }
        bool close = false;
        if (ImGui::InputText("###search_box", mQuery, kQueryBytes, ImGuiInputTextFlags_EnterReturnsTrue))
        {
            Go();
            close = true;
        }
        if (ImGui::IsWindowFocused() && !ImGui::IsAnyItemActive() && !ImGui::IsMouseClicked(ImGuiMouseButton_Left))
            ImGui::SetKeyboardFocusHere(-1);
        if (!close && ImGui::Button("OK"))
        {
            Go();
            close = true;
        }
        ImGui::SameLine();
        if (!close && ImGui::Button("Cancel"))
            close = true;
        if (close)
            Close();
    }
    ImGui::End();
}

}  // namespace vel
