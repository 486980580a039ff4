#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"

#include "Code/World/World.h"

namespace vel
{

void GameplayScreen::Update(float dt)
{
    World* world = World::Instance();
    if (world != nullptr && world->mFrameCount >= 1)
        world->Update(dt);
}

}  // namespace vel
