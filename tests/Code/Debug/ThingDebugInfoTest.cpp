// The thing debug-info panel on a headless ImGui capture.
#include "Code/Debug/ThingDebugInfo.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Units/Unit.h"

#include "Code/Things/ThingTestSupport.h"
#include "Support/ImGuiCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{
using testing::HasSubstr;
using testing::Not;

class ThingDebugInfoTest : public test::ThingFixture
{
protected:
    void TearDown() override
    {
        // Source locations are held statically by GameDataManager, so one recorded by a test would
        // otherwise outlive its obstacle and still be there for later tests.
        GameDataManager::ClearSourceLocations();
        test::ThingFixture::TearDown();
    }

    // Draws the panel in one complete ImGui frame and returns the text captured from it. mState is
    // passed to each draw, so a test can read what the panel left there.
    std::string Draw(const Thing& thing)
    {
        return mImGui.Frame([&] { DrawThingDebugInfo(mState, thing); });
    }

    // Opens the "Scale Info" header as a click would, for the frames after: ImGui keeps its state
    // under the window, whichever thing the panel shows.
    void OpenScaleInfo()
    {
        mImGui.Frame([] {
            ImGui::Begin("Editor: Debug Info");
            // ImGui derives the ID from the current window and the label, so both strings must
            // equal the panel's own. With any other spelling the 1, meaning open, would be stored
            // under an ID the panel never looks up.
            ImGui::GetStateStorage()->SetInt(ImGui::GetID("Scale Info"), 1);
            ImGui::End();
        });
    }

    test::ImGuiCapture mImGui;
    ThingDebugInfoState mState;
};

TEST_F(ThingDebugInfoTest, AUnitShowsTheTenRowsAndNoObstacleRows)
{
    Unit unit;
    MakeLive(unit, 41);
    unit.mName = HashGuid("Hero");
    unit.mGroupNames = {HashGuid("Heroes")};
    unit.mTallness = 96.0f;
    // The body takes radians and the row shows degrees: pi / 2 appears as 90.000000.
    unit.EnsureBody()->SetAngle(1.5707963267948966f);
    const std::string text = Draw(unit);
    for (const char* row : {"Name", "Hero", "Id", "41", "DrawGroup", "Heroes", "SortMode", "Isometric", "Tallness",
                            "96.000000", "Angle", "90.000000", "Flipped H | V", "no | no"})
        EXPECT_THAT(text, HasSubstr(row));
    EXPECT_THAT(text, Not(HasSubstr("Definition")));
    EXPECT_THAT(text, Not(HasSubstr("Parent")));
    EXPECT_FALSE(mState.mScaleInfoOpen);
}

TEST_F(ThingDebugInfoTest, SortModesFlipsAndNamesShowAsTheyAre)
{
    Thing thing;
    MakeLive(thing, 7);
    // The percent signs would be changed or misread if the panel used the name as a format string;
    // they must come out untouched.
    thing.mName = HashGuid("100% %s crate");
    thing.mSortMode = static_cast<SortMode>(7);
    // Only the vertical flag is set, and the row lists horizontal first, hence "no | yes".
    thing.EnsureBody()->SetFlipFlags(BodyComponent::kFlippedVertically);
    const std::string text = Draw(thing);
    EXPECT_THAT(text, HasSubstr("100% %s crate"));
    EXPECT_THAT(text, HasSubstr("UnkownMode"));
    EXPECT_THAT(text, HasSubstr("no | yes"));

    // Checks the names directly, without drawing. 4 is cast in because it is not one of the four
    // named modes and so must take the fallback text, like the 7 above.
    const struct
    {
        SortMode mMode;
        const char* mName;
    } names[] = {{SortMode::Isometric, "Isometric"},
                 {SortMode::FromParent, "FromParent"},
                 {SortMode::Id, "Id"},
                 {SortMode::Secondary, "Secondary"},
                 {static_cast<SortMode>(4), "UnkownMode"}};
    for (const auto& c : names)
        EXPECT_STREQ(GetSortModeName(c.mMode), c.mName);
}

TEST_F(ThingDebugInfoTest, AnObstacleShowsWhereItsDataWasDefined)
{
    Obstacle obstacle;
    MakeLive(obstacle, 12);
    obstacle.mName = HashGuid("Crate");
    obstacle.mData.mName = HashGuid("Crate");
    // Spawned in the editor: no source, no parent.
    std::string text = Draw(obstacle);
    EXPECT_THAT(text, Not(HasSubstr("Definition")));
    EXPECT_THAT(text, Not(HasSubstr("Parent")));

    // The location is recorded for the obstacle's data, not for the obstacle, and the row appears
    // from the next draw on as file, colon and line: "Game/Obstacles.sjson:31".
    GameDataManager::SetSourceLocation(obstacle.mData, "Game/Obstacles.sjson", 31);
    text = Draw(obstacle);
    EXPECT_THAT(text, HasSubstr("Definition"));
    EXPECT_THAT(text, HasSubstr("Game/Obstacles.sjson:31"));
}

TEST_F(ThingDebugInfoTest, ScaleInfoListsOnlyFactorsOtherThanOne)
{
    Thing thing;
    MakeLive(thing, 3);
    // Has to come before the first draw, as the rows can only be captured while the header is
    // open. With every factor at 1 the open header then lists nothing.
    OpenScaleInfo();
    std::string text = Draw(thing);
    EXPECT_TRUE(mState.mScaleInfoOpen);
    EXPECT_THAT(text, Not(HasSubstr("Thing Data")));
    EXPECT_THAT(text, Not(HasSubstr("Scale:")));

    // Only one factor now differs from 1, so exactly that one gets a row and the map thing's
    // factor stays hidden.
    thing.EnsureBody()->SetScale(2.0f);
    text = Draw(thing);
    EXPECT_THAT(text, HasSubstr("Thing Data: 2.000000"));
    EXPECT_THAT(text, Not(HasSubstr("Map Thing")));

    // Another thing keeps the header as it was left.
    Thing other;
    MakeLive(other, 4);
    Draw(other);
    EXPECT_TRUE(mState.mScaleInfoOpen);
}

}  // namespace
}  // namespace vel
