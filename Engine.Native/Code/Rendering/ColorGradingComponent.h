#pragma once
// The colour-grading post effect: its life and per-step entry points and the process-wide
// screenshot switch that a debug action flips. The lookup table and its blending come with scene
// drawing; until then the entry points are stand-ins (ColorGradingComponentLeastForm.cpp). Main
// thread only.
namespace vel
{

class ColorGradingComponent
{
public:
    void Init();
    void Update();
    void Reset();

    // Flipped by the "ColorGrading screenshot" debug action.
    static bool sColorGradingScreenshot;
};

}  // namespace vel
