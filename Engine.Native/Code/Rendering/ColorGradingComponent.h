#pragma once
// Colour grading: every colour of the world picture mapped through a 3D look-up table, fading in
// from the ungraded picture, between two tables, or out to none over a duration (in world time or
// the screen manager's running time). Tables come from the asset manager by name. The option
// ColorGradingScreenshot turns grading off and shows the neutral table in the top-left corner, so
// that a screenshot carries the ungraded picture beside it. Main thread only; Draw records render
// commands.
#include "Code/Rendering/TextureHandle.h"

#include <cstdint>
#include <string>

namespace vel
{

class ForgeTexture;
class RenderTarget2D;
class Texture3D;

class ColorGradingComponent
{
public:
    ColorGradingComponent() = default;
    virtual ~ColorGradingComponent() = default;

    // Both tables none, times and progress 0, no name; the time source stays.
    void Reset();
    // Fades from the current table to the table `name` over `duration` seconds (at once for 0 or
    // less). Ignored while the option DrawColorGrading is off. A table the asset manager cannot give
    // is reported ("Missing ColorGrading texture: %s"), and the old table then fades out.
    void SetLut(const char* name, float duration, bool useWorldTime);
    // Fades the current table out over `duration` seconds, whatever the options say.
    void ClearLut(float duration, bool useWorldTime);
    // Takes the current table again by its name, after the asset manager reloaded textures.
    void ReloadLut();
    // The fade's progress on its clock.
    void Update();
    // DrawColorGrading on, ColorGradingScreenshot off, and a table to draw.
    bool IsActive() const;
    // Records `source` graded into `output` over (0, 0, width, height).
    void Draw(ForgeTexture* source, int32_t width, int32_t height, RenderTarget2D* output);

    // Takes the neutral table's texture from the asset manager; once, at start-up.
    static void LoadNeutralLut();
    // While ColorGradingScreenshot is on, the neutral table at its own pixel size at (0, 0).
    static void DrawNeutralLut();

    Texture3D* mPreviousLut = nullptr;
    Texture3D* mCurrentLut = nullptr;
    float mTransitionStart = 0.0f;
    float mTransitionDuration = 0.0f;
    float mProgress = 0.0f;
    bool mUseWorldTime = false;
    std::string mLutName;

protected:
    // The table of that name from the asset manager; null when there is none.
    virtual Texture3D* FindLut(const char* name);

private:
    float Now() const;
    void StartFade(float duration, bool useWorldTime);

    static TextureHandle sNeutralLut;
};

}  // namespace vel
