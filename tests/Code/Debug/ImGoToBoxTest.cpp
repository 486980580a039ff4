// The go-to box's queries and the thing select box's commit, on the editor fixture map (crates 101
// and 102 in "Walls", pillar 103, barrel 104 and crate 105 carrying crate 106 in "Props").
#include "Code/Debug/ImGoToBox.h"
#include "Code/Debug/ImGroupEditor.h"
#include "Code/Debug/ImThingSelectBox.h"
#include "Code/Debug/LiveEditorFixture.h"

#include <algorithm>
#include <cstring>

namespace vel::test
{
namespace
{

class ImGoToBoxTest : public LiveEditorFixture
{
protected:
    void SetUp() override
    {
        LiveEditorFixture::SetUp();
        // Each thing alone, so the ids show exactly what the query matched.
        ConfigOptions::AttachmentMode = true;
    }

    static std::vector<int32_t> Query(const char* text)
    {
        sGoToBox.Open();
        std::strncpy(sGoToBox.mQuery, text, ImGoToBox::kQueryBytes - 1);
        sGoToBox.Go();
        std::vector<int32_t> ids = LiveEditor::sSelectedIds;
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(ImGoToBoxTest, TokensAreIdsGroupsOrPartsOfNames)
{
    struct Case
    {
        const char* mQuery;
        std::vector<int32_t> mIds;
    };
    const Case cases[] = {
        {"Walls,103", {101, 102, 103}},
        {"{101, 105}", {101, 105}},
        // Zero is no id: it is searched as a name, which no thing's contains.
        {"0", {}},
        {"103abc", {103}},
        {"abc103", {}},
        {"Pill", {103}},
        {"999", {}},
        {"99999999999", {}},
        // An empty query is one empty token, which every placed thing's name contains.
        {"", {101, 102, 103, 104, 105, 106}},
        // Only separators: the whole text is the one token, which no name contains.
        {" , {} ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Query(c.mQuery), c.mIds) << '"' << c.mQuery << '"';
}

TEST_F(ImGoToBoxTest, AQueryRecordsTheSelectionOnceAndNamesTheGroupForTheGroupEditor)
{
    Select({104});
    LiveEditor::sSelectionHistory.Clear();
    ImGroupEditor::SetScrollTarget(HashGuid());
    EXPECT_EQ(Query("Props"), (std::vector<int32_t>{103, 104, 105, 106}));
    EXPECT_EQ(LiveEditor::sSelectionHistory.GetUndoStack().size(), 1u);
    EXPECT_EQ(ImGroupEditor::sScrollTarget, HashGuid("Props"));
    LiveEditor::UndoSelectionHistory();
    EXPECT_EQ(LiveEditor::sSelectedIds, std::vector<int32_t>{104});
    // Opening the box empties the query.
    sGoToBox.Open();
    EXPECT_EQ(sGoToBox.mQuery[0], '\0');
    sGoToBox.Close();
}

TEST_F(ImGoToBoxTest, TheSelectBoxCommitsOnlyPickedCandidatesAndFormatsItsRows)
{
    sThingSelectBox.Open();
    sThingSelectBox.SetCandidates({&ThingOf(101), &ThingOf(103), &ThingOf(105)});
    ASSERT_EQ(sThingSelectBox.mPicked.size(), 3u);
    LiveEditor::sSelectionHistory.Clear();
    sThingSelectBox.Commit();
    EXPECT_TRUE(sThingSelectBox.mOpen) << "nothing picked, nothing done";
    EXPECT_TRUE(LiveEditor::sSelectionHistory.GetUndoStack().empty());

    Select({102});
    sThingSelectBox.mPicked[1] = true;
    sThingSelectBox.Commit();
    EXPECT_EQ(LiveEditor::sSelectedIds, std::vector<int32_t>{103});
    EXPECT_EQ(LiveEditor::sSelectionHistory.GetUndoStack().size(), 1u);
    EXPECT_FALSE(sThingSelectBox.mOpen);
    EXPECT_TRUE(sThingSelectBox.mCandidates.empty());

    EXPECT_EQ(ImThingSelectBox::FormatRow(ThingOf(103)),
              "103" + std::string(5, ' ') + " Pillar" + std::string(26, ' ') + " Props" + std::string(5, ' '));
}

}  // namespace
}  // namespace vel::test
