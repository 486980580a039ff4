#include "Code/Things/Animations/AnimationManager.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Code/World/Camera.h"
#include "Support/ImGuiCapture.h"

#include <string>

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
        AnimationManager::sTopAnimationsFrames = 0;
        test::AnimationFixture::TearDown();
    }

    // Made and listed, as the registering creation steps do.
    static Animation* MakeListed(AnimationData& record)
    {
        Animation* animation = Make(record);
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
    AnimationData& reloaded = AddRecord("Ember", AnimationType::Constant);
    AnimationManager::sManagers[0]->ReloadAnimationData("Content\\Game\\Animations\\Fire.sjson");
    EXPECT_EQ(a->Data(), &reloaded);
    EXPECT_EQ(b->Data(), &reloaded);
    VEL_DELETE(&first);
}

TEST_F(AnimationManagerDebugTest, TheWindowListsAnimationsWithinAHundredPixelsOfTheCursor)
{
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
    for (int32_t call = 1; call <= 32 && refreshedAt == 0; ++call)
    {
        AnimationManager::RefreshTopAnimations(false);
        if (!AnimationManager::sTopAnimations.empty())
            refreshedAt = call;
    }
    EXPECT_EQ(refreshedAt, 32);
    EXPECT_EQ(AnimationManager::sTopAnimations.front(), std::make_pair(HashGuid("Spark"), 1));
}

}  // namespace
}  // namespace vel
