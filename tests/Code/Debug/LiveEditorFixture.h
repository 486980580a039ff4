#pragma once
// The live editor's tests run on the real world: the editor fixture map (tests/data/World/Content/
// Maps/EditorFixture: crates 101 and 102 among "Walls", pillar 103 and the unselectable barrel 104
// among "Props", crate 105 carrying crate 106; groups "Walls", "Props", "Standing") loaded with the
// debug keys on, so the editor copies the map's groups. The editor's state is put back afterwards.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/LiveEditorQuadTree.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel::test
{

class LiveEditorFixture : public WorldFixture
{
protected:
    void SetUp() override
    {
        // An earlier test of this program may have released the entity managers' systems.
        mOwnsSystems = mEntities.GetSystemsManager() == nullptr;
        if (mOwnsSystems)
            EntityManager::InitializeSystems();
        WorldFixture::SetUp();
        ConfigOptions::DebugKeysEnabled = true;
        ConfigOptions::UnsafeDebugKeysEnabled = true;
        ConfigOptions::SelectionRelativeEditing = true;
        ConfigOptions::AttachmentMode = false;
        AddObstacleData("Crate", true, true, 48.0f);
        AddObstacleData("Pillar", true, true, 64.0f);
        AddObstacleData("Barrel", true, true, 32.0f);
        LoadMap("EditorFixture");
    }

    void TearDown() override
    {
        LiveEditor::ResetEditorState();
        LiveEditor::sSelectionHistory.Clear();
        LiveEditor::sLastEditedProperties.clear();
        WorldFixture::TearDown();
        if (mOwnsSystems)
            EntityManager::CleanUpAll();
        ConfigOptions::DebugKeysEnabled = false;
        ConfigOptions::UnsafeDebugKeysEnabled = false;
        ConfigOptions::AttachmentMode = false;
        ConfigOptions::SelectionRelativeEditing = true;
    }

    static Thing& ThingOf(int32_t id) { return *World::FindThing(id); }
    static MapThingDef& RecordOf(int32_t id) { return World::FindThing(id)->GetMapThing()->mDef; }

    static void Select(const std::vector<int32_t>& ids)
    {
        LiveEditor::ClearSelection(false);
        for (int32_t id : ids)
            LiveEditor::AddToSelection(World::FindThing(id));
    }

    bool mOwnsSystems = false;

    static std::vector<std::string> Descriptions(const std::vector<IUndoRedoRecord*>& stack)
    {
        std::vector<std::string> out;
        for (const IUndoRedoRecord* record : stack)
            out.push_back(record->GetDescription());
        return out;
    }
};

}  // namespace vel::test
