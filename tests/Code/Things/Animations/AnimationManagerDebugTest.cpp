#include "Code/Things/Animations/AnimationManager.h"

#include "Code/Things/Animations/AnimationTestSupport.h"

namespace vel
{
namespace
{

class AnimationManagerDebugTest : public test::AnimationFixture
{
};

TEST_F(AnimationManagerDebugTest, AChangedDataFileReachesEveryListedAnimation)
{
    AnimationData& first = AddRecord("Ember", AnimationType::Model);
    Animation* a = Make(first);
    Animation* b = Make(first);
    AnimationData& reloaded = AddRecord("Ember", AnimationType::Model);
    AnimationManager::sManagers[0]->ReloadAnimationData("Content\\Game\\Animations\\Fire.sjson");
    EXPECT_EQ(a->Data(), &reloaded);
    EXPECT_EQ(b->Data(), &reloaded);
    VEL_DELETE(&first);
}

}  // namespace
}  // namespace vel
