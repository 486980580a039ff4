// Deleting map things on the family map (104 carries 105, which carries 106, 107 and the frozen
// 108; 107 carries 109): what goes, what stays detached, what a save and a reload then hold, and
// what one undo gives back.
#include "Code/Debug/LiveEditorFixture.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Support/TempDir.h"

#include <algorithm>

namespace vel::test
{
namespace
{

constexpr int32_t kFamily[] = {101, 104, 105, 106, 107, 108, 109};

class LiveEditorDeleteTest : public LiveEditorFixture
{
protected:
    void SetUp() override
    {
        LiveEditorFixture::SetUp();
        mWorld->Clear(true);
        LoadMap("EditorFamily");
    }

    // The map's records as the thing file writes them: every field, the link lists in their order.
    static std::string MapText()
    {
        std::vector<const MapThing*> records;
        for (int32_t id : kFamily)
        {
            if (const Thing* thing = World::FindThing(id))
                records.push_back(thing->GetMapThing());
        }
        return LiveEditor::BuildThingText(records);
    }

    // The ids of the live obstacle's attached children, in the tree's order; {-1} when the thing
    // is gone.
    static std::vector<int32_t> LiveChildren(int32_t id)
    {
        const Thing* thing = World::FindThing(id);
        if (thing == nullptr || thing->cast<Obstacle>() == nullptr)
            return {-1};
        std::vector<int32_t> ids;
        for (uint32_t handle : thing->cast<Obstacle>()->mChildren)
        {
            const Obstacle* child = ObstacleManager::Instance()->GetObstacle(handle);
            ids.push_back(child != nullptr ? child->mId : -1);
        }
        return ids;
    }

    static std::vector<int32_t> Present()
    {
        std::vector<int32_t> ids;
        for (int32_t id : kFamily)
        {
            if (World::FindThing(id) != nullptr)
                ids.push_back(id);
        }
        return ids;
    }

    // Saves the map into a folder of its own and loads it from there as a fresh world.
    void SaveAndReload()
    {
        ASSERT_TRUE(LiveEditor::WriteMapFiles(mDir.File("EditorFamily.map_text"), "", true));
        mWorld->Clear(true);
        LoadMap("EditorFamily", mDir.Path());
    }

    TempDir mDir;
};

// The parent alone (attachment mode on): its three children stay, detached, 107 keeps its own child,
// and the save written then and loaded again holds them as they stood.
TEST_F(LiveEditorDeleteTest, ADeletedParentsChildrenStayDetachedThroughASaveAndAReload)
{
    const std::string before = MapText();
    ConfigOptions::AttachmentMode = true;
    Select({105});
    LiveEditor::DeleteSelection();
    LiveEditor::FlushRemovals();
    ASSERT_EQ(Present(), (std::vector<int32_t>{101, 104, 106, 107, 108, 109}));
    for (int32_t id : {106, 107, 108})
    {
        EXPECT_EQ(RecordOf(id).mAttachToID, 0) << id;
        EXPECT_EQ(ThingOf(id).cast<Obstacle>()->mParentHandle, Obstacle::kInvalidHandle) << id;
    }
    EXPECT_TRUE(RecordOf(104).mAttachedIDs.empty());
    EXPECT_EQ(RecordOf(107).mAttachedIDs, std::vector<int32_t>{109});
    EXPECT_EQ(LiveChildren(107), std::vector<int32_t>{109});
    EXPECT_TRUE(LiveEditor::sUnsavedChanges);

    // One undo gives the map back exactly, the live tree in its old order included; a redo deletes
    // the parent alone again.
    LiveEditor::Undo();
    EXPECT_EQ(MapText(), before);
    EXPECT_EQ(LiveChildren(105), (std::vector<int32_t>{106, 107, 108}));
    EXPECT_EQ(LiveChildren(104), std::vector<int32_t>{105});
    LiveEditor::Redo();
    LiveEditor::FlushRemovals();
    EXPECT_EQ(Present(), (std::vector<int32_t>{101, 104, 106, 107, 108, 109}));

    SaveAndReload();
    ASSERT_EQ(Present(), (std::vector<int32_t>{101, 104, 106, 107, 108, 109}));
    for (int32_t id : {106, 107, 108})
        EXPECT_EQ(RecordOf(id).mAttachToID, 0) << id;
    EXPECT_TRUE(RecordOf(104).mAttachedIDs.empty());
    EXPECT_EQ(RecordOf(109).mAttachToID, 107);
    EXPECT_EQ(LiveChildren(107), std::vector<int32_t>{109});
    EXPECT_TRUE(RecordOf(108).mFrozen);
}

// The parent with its family (attachment mode off): everything selected goes but the frozen 108,
// which stays on the map on its own, through a save and a reload; one undo restores the map exactly.
TEST_F(LiveEditorDeleteTest, DeletingAFamilyNeverDeletesItsFrozenMember)
{
    const std::string before = MapText();
    Select({105});
    ASSERT_EQ(LiveEditor::GetSelectionCount(), 6);
    LiveEditor::DeleteSelection();
    LiveEditor::FlushRemovals();
    ASSERT_EQ(Present(), (std::vector<int32_t>{101, 108}));
    EXPECT_EQ(RecordOf(108).mAttachToID, 0);
    EXPECT_TRUE(LiveEditor::sSelectedIds.empty());
    LiveEditor::Undo();
    EXPECT_EQ(MapText(), before);
    EXPECT_EQ(LiveChildren(105), (std::vector<int32_t>{106, 107, 108}));
    EXPECT_EQ(LiveChildren(107), std::vector<int32_t>{109});

    LiveEditor::Redo();
    SaveAndReload();
    ASSERT_EQ(Present(), (std::vector<int32_t>{101, 108}));
    EXPECT_EQ(RecordOf(108).mAttachToID, 0);
    EXPECT_TRUE(RecordOf(108).mFrozen);
}

}  // namespace
}  // namespace vel::test
