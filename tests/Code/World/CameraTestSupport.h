#pragma once
// Test support for the camera: a running world with things at chosen locations, a 1920 x 1080
// viewport at scale 1, and a fresh camera stepped headless at 1/60 s. The first player, its unit,
// its input handler and the mouse cursor are the real least forms, set through their fields. The
// fixture restores every option, the players and the cursor registry it touches.
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/ThingTestSupport.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/World/Camera.h"

#include "Code/Debug/ConfigOptionTestSupport.h"

#include <deque>
#include <memory>
#include <vector>

namespace vel::test
{

constexpr float kStep = 1.0f / 60.0f;

class CameraFixture : public ThingFixture
{
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        mSavedScale = Resolution::sScale;
        Resolution::sScale = {1.0f, 1.0f};
        ConfigOptions::X = 1920;
        ConfigOptions::Y = 1080;
        mWorld->mIsRunning = true;
        mCamera = std::make_unique<Camera>();
    }

    void TearDown() override
    {
        mCamera.reset();
        for (Thing& thing : mThings)
            mWorld->RemoveRenderComponent(&thing);
        mThings.clear();
        for (uint8_t slot = 0; slot < CursorManager::kPlayerCursorSlots; ++slot)
            CursorManager::UnregisterCursor(slot);
        PlayerManager::Instance().ShutDown();
        Resolution::sScale = mSavedScale;
        RestoreEveryOptionDefault();
        ThingFixture::TearDown();
    }

    // A live thing in the world at the location.
    Thing& AddThing(int32_t id, Vector2 location)
    {
        Thing& thing = mThings.emplace_back(location);
        thing.mId = id;
        thing.mGroupNames = {HashGuid("Default")};
        mWorld->ActivateThing(&thing);
        return thing;
    }

    void RemoveThing(Thing& thing) { mWorld->RemoveRenderComponent(&thing); }

    // Advances the world clock and the camera by whole steps.
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
        {
            mWorld->mWorldTime += kStep;
            mCamera->Update(kStep);
        }
    }

    // The first player, steering its own unit, with its input handler on controller 0.
    InputHandler& AddPlayer()
    {
        PlayerManager& players = PlayerManager::Instance();
        Player* player = players.AddPlayer(0);
        players.AssignController(player, 0);
        player->mActiveUnit = &mPlayerUnit;
        return *players.GetFirstPlayerInput();
    }

    // The mouse player's cursor at a design-space position.
    void PointMouseAt(Vector2 position)
    {
        mCursor.mPosition = position;
        CursorManager::RegisterCursor(&mCursor);
    }

    std::unique_ptr<Camera> mCamera;
    std::deque<Thing> mThings;
    PlayerUnit mPlayerUnit;
    PlayerCursor mCursor{0};
    Vector2 mSavedScale;
};

}  // namespace vel::test
