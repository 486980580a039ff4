#pragma once
// The player unit's world: the weapon tests' world with a running world, the camera's 1920 x 1080 view
// centred on the player, and the first player steering a "Hero" (which now has an idle animation) through the
// input handler of controller 0. Input is set on the handler's own fields: control words, the left
// stick, the mouse flag and the cursor. A step runs at 60 Hz what the world's step runs for the
// player: the frame count, the players' step (which hands the input to the unit) and the player
// unit's own update.
#include "Code/Combat/Weapons/WeaponTestSupport.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/World/Camera.h"

namespace vel::test
{

class PlayerUnitFixture : public WeaponFixture
{
protected:
    static constexpr float kDegree = 0.017453292519943295f;
    inline static const Vector2 kPlayerStart = Vector2(1000, 1000);
    static constexpr int32_t kViewWidth = 1920;
    static constexpr int32_t kViewHeight = 1080;

    void SetUp() override
    {
        WeaponFixture::SetUp();
        AnimationData& idle = AddAnimationData("HeroIdle");
        idle.mDef.mNumFrames = 30;
        idle.mDef.mLoop = true;
        GameDataManager::GetUnitData(HashGuid("Hero"))->GetThingData()->mDef.mGraphic = idle.mName;
        Camera& camera = Camera::Instance();
        mSavedViewport[0] = camera.GetBaseViewport()[0];
        mSavedViewport[1] = camera.GetBaseViewport()[1];
        camera.SetViewportSize(kViewWidth, kViewHeight);
        camera.SetLocation(kPlayerStart);
        mWorld->mIsRunning = true;
        mPlayer = &SpawnPlayer(kPlayerStart);
        PlayerManager::Instance().GetPlayer(0)->mActiveUnit = mPlayer;
        mInput = PlayerManager::Instance().GetInput(0);
        // A pad player whose devices stand still: the input method is not what these tests look at.
        mInput->mIsMousePlayer = false;
        ConfigOptions::AllowControlHotSwap = false;
    }

    void TearDown() override
    {
        RestoreEveryOptionDefault();
        Camera::Instance().SetViewportSize(mSavedViewport[0], mSavedViewport[1]);
        Camera::Instance().Reset();
        WeaponFixture::TearDown();
    }

    // A player unit of the "Hero" record, made as a map load makes it.
    PlayerUnit& SpawnPlayer(Vector2 location)
    {
        UnitData& hero = *GameDataManager::GetUnitData(HashGuid("Hero"));
        const int32_t id = 101 + static_cast<int32_t>(mUnitMapThings.size());
        MapThing& mapThing = mUnitMapThings.emplace_back(GameDataType::Unit, hero.mName, location, kGroup, id);
        auto* unit = static_cast<PlayerUnit*>(UnitManager::CreatePlayerUnit(&hero, location, &mapThing, false));
        mWorld->mUnitManager->Update(0.0f);
        GridManager::Update();
        return *unit;
    }

    // The control's word for the next steps (InputHandler::kControlDown and the others).
    void SetControl(const char* name, uint32_t word)
    {
        mInput->SetControlState(Controls::GetControl(HashGuid(name)), word);
    }
    void Press(const char* name) { SetControl(name, InputHandler::kControlDown | InputHandler::kControlPressed); }
    void Hold(const char* name) { SetControl(name, InputHandler::kControlDown); }
    void Release(const char* name) { SetControl(name, InputHandler::kControlReleased); }

    void StepWorld(int32_t steps = 1)
    {
        for (int32_t i = 0; i < steps; ++i)
        {
            ++mWorld->mFrameCount;
            // The update's input pass as the player manager runs it for player 0, then its world step.
            if (Player* player = PlayerManager::Instance().GetPlayer(0))
                player->HandleInput(kStep, *mInput);
            PlayerManager::Instance().UpdatePlayers(kStep);
            Step(*mPlayer);
        }
    }

    Weapon& Arm(const char* name) { return *mPlayer->mWeapons.AddWeaponByName(HashGuid(name)); }

    PlayerUnit* mPlayer = nullptr;
    InputHandler* mInput = nullptr;
    int32_t mSavedViewport[2] = {};
};

}  // namespace vel::test
