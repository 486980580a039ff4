#pragma once
// The process-wide face of the game asset manager, for callers that do not hold the application.
#include "Code/Helpers/HashGuid.h"

namespace vel
{

class GameAssetManager;
class SpriteFont;

namespace AssetManager
{
// The manager the application published; null before it exists and after its teardown.
GameAssetManager* Instance();
// Waits until no recorded frame is left to draw (so none still uses the package's textures), then
// unloads the package.
void UnloadPackageWhenIdle(HashGuid name);
// The manager's cached font of the name; null without a manager or a font.
SpriteFont* GetSpriteFont(HashGuid name);
}  // namespace AssetManager

}  // namespace vel
