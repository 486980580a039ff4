/*
 * Checks a registry that ties member names to GUI components: the data name and id a component
 * gets when it is reflected, the strings that find it again, and its deletion. The registry tests
 * fill a local registry with components made by new and leave their deletion to Exit, so no test
 * frees a component itself. The kind counts as well as the name: a lookup by type, or of a
 * component that reports another kind than the one registered, yields null.
 */
#include "Code/GUI/GUIComponentReflectionHelper.h"

#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <map>

namespace vel
{
namespace
{

// A box that counts how often each instance is destroyed.
class CountedBox : public GUIComponentBox
{
public:
    explicit CountedBox(std::map<const void*, int>& deaths) : mDeaths(deaths) {}
    // The first death of a box inserts its address with a count of zero, so the size of the map is
    // the number of different boxes destroyed.
    ~CountedBox() override { ++mDeaths[this]; }

private:
    std::map<const void*, int>& mDeaths;
};

TEST(GUIComponentReflectionHelperTest, HashIsFnv1OfTheName)
{
    EXPECT_EQ(HashStringFnv1(""), 0u);
    // FNV-1 multiplies before it mixes in the byte. The variant FNV-1a works in the other order
    // and gives 0xE40C292C for "a", so this value tells the two apart.
    EXPECT_EQ(HashStringFnv1("a"), 0x050C5D7Eu);
    EXPECT_EQ(HashStringFnv1("foobar"), 0x31F0B262u);
}

TEST(GUIComponentReflectionHelperTest, MembersAreFoundByTheirNameWithoutTheLeadingM)
{
    GUIComponentReflectionHelper registry;
    auto* cancel = new GUIComponentBox();
    auto* label = new GUIComponentImage();
    registry.Reflect("mCancelButton", cancel);
    // With no object to ask, the template argument supplies the kind. The entry still takes id 2,
    // which is why the label after it gets 3.
    registry.Reflect<GUIComponentTextBox>("mBoldFormat", nullptr);
    registry.Reflect("easyModeLabel", label);

    EXPECT_EQ(cancel->mDataName, "CancelButton");
    EXPECT_EQ(cancel->mReflectionId, 1u);
    EXPECT_EQ(label->mDataName, "easyModeLabel");
    EXPECT_EQ(label->mReflectionId, 3u);

    EXPECT_EQ(registry.GetComponent("CancelButton"), cancel);
    EXPECT_EQ(registry.GetComponent("mCancelButton"), nullptr);  // looks for "mmCancelButton"
    EXPECT_EQ(registry.GetComponent("easyModeLabel"), nullptr);  // looks for "measyModeLabel"
    EXPECT_EQ(registry.GetComponent(""), nullptr);
    EXPECT_EQ(registry.GetComponent("Unknown"), nullptr);
    EXPECT_EQ(registry.GetComponent<GUIComponentBox>("CancelButton"), cancel);
    EXPECT_EQ(registry.GetComponent<GUIComponentImage>("CancelButton"), nullptr);

    // The text box of a format member is made on its first lookup, with the entry's id.
    GUIComponent* bold = registry.GetComponent("BoldFormat");
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->GetComponentType(), TYPE_GUI_TEXT_BOX);
    EXPECT_EQ(bold->mDataName, "BoldFormat");
    EXPECT_EQ(bold->mReflectionId, 2u);
    EXPECT_EQ(registry.GetComponent("BoldFormat"), bold);
    EXPECT_EQ(registry.GetLastId(), 3u);
    registry.Exit();
}

TEST(GUIComponentReflectionHelperTest, ExitDeletesEveryComponentOnceAndDuplicatesKeepTheFirstEntry)
{
    // Declared before the registry so that it outlives it: the boxes write to the map from their
    // destructors.
    std::map<const void*, int> deaths;
    GUIComponentReflectionHelper registry;
    auto* first = new CountedBox(deaths);
    auto* second = new CountedBox(deaths);
    auto* shared = new CountedBox(deaths);
    registry.Reflect("mFirst", first);
    {
        test::AssertRecorder recorder;
        // The second box cannot be found by name, yet the registry still owns it: Exit has to
        // delete it for the death count to reach 3.
        registry.Reflect("mFirst", second);
        EXPECT_TRUE(recorder.Saw("Member Variable already reflected!"));
        // The same component under the same name again: still one component to delete.
        registry.Reflect("mFirst", first);
        EXPECT_EQ(recorder.Count(), 2u);
    }
    // One component under two names.
    registry.Reflect("mShared", shared);
    registry.Reflect("mAlias", shared);
    EXPECT_EQ(registry.GetComponent("First"), first);
    // The entries are mFirst, mShared and mAlias; the two repeats of mFirst added none.
    EXPECT_EQ(registry.Size(), 3u);

    registry.Exit();
    EXPECT_EQ(deaths.size(), 3u);
    for (const auto& [component, count] : deaths)
        EXPECT_EQ(count, 1) << component;
    EXPECT_EQ(registry.GetComponent("First"), nullptr);
    EXPECT_EQ(registry.GetComponent("Shared"), nullptr);
    // Ids go on counting after Exit.
    auto* later = new GUIComponentBox();
    registry.Reflect("mLater", later);
    // Five Reflect calls came before this one. The two repeated names used up an id each although
    // they added no entry.
    EXPECT_EQ(later->mReflectionId, 6u);
    registry.Exit();
}

// A component that claims a kind other than its class registered it as.
class Impostor : public GUIComponentBox
{
public:
    uint32_t GetComponentType() override { return TYPE_GUI_IMAGE; }
};

TEST(GUIComponentReflectionHelperTest, AComponentOfAnotherKindThanRegisteredIsReportedAndNotHandedOut)
{
    GUIComponentReflectionHelper registry;
    registry.Reflect(TYPE_GUI_BOX, "mOdd", new Impostor());
    test::AssertRecorder recorder;
    EXPECT_EQ(registry.GetComponent("Odd"), nullptr);
    EXPECT_TRUE(recorder.Saw("Component Reflected as different from it's type defined"));
    registry.Exit();
}

}  // namespace
}  // namespace vel
