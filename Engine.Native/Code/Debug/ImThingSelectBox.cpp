// The thing select box: the things under the cursor that a Ctrl+right click found, one row each.
// Hovering a row shows that thing selected (without history); clicking it selects it for good.
#include "Code/Debug/ImThingSelectBox.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <imgui.h>

#include <cstdio>

namespace vel
{

void ImThingSelectBox::Close()
{
    LiveEditorWindow::Close();
    SetCandidates({});
}

// Replaces the whole list and skips null entries. mPicked is resized to match with nothing picked,
// because both vectors are read by the same index.
void ImThingSelectBox::SetCandidates(const std::vector<Thing*>& things)
{
    mCandidates.clear();
    for (const Thing* thing : things)
    {
        if (thing != nullptr)
            mCandidates.push_back(thing->mId);
    }
    mPicked.assign(mCandidates.size(), false);
}

// The widths are minimums, so a name over 32 characters pushes the group to the right instead of
// being cut; id 42 is followed by six padding spaces. The whole row ends at 159 characters.
std::string ImThingSelectBox::FormatRow(const Thing& thing)
{
    char row[160];
    std::snprintf(row, sizeof(row), "%-8d %-32s %-10s", thing.mId, thing.GetName().c_str(), thing.GetGroup().c_str());
    return row;
}

void ImThingSelectBox::Commit()
{
    if (mCandidates.empty() || mPicked.empty())
        return;
    std::vector<Thing*> picked;
    for (size_t i = 0; i < mCandidates.size() && i < mPicked.size(); ++i)
    {
        if (mPicked[i])
            picked.push_back(World::FindThing(mCandidates[i]));
    }
    if (picked.empty())
        return;
    // The ids are already resolved to things by now, and the selection is cleared only once
    // something is known to be picked.
    LiveEditor::ClearSelection(true);
    for (Thing* thing : picked)
    {
        if (thing != nullptr)
            LiveEditor::AddToSelection(thing);
    }
    // Empties mCandidates and mPicked, so a caller looping over them must stop afterwards, as Draw
    // does.
    Close();
}

void ImThingSelectBox::Draw()
{
    if (!mOpen || !ConfigOptions::EditingMode)
        return;
    ImGui::SetNextWindowSize(ImVec2(758.0f, 428.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin(kTitle, &mOpen, ImGuiWindowFlags_NoNavInputs))
    {
        FitWindowFontScaleToMonitor();
        ImGui::TextUnformatted("Possible Selections");
        if (ImGui::BeginChild("###things_scrollable_area", ImVec2(0.0f, 0.0f), true))
        {
            World* world = World::Instance();
            if (world == nullptr || world->mFrameCount < 1)
            {
                Close();
            }
            else
            {
                for (size_t i = 0; i < mCandidates.size(); ++i)
                {
                    Thing* thing = World::FindThing(mCandidates[i]);
                    if (thing == nullptr)
                        continue;
                    // The row index keeps the ImGui IDs distinct even if two rows have the same
                    // text.
                    ImGui::PushID(static_cast<int>(i));
                    // Selectable needs a bool pointer, which vector<bool> cannot give for its
                    // packed elements, so the flag goes through a local copy.
                    bool picked = mPicked[i];
                    const bool clicked = ImGui::Selectable(FormatRow(*thing).c_str(), &picked);
                    mPicked[i] = picked;
                    // Refers to the last item drawn, so it has to be asked straight after the
                    // Selectable.
                    const bool hovered = ImGui::IsItemHovered();
                    ImGui::PopID();
                    if (clicked && picked)
                    {
                        Commit();
                        // Commit has emptied the lists, so the loop must not go on, and the hover
                        // code below must not replace the committed selection.
                        break;
                    }
                    if (hovered)
                    {
                        LiveEditor::ClearSelection(false);
                        LiveEditor::AddToSelection(thing);
                    }
                }
            }
        }
        ImGui::EndChild();
    }
    ImGui::End();
}

}  // namespace vel
