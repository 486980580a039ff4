#pragma once
// The screen under everything else while a game runs: it updates and draws the world. Its update
// carries out a pending begin request (after waiting up to 80 ms for the renderer to let go of the
// old map) and otherwise steps the world once per update while a map runs (the world's frame count
// is at least 1) and no map load is in progress. Then it carries out, in this order, a pending
// developer load (from the developer save device; it always ends the update), a checkpoint restore
// (from ProgressManager::sRestoreDevice, the local device when none was chosen) and a map start.
// A save that is damaged or that the restore refuses queues one "SaveErrorCorrupt". Its draw puts the world's picture
// onto the default target, then the map's "Overlay" group and the developer windows above it. It never fades of its own
// accord (both transition times are zero) and takes no input. Main thread only.
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/Rendering/ShaderEffectType.h"

#include <string>

namespace vel
{

class RenderTarget2D;
struct Rectangle;

class GameplayScreen : public GameScreen
{
public:
    static constexpr uint32_t kType = 0x101;

    // `screenManager` must not be null.
    explicit GameplayScreen(ScreenManager* screenManager);
    const char* GetName() const override { return "GameplayScreen"; }
    // Chooses the shroud's effect.
    void Load() override;
    void Update(float dt, PlayerManager* players) override;
    void Draw(float dt) override;
    // The camera's shroud over the current target, only while a map runs.
    void DrawShroud() const;

    // Asks for a checkpoint restore of `saveName` at the next update: the pending name becomes the
    // previous one and the restore counts as requested. An empty name consumes the request.
    static void RequestRestore(std::string saveName);
    // The world's picture on the default target over `viewport`, one texel per pixel; an open
    // batch is ended first and none is left open.
    static void DrawWorldImage(RenderTarget2D* image, const Rectangle& viewport);
    // The file a checkpoint restore of `name` reads: a path inside the save folder becomes the
    // name under it, and ".sav" is appended unless the name holds it.
    static std::string RestoreFileName(const std::string& name);

    ShaderEffectType mShroudEffect = ShaderEffectType::Default;

private:
    // The pending developer load, then cleared.
    void CarryOutDevLoad();
    // The pending checkpoint restore, consumed; false when the save was damaged or refused.
    bool CarryOutRestore();
};

}  // namespace vel
