// The entity inspector over the World manager: what it shows of nothing, of a live entity, of a
// dead or out-of-range one, the entity word its fields compose, the templates table and the chunk
// figures, and the "Anim Name" search's refusals.
#include "Code/Debug/EntityInspector.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ImGuiShownText.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Support/AssertRecorder.h"
#include "Support/ImGuiCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vel
{
namespace
{

using namespace EntityInspector;

// Keeps one live entity with two components in the World manager and switches the inspector on.
// The manager and the inspector's variables outlive a test, so TearDown has to undo whatever a
// test left in them.
class EntityInspectorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ConfigOptions::EntityInspector = true;
        // Tests rely on exactly these two: both names must be shown, and the name of a type left
        // out must not.
        const ComponentType types[] = {ComponentManager::Duration, ComponentManager::Gravity};
        mEntity = mManager.CreateEntity();
        mManager.AddComponents(mEntity, types, 2);
    }

    void TearDown() override
    {
        mManager.DestroyEntity(mEntity);
        mManager.Update(0.0f);
        ConfigOptions::EntityInspector = false;
        // The inspector draws from these globals: a leftover entity, window flag or search text
        // would change what the next test's frame shows.
        sInspectedEntity = Entity::Null();
        sShowEntityTemplates = false;
        sShowChunks = false;
        sAnimName[0] = '\0';
    }

    // Draws the inspector once and returns the text of its first window only; a test of the other
    // windows has to listen through sImGuiTextRecorder.
    std::string Frame()
    {
        return mCapture.Frame([] { DrawEntityInspector(); });
    }

    EntityManager& mManager = EntityManager::GetManager(ManagerId::World);
    Entity mEntity;
    test::ImGuiCapture mCapture;
    test::AssertRecorder mAsserts;
};

TEST_F(EntityInspectorTest, NothingInspectedShowsTheFieldsAndButtonsOnly)
{
    const std::string text = Frame();
    for (const char* label :
         {"Anim Name", "Index", "Generation", "Manager", "Inspect", "Show Entity Templates", "Show Chunks"})
        EXPECT_NE(text.find(label), std::string::npos) << label << "\n" << text;
    // "Idx" belongs to an entity's record. The field label "Index" does not contain it, so the
    // search cannot match the wrong text.
    EXPECT_EQ(text.find("Idx"), std::string::npos) << text;
    EXPECT_EQ(text.find("Invalid or dead entity"), std::string::npos) << text;
    EXPECT_EQ(mCapture.DrawnWindows().back(), "Entity Inspector");

    ConfigOptions::EntityInspector = false;
    // Another frame has to run with the option off before the list of drawn windows can show the
    // change.
    Frame();
    for (const std::string& window : mCapture.DrawnWindows())
        EXPECT_NE(window, "Entity Inspector");
}

TEST_F(EntityInspectorTest, ALiveEntityShowsItsRecordItsComponentsAndTheSystemsHeading)
{
    sInspectedEntity = mEntity;
    const std::string text = Frame();
    // Read from the manager after the frame; nothing touches the entity in between, so the figures
    // must equal those shown.
    const ComponentIndex record = mManager.GetComponentIndex(mEntity);
    for (const std::string& shown :
         {std::string("Idx"), std::to_string(record.mIndex), std::string("Template Idx"),
          std::to_string(record.mTemplateIndex), std::string("Chunk Idx"), std::to_string(record.mChunkIndex),
          std::string("Component"), std::string("Value"), std::string(GetComponentTypeName(ComponentManager::Duration)),
          std::string(GetComponentTypeName(ComponentManager::Gravity)), std::string("Systems:")})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    // This type was not added, so the table must follow the entity's own components and not list
    // each known type.
    EXPECT_EQ(text.find(GetComponentTypeName(ComponentManager::AnimHandle)), std::string::npos) << text;
}

TEST_F(EntityInspectorTest, DeadAndOutOfRangeEntitiesAreInvalid)
{
    struct Case
    {
        const char* mName;
        Entity mEntity;
        // Whether the lookup must also raise the bounds assertion, besides showing the entity as
        // invalid.
        bool mBoundsReport;
    };
    Entity stale = mEntity;
    // Same slot, next generation. The mask keeps eight bits, so 255 is followed by 0 and the value
    // still fits its field.
    stale.mGeneration = static_cast<uint32_t>(stale.mGeneration + 1) & 0xFFu;
    const Case cases[] = {
        {"a stale generation", stale, false},
        {"index 32768", ComposeEntity(0, 0, 32768), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // Without this, a bounds report from one case would count for the next.
        mAsserts.Clear();
        sInspectedEntity = c.mEntity;
        EXPECT_NE(Frame().find("Invalid or dead entity"), std::string::npos);
        EXPECT_EQ(mAsserts.Saw("index out of bounds"), c.mBoundsReport);
    }
}

TEST_F(EntityInspectorTest, TheFieldsComposeTheEntityWord)
{
    EXPECT_EQ(ComposeEntity(0, 0, 0), Entity::Null());
    // The manager takes the top 2 bits, the generation the next 8 and the index the low 22: 2 <<
    // 30 is 0x80000000, 5 << 22 is 0x01400000 and 77 is 0x4D, together 0x8140004D.
    EXPECT_EQ(ComposeEntity(2, 5, 77).ToWord(), 0x80000000u | (5u << 22) | 77u);
    // Each field keeps its own bits only.
    EXPECT_EQ(ComposeEntity(7, 0x1FF, 0x7FFFFF).ToWord(), 0xFFFFFFFFu);
    // Bit 22 of the index is cut off, leaving 1; if it stayed, it would become the lowest bit of
    // the generation.
    EXPECT_EQ(ComposeEntity(1, 0, 0x400001).ToWord(), 0x40000001u);
}

TEST_F(EntityInspectorTest, TheTemplatesAndChunksWindowsCountOnlyTemplatesInUse)
{
    sShowEntityTemplates = true;
    sShowChunks = true;
    // The clipboard log ends with the first window: the others' texts come from the shown-text seam.
    // The second frame draws them large enough that no row is clipped.
    Frame();
    std::string text;
    // Adds each shown text on its own line to the local string, so the recorder has to be reset
    // before that string goes out of scope.
    sImGuiTextRecorder = [&text](const ImGuiShownText& shown) { text += shown.mText + "\n"; };
    mCapture.Frame([] {
        // ImGui finds a window by name only once it exists, so the first frame must have created
        // both.
        for (const char* window : {"Entity Templates", "Chunks"})
            ImGui::SetWindowSize(window, ImVec2(1900.0f, 500.0f));
        ImGui::SetWindowPos("Entity Templates", ImVec2(0.0f, 0.0f));
        // The window above ends at 500, so starting at 520 keeps the two from overlapping.
        ImGui::SetWindowPos("Chunks", ImVec2(0.0f, 520.0f));
        DrawEntityInspector();
    });
    sImGuiTextRecorder = nullptr;
    const auto windows = test::ImGuiCapture::DrawnWindows();
    for (const char* window : {"Entity Inspector", "Entity Templates", "Chunks"})
        EXPECT_NE(std::find(windows.begin(), windows.end(), window), windows.end()) << window;
    int32_t inUse = 0;
    // Counts as the window must: template 0 is skipped, and one with an empty mask is not in use.
    for (int32_t t = 1; t < mManager.GetTemplateCount(); ++t)
        inUse += mManager.GetTemplateMask(t).IsEmpty() ? 0 : 1;
    // The fixture's entity occupies a template, so zero would mean the count is wrong.
    EXPECT_GE(inUse, 1);
    char figures[64];
    // With 2 templates in use out of 5 the text would be "2 / 5 (1024)".
    std::snprintf(figures, sizeof(figures), "%d / %d (1024)", inUse, mManager.GetTemplateCount());
    EXPECT_NE(text.find(figures), std::string::npos) << figures << "\n" << text;
    EXPECT_NE(text.find("Chunks In Use"), std::string::npos) << text;
    EXPECT_NE(text.find("Id"), std::string::npos) << text;
    // No entity is inspected here, so the component's name can only come from the two extra
    // windows.
    EXPECT_NE(text.find(GetComponentTypeName(ComponentManager::Gravity)), std::string::npos) << text;
}

TEST_F(EntityInspectorTest, AnAnimNameThatNamesNoLiveAnimationLeavesTheEntity)
{
    for (const char* text : {"", "no such interned name at all", "Duration"})
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(FindAnimationEntity(text), Entity::Null());
        // A live entity is set first, so a failed search that overwrote it with null would be
        // noticed.
        sInspectedEntity = mEntity;
        // strncpy fills the rest of the range with zeros, so nothing remains of a longer text from
        // the previous round, and the last byte of the array is left untouched.
        std::strncpy(sAnimName, text, kAnimNameCapacity - 1);
        Frame();
        EXPECT_EQ(sInspectedEntity, mEntity);
    }
}

}  // namespace
}  // namespace vel
