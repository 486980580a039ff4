// The editor's command table and the small commands of its own.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/LiveEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// Registers the editor's commands into the static key and mouse registries and looks them up again
// by modifiers and code, then calls a few small commands directly. Registration depends on two
// config switches, so tests set these before RegisterCommands. The registries, switches, grid
// group and ruler starts are all static, and TearDown resets them so that no test sees another's
// entries or a running ruler.
class LiveEditorCommandsTest : public testing::Test
{
protected:
    void TearDown() override
    {
        Debug::sEditorKeyActions.clear();
        Debug::sEditorMouseActions.clear();
        Debug::sKeyActions.clear();
        ConfigOptions::DebugKeysEnabled = false;
        ConfigOptions::UnsafeDebugKeysEnabled = false;
        ConfigOptions::EditorDrawGridBeforeGroup.clear();
        LiveEditor::sRulerStart = Vector2();
        LiveEditor::sRulerZStart = Vector2();
    }

    // A registry is nested, modifiers first and then key or button code, so the total is the sum
    // of the inner sizes.
    static size_t CountActions(const DebugActionRegistry& registry)
    {
        size_t count = 0;
        for (const auto& [modifier, actions] : registry)
            count += actions.size();
        return count;
    }

    // The modifiers must match exactly: a command filed under 3 is not found by asking for 1. The
    // result points into the registry and is valid only until that is cleared; null means no
    // entry.
    static const DebugAction* Find(const DebugActionRegistry& registry, uint32_t modifiers, int32_t code)
    {
        const auto inner = registry.find(static_cast<DebugKeyModifier>(modifiers));
        if (inner == registry.end())
            return nullptr;
        const auto found = inner->second.find(code);
        return found == inner->second.end() ? nullptr : &found->second;
    }
};

TEST_F(LiveEditorCommandsTest, NothingIsRegisteredWithoutTheUnsafeDebugKeys)
{
    // Only the first of the two switches is on, which must not be enough to register anything.
    ConfigOptions::DebugKeysEnabled = true;
    LiveEditor::RegisterCommands();
    EXPECT_EQ(CountActions(Debug::sEditorKeyActions), 0u);
    EXPECT_EQ(CountActions(Debug::sEditorMouseActions), 0u);
}

TEST_F(LiveEditorCommandsTest, TheTableFilesFortyNineKeysAndElevenButtonsUnderExactModifiers)
{
    ConfigOptions::DebugKeysEnabled = true;
    ConfigOptions::UnsafeDebugKeysEnabled = true;
    LiveEditor::RegisterCommands();
    EXPECT_EQ(CountActions(Debug::sEditorKeyActions), 49u);
    EXPECT_EQ(CountActions(Debug::sEditorMouseActions), 11u);
    struct Row
    {
        uint32_t mModifiers;
        int32_t mCode;
        const char* mName;
        bool mMouse;
    };
    // A sample of the table. 'A' appears under 3, 4, 6 and 7 with a different command each time,
    // so a loose modifier match would find the wrong one. mMouse picks the registry to search.
    const Row rows[] = {
        {1, 'S', "SaveLiveEdits", false},
        {0, 103, "DeleteSelection", false},
        {1, 'Z', "Undo", false},
        {2, 'Z', "UndoSelectionHistory", false},
        {7, 'A', "SelectAll", false},
        {3, 'A', "SelectAllBySelectedType", false},
        {4, 'A', "ToggleAttachmentMode", false},
        {6, 'A', "DetachSelection", false},
        {2, 99, "SelectChildren", false},
        {2, 100, "SelectParents", false},
        {0, 105, "SelectDirectParent", false},
        {0, 'G', "TeleportSelectionToCursor", false},
        {3, 'G', "GoToClipboard", false},
        {4, 'G', "CycleDrawGrid", false},
        {1, 7, "SetTimeLapseCameraSettings", false},
        {3, 7, "RestoreTimeLapseCameraSettings", false},
        {1, 12, "GotoDataDefinition", false},
        {7, 'T', "SetAllAttachmentTallness", false},
        {1, 2, "ResetSelectionScale", true},
        {3, 6, "SelectionGroupDown", true},
        {3, 5, "SelectionGroupUp", true},
        {4, 6, "ColorSelectionDown", true},
        {6, 2, "SelectionParallaxReset", true},
        {5, 2, "SelectionAngleReset", true},
    };
    for (const Row& row : rows)
    {
        const DebugAction* action =
            Find(row.mMouse ? Debug::sEditorMouseActions : Debug::sEditorKeyActions, row.mModifiers, row.mCode);
        // ASSERT ends the test here, since the checks below dereference the pointer.
        ASSERT_NE(action, nullptr) << row.mName;
        EXPECT_EQ(action->mName, row.mName);
        EXPECT_EQ(action->mSafe, 0) << row.mName;
        EXPECT_EQ(action->mMarksDebugToolsUsed, 1) << row.mName;
        EXPECT_EQ(action->mFrom, DebugAction::Source::Code) << row.mName;
    }
    // Only three commands repeat while their key is held.
    std::vector<std::string> repeating;
    // This walks the whole key registry and not just the rows above, so a repeat flag on an
    // unlisted command would show up as well.
    for (const auto& [modifier, actions] : Debug::sEditorKeyActions)
    {
        for (const auto& [key, action] : actions)
        {
            if (action.mRepeat)
                repeating.push_back(action.mName);
        }
    }
    // Sorting makes the comparison independent of the order in which the registry stores its
    // entries.
    std::sort(repeating.begin(), repeating.end());
    EXPECT_EQ(repeating, (std::vector<std::string>{"Redo", "TeleportSelectionToCursor", "Undo"}));
    // Commands also run by name, without a key press, and the result tells whether the name was
    // known.
    EXPECT_TRUE(LiveEditor::RunCommand("CycleDrawGrid"));
    EXPECT_FALSE(LiveEditor::RunCommand("NoSuchCommand"));
}

TEST_F(LiveEditorCommandsTest, TheDrawGridCyclesThroughItsThreeGroups)
{
    std::vector<std::string> seen;
    // Four calls for three groups: the fourth shows the cycle starting over.
    for (int i = 0; i < 4; ++i)
    {
        LiveEditor::CycleDrawGrid();
        seen.push_back(ConfigOptions::EditorDrawGridBeforeGroup);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Shadows", "Overlay", "Background", "Shadows"}));
}

TEST_F(LiveEditorCommandsTest, TheRulersTakeTurns)
{
    LiveEditor::ToggleRuler();
    // A start at the origin looks the same as no ruler, so a nonzero start is planted to stand for
    // a running one. The next toggle must then clear it.
    LiveEditor::sRulerStart = Vector2(1, 1);  // no player: the cursor stands at the origin
    LiveEditor::ToggleRuler();
    EXPECT_EQ(LiveEditor::sRulerStart, Vector2());
    LiveEditor::sRulerStart = Vector2(1, 1);
    LiveEditor::sRulerZStart = Vector2();
    // Starting the Z ruler while the other one runs must end the other.
    LiveEditor::ToggleRulerZ();
    EXPECT_EQ(LiveEditor::sRulerStart, Vector2());
    // Again a planted start, this time for the Z ruler, which its own toggle must clear.
    LiveEditor::sRulerZStart = Vector2(2, 2);
    LiveEditor::ToggleRulerZ();
    EXPECT_EQ(LiveEditor::sRulerZStart, Vector2());
}

TEST_F(LiveEditorCommandsTest, ParseIntReadsLeadingDigitsAndSaysWhetherAllWasANumber)
{
    struct Case
    {
        const char* mText;
        bool mWhole;
        int32_t mValue;
    };
    // The return value and the number are separate results: "12abc" yields 12 but false, because
    // text is left over. "99999999999" does not fit an int32_t and yields 0 and false.
    const Case cases[] = {{"101", true, 101}, {"  -7", true, -7}, {"+3", true, 3},          {"12abc", false, 12},
                          {"abc", false, 0},  {"", false, 0},     {"99999999999", false, 0}};
    for (const Case& c : cases)
    {
        // No case expects -1, so a 0 after a failed parse proves that ParseInt wrote the value and
        // did not just leave it alone.
        int32_t value = -1;
        EXPECT_EQ(LiveEditor::ParseInt(c.mText, value), c.mWhole) << c.mText;
        EXPECT_EQ(value, c.mValue) << c.mText;
    }
}

}  // namespace
}  // namespace vel
