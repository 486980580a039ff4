// The edges of a stretch of editing: the editing toggle, the save command, the text-markup toggle,
// and the designer's hidden things kept across a reload of the same map.
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/ImThingSelectBox.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/LiveEditorWindow.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Systems/TextSystem.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"

namespace vel
{
namespace LiveEditor
{
namespace
{

// The camera eases back onto the player's unit over this long when editing ends.
constexpr float kFollowBackSeconds = 0.2f;

void EndEditingForPlayer()
{
    Thing* unit = PlayerManager::Instance().GetFirstPlayerUnit();
    if (unit == nullptr)
        return;
    if (unit->mLife != nullptr)
        unit->mLife->ClearInvulnerable();
    Camera::Instance().FollowThing(unit, kFollowBackSeconds, true, true, 0.0f, 0.0f);
}

}  // namespace

// The F5 binding is the developer commands' ("ToggleEditingMode", DebugFunctions::RegisterKeys);
// the editor files nothing of its own for it.
void RegisterToggleEditingModeKey()
{
}

void ToggleEditingMode()
{
    World* world = World::Instance();
    if (world == nullptr || !world->mIsRunning || world->mFrameCount < 1)
        return;
    if (ConfigOptions::FlipMapThings && !ConfigOptions::EditingMode && !ConfigOptions::AllowEditFlippedMaps)
    {
        VEL_ASSERT_FAIL_MSG("Cannot edit a flipped map!");
        return;
    }
    ConfigOptions::EditingMode = !ConfigOptions::EditingMode;
    DebugPrintf(kDebugPrintCategoryDefault, "ConfigOptions::EditingMode = %s",
                ConfigOptions::EditingMode ? "true" : "false");
    if (ConfigOptions::EditingMode)
    {
        StartLiveEditing();
        ScriptManager::CallFunction("EditingModeOn");
        sSavedUseRenderMeshCache = ConfigOptions::UseRenderMeshCache;
        ConfigOptions::UseRenderMeshCache = false;
        ConfigOptions::LiveCreateTextures = true;
    }
    else
    {
        EndEditingForPlayer();
        ScriptManager::CallFunction("EditingModeOff");
        ConfigOptions::UseRenderMeshCache = sSavedUseRenderMeshCache;
        LiveEditorWindow::SaveAutoOpenOptions();
        if (ConfigOptions::EditorWindowsToggleEditorOnEditingMode)
            LiveEditorWindow::CloseAll();
        if (ConfigOptions::EditorWindowsToggleMenuOnEditingMode)
            LiveEditorWindow::HideMenu();
        sThingSelectBox.Close();
    }
    sRulerStart = Vector2();
    sRulerZStart = Vector2();
}

void ToggleParseTextMarkup()
{
    ConfigOptions::ParseTextMarkup = !ConfigOptions::ParseTextMarkup;
    DebugPrintf(kDebugPrintCategoryDefault, "ConfigOptions::ParseTextMarkup = %s",
                ConfigOptions::ParseTextMarkup ? "true" : "false");
    // The texts on things build their drawn text again, so the change shows at once.
    for (GUIComponentTextBox* box : TextSystem::sTextBoxes)
    {
        if (box == nullptr)
            continue;
        box->InvalidateText();
        box->RefreshText();
    }
}

void SaveLiveEdits()
{
    if (!sUnsavedChanges)
    {
        DebugPrintf(kDebugPrintCategoryDefault, "No changes to save!");
        return;
    }
    AttemptMapSave(std::string(), std::string(), true, true);
    StageThumbnail();
    sThumbnailDelay = kThumbnailSeconds;
}

void SaveVisibility()
{
    sSavedVisibilityMapName = World::GetCurrentMapName();
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    if (groups == nullptr)
        return;
    const std::vector<MapThing*> records = groups->GetAllMapThings();
    if (records.empty())
        return;
    sSavedVisibility.clear();
    for (const MapThing* record : records)
        sSavedVisibility[record->mDef.mId] = record->mDef.mVisible;
}

void RestoreVisibility()
{
    if (!ConfigOptions::EditingMode || World::GetCurrentMapName() != sSavedVisibilityMapName)
        return;
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    if (groups == nullptr)
        return;
    for (MapThing* record : groups->GetAllMapThings())
    {
        const auto saved = sSavedVisibility.find(record->mDef.mId);
        if (saved == sSavedVisibility.end())
            continue;
        record->mDef.mVisible = saved->second;
        Thing* thing = World::FindThing(record->mDef.mId);
        if (thing != nullptr && thing->GetMapThing() == record)
            ApplyMapThing(*thing);
    }
}

void BackUpUnsavedEdits()
{
    // Edits a map change or a restart would drop stay in the backups folder.
    if (INITIALIZED && sUnsavedChanges && !FileSystem::GetResourceDirectory(kResourceMapBackups).empty())
        WriteBackup();
}

}  // namespace LiveEditor
}  // namespace vel
