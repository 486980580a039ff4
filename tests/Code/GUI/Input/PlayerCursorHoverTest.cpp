// The cursor's hover over useable things in a world with the scripts running: the mouse-over and
// mouse-off triggers and the held-select repeat of a cursor-only interaction.
#include "Code/GUI/Input/PlayerCursor.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/GroupManager.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/GUI/Input/InputFrames.h"
#include "Support/ScriptTestHost.h"

#include <deque>
#include <gtest/gtest.h>

namespace vel
{
namespace
{
constexpr const char* kHoverRoomLogic = R"(
events = {}
function SetCurrentLine() _currentLine = 1; _currentStackLevel = 1; _currentFileName = "Scripts/Room.lua" end
function note( name ) return function() events[#events + 1] = name end end
)";

class PlayerCursorHoverTest : public testing::Test
{
protected:
    void SetUp() override
    {
        AnimationManager::Init();
        mGlow.mName = HashGuid("Glow");
        GameDataManager::sAnimationDataMap[mGlow.mName] = &mGlow;
        Controls::Initialize();
        UseableManager::Init(Rectangle(-8192, -8192, 16384, 16384));
        World::Instance()->mIsRunning = true;
        PlayerManager& players = PlayerManager::Instance();
        Player* player = players.AddPlayer(0);
        players.AssignController(player, 0);
        // The cursor's uses are checked against a unit that may use things.
        mHero.mId = 1;
        player->mActiveUnit = &mHero;
        mInput = players.GetInput(0);
        ASSERT_TRUE(mHost.Run("OnMouseOver{ note( 'over' ) } OnMouseOff{ note( 'off' ) } OnUsed{ note( 'used' ) }"));
    }
    void TearDown() override
    {
        for (Thing* thing : mUseables)
        {
            UseableManager::Remove(thing);
            VEL_DELETE(thing->mInteract);
            thing->mInteract = nullptr;
            // The animations go with their manager; an unlisted one does not tell its owner.
            thing->RemoveAnimation(thing->mAnimation);
            thing->mAnimation = nullptr;
        }
        GameDataManager::sAnimationDataMap.erase(mGlow.mName);
        AnimationManager::Exit();
        UseableManager::Clear();
        PlayerManager::Instance().ShutDown();
        Controls::Shutdown();
        ClearPlatformInputState();
        test::RestoreEveryOptionDefault();
    }

    // A useable obstacle of the world right under the screen point.
    Thing& AddUseableAt(int32_t id, Vector2 screenPoint)
    {
        Obstacle& thing = mObstacles.emplace_back();
        thing.mId = id;
        thing.mGroupNames = {HashGuid("Things")};
        World::Instance()->GetGroupManager()->GetOrCreateGroup(HashGuid("Things"));
        World::Instance()->ActivateThing(&thing);
        mHost.GiveEntity(thing);
        PlayerCursor probe;
        probe.SetPosition(screenPoint);
        thing.mLocation = probe.GetWorldPosition();
        thing.mInteract = VEL_NEW(Interact, &thing, nullptr);
        thing.mInteract->mData->mDistance = 40.0f;
        // Only a thing showing its colours raises the mouse triggers.
        thing.SetAnimation(mGlow.mName);
        UseableManager::MarkDirty(&thing);
        UseableManager::Update();
        mUseables.push_back(&thing);
        return thing;
    }

    // One update of the keys, then the cursor's hover at the screen point (the update itself
    // puts the cursor where the mouse is).
    void Step(std::initializer_list<KeyCode> keys, Vector2 point, float dt)
    {
        test::InputFrame(keys);
        mInput->Update(dt);
        mInput->mCursor.SetPosition(point);
        mInput->mCursor.UpdateHoveredThing(*mInput, 0, dt);
    }

    std::string Events() { return mHost.Text("table.concat( events, ' ' )"); }

    AnimationData mGlow;
    Unit mHero;
    // They outlive the host's world.
    std::deque<Obstacle> mObstacles;
    test::InputSystemScope mInputSystem;
    test::ScriptTestHost mHost{kHoverRoomLogic};
    InputHandler* mInput = nullptr;
    std::vector<Thing*> mUseables;
};

TEST_F(PlayerCursorHoverTest, MovingOnAndOffAThingRaisesEachTriggerOnce)
{
    // The cursor's own search finds the things used by clicking them.
    Thing& lever = AddUseableAt(10, {400.0f, 300.0f});
    lever.mInteract->mData->mCursorOnly = true;
    AddUseableAt(12, {1000.0f, 300.0f}).mInteract->mData->mCursorOnly = true;
    Step({}, {400.0f, 300.0f}, 0.1f);
    EXPECT_EQ(mInput->mCursor.mHoveredThingId, lever.mId);
    Step({}, {400.0f, 300.0f}, 0.1f);
    Step({}, {402.0f, 301.0f}, 0.1f);
    EXPECT_EQ(Events(), "over") << "staying on the thing raises nothing more";
    Step({}, {1400.0f, 900.0f}, 0.1f);
    EXPECT_EQ(Events(), "over off");
    EXPECT_EQ(mInput->mCursor.mHoveredThingId, -1);
}

TEST_F(PlayerCursorHoverTest, HeldSelectRepeatsACursorOnlyUseAfterTheDelayThenAtTheInterval)
{
    Thing& button = AddUseableAt(11, {800.0f, 600.0f});
    button.mInteract->mData->mCursorOnly = true;
    button.mInteract->mData->mRepeatDelay = 0.5f;
    button.mInteract->mData->mRepeatInterval = 0.25f;
    const Vector2 point(800.0f, 600.0f);
    Step({}, point, 0.0625f);
    Step({}, point, 0.0625f);  // hovering without "Select" arms the repeat
    EXPECT_EQ(Events(), "over");
    std::vector<int> uses;
    for (int step = 0; step <= 16; ++step)
    {
        Step({KeyboardButtonId::Space}, point, 0.0625f);
        if (Events() == "over used")
            uses.push_back(step);
        mHost.Run("events = { 'over' }");
    }
    // At the press, 0.5 s later, then every 0.25 s.
    EXPECT_EQ(uses, (std::vector<int>{0, 8, 12, 16}));
}

}  // namespace
}  // namespace vel
