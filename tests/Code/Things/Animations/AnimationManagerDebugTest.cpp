/*
 * Checks the debugging side of AnimationManager: bringing reloaded records and textures to live
 * animations, finding those near the cursor, and drawing them as a window or as overlay text.
 * Animations are made from records and registered first, since these calls work on what the
 * manager lists. Output is read back as text through an ImGui capture, a debug text recorder or a
 * log sink. The filter, the top list and its refresh counter are static, so the fixture resets
 * them after each test.
 */
#include "Code/Things/Animations/AnimationManager.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugHotLoad.h"
#include "Code/Debug/DebugText.h"
#include "Code/Things/Animations/AnimationDrawFrame.h"
#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Code/World/Camera.h"
#include "Platform/Os/Log.h"
#include "Support/ImGuiCapture.h"

#include <string>
#include <vector>

namespace vel
{
namespace
{

class AnimationManagerDebugTest : public test::AnimationFixture
{
protected:
    void TearDown() override
    {
        ConfigOptions::ThingDebugFilter = "";
        AnimationManager::sTopAnimations.clear();
        AnimationManager::sAutoRefreshTopAnimations = false;
        // Zeroed along with the list, because the refresh test counts its calls from a fresh
        // start.
        AnimationManager::sTopAnimationsFrames = 0;
        test::AnimationFixture::TearDown();
    }

    // Made and listed, as the registering creation steps do.
    static Animation* MakeListed(AnimationData& record)
    {
        Animation* animation = Make(record);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and so do
        // not compile in a function that returns a pointer.
        EXPECT_TRUE(AnimationManager::sManagers[0]->Register(animation));
        return animation;
    }

    // An animation placed in screen pixels, so the camera leaves its point as it is.
    static Animation* MakeAt(const char* name, Vector2 screenPoint)
    {
        Animation* animation = MakeListed(AddRecord(name, AnimationType::Constant));
        animation->mLocation = screenPoint;
        animation->mScreenSpace = true;
        return animation;
    }
};

TEST_F(AnimationManagerDebugTest, AChangedDataFileReachesEveryListedAnimation)
{
    AnimationData& first = AddRecord("Ember", AnimationType::Constant);
    Animation* a = MakeListed(first);
    Animation* b = MakeListed(first);
    // A second record under the same name takes over the lookup, while both animations still point
    // at the first until the reload. The file is called Fire and the record Ember, so the two
    // names need not match.
    AnimationData& reloaded = AddRecord("Ember", AnimationType::Constant);
    AnimationManager::sManagers[0]->ReloadAnimationData("Content\\Game\\Animations\\Fire.sjson");
    EXPECT_EQ(a->Data(), &reloaded);
    EXPECT_EQ(b->Data(), &reloaded);
    // Deleted last, once the reload has moved both animations off it; earlier they would be left
    // with a dangling pointer.
    VEL_DELETE(&first);
}

TEST_F(AnimationManagerDebugTest, TheWindowListsAnimationsWithinAHundredPixelsOfTheCursor)
{
    // With the cursor at (500, 300), the first two lie 99 and 101 pixels to the right and the
    // third 101 below, so both axes are covered. The count of 3 shows that the total ignores
    // distance.
    MakeAt("CloseTorch", Vector2(599.0f, 300.0f));
    MakeAt("FarTorch", Vector2(601.0f, 300.0f));
    MakeAt("FarAway", Vector2(500.0f, 401.0f));
    test::ImGuiCapture imgui;
    const std::string shown =
        imgui.Frame([] { AnimationManager::DrawDebugWindow(Vector2(), Vector2(500.0f, 300.0f), Camera::Instance()); });
    EXPECT_NE(shown.find("Animation Count: 3"), std::string::npos) << shown;
    EXPECT_NE(shown.find("CloseTorch"), std::string::npos) << "99 pixels away";
    EXPECT_EQ(shown.find("FarTorch"), std::string::npos) << "101 pixels away";
    EXPECT_EQ(shown.find("FarAway"), std::string::npos);
}

TEST_F(AnimationManagerDebugTest, TheFilterWordsMustAllOccurInTheNameOrGroup)
{
    Animation* torch = MakeAt("BlueTorch", Vector2(10.0f, 10.0f));
    torch->mGroup = HashGuid("Walls");
    MakeAt("RedTorch", Vector2(10.0f, 10.0f));
    // Case is ignored and the double space adds no empty word. "torch" is found in the name
    // BlueTorch and "WALLS" in its group; RedTorch matches the first word but lacks the group.
    ConfigOptions::ThingDebugFilter = "torch  WALLS";
    const std::vector<Animation*> near =
        AnimationManager::sManagers[0]->FindNearCursor(Vector2(10.0f, 10.0f), Camera::Instance());
    EXPECT_EQ(near, (std::vector<Animation*>{torch}));
}

TEST_F(AnimationManagerDebugTest, AutoRefreshRebuildsTheTopListEveryThirtySecondCall)
{
    MakeAt("Spark", Vector2());
    AnimationManager::sAutoRefreshTopAnimations = true;
    int32_t refreshedAt = 0;
    // Stops at the first call that fills the list, so a refresh that came too early would give a
    // number below 32, and one that never came would give 0.
    for (int32_t call = 1; call <= 32 && refreshedAt == 0; ++call)
    {
        AnimationManager::RefreshTopAnimations(false);
        if (!AnimationManager::sTopAnimations.empty())
            refreshedAt = call;
    }
    EXPECT_EQ(refreshedAt, 32);
    EXPECT_EQ(AnimationManager::sTopAnimations.front(), std::make_pair(HashGuid("Spark"), 1));
}

// The debug text lines the overlay form draws, in order (its clickable lines are debug texts too).
struct OverlayLines
{
    // The callback holds this, so the object must not be copied or moved while it records. There
    // is a single recorder slot: a second OverlayLines would replace the first, and its destructor
    // would leave none.
    OverlayLines()
    {
        sDebugTextRecorder = [this](const std::string& call) {
            if (call.rfind("DrawDebugText ", 0) != 0)
                return;
            // After the operation's name come x and y, then the text.
            size_t at = call.find(' ');
            // The three searches step over the name, x and y, so the rest is kept whole even when
            // the text has spaces of its own, as "Group: Walls" does.
            at = call.find(' ', at + 1);
            at = call.find(' ', at + 1);
            mLines.push_back(call.substr(at + 1));
        };
    }
    ~OverlayLines() { sDebugTextRecorder = nullptr; }
    bool Has(const std::string& line) const
    {
        for (const std::string& drawn : mLines)
        {
            if (drawn.find(line) != std::string::npos)
                return true;
        }
        return false;
    }
    std::vector<std::string> mLines;
};

TEST_F(AnimationManagerDebugTest, TheOverlayFormListsTheCountTheControlsAndTheNearAnimations)
{
    test::AnimationDrawFrame frame;
    Animation* close = MakeAt("CloseTorch", Vector2(599.0f, 300.0f));
    close->mGroup = HashGuid("Walls");
    MakeAt("FarTorch", Vector2(601.0f, 300.0f));
    ConfigOptions::UseNewDebugDisplays = false;
    OverlayLines overlay;
    AnimationManager::DrawDebugWindow(Vector2(8.0f, 8.0f), Vector2(500.0f, 300.0f), Camera::Instance());
    // Put back by hand because TearDown does not touch this flag, and before the ASSERT below,
    // which could leave the test early.
    ConfigOptions::UseNewDebugDisplays = true;
    ASSERT_GE(overlay.mLines.size(), 5u);
    EXPECT_EQ(overlay.mLines[0], "Animation Count: 2");
    EXPECT_EQ(overlay.mLines[1], "Refresh Top 10 Anims");
    EXPECT_EQ(overlay.mLines[2], "[ ] Auto Refresh");
    EXPECT_EQ(overlay.mLines[3], close->GetDebugText()) << "99 pixels away";
    EXPECT_EQ(overlay.mLines[4], "Group: Walls");
    EXPECT_FALSE(overlay.Has("FarTorch")) << "101 pixels away";
}

TEST_F(AnimationManagerDebugTest, AnOverlayCheckboxShowsAndInvertsItsFlag)
{
    test::AnimationDrawFrame frame;
    OverlayLines overlay;
    // Starts as true so that the box must show [X]; the overlay test above sees the same control
    // as [ ] while its flag is false.
    bool flag = true;
    DebugOverlayCursor cursor;
    cursor.mLineHeight = 16.0f;
    EXPECT_FALSE(cursor.Checkbox(flag, "Auto Refresh", Color(0xFF00FF00u))) << "no mouse is over it";
    EXPECT_TRUE(flag);
    EXPECT_EQ(overlay.mLines, (std::vector<std::string>{"[X] Auto Refresh"}));
    EXPECT_FLOAT_EQ(cursor.mPosition.y, 16.0f) << "one line down";
}

struct HotLoadLog
{
    static void Take(void* user, uint32_t, const char* line, size_t length)
    {
        static_cast<HotLoadLog*>(user)->mText.append(line, length);
    }
    // mText is declared before mSlot and so is constructed before the sink is added; a line
    // arriving at once finds a valid string. The destructor removes the sink before the members
    // go.
    HotLoadLog() : mSlot(Log::AddSink(&Take, this)) {}
    ~HotLoadLog() { Log::RemoveSink(mSlot); }
    size_t Count(const std::string& text) const
    {
        size_t count = 0;
        // Moves on by one character after each hit, so overlapping matches count separately.
        for (size_t at = mText.find(text); at != std::string::npos; at = mText.find(text, at + 1))
            ++count;
        return count;
    }
    std::string mText;
    int mSlot;
};

TEST_F(AnimationManagerDebugTest, AChangedTextureIsFetchedAgainByTheAnimationsThatShowIt)
{
    Debug::sHotLoadMutex.Init();
    AnimationData& lamp = AddRecord("Lamp", AnimationType::ConstantNoUpdate);
    lamp.mDef.mFilePath = HashGuid("Props/Lamp");
    AnimationData& other = AddRecord("Crate", AnimationType::ConstantNoUpdate);
    other.mDef.mFilePath = HashGuid("Props/Crate");
    MakeListed(lamp);
    // Two animations share Lamp, so the line for each animation must appear twice, while BEGIN and
    // END appear once for the texture.
    MakeListed(lamp);
    Animation* crate = MakeListed(other);
    // Cleared by hand so that a true value after the call could only come from the hot load.
    crate->mDrawDirty = false;
    Debug::sChangedTextures.insert(HashGuid("Props/Lamp"));
    {
        HotLoadLog log;
        AnimationManager::HotLoadTextures();
        EXPECT_EQ(log.Count("HotLoadTextures: BEGIN texture path 'Props/Lamp'"), 1u) << log.mText;
        EXPECT_EQ(log.Count("Anim hotloaded: Name = 'Lamp'"), 2u) << log.mText;
        EXPECT_EQ(log.Count("HotLoadTextures: END texture path 'Props/Lamp'"), 1u);
        EXPECT_EQ(log.Count("Crate"), 0u);
    }
    EXPECT_FALSE(crate->mDrawDirty) << "an animation of another texture is left alone";
    EXPECT_TRUE(Debug::sChangedTextures.empty());
    Debug::sHotLoadMutex.Destroy();
}

}  // namespace
}  // namespace vel
